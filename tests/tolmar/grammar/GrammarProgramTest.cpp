// The grammar inside the real program, run against an emulated machine
// without controllers: what the user sees of a rejected line, stray
// characters kept off standard output, secrets kept out of the debug log.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ProgramOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"

namespace {

namespace fs = std::filesystem;

const char kEmptyMachine[] = R"({
  "uname": {"sysname": "Linux", "nodename": "grammar-lab", "release": "6.1.0-18-amd64"},
  "clock": {"start": "2026-12-17T11:15:10Z", "timezone": "UTC"},
  "controllers": []
})";

class GrammarProgramTest : public testsupport::ProgramOnMachineTest {
 protected:
  GrammarProgramTest() : ProgramOnMachineTest("tolmar", kEmptyMachine, "grammar-cwd") {}

  std::string log() const { return cwdFile("brevik.log"); }
};

// A rejected line prints the parser's report first, then the general help
// (the same text as a run without arguments), and the run fails.
TEST_F(GrammarProgramTest, RejectedLinePrintsTheReportThenTheHelp) {
  struct Case {
    std::vector<std::string> args;
    std::string report;
  };
  testsupport::RunResult help = run({});
  ASSERT_FALSE(help.out.empty()) << help.err;
  for (const Case& c :
       std::vector<Case>{{{"/c0", "bogus"}, "\nsyntax error, unexpected TOKEN_UNKNOWN\n\n"},
                         {{"/c256", "show"}, "\nInvalid object range or count \n\n"},
                         {{"/c0/jbod3,3", "show"}, "\nDuplicate objects not accepted \n\n"},
                         {{"/c0", "set", "enblauto"}, "\nsyntax error, unexpected error\n\n"}}) {
    testsupport::RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 255) << c.report;
    ASSERT_EQ(r.out.rfind(c.report, 0), 0u) << r.out;
    EXPECT_EQ(r.out.substr(c.report.size()), help.out) << c.report;
  }
}

// A character that no scanner rule takes goes to the error stream, so the
// JSON document on standard output stays whole.
TEST_F(GrammarProgramTest, StrayCharactersStayOffStandardOutput) {
  testsupport::RunResult r = run({"/c0", "show", "\x01", "J"});
  EXPECT_NE(r.err.find('\x01'), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find('\x01'), std::string::npos);
  EXPECT_TRUE(nlohmann::json::accept(r.out)) << r.out;
}

// Security keys and pass phrases typed as raw values never reach the
// debug log in clear.
TEST_F(GrammarProgramTest, SecretsStayOutOfTheLog) {
  testsupport::RunResult r =
      run({"/c0", "set", "securitykey=TopSecret1", "passphrase=PassPhrase2", "keyid=Id3"});
  EXPECT_NE(r.exitCode, 0);
  std::string text = log();
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find("TopSecret1"), std::string::npos);
  EXPECT_EQ(text.find("PassPhrase2"), std::string::npos);
  EXPECT_EQ(r.out.find("TopSecret1"), std::string::npos);
}

}  // namespace
