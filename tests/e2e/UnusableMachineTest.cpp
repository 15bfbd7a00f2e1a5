// Both programs refuse an EMULATED_MACHINE they cannot load in the same way:
// one line on standard error that names the variable, nothing on standard
// output, and the configuration-error exit status (78).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"

namespace {

constexpr int kUnusableMachine = 78;

struct Case {
  const char* program;
  std::vector<std::string> words;
};

class UnusableMachine : public ::testing::TestWithParam<Case> {};

TEST_P(UnusableMachine, FailsWithOneLineAndTheSharedStatus) {
  const Case& c = GetParam();
  std::string path = testsupport::builtProgram(c.program);
  ASSERT_FALSE(path.empty()) << c.program << " is not built";

  testsupport::TempDir dir;
  for (const std::string& machine :
       {dir.path().string() + "/missing", std::string("/dev/null/not-a-directory")}) {
    testsupport::RunOptions options;
    options.env["EMULATED_MACHINE"] = machine;
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    testsupport::RunResult r = testsupport::runProgram(argv, options);
    EXPECT_EQ(r.exitCode, kUnusableMachine) << machine << "\n" << r.err;
    EXPECT_EQ(r.out, "") << machine;
    ASSERT_FALSE(r.err.empty()) << machine;
    EXPECT_EQ(r.err.rfind("EMULATED_MACHINE: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, UnusableMachine,
                         ::testing::Values(Case{"velkor", {"LIST"}}, Case{"tolmar", {"show"}}),
                         [](const auto& info) { return std::string(info.param.program); });

// velkor asks the machine who it runs as: an emulated machine answers the
// user its description names (root when it names none), whoever runs the test.
TEST(MachineUser, VelkorRunsOnlyAsTheAdministrator) {
  std::string path = testsupport::builtProgram("velkor");
  ASSERT_FALSE(path.empty()) << "velkor is not built";
  struct Row {
    const char* user;  // the "euid" entry, or empty for none
    bool administrator;
  };
  for (const Row& row : {Row{"", true}, Row{", \"euid\": 0", true}, Row{", \"euid\": 1000", false}}) {
    testsupport::TempMachine machine(std::string(R"({"controllers": [])") + row.user + "}");
    testsupport::RunOptions options;
    options.env["EMULATED_MACHINE"] = machine.directory();
    testsupport::RunResult r = testsupport::runProgram({path, "GETVERSION"}, options);
    if (row.administrator) {
      EXPECT_NE(r.out.find("Controllers found: 0"), std::string::npos) << row.user << "\n" << r.out;
      EXPECT_TRUE(std::filesystem::exists(machine.path() / "root/var/log/OryxEvt.log"));
    } else {
      // Refused at once: nothing printed, nothing logged.
      EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "");
      EXPECT_FALSE(std::filesystem::exists(machine.path() / "root/var/log/OryxEvt.log"));
    }
  }
}

}  // namespace
