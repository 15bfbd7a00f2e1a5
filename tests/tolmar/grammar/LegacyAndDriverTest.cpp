// The parse driver: legacy lines are recognised (and only recognised), the
// legacy version line and unparsable lines fall back to the help line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseHarness.h"
#include "tolmar/grammar/KeywordTable.h"
#include "tolmar/grammar/TokenIds.h"

namespace tolmar::testing {
namespace {

using namespace tolmar::tok;  // NOLINT

class LegacyLine : public ::testing::TestWithParam<const char*> {};

// A legacy line comes back as its token list with the new-syntax flag clear
// and nothing in the command object; nothing is printed.
TEST_P(LegacyLine, IsRecognisedWithoutFillingTheCommand) {
  ParseOutcome out = parseLine(GetParam());
  ASSERT_TRUE(out.accepted);
  EXPECT_FALSE(out.helpFallback);
  EXPECT_FALSE(out.newSyntax);
  EXPECT_EQ(out.verb, 0xFFFF);
  EXPECT_EQ(out.commandId, 0);
  EXPECT_TRUE(out.options.empty());
  EXPECT_EQ(out.errors, "");
  EXPECT_FALSE(out.tokens.empty());
}

INSTANTIATE_TEST_SUITE_P(Families, LegacyLine,
                         ::testing::Values("-AdpAllInfo -aALL", "-adpallinfo -a0",
                                           "-PDList -a0 -page 20", "-LDInfo -Lall -aALL",
                                           "-AdpEventLog -GetEvents -f ev.txt -a0",
                                           "-AdpSetProp RebuildRate 30 -a0",
                                           "-AdpBbuCmd -GetBbuStatus -aALL", "-EncInfo -a1 -nolog",
                                           "-PhyInfo -phy 2 -a0", "-h -aALL -page",
                                           "-AdpFwFlash -f fw.rom -NoVerChk -a0", "-AdpCount",
                                           "-CfgLdDel -L1 -a0", "-PDInfo -PhysDrv [252:1] -a0"));

TEST(LegacyLine, KeepsTheTokenTexts) {
  ParseOutcome out = parseLine("-AdpAllInfo -aALL");
  ASSERT_EQ(out.tokens.size(), 2u);
  EXPECT_EQ(out.tokens[0], (std::pair<int32_t, std::string>{TOKEN_ADPALLINFO, "AdpAllInfo"}));
  EXPECT_EQ(out.tokens[1], (std::pair<int32_t, std::string>{TOKEN_ALL_ADAPTER, "aALL"}));
}

// The legacy version keyword is accepted by the legacy grammar but dropped by
// the driver: the internal help line is parsed instead, silently.
TEST(LegacyLine, VersionLineFallsBackToHelp) {
  for (const char* line : {"v", "-v", "-v -a0"}) {
    ParseOutcome out = parseLine(line);
    ASSERT_TRUE(out.accepted) << line;
    EXPECT_TRUE(out.helpFallback) << line;
    EXPECT_EQ(out.errors, "") << line;
    EXPECT_EQ(out.verb, TOKEN_HELP_MWCLI) << line;
    EXPECT_EQ(out.commandId, TOKEN_CPID_HELP) << line;
    ASSERT_EQ(out.tokens.size(), 2u) << line;
    EXPECT_EQ(out.tokens[0].first, TOKEN_HELP_HELP) << line;
  }
}

// A legacy keyword line with a fault fails silently in the legacy pass; the
// object-path pass then reports it.
TEST(LegacyLine, FaultyLegacyLineIsReportedOnce) {
  ParseOutcome out = parseLine("-AdpAllInfo");
  EXPECT_TRUE(out.helpFallback);
  EXPECT_EQ(out.errors, "\nsyntax error, unexpected TOKEN_UNKNOWN, expecting $end\n\n");
}

TEST(KeywordTables, HoldEveryRow) {
  EXPECT_EQ(legacyKeywordTable().size(), 506u);
  EXPECT_EQ(objectPathKeywordTable().size(), 910u);  // with the added "HV" row
  size_t legacyVerbs = 0;
  for (const KeywordEntry& row : legacyKeywordTable()) legacyVerbs += row.context == 0;
  size_t objectPathVerbs = 0;
  for (const KeywordEntry& row : objectPathKeywordTable()) objectPathVerbs += row.context == 0;
  EXPECT_EQ(legacyVerbs, 157u);
  EXPECT_EQ(objectPathVerbs, 144u);
}

struct Lookup {
  bool objectPath;
  uint16_t context;
  const char* key;
  bool found;
  uint16_t token;
};

class KeywordLookup : public ::testing::TestWithParam<Lookup> {};

TEST_P(KeywordLookup, FindsTheFirstMatchingRow) {
  const Lookup& c = GetParam();
  KeywordMatch m = lookupKeyword(c.objectPath ? objectPathKeywordTable() : legacyKeywordTable(),
                                 c.context, c.key);
  EXPECT_EQ(m.found, c.found);
  EXPECT_EQ(m.token, c.token);
}

INSTANTIATE_TEST_SUITE_P(Rows, KeywordLookup,
                         ::testing::Values(Lookup{false, 0, "ADPALLINFO", true, TOKEN_ADPALLINFO},
                                           Lookup{false, 0, "AdpAllInfo", true, TOKEN_ADPALLINFO},
                                           Lookup{false, 0xFF01, "AdpAllInfo", false,
                                                  TOKEN_UNKNOWN},
                                           Lookup{false, 0, "V", true, TOKEN_APPVERSION},
                                           Lookup{true, 0, "v", true, TOKEN_CLIVERSION},
                                           Lookup{true, 0xFFFF, "v", true, TOKEN_OBJ_VD},
                                           Lookup{false, 0xFFFF, "page", true, TOKEN_PAGEBRK},
                                           Lookup{true, 0xFFFF, "page", true, TOKEN_PAGE},
                                           Lookup{true, 0xFFFF, "PLEH", true, TOKEN_HELP_HELP},
                                           Lookup{true, 0xFFFF, "dsbl", true, TOKEN_DISABLE},
                                           Lookup{true, 0xFFFF, "nosuchword", false, TOKEN_UNKNOWN},
                                           Lookup{false, 0xFFFF, "enblauto", true, 256},
                                           Lookup{true, 0xFFFF, "enblauto", true, 256}));

}  // namespace
}  // namespace tolmar::testing
