// Whole runs of the controller shows on a machine with two RAID controllers
// and one HBA controller, and on the same machine with a controller that
// answers busy.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/tolmar/TolmarOnMachine.h"
#include "tests/support/Golden.h"
#include "tests/support/ProgramOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json twoRaidOneHbaMachine() {
  return tolmar_e2e::repositoryMachine("tests/e2e/machines/tolmar-two-raid-one-hba");
}

// The mixed machine with the RAID controller at `index` answering busy.
nlohmann::json busyControllerAt(size_t index) {
  nlohmann::json m = twoRaidOneHbaMachine();
  m["controllers"][index]["busy"] = true;
  return m;
}

class MixedMachineShowTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  MixedMachineShowTest() : TolmarOnMachineTest("tolmar-mixedshow") {}
};

TEST_F(MixedMachineShowTest, ControllerShowsOfBothRaidControllers) {
  struct Case {
    std::vector<std::string> args;
    const char* golden;
  };
  const std::vector<Case> cases = {
      {{"/c0", "show"}, "tolmar/mixed/c0_show.txt"},
      {{"/c1", "show", "J"}, "tolmar/mixed/c1_show.json"},
      {{"/c0", "show", "all", "J"}, "tolmar/mixed/c0_show_all.json"},
      {{"/c1", "show", "all"}, "tolmar/mixed/c1_show_all.txt"},
      {{"/c1", "show", "alarm", "prrate", "ccrate"}, "tolmar/mixed/c1_show_words.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    testsupport::RunResult result = run(twoRaidOneHbaMachine(), c.args);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_GOLDEN(result.out, c.golden);
    if (c.args.back() == "J") {
      EXPECT_TRUE(nlohmann::json::accept(result.out)) << result.out;
    }
  }
}

TEST_F(MixedMachineShowTest, AllControllersShowOneReplyEach) {
  testsupport::RunResult result = run(twoRaidOneHbaMachine(), {"/call", "show", "J"});
  nlohmann::json doc = nlohmann::json::parse(result.out);
  const auto& replies = doc.at("Controllers");
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0]["Command Status"]["Controller"], 0);
  EXPECT_EQ(replies[0]["Command Status"]["Status"], "Success");
  EXPECT_EQ(replies[1]["Command Status"]["Controller"], 1);
  EXPECT_EQ(replies[1]["Command Status"]["Status"], "Success");
  // The HBA controller has no summary of this kind: it says so, it does not fake one.
  EXPECT_EQ(replies[2]["Command Status"]["Controller"], 2);
  EXPECT_EQ(replies[2]["Command Status"]["Status"], "Failure");
  EXPECT_NE(result.exitCode, 0);
}

// A busy controller takes no number: the controllers after it would move up
// one, so any selection that reaches it stops before a command runs on the
// wrong controller.
TEST_F(MixedMachineShowTest, BusyControllerStopsTheSelectionThatReachesIt) {
  struct Case {
    nlohmann::json machine;
    std::vector<std::string> args;
    int exitCode;
    const char* golden;  // null: only the busy reply is checked
  };
  const std::vector<Case> cases = {
      {busyControllerAt(1), {"/c1", "show"}, 255, "tolmar/mixed/busy_c1_show.txt"},
      {busyControllerAt(1), {"/c1", "show", "J"}, 255, "tolmar/mixed/busy_c1_show.json"},
      {busyControllerAt(1), {"/c2", "show", "all", "J"}, 255, nullptr},
      {busyControllerAt(1), {"/call", "show", "J"}, 255, nullptr},
      {busyControllerAt(0), {"/c0", "show", "J"}, 255, nullptr},
      {busyControllerAt(1), {"show"}, 250, "tolmar/mixed/busy_system_show.txt"},
      {busyControllerAt(1), {"show", "all", "J"}, 250, "tolmar/mixed/busy_system_show_all.json"},
      {busyControllerAt(0), {"show", "ctrlcount", "J"}, 250, nullptr},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    testsupport::RunResult result = run(c.machine, c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("At least one controller is busy, try after sometime"),
              std::string::npos)
        << result.out;
    // Nothing of another controller is shown in its place.
    EXPECT_EQ(result.out.find("Zorvath HBA"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("TOPOLOGY"), std::string::npos) << result.out;
    if (c.args.back() == "J") {
      nlohmann::json doc;
      ASSERT_NO_THROW(doc = nlohmann::json::parse(result.out)) << result.out;
      EXPECT_EQ(doc.at("Controllers").size(), 1u) << result.out;
    }
    if (c.golden != nullptr) {
      EXPECT_GOLDEN(result.out, c.golden);
    }
  }
}

TEST_F(MixedMachineShowTest, ControllersBeforeABusyOneStillAnswer) {
  testsupport::RunResult result = run(busyControllerAt(1), {"/c0", "show", "J"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  nlohmann::json doc = nlohmann::json::parse(result.out);
  const auto& reply = doc.at("Controllers").at(0);
  EXPECT_EQ(reply["Command Status"]["Controller"], 0);
  EXPECT_EQ(reply["Command Status"]["Status"], "Success");
  EXPECT_TRUE(reply["Response Data"].contains("TOPOLOGY"));
}

}  // namespace
