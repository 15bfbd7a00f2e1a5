// What the emulated firmware of the bundled controller answers, as the
// controller views show it: the configured SSD-cache size, the module's
// flash (its size shows only with a battery present) and the clock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/tolmar/TolmarOnMachine.h"

namespace {

using tolmar_e2e::repositoryMachine;

class BundledFirmwareAnswersTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  BundledFirmwareAnswersTest() : TolmarOnMachineTest("bundled-firmware-cwd") {}

  nlohmann::json hardware(const nlohmann::json& machine) {
    testsupport::RunResult r = run(machine, {"/c0", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return nlohmann::json::parse(r.out)["Controllers"][0]["Response Data"]["HwCfg"];
  }
};

TEST_F(BundledFirmwareAnswersTest, HardwareRowsFollowTheController) {
  struct Case {
    const char* what;
    nlohmann::json change;  // merged into the controller
    const char* tiervane;   // "Current Size of Tiervane (GB)" as text, or null: the number 0
    const char* holdwell;
  };
  const Case cases[] = {
      {"as bundled", nlohmann::json::object(), nullptr, "NA"},
      {"an SSD cache of 100 GB", {{"ssdCacheBlocks", 209715200}}, "100.000 GB", "NA"},
      {"a battery present", {{"info", {{"hardwarePresent", 1}}}}, nullptr, "4.000 GB"},
      {"a 2 MB module", {{"info", {{"hardwarePresent", 1}}}, {"flashModuleMB", 2}}, nullptr,
       "2.000 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json machine = repositoryMachine("machines/default");
    machine["controllers"][0].merge_patch(c.change);
    nlohmann::json hw = hardware(machine);
    if (c.tiervane == nullptr) {
      EXPECT_EQ(hw["Current Size of Tiervane (GB)"], 0);
    } else {
      EXPECT_EQ(hw["Current Size of Tiervane (GB)"], c.tiervane);
    }
    EXPECT_EQ(hw["Holdwell Flash Size"], c.holdwell);
  }
}

}  // namespace
