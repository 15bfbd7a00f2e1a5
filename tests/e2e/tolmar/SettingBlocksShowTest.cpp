// Whole runs of "tolmar /c0 show <word>" for the setting words shown as
// blocks of several rows: patrol read and consistency-check schedules, BIOS,
// protection information, the boot drive, drive failure event options,
// personality and auto-configuration, temperatures and the PCI address.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/tolmar/TolmarOnMachine.h"
#include "tests/support/Golden.h"
#include "tests/support/ProgramOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::pair<std::string, std::string>>;

nlohmann::json settingsMachine() { return tolmar_e2e::repositoryMachine("machines/default"); }

// A record as the emulator takes it: hex bytes, little-endian fields put in.
class Record {
 public:
  explicit Record(size_t size) : bytes_(size, 0) {}
  Record& put8(size_t at, uint8_t v) {
    bytes_.at(at) = v;
    return *this;
  }
  Record& put16(size_t at, uint16_t v) { return put8(at, v & 0xFF).put8(at + 1, v >> 8); }
  Record& put32(size_t at, uint32_t v) { return put16(at, v & 0xFFFF).put16(at + 2, v >> 16); }
  std::string hex() const {
    std::string text;
    char byte[4];
    for (uint8_t b : bytes_) {
      std::snprintf(byte, sizeof byte, "%02x", b);
      if (!text.empty()) text += ' ';
      text += byte;
    }
    return text;
  }

 private:
  std::vector<uint8_t> bytes_;
};

class SettingBlocksShowTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  SettingBlocksShowTest()
      : TolmarOnMachineTest("tolmar-setting-blocks", {"/c0", "show"}, {{"TZ", "UTC"}}) {}

  // The reply of a JSON run, parsed strictly.
  static nlohmann::ordered_json reply(const testsupport::RunResult& result) {
    return nlohmann::ordered_json::parse(result.out).at("Controllers").at(0);
  }

  static Rows shownRows(const nlohmann::ordered_json& reply) {
    Rows rows;
    if (!reply.contains("Response Data")) return rows;
    const auto& data = reply.at("Response Data");
    if (!data.contains("Controller Properties")) return rows;
    for (const auto& row : data.at("Controller Properties"))
      rows.emplace_back(row.at("Ctrl_Prop"), row.at("Value"));
    return rows;
  }

  static Rows failedRows(const nlohmann::ordered_json& reply) {
    Rows rows;
    const auto& status = reply.at("Command Status");
    if (!status.contains("Detailed Status")) return rows;
    for (const auto& row : status.at("Detailed Status")) {
      EXPECT_EQ(row.at("Status"), "Failed");
      EXPECT_EQ(row.at("Value"), "-");
      rows.emplace_back(row.at("Ctrl_Prop"), row.at("ErrMsg"));
    }
    return rows;
  }
};

TEST_F(SettingBlocksShowTest, DefaultMachineGoldens) {
  struct Case {
    std::vector<std::string> args;
    bool fails;
    const char* golden;
  };
  const Case cases[] = {
      {{"pr", "bios", "cc"}, false, "tolmar/setting_blocks/c0_show_pr_bios_cc.txt"},
      {{"pr", "bios", "cc", "J"}, false, "tolmar/setting_blocks/c0_show_pr_bios_cc.json"},
      {{"pi", "bootdrive", "pdfaileventoptions", "autoconfig", "backplane", "pci", "J"},
       true,
       "tolmar/setting_blocks/c0_show_settings.json"},
      {{"personality", "autopdcache", "jbodhostledmgmt", "temperature"},
       true,
       "tolmar/setting_blocks/c0_show_personality.txt"},
      {{"personality", "autopdcache", "jbodhostledmgmt", "temperature", "J"},
       true,
       "tolmar/setting_blocks/c0_show_personality.json"},
      {{"pi", "bootdrive", "pdfaileventoptions", "autoconfig", "backplane", "pci"},
       true,
       "tolmar/setting_blocks/c0_show_settings.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    testsupport::RunResult result = run(settingsMachine(), c.args);
    EXPECT_EQ(result.exitCode != 0, c.fails);
    EXPECT_EQ(result.err, "");
    EXPECT_GOLDEN(result.out, c.golden);
    if (c.args.back() == "J") {
      EXPECT_NO_THROW(reply(result));
    }
  }
}

TEST_F(SettingBlocksShowTest, PatrolReadAndConsistencyCheckSchedules) {
  nlohmann::json machine = settingsMachine();
  auto& records = machine["controllers"][0]["records"];
  // Manual, 3 drives at once, SSDs flagged, excluding 0, 3 and 7; the next
  // start 1 Feb 2000 05:00; a delay of 7200 seconds.
  records["0x01070200"] = Record(208)
                              .put8(0, 1)
                              .put8(1, 3)
                              .put8(2, 1)
                              .put8(3, 3)
                              .put16(4, 0)
                              .put16(6, 3)
                              .put16(8, 7)
                              .put32(196, 31 * 86400 + 5 * 3600)
                              .put32(200, 7200)
                              .hex();
  records["0x01070100"] = Record(16).put32(0, 5).put8(4, 2).put8(5, 4).hex();
  // Concurrent, a delay of 7199 seconds (1 hour), one VD done, none excluded.
  records["0x01140200"] =
      Record(168).put8(0, 2).put32(152, 2 * 86400 + 23 * 3600).put32(156, 7199).hex();
  records["0x01140100"] = Record(16).put32(0, 9).put8(4, 2).put8(5, 1).hex();
  testsupport::RunResult result = run(machine, {"pr", "cc", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  const Rows expected = {
      {"PR Mode", "Manual"},
      {"PR Execution Delay", "2 hours"},
      {"PR iterations completed", "5"},
      {"PR Next Start time", "02/01/2000, 05:00:00"},
      {"PR on SSD", "Disabled"},
      {"PR Current State", "Active 4"},
      {"PR Excluded VDs", "0,3,7"},
      {"PR MaxConcurrentPd", "3"},
      {"CC Operation Mode", "Concurrent"},
      {"CC Execution Delay", "1 hours"},
      {"CC Next Starttime", "01/03/2000, 23:00:00"},
      {"CC Current State", "Active"},
      {"CC Number of iterations", "9"},
      {"CC Number of VD completed", "1"},
      {"CC Excluded VDs", "None"},
  };
  EXPECT_EQ(shownRows(reply(result)), expected);
}

TEST_F(SettingBlocksShowTest, ScheduleValuesOutsideTheTables) {
  struct Case {
    const char* word;
    const char* opcode;
    std::string record;
    std::pair<std::string, std::string> row;
    bool shown;
  };
  const Case cases[] = {
      {"pr", "0x01070100", Record(16).put8(4, 1).hex(), {"PR Current State", "Ready"}, true},
      {"pr", "0x01070100", Record(16).put8(4, 0xFF).hex(), {"PR Current State", "Aborted"}, true},
      {"pr", "0x01070100", Record(16).put8(4, 7).hex(), {"PR Current State", "Unknown"}, false},
      {"pr", "0x01070200", Record(208).put8(0, 9).hex(), {"PR Mode", "getPrMode failed"}, false},
      {"pr",
       "0x01070200",
       Record(208).put32(200, 0xFFFFFFFF).hex(),
       {"PR Execution Delay", "Continuous"},
       true},
      {"cc", "0x01140200", Record(168).put8(0, 7).hex(), {"CC Operation Mode", "Unknown"}, true},
      {"cc", "0x01140100", Record(16).put8(4, 9).hex(), {"CC Current State", "Unknown"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.first + " " + c.row.second);
    nlohmann::json machine = settingsMachine();
    machine["controllers"][0]["records"][c.opcode] = c.record;
    testsupport::RunResult result = run(machine, {c.word, "J"});
    const auto doc = reply(result);
    const Rows rows = c.shown ? shownRows(doc) : failedRows(doc);
    EXPECT_NE(std::find(rows.begin(), rows.end(), c.row), rows.end()) << result.out;
    if (!c.shown) {
      EXPECT_NE(result.exitCode, 0);
    }
  }
  // In text the ready state is also said at once; JSON stays one document.
  nlohmann::json machine = settingsMachine();
  machine["controllers"][0]["records"]["0x01070100"] = Record(16).put8(4, 1).hex();
  testsupport::RunResult text = run(machine, {"pr"});
  EXPECT_NE(text.out.find("Current State: Ready\n"), std::string::npos) << text.out;
  testsupport::RunResult json = run(machine, {"pr", "J"});
  EXPECT_EQ(json.out.find("Current State: Ready"), std::string::npos);
  EXPECT_NO_THROW(reply(json));
}

TEST_F(SettingBlocksShowTest, FailingReadsFailEveryRowTheyFeed) {
  struct Case {
    std::vector<std::string> args;
    const char* opcode;
    const char* golden;
  };
  const Case cases[] = {
      {{"pr", "J"}, "0x01070200", "tolmar/setting_blocks/c0_show_pr_failing.json"},
      {{"bios", "cc", "J"}, "0x010C0100", "tolmar/setting_blocks/c0_show_bios_failing.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    nlohmann::json machine = settingsMachine();
    machine["controllers"][0]["failFrom"] =
        nlohmann::json::array({{{"opcode", c.opcode}, {"from", 1}, {"status", 3}}});
    testsupport::RunResult result = run(machine, c.args);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_GOLDEN(result.out, c.golden);
    const auto doc = reply(result);
    EXPECT_EQ(doc.at("Command Status").at("Status"), "Failure");
    for (const auto& row : doc.at("Command Status").at("Detailed Status"))
      EXPECT_EQ(row.at("ErrCd"), 3) << row.dump();
  }
  // Every patrol-read row fed by the unreadable record is a failure, never a
  // made-up "Auto" or "unknown".
  nlohmann::json machine = settingsMachine();
  machine["controllers"][0]["failFrom"] =
      nlohmann::json::array({{{"opcode", "0x01070200"}, {"from", 1}, {"status", 3}}});
  const auto doc = reply(run(machine, {"pr", "J"}));
  const Rows expected = {
      {"PR Mode", "getPrMode failed"},
      {"PR Execution Delay", "getPrExecDelay failed"},
      {"PR Next Start time", "getPatrolReadSchedStartTime failed"},
      {"PR on SSD", "getSSDPrStatus failed"},
      {"PR Excluded VDs", "getPRproperties failed"},
      {"PR MaxConcurrentPd", "getMaxConcurrentPD failed"},
  };
  EXPECT_EQ(failedRows(doc), expected);
  EXPECT_EQ(shownRows(doc),
            (Rows{{"PR iterations completed", "0"}, {"PR Current State", "Stopped"}}));
}

TEST_F(SettingBlocksShowTest, PersonalityAndAutoConfiguration) {
  for (int oem : {0, 2, 3}) {
    SCOPED_TRACE(oem);
    nlohmann::json machine = settingsMachine();
    auto& controller = machine["controllers"][0];
    controller["oem"] = oem;
    controller["info"]["raw"]["0x7E8"] = "01";  // the personality can change
    auto& records = controller["records"];
    // RAID and JBOD now, HBA requested; RAID+JBOD may become RAID or HBA.
    records["0x011C0100"] =
        Record(24).put8(0, 0x09).put8(1, 0x02).put8(8, 0x09).put8(9, 0x03).hex();
    // Current: single-drive R0, NONE/R0/EPD allowed, advanced settings with
    // secure SED on and error recovery off.
    records["0x04070100/0"] =
        Record(16).put16(6, 2).put8(8, 0x08).put8(12, 0x0A).put16(14, 0x0025).hex();
    // Supported: secure SED, SES management, error recovery and multipath.
    records["0x04070100/3"] = Record(16).put8(8, 0x08).put8(9, 0x01).put8(12, 0x06).hex();
    testsupport::RunResult result = run(machine, {"personality", "autoconfig", "J"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const bool oem2 = oem == 2;
    const Rows expected = {
        {"Current Personality", oem2 ? "RAID eHBA" : "RAID JBOD "},
        {"Requested Personality", "HBA "},
        {"Supported Personalities", "RAID HBA "},
        {oem2 ? "Auto Configure Behavior" : "Behavior mode", "SINGLE DRIVE R0 "},
        {"Supported Auto Configure Behaviors", "NONE R0 EPD"},
        {"SES Management", "ON"},
        {oem2 ? "Auto Secure JBOD SED" : "Secure SED", "ON"},
        {"Error Recovery", "OFF"},
        {"Multipath", "OFF"},
        {"AutoConfig", "R0"},
        {"Supported Auto Configure Behaviors", "NONE R0 EPD"},
        {"Support R0 Immediate", "Yes"},
        {"SES Management", "ON"},
        {oem2 ? "Auto Secure JBOD SED" : "Secure SED", "ON"},
        {"Multipath", "OFF"},
        {"Error Recovery", "OFF"},
    };
    EXPECT_EQ(shownRows(reply(result)), expected);
  }
}

TEST_F(SettingBlocksShowTest, CapabilitiesAndSensors) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> raw;
    const char* word;
    Rows shown;
    Rows failed;
  };
  const std::vector<Case> cases = {
      {{{"0x5B1", "08"}, {"0x7CA", "41"}},
       "temperature",
       {{"Ctrl temperature(Degree Celsius)", "65"}},
       {}},
      {{{"0x5B1", "0c"}, {"0x7C9", "50"}, {"0x7CA", "41"}},
       "temperature",
       {{"ROC temperature(Degree Celsius)", "80"}, {"Ctrl temperature(Degree Celsius)", "65"}},
       {}},
      {{},
       "pdfaileventoptions",
       {},
       {{"Drive Failure Event Options",
         "Controller does not support Drive Failure Event Options"}}},
      {{{"0x5EE", "01"}},
       "pdfaileventoptions",
       {{"Drive Detection Type", "Disabled"},
        {"Drive Corrective Action", "Only Log Events"},
        {"Drive Error Threshold", "Every 8 Hours"}},
       {}},
      {{{"0x7A4", "01"}}, "pi", {{"PI Support", "OFF"}, {"PI Import", "ON"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    nlohmann::json machine = settingsMachine();
    for (const auto& [offset, value] : c.raw)
      machine["controllers"][0]["info"]["raw"][offset] = value;
    testsupport::RunResult result = run(machine, {c.word, "J"});
    EXPECT_EQ(result.exitCode != 0, !c.failed.empty()) << result.out;
    const auto doc = reply(result);
    EXPECT_EQ(shownRows(doc), c.shown);
    EXPECT_EQ(failedRows(doc), c.failed);
  }
}

// The boot device of the BIOS record: a virtual drive by its target id, a
// drive by enclosure and slot, in either wording.
TEST_F(SettingBlocksShowTest, BootDriveNamesTheBootDevice) {
  struct Case {
    uint16_t device;
    uint8_t kind;  // 0 virtual drive, 1 drive
    int oem;
    const char* value;
  };
  const Case cases[] = {
      {1, 0, 0, "VD:1"},
      {1, 0, 3, "LD:1"},
      {11, 1, 0, "PD:252_3"},
      {11, 1, 3, "Drive:252_3"},
      {0xFFFF, 0, 0, "No Boot Drive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Record bios(64);
    bios.put16(0, c.device).put8(8, c.kind);
    const unsigned sum = (c.device & 0xFF) + (c.device >> 8) + c.kind;
    bios.put8(63, static_cast<uint8_t>(0x100 - (sum & 0xFF)));
    nlohmann::json machine = settingsMachine();
    machine["controllers"][0]["oem"] = c.oem;
    machine["controllers"][0]["records"]["0x010C0100"] = bios.hex();
    testsupport::RunResult result = run(machine, {"bootdrive", "J"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(shownRows(reply(result)), (Rows{{"BootDrive", c.value}}));
  }
}

// The power draw is shown as numbers, not as a property and its value; a
// controller that cannot tell fails the command.
TEST_F(SettingBlocksShowTest, PowerMonitoring) {
  nlohmann::json machine = settingsMachine();
  machine["controllers"][0]["records"]["0x01170300"] = Record(44).put16(16, 23456).hex();
  testsupport::RunResult result = run(machine, {"powermonitoringinfo", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(reply(result).at("Response Data").at("Controller Properties"),
            nlohmann::ordered_json::parse(R"j([{"Controller": 0, "Power(milli watts)": 23456}])j"));

  // The bundled controller's own power monitor.
  result = run(settingsMachine(), {"powermonitoringinfo", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(reply(result).at("Response Data").at("Controller Properties"),
            nlohmann::ordered_json::parse(R"j([{"Controller": 0, "Power(milli watts)": 13875}])j"));

  // A controller without a power monitor.
  machine = settingsMachine();
  machine["controllers"][0].erase("powerMilliwatts");
  result = run(machine, {"powermonitoringinfo", "J"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(failedRows(reply(result)),
            (Rows{{"PowerMonitoring", "Failed to get power information on Controller"}}));
}

// One-row words behind a capability: without it a failure row with the
// word's own text (the read still made first where the controller asks for
// it), with it the value.
TEST_F(SettingBlocksShowTest, OneRowWordsBehindCapabilities) {
  struct Case {
    const char* word;
    const char* rawOffset;
    const char* rawValue;
    const char* label;
    const char* missing;
    const char* value;
  };
  const Case cases[] = {
      {"largeQD", "0x7EB", "10", "Large Queue Depth",
       "Controller does not support enable/disable Large Queue Depth", "OFF"},
      {"HDDThermalPollInterval", "0x7E8", "04", "HDD ThermalPollInterval",
       "Controller does not support ThermalPollInterval", "0 sec"},
      {"driveactivityled", "0x7E9", "20", "Drive Activity LED",
       "Controller does not support Drive activity LED setting", "OFF"},
      {"sesmonitoring", "0x7EA", "01", "SesMonitoring", "Controller does not support sesMonitoring",
       "ON"},
      {"jbodwritecache", "0x7EA", "40", "JBOD Write Cache",
       "Controller does not support write cache for JBODs", "Disk's Default"},
      {"immediateio", "0x7E8", "08", "Immediate IO",
       "Controller does not support enable/disable Legacy ImmeditateIO", "ON"},
      {"configautobalance", "0x7A7", "01", "CONFIGAUTOBALANCE",
       "Configuration AutoBalance Not Supported ", "OFF"},
      {"flushwriteverify", "0x7EB", "08", "Flush Write Verify",
       "Controller does not support write verify during cache flush", "OFF"},
      {"sesmultipathcfg", "0x7FC", "20", "SesMultiPathCfg", "SesMultipathConfig Not Supported ",
       "OFF"},
      {"deviceorderbyfirmware", "0x84A", "20", "Firmware based device ordering",
       "Controller does not support firmware based device ordering", "OFF"},
      {"parityreadcachebypass", "0x84C", "80", "Parity Read Cache bypass",
       "Controller does not support Parity Read Cache bypass", "OFF"},
      {"overrideSlowArrayThresholds", "0x84D", "40", "Slow array threshold calculation",
       "Controller does not support Override Slow array threshold logic", "OFF"},
      {"refClk", "0x84D", "80", "Reference Clock",
       "Controller does not support Reference clock setting feature", "Default"},
      {"perst", "0x84E", "02", "PERST", "Controller does not support PERST Override feature",
       "Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    nlohmann::json machine = settingsMachine();
    testsupport::RunResult result = run(machine, {c.word, "J"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(failedRows(reply(result)), (Rows{{c.label, c.missing}}));

    machine["controllers"][0]["info"]["raw"][c.rawOffset] = c.rawValue;
    result = run(machine, {c.word, "J"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(shownRows(reply(result)), (Rows{{c.label, c.value}}));
  }
  // Words without a capability, and one whose read fails (a controller
  // without a cache module).
  nlohmann::json noModule = settingsMachine();
  noModule["controllers"][0].erase("flashModuleMB");
  testsupport::RunResult result = run(noModule, {"largeiosupport", "failpdonsmarterror", "alarm",
                                                 "foreignautoimport", "badblocks", "J"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_GOLDEN(result.out, "tolmar/setting_blocks/c0_show_one_row_words.json");
  testsupport::RunResult text = run(noModule, {"largeiosupport", "failpdonsmarterror", "alarm",
                                               "foreignautoimport", "badblocks"});
  EXPECT_EQ(text.exitCode, result.exitCode);
  EXPECT_GOLDEN(text.out, "tolmar/setting_blocks/c0_show_one_row_words.txt");
  EXPECT_EQ(failedRows(reply(result)), (Rows{{"Bad Block Count", "BadBlockCount failed"}}));

  // With the module, its bad-block count (offset 8 of the query's answer).
  nlohmann::json module = settingsMachine();
  module["controllers"][0]["flashBadBlocks"] = 12;
  result = run(module, {"badblocks", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(shownRows(reply(result)), (Rows{{"Bad Block Count", "12"}}));
}

// The alternative wording names the controller "Adapter", virtual drives
// "LD" and protection information "Data Integrity".
TEST_F(SettingBlocksShowTest, AlternativeWording) {
  nlohmann::json machine = settingsMachine();
  machine["controllers"][0]["oem"] = 3;
  testsupport::RunResult result =
      run(machine, {"cc", "pi", "jbodwritecache", "pdfaileventoptions", "flushwriteverify", "J"});
  EXPECT_NE(result.exitCode, 0);
  const auto doc = reply(result);
  EXPECT_EQ(
      failedRows(doc),
      (Rows{{"PI Support", "Controller does not support Data Integrity"},
            {"JBOD Write Cache", "Adapter does not support write cache for JBODs"},
            {"Drive Failure Event Options", "Adapter does not support Drive Failure Event Options"},
            {"Flush Write Verify", "Adapter does not support write verify during cache flush"}}));
  const Rows shown = shownRows(doc);
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      std::pair<std::string, std::string>{"CC Number of LD completed", "0"}),
            shown.end());
}

// The current auto-configuration cannot be read (the supported record, read
// first, still can): the personality block and the auto-configuration block
// both fail, neither leaves the behaviour out quietly.
TEST_F(SettingBlocksShowTest, UnreadableAutoConfigurationFails) {
  for (const char* word : {"personality", "autoconfig"}) {
    SCOPED_TRACE(word);
    nlohmann::json machine = settingsMachine();
    auto& controller = machine["controllers"][0];
    controller["info"]["raw"]["0x7E8"] = "01";
    controller["records"]["0x011C0100"] = Record(24).put8(0, 0x01).hex();
    controller["failFrom"] =
        nlohmann::json::array({{{"opcode", "0x04070100"}, {"from", 2}, {"status", 3}}});
    testsupport::RunResult result = run(machine, {word, "J"});
    EXPECT_NE(result.exitCode, 0);
    const auto doc = reply(result);
    if (std::string(word) == "personality") {
      EXPECT_EQ(shownRows(doc), (Rows{{"Current Personality", "RAID "}}));
      EXPECT_EQ(failedRows(doc), (Rows{{"Behavior mode", "getAutoConfigParam failed"}}));
    } else {
      EXPECT_EQ(shownRows(doc), Rows{});
      EXPECT_EQ(failedRows(doc), (Rows{{"AutoConfig", "getautoPDcache failed"}}));
    }
    EXPECT_EQ(doc.at("Command Status").at("Detailed Status").at(0).at("ErrCd"), 3);
  }
}

// The schedule words carry the legacy legend in the alternative wording only
// (a text-only member: the JSON document never shows it).
TEST_F(SettingBlocksShowTest, ScheduleWordsCarryTheLegendInTheAlternativeWording) {
  const std::string legend =
      "DG=Arrays | Slot=Drive Bay No|VD=Virtual Drive/Logical Drive|EID=Enclosure Device ID";
  for (int oem : {0, 3}) {
    for (const char* word : {"patrolread", "cc"}) {
      SCOPED_TRACE(std::to_string(oem) + " " + word);
      nlohmann::json machine = settingsMachine();
      machine["controllers"][0]["oem"] = oem;
      testsupport::RunResult text = run(machine, {word});
      EXPECT_EQ(text.exitCode, 0);
      EXPECT_EQ(text.out.find(legend) != std::string::npos, oem == 3) << text.out;
      testsupport::RunResult json = run(machine, {word, "J"});
      EXPECT_EQ(json.out.find("Legacy Message"), std::string::npos);
      EXPECT_NO_THROW(reply(json));
    }
  }
}

}  // namespace
