// Whole runs of tolmar on lines that the front end answers itself: blank
// arguments and lines that no grammar accepts, in text and in JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/support/ProgramOnMachine.h"
#include "tests/support/RunProgram.h"

namespace {

const char kFrontEndMachine[] = R"({
  "uname": {"sysname": "Linux", "nodename": "storage-lab", "release": "6.1.0-18-amd64"},
  "clock": {"start": "2026-12-17T11:15:10Z", "timezone": "UTC"},
  "controllers": []
})";

class FrontEndLinesTest : public testsupport::ProgramOnMachineTest {
 protected:
  FrontEndLinesTest() : ProgramOnMachineTest("tolmar", kFrontEndMachine, "front-end-cwd") {}
};

// An empty argument becomes a line of one blank, which the scanner reads as
// an unknown first word: a syntax report, then the general help. With J after
// it the line is J alone, which is the general help itself.
TEST_F(FrontEndLinesTest, BlankArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* golden;
  };
  for (const Case& c : std::vector<Case>{{{""}, "tolmar/cli/empty_argument.txt"},
                                         {{" "}, "tolmar/cli/empty_argument.txt"},
                                         {{"", ""}, "tolmar/cli/empty_argument.txt"},
                                         {{"", "J"}, "tolmar/cli/empty_argument_json.txt"}}) {
    testsupport::RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 255) << c.golden << "\n" << r.out << r.err;
    EXPECT_GOLDEN(r.out, c.golden);
  }
}

// A rejected line that asked for JSON (J anywhere on it) is answered with one
// document that a strict parser accepts, naming the reason; no help text
// around it.
TEST_F(FrontEndLinesTest, RejectedJsonLineIsOneDocument) {
  struct Case {
    std::vector<std::string> args;
    const char* description;
  };
  const std::vector<Case> cases = {
      {{"/c0", "show", "bogus", "J"}, "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
      {{"/c0", "show", "bogus", "J", "nolog"},
       "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
      {{"/c0", "show", "bogus", "nolog", "j"},
       "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
      {{"/c256", "show", "J"}, "Invalid object range or count "},
      {{"/c0-255", "show", "J"}, "Invalid object range or count"},
      {{"/c0/jbod3,3", "show", "J"}, "Duplicate objects not accepted "},
      {{"/c0", "set", "autopdcache=1", "J"}, "Invalid type"},
      {{"/c0", "set", "enblauto", "J"}, "syntax error, unexpected error"},
      {{"/c0", "J", "show", "bogus"}, "syntax error, unexpected TOKEN_JSON"},
      {{"/c0", "show", "J", "page"}, "syntax error, unexpected TOKEN_PAGE, expecting $end"},
  };
  for (const Case& c : cases) {
    testsupport::RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 255) << c.description;
    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(r.out)) << r.out;
    ASSERT_EQ(doc["Controllers"].size(), 1u) << r.out;
    const nlohmann::json& status = doc["Controllers"][0]["Command Status"];
    EXPECT_EQ(status["Status"], "Failure");
    EXPECT_EQ(status["Description"], c.description);
    EXPECT_FALSE(status.contains("Controller"));
    EXPECT_EQ(r.out.find("Storage Management Utility"), std::string::npos);
  }
  EXPECT_GOLDEN(run({"/c0", "show", "bogus", "J"}).out, "tolmar/cli/rejected_line_json.txt");
}

// Without J on the line the rejected line keeps its text report and the
// help, also when J is only part of a value.
TEST_F(FrontEndLinesTest, RejectedTextLineKeepsReportAndHelp) {
  testsupport::RunResult help = run({});
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"/c0", "show", "bogus"},
                                             {"/c0", "show", "bogus", "name=J"}}) {
    testsupport::RunResult r = run(args);
    EXPECT_EQ(r.exitCode, 255) << args[1];
    EXPECT_EQ(r.out.rfind("\nsyntax error, unexpected ", 0), 0u) << r.out;
    ASSERT_GE(r.out.size(), help.out.size());
    EXPECT_EQ(r.out.substr(r.out.size() - help.out.size()), help.out) << args[1];
    EXPECT_FALSE(nlohmann::json::accept(r.out));
  }
}

// Help and version are text for a reader: J at the end changes nothing in
// them, neither the text nor the exit status.
TEST_F(FrontEndLinesTest, HelpAndVersionWithJAreTheirText) {
  struct Case {
    std::vector<std::string> args;
    const char* golden;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {{"J"}, "tolmar/no_arguments.txt", 255},
      {{"help", "J"}, "tolmar/help.txt", 0},
      {{"-h", "J"}, "tolmar/help.txt", 0},
      {{"-v", "J"}, "tolmar/version.txt", 0},
      {{"/c0", "show", "help", "J"}, "tolmar/c0_show_help.txt", 0},
      {{"/c0", "show", "termlog", "help", "J"}, "tolmar/c0_show_termlog_help.txt", 0},
  };
  for (const Case& c : cases) {
    testsupport::RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.golden << "\n" << r.out << r.err;
    EXPECT_GOLDEN(r.out, c.golden);
  }
}

// Keys and pass phrases of every spelling stay out of the debug log, also in
// legacy lines that are only answered as deprecated.
TEST_F(FrontEndLinesTest, SecretsOfEverySpellingStayOutOfTheLog) {
  const std::vector<std::vector<std::string>> lines = {
      {"-CreateSecurityKey", "SecurityKey", "Sekr1t", "-a0"},
      {"-ChangeSecurityKey", "-OldPassphrase", "Sekr1t", "-Passphrase", "Sekr1t", "-a0"},
      {"-PdDffDiag", "-DiagUnlock", "-SecKey", "Sekr1t", "-Level", "1", "-a0"},
      {"/c0", "set", "oldpassphrase=Sekr1t", "passphrase=Sekr1t"},
      {"/c0", "set", "SECURITYKEY", "=", "Sekr1t", "J"},
  };
  for (const auto& args : lines) {
    std::filesystem::remove(cwd_.path() / "brevik.log");
    testsupport::RunResult r = run(args);
    std::string text = cwdFile("brevik.log");
    EXPECT_NE(text.find("processing for command="), std::string::npos) << args[0];
    EXPECT_EQ(text.find("Sekr1t"), std::string::npos) << text;
  }
}

}  // namespace
