#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkor/tavor/common/CompoundList.h"

namespace {

std::vector<std::string> items(const Common::CompoundList& l) {
  return std::vector<std::string>(l.begin(), l.end());
}

TEST(CompoundList, ReadsAndWritesTheJoinedText) {
  struct Case {
    std::string text;
    bool duplicates;
    std::vector<std::string> items;
    std::string back;
  } cases[] = {
      {"a*-*b", true, {"a", "b"}, "a*-*b"},
      {"a*-*", true, {"a", ""}, "a*-*"},
      {"*-*a", true, {"", "a"}, "*-*a"},
      {"*-*", true, {"", ""}, "*-*"},
      {"*-*", false, {""}, ""},
      {"", true, {}, ""},
      {"a*-**-*b", true, {"a", "", "b"}, "a*-**-*b"},
      {"a*-*b*-*a", false, {"a", "b"}, "a*-*b"},
      {"a*-*b*-*a", true, {"a", "b", "a"}, "a*-*b*-*a"},
      {"A*-*a", false, {"A", "a"}, "A*-*a"},
  };
  for (const Case& c : cases) {
    Common::CompoundList l(c.text, c.duplicates);
    EXPECT_EQ(items(l), c.items) << c.text;
    EXPECT_EQ(l.toString(""), c.back) << c.text;
    EXPECT_EQ(l.size(), c.items.size());
  }
  // One empty item does not survive a round trip.
  Common::CompoundList one(false);
  one.Add("");
  EXPECT_EQ(Common::CompoundList(one.toString(), true).size(), 0u);
  Common::CompoundList ab("a*-*b", true);
  EXPECT_EQ(ab.toString(","), "a,b");
  ab.GenerateCompoundListFor("c");  // appended, not replaced
  EXPECT_EQ(ab.toString(), "a*-*b*-*c");
}

TEST(CompoundList, MergeRemoveContainsAndEquality) {
  Common::CompoundList l("a*-*b*-*a", true);
  l.Remove(Common::CompoundList("a", true));
  EXPECT_EQ(items(l), std::vector<std::string>{"b"});
  l.Merge("c*-*b");
  EXPECT_EQ(l.toString(), "b*-*c*-*b");
  Common::CompoundList unique(false);
  unique.Merge("x*-*y*-*x");
  EXPECT_EQ(unique.toString(), "x*-*y");
  unique.Remove("y*-*z");
  EXPECT_EQ(unique.toString(), "x");
  EXPECT_TRUE(unique.contains("x"));
  EXPECT_FALSE(unique.contains("X"));
  unique.Clear();
  EXPECT_EQ(unique.size(), 0u);

  Common::CompoundList ab("a*-*b", true), ba("b*-*a", true), aa("a*-*a", true);
  EXPECT_TRUE(ab == ba);
  EXPECT_TRUE(aa == ab);   // one way only
  EXPECT_FALSE(ab == aa);
  EXPECT_FALSE(ab == Common::CompoundList("a", true));
}

}  // namespace
