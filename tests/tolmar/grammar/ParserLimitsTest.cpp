// Limits of the parsers: fixed stacks, very long lines, state that one line
// leaves for the next.
#include <gtest/gtest.h>

#include <string>

#include "ParseHarness.h"
#include "tolmar/grammar/TokenIds.h"

namespace tolmar::testing {
namespace {

using namespace tolmar::tok;  // NOLINT

std::string repeated(const std::string& piece, int times, const std::string& separator) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    if (i > 0) out += separator;
    out += piece;
  }
  return out;
}

// A right-recursive list deeper than the 2000-entry stack ends the parse
// with "memory exhausted" (and the help line), never a crash.
TEST(ParserLimits, DeepListExhaustsTheStack) {
  ParseOutcome out = parseLine("/c0 show events filter=" + repeated("info", 1500, ","));
  EXPECT_EQ(out.errors, "\nmemory exhausted\n\n");
  EXPECT_TRUE(out.helpFallback);
  EXPECT_EQ(out.commandId, TOKEN_CPID_HELP);
}

TEST(ParserLimits, ListWithinTheStackIsAccepted) {
  ParseOutcome out = parseLine("/c0 show events filter=" + repeated("info", 300, ","));
  EXPECT_EQ(out.errors, "");
  EXPECT_EQ(out.commandId, TOKEN_CPID_CTRL_EVNT_INFO);
}

// Ranges stop at the first number past a count limit: a huge range costs
// one check per number up to the limit, not billions of options.
TEST(ParserLimits, HugeRangesStopAtTheLimit) {
  for (const char* line :
       {"/c0-2147483646 show", "/c0/v0-2147483646 show", "/c0/e252/s0-2147483646 show",
        "/c0/p0-2147483646 show", "/c0 add vd r0 drives=252:0-2147483646",
        "/c0/e0-2147483646/s1 show", "/c0/e0-65535,0-65535/s1 show"}) {
    ParseOutcome out = parseLine(line);
    EXPECT_TRUE(out.helpFallback) << line;
    EXPECT_LE(out.options.size(), 65537u * 2) << line;
  }
}

// 256 drives in one command fail at the 256th; 255 pass.
TEST(ParserLimits, DriveListHoldsAtMost255Drives) {
  ParseOutcome ok = parseLine("/c0 add vd r0 drives=252:0-254");
  EXPECT_EQ(ok.errors, "");
  EXPECT_EQ(ok.commandId, TOKEN_CPID_ADD_VD);
  ParseOutcome bad = parseLine("/c0 add vd r0 drives=252:0-200,1:0-55");
  EXPECT_EQ(bad.errors, "\nInvalid object range or count \n\n");
}

// Every number of a virtual-drive, drive-group or foreign list, in a list or
// a range, has the limit of the single number: 254 for virtual drives, 255
// for drive groups and foreign configurations.
TEST(ParserLimits, EveryNumberOfAnObjectListHasTheSingleNumberLimit) {
  const struct {
    const char* line;
    bool accepted;
  } cases[] = {
      {"/c0/v254 show", true},       {"/c0/v255 show", false},
      {"/c0/v1,254 show", true},     {"/c0/v1,255 show", false},
      {"/c0/v255,1 show", false},    {"/c0/v1,2,300 show", false},
      {"/c0/v250-254 show", true},   {"/c0/v250-255 show", false},
      {"/c0/v1,250-255 show", false}, {"/c0/d255 show", true},
      {"/c0/d256 show", false},      {"/c0/d1,256 show", false},
      {"/c0/d250-256 show", false},  {"/c0/f1,255 show", true},
      {"/c0/f1,256 show", false},    {"/c0/f250-256 show", false},
  };
  for (const auto& c : cases) {
    ParseOutcome out = parseLine(c.line);
    if (c.accepted) {
      EXPECT_EQ(out.errors, "") << c.line;
      EXPECT_FALSE(out.helpFallback) << c.line;
    } else {
      EXPECT_EQ(out.errors, "\nInvalid object range or count \n\n") << c.line;
      EXPECT_TRUE(out.helpFallback) << c.line;
    }
  }
}

// Lines and values far longer than the scanner's 16 KiB input buffer.
TEST(ParserLimits, VeryLongLinesAndValues) {
  std::string name(100000, 'n');
  ParseOutcome out = parseLine("/c0/v0 set name=" + name);
  EXPECT_EQ(out.errors, "");
  ASSERT_EQ(out.options.size(), 3u);
  EXPECT_EQ(out.options[2].second, name);
  out = parseLine("/c0 show " + repeated("ocr", 3000, " "));
  EXPECT_EQ(out.errors, "");
  EXPECT_EQ(out.options.size(), 3001u);
}

// The drive-list state of one line does not leak into the enclosure of a
// bare slot in the next list: every list starts at enclosure 65535.
TEST(ParserLimits, EveryDriveListStartsWithoutEnclosure) {
  ParseOutcome out = parseLine("/c0 add vd r1 drives=252:1 drives=2");
  ASSERT_EQ(out.errors, "");
  ASSERT_GE(out.options.size(), 7u);
  EXPECT_EQ(out.options[5], (Option{TOKEN_OBJ_PD, "2"}));
  EXPECT_EQ(out.options[6], (Option{TOKEN_OBJ_ENCLOSURE, "65535"}));
}

// The internal help line parses even after a failed line left the scanner
// in the object-path table with a keyword context of its own, as it is in a
// real run.
TEST(ParserLimits, HelpLineParsesAfterAnyFailure) {
  for (const char* line : {"-AdpAllInfo", "/c0 set name=", "logfile", "/c0 set securitykey=",
                           "v foo", "-LDSetProp -Name abc", "\"open quote", "/c0/v0 set name=\n"}) {
    ParseOutcome out = parseLine(line);
    ASSERT_TRUE(out.accepted) << line;
    EXPECT_EQ(out.commandId, TOKEN_CPID_HELP) << line;
  }
}

}  // namespace
}  // namespace tolmar::testing
