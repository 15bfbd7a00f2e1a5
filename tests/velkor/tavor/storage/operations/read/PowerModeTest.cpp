// The power-mode publisher against an emulated controller: support from the
// power-management page or the identify byte, the board power, the
// configured/operational/default modes, the warnings and survival mode, and
// the commands each case sends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerPowerAndCache.h"

namespace power_mode_test {

using namespace controller_info_test;
using discover_fixture::Tree;
using testsupport::BmicMachine;

std::string machineOf(const std::string& records, const std::string& addressed) {
  return testsupport::machineWith({R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3, "records": {)" +
                                   records + R"(}, "addressedRecords": {)" + addressed + "}}"});
}

// The EDh and EEh command blocks the controller received, as hex.
std::vector<std::string> powerFrames(BmicMachine& m) {
  std::vector<std::string> out;
  for (const auto& frame : m.firmware().log()) {
    if (frame.cdb.size() != 10 || frame.cdb[0] != 0x26 || (frame.cdb[6] != 0xED && frame.cdb[6] != 0xEE)) continue;
    std::string text;
    char two[4];
    for (uint8_t v : frame.cdb) {
      std::snprintf(two, sizeof two, text.empty() ? "%02X" : " %02X", v);
      text += two;
    }
    out.push_back(text);
  }
  return out;
}

const std::string kBoard = "26 00 00 00 00 00 ED 00 04 00";
const std::string kMode = "26 00 00 00 00 01 EE 00 11 00";
const std::string kDefault = "26 00 00 00 00 03 EE 00 01 00";

// GET POWER MODE's 17 bytes: operational, configured, warnings, thresholds.
std::string modeReply(uint8_t operational, uint8_t configured, uint8_t warnings, uint8_t thresholds) {
  char text[80];
  std::snprintf(text, sizeof text, "%02X 00 00 00 %02X 00 00 00 %02X 00 00 00 %02X 00 00 00 00", operational,
                configured, warnings, thresholds);
  return text;
}

struct Case {
  const char* label;
  bool pages;
  std::vector<uint8_t> page91;  // empty with pages: page 9/1 absent
  uint8_t identifyByte;         // identify offset 128, used without pages
  std::string board;            // ED record, "" none (refused)
  std::string mode;             // EE/1 record, "" none (refused)
  std::string defaultMode;      // EE/3 record, "" none (refused)
  std::vector<std::string> frames;
  // supported, performant, low, low automated, consumption, configured,
  // operational, default, temperature, changed mode, changed drive, reboot,
  // survival supported, configurable, enabled
  std::vector<std::string> shown;
};

const char* const kNames[] = {
    "ATTR_NAME_POWER_MODE_SUPPORTED",         "ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED",
    "ATTR_NAME_POWER_MODE_LOW_SUPPORTED",     "ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED",
    "ATTR_NAME_POWER_CONSUMPTION",            "ATTR_NAME_POWER_MODE_CONFIGURED",
    "ATTR_NAME_POWER_MODE_OPERATIONAL",       "ATTR_NAME_POWER_MODE_DEFAULT",
    "ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE",
    "ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", "ATTR_NAME_POWER_MODE_WARNING_REBOOT",
    "ATTR_NAME_SURVIVAL_MODE_SUPPORTED",      "ATTR_NAME_SURVIVAL_MODE_CONFIGURABLE",
    "ATTR_NAME_SURVIVAL_MODE_ENABLED",
};

class PowerMode : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<>(); }
};

TEST_F(PowerMode, SupportCommandsAndFallBacks) {
  const std::string M = "ATTR_VALUE_POWER_MODE_";
  const std::string R = "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_";
  const Case cases[] = {
      {"page absent: two false flags, no command", true, {}, 0, "00 00 00 00", modeReply(4, 4, 0, 0), "04", {},
       {"FALSE", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "FALSE", "-", "-"}},
      {"empty page: as absent", true, {0}, 0, "00 00 00 00", modeReply(4, 4, 0, 0), "04", {},
       {"FALSE", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "FALSE", "-", "-"}},
      {"page length 1: performant default, no default-mode command", true, {0x01}, 0, "E0 2E 00 00",
       modeReply(4, 4, 0x31, 0), "01", {kBoard, kMode},
       {"TRUE", "TRUE", "FALSE", "FALSE", "12000", M + "PERFORMANT", M + "PERFORMANT", M + "PERFORMANT", "FALSE",
        "FALSE", "FALSE", R + "REQUIRED_POWER_SAVINGS", "FALSE", "-", "-"}},
      {"unknown board power, code 3 configured, default code 0", true, {0x07, 0x07, 0x08}, 0, "FF FF FF FF",
       modeReply(4, 3, 0x0E, 0), "00", {kBoard, kMode, kDefault},
       {"TRUE", "TRUE", "TRUE", "TRUE", "0", "-", M + "PERFORMANT", M + "INVALID", "TRUE", "TRUE", "TRUE",
        R + "NOT_REQUIRED", "TRUE", "FALSE", "TRUE"}},
      {"default code without text falls back; survival from thresholds", true, {0x03, 0x03, 0x08}, 0,
       "01 00 00 00", modeReply(1, 2, 0x40, 0x02), "03", {kBoard, kMode, kDefault},
       {"TRUE", "TRUE", "TRUE", "FALSE", "1", M + "LOW_AUTOMATED", M + "LOW", M + "PERFORMANT", "FALSE", "FALSE",
        "FALSE", R + "COLD_REQUIRED_NO_REASON", "TRUE", "TRUE", "TRUE"}},
      {"failed default-mode command falls back on low", true, {0x02, 0x01, 0x08}, 0, "01 00 00 00",
       modeReply(1, 1, 0x61, 0), "", {kBoard, kMode, kDefault},
       {"TRUE", "FALSE", "TRUE", "FALSE", "1", M + "LOW", M + "LOW", M + "LOW", "FALSE", "FALSE", "FALSE",
        R + "COLD_REQUIRED_PERFORMANCE", "TRUE", "FALSE", "FALSE"}},
      // Low modes only and no default-mode command: not a performant default.
      {"no default-mode command, low only", true, {0x02}, 0, "01 00 00 00", modeReply(1, 1, 0x21, 0), "04",
       {kBoard, kMode},
       {"TRUE", "FALSE", "TRUE", "FALSE", "1", M + "LOW", M + "LOW", M + "LOW", "FALSE", "FALSE", "FALSE",
        R + "REQUIRED_PERFORMANCE", "FALSE", "-", "-"}},
      {"failed power-mode sense leaves out its attributes only", true, {0x01, 0x05, 0x08}, 0, "10 00 00 00", "",
       "04", {kBoard, kMode},
       {"TRUE", "TRUE", "FALSE", "FALSE", "16", "-", "-", "-", "-", "-", "-", "-", "TRUE", "FALSE", "TRUE"}},
      {"failed board power", true, {0x04}, 0, "", modeReply(2, 2, 0x01, 0), "04", {kBoard, kMode},
       {"TRUE", "FALSE", "FALSE", "TRUE", "-", M + "LOW_AUTOMATED", M + "LOW_AUTOMATED", M + "LOW_AUTOMATED",
        "FALSE", "FALSE", "FALSE", R + "REQUIRED_NO_REASON", "FALSE", "-", "-"}},
      {"identify byte without a mode bit: survival only, no command", false, {}, 0x08, "00 00 00 00",
       modeReply(4, 4, 0, 0), "04", {},
       {"FALSE", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "TRUE", "FALSE", "TRUE"}},
      // Without pages the thresholds do not change survival, and there is no
      // default-mode command.
      {"identify byte 0x05", false, {}, 0x05, "00 00 00 00", modeReply(4, 1, 0x11, 0x02), "01", {kBoard, kMode},
       {"TRUE", "TRUE", "FALSE", "TRUE", "0", M + "LOW", M + "PERFORMANT", M + "LOW_AUTOMATED", "FALSE", "FALSE",
        "FALSE", R + "REQUIRED_POWER_SAVINGS", "TRUE", "FALSE", "TRUE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string records, addressed;
    if (!c.board.empty()) records = R"("0xED": ")" + c.board + "\"";
    if (!c.mode.empty()) addressed = R"("0xEE:00000001": ")" + c.mode + "\"";
    if (!c.defaultMode.empty())
      addressed += std::string(addressed.empty() ? "" : ", ") + R"("0xEE:00000003": ")" + c.defaultMode + "\"";
    BmicMachine m(machineOf(records, addressed));
    Tree tree(64, 128);
    auto& controller = dynamic_cast<Schema::ArrayController&>(*tree.controller);
    // What an earlier read left never shows as current.
    for (const char* name : kNames) preset(controller, name, "stale");
    Bytes id = identify(1024, c.pages);
    put8(id, 128, c.identifyByte);
    const Bytes feature = c.page91.empty() ? senseFeature({}) : senseFeature({{9, 1, c.page91}});
    Operations::controller_info::publishPowerMode(controller, id, feature, c.pages);
    EXPECT_EQ(powerFrames(m), c.frames);
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      const std::string expected = c.shown[i];
      const std::string got = shown(controller, kNames[i]);
      if (expected == "TRUE" || expected == "FALSE")
        EXPECT_EQ(got, "ATTR_VALUE_" + std::string(kNames[i]).substr(10) + "_" + expected) << kNames[i];
      else
        EXPECT_EQ(got, expected) << kNames[i];
    }
  }
}

}  // namespace power_mode_test
