// The program finds an emulated machine's controllers and numbers them: the
// RAID driver's in PCI order, then the HBA library's.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"

namespace {

using testsupport::builtProgram;
using testsupport::runProgram;
using testsupport::TempMachine;

const char* kMachine = R"({"controllers": [
  {"family": "zorvath", "host": 5, "pci": "0000:05:00.0", "info": {"productName": "B5"}},
  {"family": "zorvath", "host": 2, "pci": "0000:02:00.0", "info": {"productName": "B2"}},
  {"family": "hba", "variant": "it", "libId": 9, "pci": "0000:81:00.0", "info": {"vendorId": 7818}}]})";

TEST(Program, EveryControllerIsNumberedOnce) {
  std::string tolmar = builtProgram("tolmar");
  ASSERT_FALSE(tolmar.empty()) << "tolmar is not built";
  TempMachine machine(kMachine);
  testsupport::RunOptions options;
  options.env["EMULATED_MACHINE"] = machine.directory();
  options.workingDirectory = machine.directory();
  testsupport::RunResult r = runProgram({tolmar, "/call", "show", "J"}, options);
  nlohmann::json doc = nlohmann::json::parse(r.out);  // strict: throws on anything else
  ASSERT_TRUE(doc["Controllers"].is_array());
  ASSERT_EQ(doc["Controllers"].size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(doc["Controllers"][i]["Command Status"]["Controller"], static_cast<int>(i));
}

TEST(Program, NoControllerWithoutTheDriver) {
  std::string tolmar = builtProgram("tolmar");
  ASSERT_FALSE(tolmar.empty()) << "tolmar is not built";
  TempMachine machine(R"({"zorvath": {"registered": false},
    "controllers": [{"family": "zorvath", "host": 5, "pci": "0000:05:00.0"}]})");
  testsupport::RunOptions options;
  options.env["EMULATED_MACHINE"] = machine.directory();
  options.workingDirectory = machine.directory();
  testsupport::RunResult r = runProgram({tolmar, "/c0", "show", "J"}, options);
  nlohmann::json doc = nlohmann::json::parse(r.out);
  ASSERT_EQ(doc["Controllers"].size(), 1u);
  EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Status"], "Failure");
  EXPECT_NE(r.exitCode, 0);
}

// A controller that answers the OEM probe with 3 switches the run to the
// alternative wording: a firmware failure is told in that wording.
TEST(Program, OemThreeControllerGetsTheAlternativeWording) {
  std::string tolmar = builtProgram("tolmar");
  ASSERT_FALSE(tolmar.empty()) << "tolmar is not built";
  struct Case {
    int oem;
    const char* description;
  };
  const Case cases[] = {
      {0, "reconstruction in progress"},
      {1, "reconstruction in progress"},
      {3, "Transformation in progress"},
  };
  for (const Case& c : cases) {
    // The drive list read of the model's start fails with status 29.
    TempMachine machine(R"({"controllers": [{"family": "zorvath", "host": 2,
      "pci": "0000:3b:00.0", "oem": )" +
                        std::to_string(c.oem) + R"(, "statuses": {"0x02010000": 29}}]})");
    testsupport::RunOptions options;
    options.env["EMULATED_MACHINE"] = machine.directory();
    options.workingDirectory = machine.directory();
    testsupport::RunResult r = runProgram({tolmar, "/c0", "show", "J"}, options);
    EXPECT_EQ(r.exitCode, 29) << c.oem;
    nlohmann::json doc = nlohmann::json::parse(r.out);
    ASSERT_EQ(doc["Controllers"].size(), 1u);
    const nlohmann::json& status = doc["Controllers"][0]["Command Status"];
    EXPECT_EQ(status["Status"], "Failure") << c.oem;
    EXPECT_EQ(status["ErrCd"], 29) << c.oem;
    EXPECT_EQ(status["Description"], c.description) << c.oem;
  }
}

}  // namespace
