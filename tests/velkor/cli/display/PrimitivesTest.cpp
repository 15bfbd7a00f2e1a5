#include "velkor/cli/display/Primitives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"
#include "velkor/cli/display/DisplayStream.h"

namespace velkor::cli {
namespace {

TEST(Primitives, FormattedStringColumns) {
  struct Case {
    unsigned level;
    const char* text;
    unsigned width;
    std::string expected;
  } cases[] = {
      {1, "Controller Status", 47, "   Controller Status" + std::string(26, ' ')},
      {1, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 47,
       "   ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopq"},
      {3, "x", 47, std::string(9, ' ') + "x" + std::string(36, ' ')},
      {16, "hidden", 47, std::string(46, ' ')},
      {0, "any", 1, ""},
      {0, "", 5, "    "},
  };
  for (const Case& c : cases) {
    char buf[128];
    EXPECT_EQ(std::string(getFormattedString(c.level, c.text, c.width, buf)), c.expected) << c.text;
  }
}

TEST(Primitives, TextRoutines) {
  EXPECT_EQ(u64ToString(0), "0") << "zero is a number, never an empty text";
  EXPECT_EQ(u64ToString(18446744073709551615ULL), "18446744073709551615");
  struct TrimCase {
    const char* in;
    const char* out;
  } trims[] = {{"\t  bare \n", "bare"}, {"keep\r", "keep\r"}, {"   ", ""}, {"", ""}};
  for (const TrimCase& c : trims) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s", c.in);
    trim(buf);
    EXPECT_STREQ(buf, c.out);
  }
  char out[32];
  strtoken("one.two.three", ".", out);
  EXPECT_STREQ(out, "one");
  strtoken(".lead", ".x", out);
  EXPECT_STREQ(out, "");
  strtoken("a,b.c", ".,", out);
  EXPECT_STREQ(out, "a,b");
  char text[] = "a-b-c";
  EXPECT_EQ(replace_str(text, "x", "y"), text);
  EXPECT_STREQ(replace_str(text, "-", "+"), "a+b-c");
  char label[50] = "Name";
  EXPECT_STREQ(append_str(label), ("Name" + std::string(45, '.')).c_str());
  char full[50];
  std::memset(full, 'q', 49);
  full[49] = '\0';
  EXPECT_STREQ(append_str(full), std::string(49, 'q').c_str());
  EXPECT_STREQ(hideWhitespace("   x\ty"), "x\ty");
  EXPECT_EQ(hideWhitespace(nullptr), nullptr);
  char lower[] = "abc-Zy9";
  toUpper(lower);
  EXPECT_STREQ(lower, "ABC-ZY9");
  char time[40];
  getTime(time);
  EXPECT_EQ(std::strlen(time), 26u);
  EXPECT_EQ(std::string(time).substr(24), "  ");
}

TEST(Primitives, PropertyLinesAndHeaders) {
  StringDisplayStream s;
  CONFIGOUT = &s;
  printProperty("Controller Status", "Optimal");
  printProperty("Device", "Not Applicable", 3);
  printSubSectionHeader("Controller Version Information");
  printSectionHeader("Controller information");
  CONFIGOUT = standardOutputStream();
  std::string expected =
      "   Controller Status" + std::string(26, ' ') + ": Optimal\n" + std::string(9, ' ') +
      "Device" + std::string(31, ' ') + ": Not Applicable\n" + "   " + std::string(56, '-') +
      "\n   Controller Version Information\n   " + std::string(56, '-') + "\n" +
      std::string(70, '-') + "\nController information\n" + std::string(70, '-') + "\n";
  EXPECT_EQ(s.text(), expected);
  EXPECT_EQ(s.text().find(':'), 46u) << "the colon stands in column 47";
}

TEST(Primitives, FileStreamNeverFollowsALink) {
  testsupport::TempDir dir;
  auto target = dir.write("precious", "keep");
  std::filesystem::create_symlink(target, dir.path() / "out.txt");
  EXPECT_EQ(setFilePointer((dir.path() / "out.txt").c_str()), nullptr);
  EXPECT_EQ(CONFIGOUT, standardOutputStream());
  EXPECT_EQ(testsupport::readFile(target), "keep");
  std::string path = (dir.path() / "config.txt").string();
  dir.write("config.txt", "old content that is longer");
  ASSERT_NE(setFilePointer(path.c_str()), nullptr);
  CONFIGOUT->printf("%s %d\n", "line", 1);
  restoreStandardOutput();
  EXPECT_EQ(CONFIGOUT, standardOutputStream());
  EXPECT_EQ(testsupport::readFile(path), "line 1\n");
}

}  // namespace
}  // namespace velkor::cli
