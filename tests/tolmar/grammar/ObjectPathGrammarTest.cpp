// Command lines of every command family: what the object-path grammar leaves
// in the command object (verb, command id, options in order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseHarness.h"
#include "tolmar/grammar/TokenIds.h"

namespace tolmar::testing {
namespace {

using namespace tolmar::tok;  // NOLINT: token names are the vocabulary of these tables

const std::string kAll = std::to_string(TOKEN_OBJ_ALL);

struct Case {
  const char* line;
  uint16_t verb;
  uint16_t commandId;
  std::vector<Option> options;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.line; }

class AcceptedLine : public ::testing::TestWithParam<Case> {};

TEST_P(AcceptedLine, FillsTheCommandObject) {
  const Case& c = GetParam();
  ParseOutcome out = parseLine(c.line);
  ASSERT_TRUE(out.accepted) << out.errors;
  EXPECT_FALSE(out.helpFallback);
  EXPECT_TRUE(out.newSyntax);
  EXPECT_EQ(out.errors, "");
  EXPECT_EQ(out.verb, c.verb);
  EXPECT_EQ(out.commandId, c.commandId);
  EXPECT_EQ(describe(out.options), describe(c.options));
}

const Option kC0{TOKEN_OBJ_CONTROLLER, "0"};

// Selectors, output options and controller show.
INSTANTIATE_TEST_SUITE_P(
    SelectorsAndShow, AcceptedLine,
    ::testing::Values(
        Case{"/c0 show", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, {kC0}},
        Case{"/C0 SHOW", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, {kC0}},
        Case{"/c0,1 show", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO,
             {kC0, {TOKEN_OBJ_CONTROLLER, "1"}}},
        Case{"/c3-1 show", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO,
             {{TOKEN_OBJ_CONTROLLER, "1"}, {TOKEN_OBJ_CONTROLLER, "2"}, {TOKEN_OBJ_CONTROLLER, "3"}}},
        Case{"/call show", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, {{TOKEN_OBJ_CONTROLLER, kAll}}},
        Case{"/c0 show all", TOKEN_SHOW, TOKEN_CPID_CTRL_SWALL, {kC0}},
        Case{"/c0 show ocr ncq", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO,
             {kC0, {TOKEN_OCR, ""}, {TOKEN_MNCQ, ""}}},
        Case{"/c0 show ncq ocr ocr", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO,
             {kC0, {TOKEN_MNCQ, ""}, {TOKEN_OCR, ""}, {TOKEN_OCR, ""}}},
        Case{"/c0 show LS", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, {kC0, {TOKEN_LS, "LS"}}},
        Case{"/c0 show pr", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, {kC0, {TOKEN_PATROLREAD, ""}}},
        Case{"/c0 show patrolread", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO,
             {kC0, {TOKEN_PATROLREAD, ""}}},
        Case{"/c0 show securitykey keyid", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO,
             {kC0, {TOKEN_KEYID, ""}}},
        Case{"/c0/e252/s1-3 show all", TOKEN_SHOW, TOKEN_CPID_SHOW_DRIVE_INFO,
             {kC0, {TOKEN_OBJ_ENCLOSURE, "252"}, {TOKEN_OBJ_SLOT, "1"}, {TOKEN_OBJ_SLOT, "2"},
              {TOKEN_OBJ_SLOT, "3"}, {TOKEN_ALL, ""}}},
        Case{"/c0/s4 show", TOKEN_SHOW, TOKEN_CPID_SHOW_DRIVE_INFO,
             {kC0, {TOKEN_OBJ_SLOT, "4"}, {TOKEN_OBJ_ENCLOSURE, "65535"}}},
        Case{"/c0/sall show", TOKEN_SHOW, TOKEN_CPID_SHOW_DRIVE_INFO,
             {kC0, {TOKEN_OBJ_ENCLOSURE, "65535"}, {TOKEN_OBJ_SLOT, kAll}}},
        Case{"/c0/eall/sall show", TOKEN_SHOW, TOKEN_CPID_SHOW_DRIVE_INFO,
             {kC0, {TOKEN_OBJ_ENCLOSURE, kAll}, {TOKEN_OBJ_SLOT, kAll}}},
        Case{"/c0/e65535/s1 show", TOKEN_SHOW, TOKEN_CPID_SHOW_DRIVE_INFO,
             {kC0, {TOKEN_OBJ_ENCLOSURE, "65535"}, {TOKEN_OBJ_SLOT, "1"}}},
        Case{"/c0 show J", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, {kC0}},
        Case{"/c0 show nolog J", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, {kC0, {TOKEN_NOLOG, ""}}},
        Case{"/c0 show J nolog", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, {kC0, {TOKEN_NOLOG, ""}}},
        Case{"/c0 show logfile", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO,
             {kC0, {TOKEN_LOG_FILE, "Kresvan.log"}}},
        Case{"/c0 show logfile=out.txt", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO,
             {kC0, {TOKEN_LOG_FILE, "out.txt"}}},
        Case{"/c0 show qvonly", TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, {kC0, {TOKEN_QVONLY, ""}}},
        Case{"/c0 show freespace", TOKEN_SHOW, TOKEN_CPID_SHOW_FREESPACE, {kC0}},
        Case{"/c0 show energypack", TOKEN_SHOW, TOKEN_CPID_CTRL_MCINFO,
             {kC0, {TOKEN_ENERGYPACK, ""}}},
        Case{"show", TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW, {}},
        Case{"show all", TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW, {{TOKEN_ALL, ""}}},
        Case{"show ctrlcount", TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW, {{TOKEN_CTRL_CNT, ""}}},
        Case{"get otc folder=x", TOKEN_GET, TOKEN_CPID_SYSTEM_GET,
             {{TOKEN_FOLDER, "x"}, {TOKEN_OTC, ""}}},
        Case{"get rttdump", TOKEN_GET, TOKEN_CPID_SYSTEM_GET, {{TOKEN_RTTDUMP, ""}}}));

}  // namespace
}  // namespace tolmar::testing
