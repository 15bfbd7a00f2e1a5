#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/core/Attributes.h"

namespace {

using Core::Attribute;
using Core::AttributeSource;
using Core::AttributeValue;
using faketree::set;

std::vector<std::string> names(const AttributeSource& s) {
  std::vector<std::string> out;
  for (auto it = s.beginAttribute(); it != s.endAttribute(); ++it) out.push_back(it->first);
  return out;
}

TEST(AttributeValue, DefaultHoldsTheEmptyTextAndANullTextHoldsNothing) {
  AttributeValue byDefault;
  EXPECT_EQ(byDefault.text(), "");
  EXPECT_FALSE(byDefault.value().empty());
  AttributeValue none(static_cast<const char*>(nullptr));
  EXPECT_TRUE(none.value().empty());
  EXPECT_FALSE(none == byDefault);
  char text[] = "ATTR_VALUE_STATUS_SUCCESS";
  AttributeValue copy(text);
  text[0] = 'x';
  EXPECT_EQ(copy.text(), "ATTR_VALUE_STATUS_SUCCESS");
}

TEST(AttributeSet, NamesStayInAscendingOrder) {
  struct Case {
    std::vector<std::string> stored;
    std::vector<std::string> iterated;
  } cases[] = {
      {{"B", "A", "AB"}, {"A", "AB", "B"}},
      {{"ATTR_NAME_TYPE", "ATTR_NAME_STATUS", "ATTR_NAME_UNIQUE_ID"},
       {"ATTR_NAME_STATUS", "ATTR_NAME_TYPE", "ATTR_NAME_UNIQUE_ID"}},
      // Bytes compare unsigned: a byte above 0x7F sorts after letters.
      {{"\xC3x", "Z", "a"}, {"Z", "a", "\xC3x"}},
      {{"X", "X", "W"}, {"W", "X"}},
  };
  for (const Case& c : cases) {
    AttributeSource s;
    for (const std::string& n : c.stored) set(s, n, n + "-value");
    EXPECT_EQ(names(s), c.iterated);
  }
}

TEST(AttributeSet, StoringANameAgainReplacesItsValueInPlace) {
  AttributeSource s;
  set(s, "A", "1");
  set(s, "B", "2");
  set(s, "C", "3");
  set(s, "B", "two");
  EXPECT_EQ(names(s), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(s.getValueFor("B"), "two");
}

TEST(AttributeSet, ACachedMissNeverHidesALaterEntry) {
  AttributeSource s;
  set(s, "A", "a");
  EXPECT_FALSE(s.hasAttribute("X"));
  EXPECT_EQ(s.getValueFor("X"), "");
  set(s, "X", "1");
  EXPECT_TRUE(s.hasAttribute("X"));
  EXPECT_EQ(s.getValueFor("X"), "1");
  // A cached hit is not left pointing at a removed entry.
  s.Clear("X");
  EXPECT_FALSE(s.hasAttribute("X"));
  EXPECT_EQ(s.getValueFor("X"), "");
  set(s, "X", "2");
  EXPECT_EQ(s.getValueFor("X"), "2");
  s.Clear("absent");
  EXPECT_EQ(names(s), (std::vector<std::string>{"A", "X"}));
  s.Clear();
  EXPECT_EQ(s.beginAttribute(), s.endAttribute());
  EXPECT_FALSE(s.hasAttribute("A"));
}

TEST(AttributeSet, AbsentNamesReadAsEmptyAndEveryTestIsFalse) {
  AttributeSource s;
  EXPECT_FALSE(s.hasAttribute("N"));
  EXPECT_EQ(s.getValueFor("N"), "");
  EXPECT_EQ(s.getPublicValueFor("N").text(), "");
  EXPECT_FALSE(s.hasAttributeAndIs("N", ""));
  EXPECT_FALSE(s.hasAttributeAndIsTrue("N"));
  EXPECT_FALSE(s.hasAttributeAndIsFalse("N"));
}

TEST(AttributeSet, BooleanTestsCompareTheTailAfterTheName) {
  const std::string name = "ATTR_NAME_DEFAULT_VALUE";
  struct Case {
    const char* value;
    bool isTrue, isFalse;
  } cases[] = {
      {"ATTR_VALUE_DEFAULT_VALUE_TRUE", true, false},
      {"ATTR_VALUE_DEFAULT_VALUE_FALSE", false, true},
      {"ATTR_VALUE_DEFAULT_VALUE_TRUEX", false, false},
      // Only the tail counts, never the stem.
      {"ATTR_VALUE_CURRENT_VALUE_TRUE", true, false},
  };
  for (const Case& c : cases) {
    AttributeSource s;
    set(s, name, c.value);
    EXPECT_EQ(s.hasAttributeAndIsTrue(name), c.isTrue) << c.value;
    EXPECT_EQ(s.hasAttributeAndIsFalse(name), c.isFalse) << c.value;
  }
  // A value shorter than the name is neither true nor false (it used to
  // throw out of the filter that asked).
  AttributeSource shortValue;
  set(shortValue, name, "5");
  EXPECT_FALSE(shortValue.hasAttributeAndIsTrue(name));
  EXPECT_FALSE(shortValue.hasAttributeAndIsFalse(name));
}

TEST(AttributeSet, TypedValuesKeepTheirTypeAndTextsCompareExactly) {
  AttributeSource s;
  s.Receive(Attribute("N", AttributeValue(Common::Any(5))));
  EXPECT_EQ(s.getValueFor("N"), "5");
  EXPECT_TRUE(s.getPublicValueFor("N") == AttributeValue(Common::Any(5)));
  EXPECT_FALSE(s.getPublicValueFor("N") == AttributeValue("5"));
  EXPECT_TRUE(s.hasAttributeAndIs("N", "5"));
  EXPECT_FALSE(s.hasAttributeAndIs("N", "05"));
}

TEST(AttributeSet, CopiesAreIndependentAndReceivingASetMerges) {
  AttributeSource a;
  set(a, "B", "b");
  set(a, "A", "a");
  AttributeSource copy(a);
  set(copy, "C", "c");
  EXPECT_EQ(names(a), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(copy), (std::vector<std::string>{"A", "B", "C"}));
  AttributeSource assigned;
  set(assigned, "Z", "z");
  assigned = a;
  EXPECT_EQ(names(assigned), (std::vector<std::string>{"A", "B"}));

  AttributeSource other;
  set(other, "B", "new");
  set(other, "D", "d");
  a.Receive(other);
  EXPECT_EQ(names(a), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(a.getValueFor("B"), "new");
  EXPECT_EQ(a.getValueFor("A"), "a");
  a.Receive(a);
  EXPECT_EQ(names(a), (std::vector<std::string>{"A", "B", "D"}));
}

TEST(AttributeSet, PublishDropsEmptyValuesUnlessAsked) {
  AttributeSource s;
  Core::AttributePublisher::Publish(s, Attribute("E", AttributeValue("")), false);
  EXPECT_FALSE(s.hasAttribute("E"));
  Core::AttributePublisher::Publish(s, Attribute("E", AttributeValue("")), true);
  EXPECT_TRUE(s.hasAttribute("E"));
}

}  // namespace
