// Whole runs of the controller summary and show-all on a controller with
// everything they can show: a foreign configuration, two enclosures and a
// battery; and with each of those reads failing.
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

nlohmann::json fullControllerMachine() {
  return tolmar_e2e::repositoryMachine("tests/e2e/machines/tolmar-full-controller");
}

nlohmann::json withFailingRead(const char* opcode, int status) {
  nlohmann::json m = fullControllerMachine();
  m["controllers"][0]["failFrom"] =
      nlohmann::json::array({{{"opcode", opcode}, {"from", 1}, {"status", status}}});
  return m;
}

class FullControllerShowTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  FullControllerShowTest() : TolmarOnMachineTest("tolmar-fullshow") {}
};

TEST_F(FullControllerShowTest, SummaryAndShowAllShowEverySection) {
  nlohmann::json oem3 = fullControllerMachine();
  oem3["controllers"][0]["oem"] = 3;
  struct Case {
    nlohmann::json machine;
    std::vector<std::string> args;
    const char* golden;
  };
  const std::vector<Case> cases = {
      {fullControllerMachine(), {"/c0", "show"}, "tolmar/full/c0_show.txt"},
      {fullControllerMachine(), {"/c0", "show", "J"}, "tolmar/full/c0_show.json"},
      {fullControllerMachine(), {"/c0", "show", "all"}, "tolmar/full/c0_show_all.txt"},
      {fullControllerMachine(), {"/c0", "show", "all", "J"}, "tolmar/full/c0_show_all.json"},
      // The alternative wording shows no battery.
      {oem3, {"/c0", "show"}, "tolmar/full/c0_show_oem3.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    testsupport::RunResult result = run(c.machine, c.args);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_GOLDEN(result.out, c.golden);
  }
}

TEST_F(FullControllerShowTest, EveryTableInItsPlace) {
  for (const char* form : {"", "all"}) {
    std::vector<std::string> args = {"/c0", "show"};
    if (*form != '\0') args.push_back(form);
    args.push_back("J");
    testsupport::RunResult result = run(fullControllerMachine(), args);
    nlohmann::ordered_json doc;
    ASSERT_NO_THROW(doc = nlohmann::ordered_json::parse(result.out)) << result.out;
    const auto& data = doc.at("Controllers").at(0).at("Response Data");
    std::vector<std::string> keys;
    for (auto it = data.begin(); it != data.end(); ++it) keys.push_back(it.key());
    auto position = [&](const std::string& key) {
      for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return static_cast<int>(i);
      return -1;
    };
    SCOPED_TRACE(form);
    // The foreign configuration comes before the drive groups, the
    // enclosures after the drives, the battery last.
    ASSERT_GE(position("FOREIGN CONFIGURATION"), 0);
    EXPECT_LT(position("FOREIGN CONFIGURATION"), position("TOPOLOGY"));
    EXPECT_LT(position("PD LIST"), position("Enclosure LIST"));
    EXPECT_EQ(position("BBU_Info"), static_cast<int>(keys.size()) - 1);
    EXPECT_EQ(data.at("Enclosures"), 2);
    EXPECT_EQ(data.at("Enclosure LIST").size(), 2u);
    EXPECT_EQ(data.at("BBU_Info").size(), 1u);
  }
}

// A section that cannot be read fails the command with its own text; the
// sections after it are still shown.
TEST_F(FullControllerShowTest, AFailedSectionFailsTheCommand) {
  struct Case {
    const char* opcode;
    const char* text;
    const char* stillShown;
  };
  const Case cases[] = {
      {"0x04060100", "Failed to get Foreign configuaration", "Enclosure LIST"},
      {"0x09010000", "Failed to get Enclosure Information", "BBU_Info"},
      {"0x05030000", "Failed to get BBU Information", "Enclosure LIST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    // Status 41 has no firmware text: the section's own text is shown.
    testsupport::RunResult result = run(withFailingRead(c.opcode, 41), {"/c0", "show", "J"});
    EXPECT_NE(result.exitCode, 0) << result.out;
    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(result.out)) << result.out;
    const auto& reply = doc.at("Controllers").at(0);
    EXPECT_EQ(reply["Command Status"]["Status"], "Failure");
    const auto& detailed = reply["Command Status"]["Detailed Status"];
    ASSERT_FALSE(detailed.empty()) << result.out;
    EXPECT_EQ(detailed.back()["Status"], "Failed");
    EXPECT_EQ(detailed.back()["ErrCd"], 41);
    EXPECT_TRUE(reply["Response Data"].contains(c.stillShown)) << result.out;
    EXPECT_NE(result.out.find(c.text), std::string::npos) << result.out;
  }
}

}  // namespace
