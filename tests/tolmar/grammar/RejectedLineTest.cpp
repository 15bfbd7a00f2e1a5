// Lines that no grammar accepts: the report the user sees and the fallback to
// the general help line.
#include <gtest/gtest.h>

#include <string>

#include "ParseHarness.h"
#include "tolmar/grammar/TokenIds.h"

namespace tolmar::testing {
namespace {

using namespace tolmar::tok;  // NOLINT

struct Rejected {
  const char* line;
  const char* report;  // the whole text printed by the parsers
};

void PrintTo(const Rejected& c, std::ostream* os) { *os << c.line; }

class RejectedLine : public ::testing::TestWithParam<Rejected> {};

// A rejected line prints one report, then the tokenizer parses the internal
// help line into the same command object: the general help command.
TEST_P(RejectedLine, ReportsOnceAndFallsBackToHelp) {
  const Rejected& c = GetParam();
  ParseOutcome out = parseLine(c.line);
  EXPECT_EQ(out.errors, c.report);
  ASSERT_TRUE(out.accepted);
  EXPECT_TRUE(out.helpFallback);
  EXPECT_EQ(out.verb, TOKEN_HELP_MWCLI);
  EXPECT_EQ(out.commandId, TOKEN_CPID_HELP);
  ASSERT_GE(out.options.size(), 2u);
  EXPECT_EQ(out.options[out.options.size() - 2], (Option{TOKEN_HELP_HELP, "756"}));
  EXPECT_EQ(out.options.back(), (Option{TOKEN_HELP_TAG, "755"}));
}

#define RANGE_A "\nInvalid object range or count \n\n"
#define RANGE_B "\nInvalid object range or count\n\n"

INSTANTIATE_TEST_SUITE_P(
    SelectorChecks, RejectedLine,
    ::testing::Values(Rejected{"/c256 show", RANGE_A}, Rejected{"/c0-255 show", RANGE_B},
                      Rejected{"/c0/e70000/s1 show", RANGE_A},
                      Rejected{"/c0/e65530-65540/s1 show", RANGE_B},
                      Rejected{"/c0/e252/s1,300 show", RANGE_A},
                      Rejected{"/c0/e252/s250-260 show", RANGE_B},
                      Rejected{"/c0/v255 show", RANGE_A}, Rejected{"/c0/v0-254 show", RANGE_A},
                      Rejected{"/c0/v1,256 show", RANGE_A}, Rejected{"/c0/p0-300 show", RANGE_B},
                      Rejected{"/c0/jbod255 show", RANGE_A},
                      Rejected{"/c0/jbod3,3 show", "\nDuplicate objects not accepted \n\n"},
                      Rejected{"/c0/jbod2-3,3 show", "\nDuplicate objects not accepted \n\n"},
                      Rejected{"/c0 show events type=ccincon vd=255", RANGE_A},
                      Rejected{"/c0 set oob mode=i3c maxpayloadsize=64 maxpacketsize=32", RANGE_A},
                      Rejected{"/c0/d256 show", RANGE_A}, Rejected{"/c0/f1,300 show", RANGE_A},
                      Rejected{"/c0 set autopdcache=1", "\nInvalid type\n\n"}));

INSTANTIATE_TEST_SUITE_P(
    SyntaxErrors, RejectedLine,
    ::testing::Values(
        Rejected{"/c0 bogus", "\nsyntax error, unexpected TOKEN_UNKNOWN\n\n"},
        Rejected{"/c0 show ocr all", "\nsyntax error, unexpected TOKEN_ALL, expecting $end\n\n"},
        Rejected{"/c0 show securitykey",
                 "\nsyntax error, unexpected $end, expecting TOKEN_KEYID\n\n"},
        Rejected{"/c0 show J page", "\nsyntax error, unexpected TOKEN_PAGE, expecting $end\n\n"},
        Rejected{"/c0 show dequeuelog",
                 "\nsyntax error, unexpected $end, expecting TOKEN_FILEPATH\n\n"},
        Rejected{"/c0/eall download src=a.bin",
                 "\nsyntax error, unexpected TOKEN_DOWNLOAD, expecting TOKEN_SHOW or TOKEN_SET or "
                 "TOKEN_SLASH\n\n"},
        Rejected{"/c0/e252/s3 set security=off",
                 "\nsyntax error, unexpected TOKEN_OFF, expecting TOKEN_ON\n\n"},
        Rejected{"/c0/v0 set pi=on",
                 "\nsyntax error, unexpected TOKEN_ON, expecting TOKEN_OFF\n\n"},
        Rejected{"/c0/p0 compare linkspeed=1.5",
                 "\nsyntax error, unexpected TOKEN_DEC_NUMBER, expecting TOKEN_NUMBER\n\n"},
        Rejected{"/c0 db del type=all", "\nsyntax error, unexpected TOKEN_DEL\n\n"},
        Rejected{"/c0 set profileid=3", "\nsyntax error, unexpected TOKEN_PROFILE_ID\n\n"},
        Rejected{"/c0/e252 download mode=f bufferid=2 chunksize=4096",
                 "\nsyntax error, unexpected TOKEN_CHUNK_SIZE, expecting $end\n\n"},
        Rejected{"/c0 set ls=off type=1 spindowntime=30",
                 "\nsyntax error, unexpected TOKEN_SPINDOWNTIME, expecting $end\n\n"},
        Rejected{"/c0 set bbu", "\nsyntax error, unexpected TOKEN_OBJ_BBU\n\n"},
        Rejected{"/c0 set enblauto", "\nsyntax error, unexpected error\n\n"}));

// Lines that the grammar rejects without any syntax report of their own
// beyond the first one, in checks whose exact "expecting" list depends on
// the parse tables: only the beginning of the report is fixed.
TEST(RejectedLine, ManyExpectedTokensGiveTheShortReport) {
  ParseOutcome out = parseLine("/c0 frobnicate");
  EXPECT_EQ(out.errors, "\nsyntax error, unexpected TOKEN_UNKNOWN\n\n");
  out = parseLine("/c0");
  EXPECT_EQ(out.errors.rfind("\nsyntax error, unexpected $end", 0), 0u) << out.errors;
}

// Options put into the command by the rejected parse stay there; the help
// line's options follow them.
TEST(RejectedLine, OptionsOfTheRejectedParseStay) {
  ParseOutcome out = parseLine("/c0/v255 show");
  ASSERT_EQ(out.options.size(), 4u);
  EXPECT_EQ(out.options[0], (Option{TOKEN_OBJ_CONTROLLER, "0"}));
  EXPECT_EQ(out.options[1], (Option{TOKEN_OBJ_VD, "255"}));
}

TEST(EmptyLine, IsAcceptedWithoutACommand) {
  ParseOutcome out = parseLine("");
  EXPECT_TRUE(out.accepted);
  EXPECT_FALSE(out.helpFallback);
  EXPECT_TRUE(out.newSyntax);
  EXPECT_EQ(out.verb, 0xFFFF);
  EXPECT_EQ(out.commandId, 0);
  EXPECT_TRUE(out.options.empty());
  EXPECT_EQ(out.errors, "");
}

}  // namespace
}  // namespace tolmar::testing
