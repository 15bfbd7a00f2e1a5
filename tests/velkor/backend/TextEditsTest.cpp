// The text edits applied to values read from controllers.
#include <gtest/gtest.h>

#include <string>

#include "velkor/backend/TextEdits.h"

TEST(TextEdits, Replace) {
  struct Row {
    std::string text, search, replacement, expected;
  };
  const Row rows[] = {
      {"ATTR_VALUE_CONTROLLER_NAME_P9", "ATTR_VALUE_CONTROLLER_NAME_", "", "P9"},
      {"a-b-c", "-", "--", "a--b--c"},  // the replacement holds the search text: it ends
      {"aaa", "a", "aa", "aaaaaa"},
      {"abc", "", "x", "abc"},  // an empty search text changes nothing
      {"xyxy", "xy", "", ""},
      {"none here", "zz", "y", "none here"},
  };
  for (const Row& r : rows) {
    std::string t = r.text;
    Replace(t, r.search, r.replacement);
    EXPECT_EQ(t, r.expected) << r.text;
  }
}

TEST(TextEdits, BlanksAndCase) {
  std::string t = "  SA  3100   x ";
  trimExtraSpaces(t);
  EXPECT_EQ(t, " SA 3100 x ");
  std::string u = "pyxen-9 Ä";
  toUpperCase(u);
  EXPECT_EQ(u, "PYXEN-9 Ä");
  EXPECT_TRUE(isStringBlank(""));
  EXPECT_TRUE(isStringBlank("   "));
  EXPECT_FALSE(isStringBlank(" a "));
}
