// The grammar's entry for the front end: which rejected lines asked for JSON
// output, and where the parsers' report goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ParseHarness.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/grammar/FrontEndParser.h"
#include "tolmar/grammar/ParserSupport.h"
#include "tolmar/grammar/ScannerState.h"
#include "tolmar/grammar/TokenIds.h"

namespace tolmar::testing {
namespace {

struct JsonCase {
  const char* line;  // as the front end hands it over (normalised)
  bool json;
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.line; }

class AsksForJson : public ::testing::TestWithParam<JsonCase> {};

TEST_P(AsksForJson, FindsJAnywhereOnTheLine) {
  resetScannerState();
  EXPECT_EQ(asksForJsonOutput(normalizeLine(GetParam().line).c_str()), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AsksForJson,
    ::testing::Values(JsonCase{"/c0 show bogus J ", true}, JsonCase{"/c0 show bogus j", true},
                      JsonCase{"/c0 show bogus J nolog ", true},
                      JsonCase{"/c0 show bogus NOLOG J ", true}, JsonCase{"J ", true},
                      JsonCase{"/c0 show bogus ", false}, JsonCase{"/c0 J show bogus ", true},
                      JsonCase{"/c0 show bogus nolog ", false},
                      JsonCase{"/c0 show bogus J J nolog nolog ", true},
                      JsonCase{"/c0 show rebuildrate J page=5 ", true},
                      JsonCase{"/c0 show file= J ", true},
                      JsonCase{"/c0 show rebuildrate\nJ ", true},
                      JsonCase{"/c0 show bogus name=J ", false},
                      JsonCase{"/c0/v0 set name = J ", true},
                      JsonCase{"/c0 show bogus logfile=J ", false},
                      JsonCase{"/c0 show bogus Jx ", false}, JsonCase{"", false},
                      JsonCase{" ", false}, JsonCase{"/c0 show \x01 J ", true}));

// The extra scan leaves the switches of the passes as they were: the help
// line that may follow still parses.
TEST(AsksForJson, LeavesTheScannerStateAlone) {
  resetScannerState();
  ScannerState& s = scannerState();
  s.keywordContext = 0xFF12;
  s.immediateValueFlag = 1;
  s.separatorSeenFlag = 1;
  s.valuePendingFlag = 1;
  s.mirrorKeywordSeen = 1;
  s.objectPathMode = false;
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(asksForJsonOutput("/ c 0 set name=x mirror \x01 J "));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(s.keywordContext, 0xFF12);
  EXPECT_EQ(s.immediateValueFlag, 1);
  EXPECT_EQ(s.separatorSeenFlag, 1);
  EXPECT_EQ(s.valuePendingFlag, 1);
  EXPECT_EQ(s.mirrorKeywordSeen, 1);
  EXPECT_FALSE(s.objectPathMode);
  EXPECT_FALSE(s.quiet);
  EXPECT_EQ(s.scannerTokenList, nullptr);
  resetScannerState();
}

struct Routed {
  std::string printed;  // what reached the message printer
  ParsedLine parsed;
};

Routed parseRouted(const std::string& typed) {
  resetScannerState();
  parseState() = ParseState{};
  Routed out;
  ParseErrorPrinter previous =
      setParseErrorPrinter([&out](const std::string& text) { out.printed += text; });
  auto command = std::make_unique<CmdObject>();
  out.parsed = parseForFrontEnd(normalizeLine(typed), command.get());
  setParseErrorPrinter(previous);
  return out;
}

TEST(ParseForFrontEnd, JsonRejectionIsHeldBackForTheReply) {
  struct Case {
    const char* line;
    const char* rejection;
  };
  for (const Case& c :
       {Case{"/c0 show bogus J", "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
        Case{"/c256 show J", "Invalid object range or count "},
        Case{"/c0/jbod3,3 show J nolog", "Duplicate objects not accepted "},
        Case{"/c0 set enblauto J", "syntax error, unexpected error"}}) {
    Routed r = parseRouted(c.line);
    EXPECT_EQ(r.printed, "") << c.line;
    EXPECT_EQ(r.parsed.jsonRejection, c.rejection) << c.line;
    EXPECT_TRUE(r.parsed.helpFallback);
    EXPECT_TRUE(r.parsed.accepted);
  }
}

TEST(ParseForFrontEnd, TextRejectionIsPrintedAsBefore) {
  Routed r = parseRouted("/c0 show bogus");
  EXPECT_EQ(r.printed, "\nsyntax error, unexpected TOKEN_UNKNOWN, expecting $end\n\n");
  EXPECT_EQ(r.parsed.jsonRejection, "");
  EXPECT_TRUE(r.parsed.helpFallback);
  ASSERT_EQ(r.parsed.tokens.size(), 2u);
  EXPECT_EQ(r.parsed.tokens[0].first, tok::TOKEN_HELP_HELP);
}

TEST(ParseForFrontEnd, AcceptedLinesCarryNoRejection) {
  for (const char* line : {"/c0 show J", "J", "", "help J"}) {
    Routed r = parseRouted(line);
    EXPECT_EQ(r.printed, "") << line;
    EXPECT_EQ(r.parsed.jsonRejection, "") << line;
    EXPECT_FALSE(r.parsed.helpFallback) << line;
    EXPECT_TRUE(r.parsed.accepted) << line;
  }
}

}  // namespace
}  // namespace tolmar::testing
