#include <gtest/gtest.h>

#include <string>

#include "velkor/tavor/common/Any.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"

namespace {

// A value class without a text of its own, as attribute values are.
struct Value : Common::Convertible {
  Value() = default;
  explicit Value(std::string t) : text(std::move(t)) {}
  bool operator==(const Value& o) const { return text == o.text; }
  std::string text;
};

struct Request {};

TEST(CommonAny, TextFormsOfHeldValues) {
  static const char literal[] = "WRITE_BACK";
  const char* nullText = nullptr;
  Common::list<Value> values;
  for (int i = 0; i < 3; ++i) values.push_back(Value("v"));
  Common::list<std::string> words;
  words.push_back("a");
  words.push_back("b");
  struct Case {
    Common::Any value;
    std::string text;
  } cases[] = {
      {Common::Any(), ""},
      {Common::Any(std::string("abc")), "abc"},
      {Common::Any(std::string("a\0b", 3)), std::string("a\0b", 3)},
      {Common::Any(-5), "-5"},
      {Common::Any(static_cast<unsigned char>(255)), "255"},
      {Common::Any(static_cast<unsigned short>(65535)), "65535"},
      {Common::Any(4294967295u), "4294967295"},
      {Common::Any(18446744073709551615ul), "18446744073709551615"},
      {Common::Any(0ull), "0"},
      {Common::Any(1.5), "1.500000"},
      {Common::Any(literal), "WRITE_BACK"},
      {Common::Any(nullText), ""},
      {Common::Any(reinterpret_cast<Request*>(0x1234)), "4660"},
      {Common::Any(Value("ignored")), ""},
      {Common::Any(Common::pair<std::string, Value>("n", Value("v"))), ""},
      {Common::Any(values), "  "},  // three base texts joined by blanks
      {Common::Any(words), "a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.toString(), c.text);
}

TEST(CommonAny, SharedPointerTextIsObjectAndCount) {
  Common::shared_ptr<int> p(new int(1));
  Common::shared_ptr<int> q(p);
  char expected[64];
  std::snprintf(expected, sizeof expected, "%llx:%lx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p.get())), 2ul);
  // The Any holds a third share while it renders.
  Common::Any held(p);
  std::snprintf(expected, sizeof expected, "%llx:%lx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p.get())), 3ul);
  EXPECT_EQ(held.toString(), expected);
}

TEST(CommonAny, EqualityNeedsTheSameTypeAndEqualValues) {
  static const char one[] = "abc";
  static const char two[] = "abc";
  Common::map<std::string, Value> m1, m2, m3;
  m1.insert(Common::pair<std::string, Value>("a", Value("1")));
  m1.insert(Common::pair<std::string, Value>("b", Value("2")));
  m2.insert(Common::pair<std::string, Value>("b", Value("2")));
  m2.insert(Common::pair<std::string, Value>("a", Value("1")));
  m3.insert(Common::pair<std::string, Value>("a", Value("1")));
  m3.insert(Common::pair<std::string, Value>("b", Value("3")));
  Common::list<Value> l1, l2, l3;
  for (const char* t : {"a", "b"}) l1.push_back(Value(t));
  for (const char* t : {"b", "a"}) l2.push_back(Value(t));
  for (const char* t : {"a", "a"}) l3.push_back(Value(t));
  Common::shared_ptr<int> p(new int(1));
  Common::shared_ptr<int> samePointee(p);
  Common::shared_ptr<int> other(new int(1));
  struct Case {
    Common::Any a, b;
    bool equal;
  } cases[] = {
      {Common::Any(), Common::Any(), false},
      {Common::Any(), Common::Any(std::string()), false},
      {Common::Any(std::string("5")), Common::Any(5), false},
      {Common::Any(std::string("abc")), Common::Any(std::string("abc")), true},
      {Common::Any(std::string("abc")), Common::Any(std::string("ab")), false},
      {Common::Any(5), Common::Any(5), true},
      {Common::Any(5), Common::Any(5u), false},
      {Common::Any(1.5), Common::Any(1.5), true},
      {Common::Any(one), Common::Any(one), true},
      {Common::Any(one), Common::Any(two), false},  // pointers, not characters
      {Common::Any(p), Common::Any(samePointee), true},
      {Common::Any(p), Common::Any(other), false},
      {Common::Any(m1), Common::Any(m2), true},
      {Common::Any(m1), Common::Any(m3), false},
      {Common::Any(l1), Common::Any(l2), true},
      {Common::Any(l3), Common::Any(l1), true},  // one way only: every a is found in a, b
      {Common::Any(l1), Common::Any(l3), false},
      {Common::Any(Common::pair<std::string, Value>("n", Value("v"))),
       Common::Any(Common::pair<std::string, Value>("n", Value("v"))), true},
      {Common::Any(Common::pair<std::string, Value>("n", Value("v"))),
       Common::Any(Common::pair<std::string, Value>("n", Value("w"))), false},
  };
  int row = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << "row " << row;
    EXPECT_EQ(c.a != c.b, !c.equal) << "row " << row;
    ++row;
  }
}

TEST(CommonAny, CopiesCloneAndOwnTheirValue) {
  Common::Any original(std::string("first"));
  Common::Any copy(original);
  copy = std::string("second");
  EXPECT_EQ(original.toString(), "first");
  EXPECT_EQ(copy.toString(), "second");
  copy = copy;
  EXPECT_EQ(copy.toString(), "second");
  original = 5;
  EXPECT_EQ(original.value<int>(), 5);
  EXPECT_EQ(original.value<std::string>(), "");  // wrong type: the default value
  EXPECT_EQ(original.value<unsigned>(), 0u);
  EXPECT_TRUE(original.type() == typeid(int));
  Common::Any empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(empty.type() == typeid(void));
  EXPECT_EQ(empty.value<int>(), 0);
  copy = empty;
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(copy.toString(), "");
}

}  // namespace
