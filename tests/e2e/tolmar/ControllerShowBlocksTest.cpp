// Whole runs of "tolmar /c0 show <word>" for the words shown as blocks: the
// PCIe link configuration, drive standby, write-back readiness, the security
// key identifier, the performance tuning values and the SBR dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/tolmar/TolmarOnMachine.h"
#include "tests/support/Golden.h"
#include "tests/support/ProgramOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"

namespace {

std::string hexBytes(const std::vector<int>& bytes) {
  std::string text;
  char cell[4];
  for (int b : bytes) {
    std::snprintf(cell, sizeof cell, "%02x", b & 0xFF);
    if (!text.empty()) text += ' ';
    text += cell;
  }
  return text;
}

nlohmann::json plainMachine() { return tolmar_e2e::repositoryMachine("machines/default"); }

// The default machine with power states, power savings, security, tuning,
// PCIe lane configuration, a healthy battery, an SBR record and lanes on
// three connectors.
nlohmann::json blocksMachine() {
  nlohmann::json machine = plainMachine();
  auto& c = machine["controllers"][0];
  auto& raw = c["info"]["raw"];
  raw["0x5ED"] = "01";  // power states
  raw["0x5E5"] = "30";  // power savings, "Maximum without caching"
  raw["0x5E3"] = "04";  // security enabled
  raw["0x7A5"] = "20";  // performance tuning
  raw["0x848"] = "10";  // PCIe lane configuration
  raw["0x630"] = "10 03 20 05";
  std::vector<int> props(64, 0);
  props[32] = 0x80;
  props[38] = 30;
  props[40] = 6;
  props[41] = 2;
  props[42] = 90;
  props[44] = 4;
  props[45] = 6;
  c["records"]["0x01020100"] = hexBytes(props);
  std::vector<int> mfc(80, 0);
  mfc[55] = 0x46;
  c["records"]["0x010E0201"] = hexBytes(mfc);
  std::vector<int> battery(64, 0);
  battery[0] = 1;
  c["records"]["0x05010000"] = hexBytes(battery);
  c["keyId"] = "Key%id-1";
  std::vector<int> sbr(263);
  for (int i = 0; i < 263; ++i) sbr[i] = i;
  c["records"]["0x010EE100"] = hexBytes(sbr);
  std::vector<int> links(144, 0);
  links[4] = 1;
  for (int g = 0; g < 8; ++g) links[15 + g] = links[31 + g] = 0xFF;
  links[15] = 1;  // group 0: entry 1 now
  links[16] = 1;  // group 1: entry 1 now
  links[31] = 2;  // group 0: entry 2 pending
  links[47] = 3;
  const std::vector<std::vector<int>> entries = {{1, 0, 4, 4}, {2, 0, 8}, {3, 0, 2, 2, 2, 2}};
  for (size_t j = 0; j < entries.size(); ++j) {
    int* e = &links[48 + 32 * j];
    e[0] = entries[j][0];
    e[1] = entries[j][1];
    e[15] = static_cast<int>(entries[j].size()) - 2;
    for (size_t k = 2; k < entries[j].size(); ++k) e[16 + k - 2] = entries[j][k];
  }
  c["records"]["0x0C020000"] = hexBytes(links);
  c["lanes"] = nlohmann::json::array();
  for (int l = 0; l < 16; ++l) c["lanes"].push_back({{"connector", l < 4 ? 0 : l < 8 ? 1 : 2}});
  c["connectors"] = nlohmann::json::array({{{"location", 0}, {"name", "C0"}},
                                           {{"location", 1}, {"name", "C1"}},
                                           {{"location", 2}, {"name", "C2"}}});
  return machine;
}

class ControllerShowBlocksTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  ControllerShowBlocksTest() : TolmarOnMachineTest("tolmar-ctrlshow-blocks") {}

  // The one JSON document of a run, strictly parsed.
  static nlohmann::ordered_json controllerDoc(const testsupport::RunResult& result) {
    return nlohmann::ordered_json::parse(result.out).at("Controllers").at(0);
  }
};

TEST_F(ControllerShowBlocksTest, EachWordAsTextAndJson) {
  struct Case {
    std::vector<std::string> words;
    const char* golden;
  };
  const Case cases[] = {
      {{"linkconfig"}, "linkconfig"},         {{"ls"}, "ls"},
      {{"wbsupport"}, "wbsupport"},           {{"securitykey", "keyid"}, "keyid"},
      {{"perfmodevalues"}, "perfmodevalues"}, {{"sbr"}, "sbr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    std::vector<std::string> args = {"/c0", "show"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    testsupport::RunResult text = run(blocksMachine(), args);
    EXPECT_EQ(text.exitCode, 0) << text.out;
    EXPECT_GOLDEN(text.out, std::string("tolmar/blocks/c0_show_") + c.golden + ".txt");
    args.push_back("J");
    testsupport::RunResult json = run(blocksMachine(), args);
    EXPECT_EQ(json.exitCode, 0) << json.out;
    EXPECT_GOLDEN(json.out, std::string("tolmar/blocks/c0_show_") + c.golden + ".json");
    EXPECT_EQ(controllerDoc(json).at("Command Status").at("Status"), "Success");
  }
}

TEST_F(ControllerShowBlocksTest, LinkConfigurationMembers) {
  testsupport::RunResult result = run(blocksMachine(), {"/c0", "show", "linkconfig", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  const auto data = controllerDoc(result).at("Response Data");
  std::vector<std::string> keys;
  for (const auto& item : data.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"Current Config", "Link Configuration",
                                            "Pending Config", "Available Config"}));
  // The x4 link on group 0 uses C0 and C1; the x4 links of group 1 only C2.
  EXPECT_EQ(data.at("Current Config")[0].at("Conn"), "C0, C1");
  EXPECT_EQ(data.at("Current Config")[1].at("Conn"), "C2");
  EXPECT_EQ(data.at("Current Config")[1].at("LinkConfig"), "8-11:x4,12-15:x4");
  EXPECT_TRUE(data.at("Current Config")[1].at("ConfigID").is_number_integer());
  // Only pending: still offered.
  EXPECT_EQ(data.at("Pending Config").size(), 1u);
  EXPECT_EQ(data.at("Available Config")[0].at("ConfigID"), 2);
}

TEST_F(ControllerShowBlocksTest, DefaultMachineLacksEveryCapability) {
  // No lane configuration: the refusal is the command's outcome.
  testsupport::RunResult result = run(plainMachine(), {"/c0", "show", "linkconfig", "J"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_GOLDEN(result.out, "tolmar/blocks/c0_show_linkconfig_unsupported.json");

  // Every other word fails with its own row; nothing is shown as a value.
  result = run(plainMachine(),
               {"/c0", "show", "ls", "securitykey", "keyid", "perfmodevalues", "wbsupport", "J"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_GOLDEN(result.out, "tolmar/blocks/c0_show_unsupported_words.json");
  const auto status = controllerDoc(result).at("Command Status");
  EXPECT_EQ(status.at("Status"), "Failure");
  EXPECT_FALSE(controllerDoc(result).contains("Response Data"));
  // The write-back reason stays beside the other words' failures.
  const auto& detail = status.at("Detailed Status");
  ASSERT_EQ(detail.size(), 4u);
  EXPECT_EQ(detail[3].at("Ctrl_Prop"), "WBSUPPORT");
  EXPECT_EQ(detail[3].at("ErrCd"), 34);
}

TEST_F(ControllerShowBlocksTest, WriteBackIsRefusedForEachReason) {
  struct Case {
    const char* name;
    int batteryType;
    uint32_t statusBits;
    bool reconstruction;
    int oem;
    const char* reason;
  };
  const Case cases[] = {
      {"no battery", 0, 0x0C00, false, 0, "No battery present."},
      {"learn cycle", 1, 0x40, false, 0, "Learn cycle is active currently."},
      {"reconstruction", 1, 0, true, 0, "Reconstruction is in progress."},
      {"reconstruction, other wording", 1, 0, true, 3, "Transformation is in progress."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json machine = blocksMachine();
    auto& ctrl = machine["controllers"][0];
    std::vector<int> battery(64, 0);
    battery[0] = c.batteryType;
    for (int i = 0; i < 4; ++i) battery[8 + i] = static_cast<int>((c.statusBits >> (8 * i)) & 0xFF);
    ctrl["records"]["0x05010000"] = hexBytes(battery);
    ctrl["oem"] = c.oem;
    if (c.reconstruction) {
      ctrl["virtualDrives"][1]["progress"] = 0x08;  // the second drive is reconstructing
    }
    testsupport::RunResult result = run(machine, {"/c0", "show", "wbsupport", "J"});
    EXPECT_NE(result.exitCode, 0) << result.out;
    const auto doc = controllerDoc(result);
    EXPECT_FALSE(doc.contains("Response Data"));
    const auto& detail = doc.at("Command Status").at("Detailed Status");
    ASSERT_EQ(detail.size(), 1u);
    EXPECT_EQ(detail[0].at("Ctrl_Prop"), "WBSUPPORT");
    EXPECT_EQ(detail[0].at("ErrMsg"), c.reason);
    EXPECT_EQ(detail[0].at("ErrCd"), -1);
  }
}

TEST_F(ControllerShowBlocksTest, FailingReadsFailTheCommand) {
  struct Case {
    const char* name;
    const char* opcode;
    int from;
    std::vector<std::string> words;
    const char* golden;
  };
  const Case cases[] = {
      {"battery status", "0x05010000", 1, {"wbsupport"}, "failing_wbsupport"},
      {"second link configuration read", "0x0C020000", 2, {"linkconfig"}, "failing_linkconfig"},
      {"first link configuration read",
       "0x0C020000",
       1,
       {"linkconfig"},
       "failing_linkconfig_first"},
      {"manufacturing configuration", "0x010E0201", 1, {"ls"}, "failing_ls"},
      {"SBR", "0x010EE100", 1, {"sbr"}, "failing_sbr"},
      {"lane connections", "0x0C010000", 1, {"linkconfig"}, "failing_lanes"},
      {"security key identifier", "0x01150301", 1, {"securitykey", "keyid"}, "failing_keyid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json machine = blocksMachine();
    machine["controllers"][0]["failFrom"] =
        nlohmann::json::array({{{"opcode", c.opcode}, {"from", c.from}, {"status", 3}}});
    std::vector<std::string> args = {"/c0", "show"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    args.push_back("J");
    testsupport::RunResult result = run(machine, args);
    EXPECT_NE(result.exitCode, 0) << result.out;
    EXPECT_GOLDEN(result.out, std::string("tolmar/blocks/c0_show_") + c.golden + ".json");
    EXPECT_EQ(controllerDoc(result).at("Command Status").at("Status"), "Failure");
  }
}

TEST_F(ControllerShowBlocksTest, StandbyVariants) {
  struct Case {
    const char* name;
    int infoBits;  // byte 1509
    int exceptions;
    int oem;
    std::vector<std::string> labels;
    const char* lastException;
  };
  const Case cases[] = {
      {"no power savings: three rows", 0x00, 0x46, 0, {"SpnDwnUncDrv", "SpnDwnHS", "SpnDwnTm"}, ""},
      {"all power saving off even with bit 6",
       0x30,
       0xFF,
       0,
       {"SpnDwnUncDrv", "SpnDwnHS", "SpnDwnTm", "SpnDwnCfgDrv", "DefaultLdPSPolicy", "DsblPwStt",
        "SpnUpEncDly", "spinUpEncDrvCnt"},
       "All power saving options are disabled!!"},
      {"spares, other wording",
       0x30,
       0x02,
       3,
       {"SpnDwnUncDrv", "SpnDwnHS", "SpnDwnTm", "SpnDwnCfgDrv", "DefaultLdPSPolicy", "DsblPwStt",
        "SpnUpEncDly", "spinUpEncDrvCnt"},
       "Don't auto spin down Spare drives is set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json machine = blocksMachine();
    auto& ctrl = machine["controllers"][0];
    ctrl["info"]["raw"]["0x5E5"] = hexBytes({c.infoBits});
    std::vector<int> mfc(80, 0);
    mfc[55] = c.exceptions;
    ctrl["records"]["0x010E0201"] = hexBytes(mfc);
    ctrl["oem"] = c.oem;
    testsupport::RunResult result = run(machine, {"/c0", "show", "ls", "J"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const auto rows = controllerDoc(result).at("Response Data").at("Controller Properties");
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.push_back(row.at("Ctrl_Prop"));
    EXPECT_EQ(labels, c.labels);
    if (*c.lastException != '\0') {
      EXPECT_EQ(rows[5].at("Value"), c.lastException);
    }
  }
}

TEST_F(ControllerShowBlocksTest, PerformanceTuningPairsAndLatencyWording) {
  struct Case {
    const char* name;
    int oem;
    const char* pairBits;  // byte 2121
    std::vector<std::pair<std::string, std::string>> rows;
  };
  const Case cases[] = {
      {"two pairs",
       0,
       "00",
       {{"Perf Tuned Mode: 0, Max Flush lines", "16"},
        {"Perf Tuned Mode: 0, Number Order IOs", "30"},
        {"Perf Tuned Mode: 1, Max Flush lines", "32"},
        {"Perf Tuned Mode: 1, Number Order IOs", "50"}}},
      {"one pair",
       0,
       "80",
       {{"Perf Tuned Mode: 0, Max Flush lines", "16"},
        {"Perf Tuned Mode: 0, Number Order IOs", "30"}}},
      {"latency wording",
       2,
       "80",
       {{"Perf Tuned Mode: 0, Max Flush lines", "16"},
        {"Perf Tuned Mode: 0, Max PD I/O Latency(ms)", "75"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json machine = blocksMachine();
    machine["controllers"][0]["oem"] = c.oem;
    machine["controllers"][0]["info"]["raw"]["0x849"] = c.pairBits;
    testsupport::RunResult result = run(machine, {"/c0", "show", "perfmodevalues", "J"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const auto doc = controllerDoc(result);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& row : doc.at("Response Data").at("Controller Properties")) {
      rows.emplace_back(row.at("Ctrl_Prop"), row.at("Value"));
    }
    EXPECT_EQ(rows, c.rows);
  }
}

TEST_F(ControllerShowBlocksTest, LaneConfigurationRefusalUsesTheControllerWord) {
  nlohmann::json machine = plainMachine();
  machine["controllers"][0]["oem"] = 3;
  testsupport::RunResult result = run(machine, {"/c0", "show", "linkconfig", "ls", "J"});
  EXPECT_NE(result.exitCode, 0);
  const auto doc = controllerDoc(result);
  EXPECT_EQ(doc.at("Command Status").at("Description"),
            "Adapter does not support Lane Configuration");
  // The refusal ends the command: nothing of a later word is shown.
  EXPECT_FALSE(doc.at("Command Status").contains("Detailed Status"));
  EXPECT_FALSE(doc.contains("Response Data"));
}

}  // namespace
