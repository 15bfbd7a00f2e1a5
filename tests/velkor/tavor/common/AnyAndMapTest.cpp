#include <gtest/gtest.h>

#include <string>

#include "velkor/tavor/common/Any.h"
#include "velkor/tavor/common/Map.h"

namespace {

struct Word : Common::Convertible {
  explicit Word(std::string t) : text(std::move(t)) {}
  std::string toString() const override { return "<" + text + ">"; }
  bool operator==(const Word& o) const { return text == o.text; }
  std::string text;
};

TEST(CommonAny, TextFormsOfHeldValues) {
  struct Case {
    Common::Any value;
    std::string text;
  } cases[] = {
      {Common::Any(), ""},
      {Common::Any("WRITE_BACK"), "WRITE_BACK"},
      {Common::Any(std::string("a\0b", 3)), std::string("a\0b", 3)},
      {Common::Any(42), "42"},
      {Common::Any(-7L), "-7"},
      {Common::Any(true), "true"},
      {Common::Any(Word("x")), "<x>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.toString(), c.text);
}

TEST(CommonAny, EqualityNeedsTheSameTypeAndValue) {
  EXPECT_EQ(Common::Any(), Common::Any());
  EXPECT_EQ(Common::Any("abc"), Common::Any(std::string("abc")));
  EXPECT_NE(Common::Any("abc"), Common::Any("abd"));
  EXPECT_NE(Common::Any("abc"), Common::Any("ab"));
  EXPECT_NE(Common::Any("1"), Common::Any(1));
  EXPECT_NE(Common::Any(1), Common::Any(1L));
  EXPECT_NE(Common::Any(), Common::Any(""));
  EXPECT_EQ(Common::Any(Word("w")), Common::Any(Word("w")));
}

TEST(CommonAny, CopiesCloneAndOwnTheirValue) {
  Common::Any original(std::string("first"));
  Common::Any copy(original);
  EXPECT_NE(copy.get<std::string>(), original.get<std::string>());  // not shared
  original = Common::Any(5);
  EXPECT_EQ(copy.toString(), "first");
  EXPECT_EQ(*original.get<int>(), 5);
  EXPECT_EQ(original.get<std::string>(), nullptr);
  EXPECT_TRUE(original.type() == typeid(int));
  Common::Any moved(std::move(copy));
  EXPECT_EQ(moved.toString(), "first");
  Common::Any empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(empty.type() == typeid(void));
  moved = empty;
  EXPECT_TRUE(moved.empty());
}

TEST(CommonMap, KeepsFirstSetOrderAndReplacesInPlace) {
  Common::map<std::string, Common::Any> m;
  m.set("b", Common::Any("1"));
  m.set("a", Common::Any("2"));
  m.set("b", Common::Any("3"));
  ASSERT_EQ(m.size(), 2u);
  std::string order;
  for (const auto& item : m) order += item.first + "=" + item.second.toString() + ";";
  EXPECT_EQ(order, "b=3;a=2;");
  ASSERT_NE(m.find("a"), nullptr);
  EXPECT_EQ(m.find("a")->toString(), "2");
  EXPECT_EQ(m.find("c"), nullptr);
  EXPECT_FALSE(m.contains(""));
  EXPECT_TRUE(m.erase("b"));
  EXPECT_FALSE(m.erase("b"));
  EXPECT_EQ(m.size(), 1u);
  m.clear();
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(m.toString(), "");
}

}  // namespace
