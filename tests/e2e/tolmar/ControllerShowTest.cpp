// Whole runs of "tolmar /c0 show" against the default emulated machine and
// variants of it: the controller summary as text and as JSON.
#include <gtest/gtest.h>

#include <algorithm>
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

namespace fs = std::filesystem;

nlohmann::json defaultMachine() { return tolmar_e2e::repositoryMachine("machines/default"); }

class ControllerShowTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  ControllerShowTest() : TolmarOnMachineTest("tolmar-ctrlshow") {}
};

TEST_F(ControllerShowTest, SummaryTextAndJson) {
  nlohmann::json oem3 = defaultMachine();
  oem3["controllers"][0]["oem"] = 3;
  struct Case {
    nlohmann::json machine;
    std::vector<std::string> args;
    const char* golden;
  };
  const std::vector<Case> cases = {
      {defaultMachine(), {"/c0", "show"}, "tolmar/c0_show.txt"},
      {defaultMachine(), {"/c0", "show", "J"}, "tolmar/c0_show.json"},
      {oem3, {"/c0", "show"}, "tolmar/c0_show_oem3.txt"},
      {oem3, {"/c0", "show", "J"}, "tolmar/c0_show_oem3.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    testsupport::RunResult result = run(c.machine, c.args);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_GOLDEN(result.out, c.golden);
  }
}

TEST_F(ControllerShowTest, JsonSummaryIsOneStrictDocument) {
  for (bool oem3 : {false, true}) {
    nlohmann::json machine = defaultMachine();
    if (oem3) machine["controllers"][0]["oem"] = 3;
    testsupport::RunResult result = run(machine, {"/c0", "show", "J"});
    ASSERT_EQ(result.exitCode, 0);
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(result.out);
    const auto& reply = doc.at("Controllers").at(0);
    EXPECT_EQ(reply.at("Command Status").at("Status"), "Success");
    EXPECT_FALSE(reply.at("Command Status").contains("Detailed Status"));
    const auto& data = reply.at("Response Data");
    // The basic controller rows come first, then the protocol and the tables.
    std::vector<std::string> names;
    for (const auto& item : data.items()) names.push_back(item.key());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Product Name");
    auto protocol = std::find(names.begin(), names.end(), "Security Protocol");
    ASSERT_NE(protocol, names.end());
    names.erase(names.begin(), protocol);
    const std::vector<std::string> expected = {"Security Protocol",
                                               oem3 ? "Arrays" : "Drive Groups",
                                               "TOPOLOGY",
                                               "Virtual Drives",
                                               "VD LIST",
                                               "Physical Drives",
                                               oem3 ? "Drive LIST" : "PD LIST"};
    EXPECT_EQ(names, expected) << "oem3=" << oem3;
    EXPECT_EQ(data.at("Security Protocol"), "None");
    // Two disk groups, two virtual drives, six drives sorted by enclosure and slot.
    EXPECT_EQ(data.at(oem3 ? "Arrays" : "Drive Groups"), 2);
    EXPECT_EQ(data.at("Virtual Drives"), 2);
    EXPECT_EQ(data.at("Physical Drives"), 6);
    const auto& drives = data.at(oem3 ? "Drive LIST" : "PD LIST");
    ASSERT_EQ(drives.size(), 6u);
    for (size_t i = 0; i < drives.size(); ++i)
      EXPECT_EQ(drives[i].at("EID:Slt"), "252:" + std::to_string(i));
  }
}

TEST_F(ControllerShowTest, JbodDrivesGetTheirOwnTableAndDrivesAreSortedBySlot) {
  nlohmann::json machine = defaultMachine();
  auto& drives = machine["controllers"][0]["drives"];
  drives.back()["state"] = 64;      // slot 5 exposed as a JBOD drive
  std::swap(drives[0], drives[3]);  // the firmware's order is not the shown order
  testsupport::RunResult result = run(machine, {"/c0", "show", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  nlohmann::ordered_json data =
      nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Response Data");
  EXPECT_EQ(data.at("JBOD Drives"), 1);
  ASSERT_EQ(data.at("JBOD LIST").size(), 1u);
  EXPECT_EQ(data.at("JBOD LIST")[0].at("EID:Slt"), "252:5");
  EXPECT_EQ(data.at("JBOD LIST")[0].at("State"), "JBOD");
  const auto& all = data.at("PD LIST");
  ASSERT_EQ(all.size(), 6u);
  for (size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(all[i].at("EID:Slt"), "252:" + std::to_string(i));
}

TEST_F(ControllerShowTest, PropertyKeywordsAreRefusedNotFaked) {
  // Words no property block serves yet: the command fails, it never shows a value.
  for (const char* word : {"preservedcache", "events", "freespace"}) {
    testsupport::RunResult result = run(defaultMachine(), {"/c0", "show", word, "J"});
    EXPECT_NE(result.exitCode, 0) << word;
    nlohmann::json doc = nlohmann::json::parse(result.out);
    const auto& status = doc.at("Controllers").at(0).at("Command Status");
    EXPECT_EQ(status.at("Status"), "Failure") << word;
    EXPECT_EQ(status.at("Description"), "Un-supported command") << word;
  }
}

}  // namespace

namespace {

// Drive records that fail from the third one on: the summary lists the drives
// it could read and reports the failure, never a success.
TEST_F(ControllerShowTest, AFailingDriveReadFailsTheSummary) {
  nlohmann::json machine = defaultMachine();
  machine["controllers"][0]["failFrom"] =
      nlohmann::json::array({{{"opcode", "0x02020000"}, {"from", 3}, {"status", 12}}});
  testsupport::RunResult result = run(machine, {"/c0", "show", "J"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_GOLDEN(result.out, "tolmar/c0_show_failing_read.json");
  nlohmann::json doc;
  ASSERT_NO_THROW(doc = nlohmann::json::parse(result.out));
  const auto& status = doc.at("Controllers").at(0).at("Command Status");
  EXPECT_EQ(status.at("Status"), "Failure");
  ASSERT_EQ(status.at("Detailed Status").size(), 1u);
  EXPECT_EQ(status.at("Detailed Status")[0].at("ErrCd"), 12);
}

}  // namespace

namespace {

// An array whose second drive is gone: one "Missing Drives" row naming the
// array's position, the row and the array's size; the gone drive is no
// failure of the drive table.
TEST_F(ControllerShowTest, MissingArrayMemberGetsItsOwnRow) {
  nlohmann::json machine = defaultMachine();
  auto& controller = machine["controllers"][0];
  controller["arrays"][1]["drives"] = nlohmann::json::array({10, 65535, 12});
  auto& drives = controller["drives"];
  for (size_t i = 0; i < drives.size(); ++i) {
    if (drives[i]["deviceId"] == 11) drives.erase(i);
  }
  controller["virtualDrives"][1]["state"] = 2;
  testsupport::RunResult result = run(machine, {"/c0", "show", "J"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  const auto data =
      nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Response Data");
  EXPECT_EQ(data.at("Missing Drives Count"), 1);
  EXPECT_EQ(data.at("Missing Drives"),
            nlohmann::ordered_json::parse(R"([{"Array": 1, "Row": 1, "Size": "1.746 TB"}])"));
  EXPECT_EQ(data.at("PD LIST").size(), 5u);
}

}  // namespace

namespace {

// Property words read from the controller properties record: one row each,
// in the order given, in either wording.
TEST_F(ControllerShowTest, PropertyWordsOneRowEach) {
  nlohmann::json oem3 = defaultMachine();
  oem3["controllers"][0]["oem"] = 3;
  struct Case {
    nlohmann::json machine;
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> rows;
  };
  const std::vector<Case> cases = {
      {defaultMachine(),
       {"rebuildrate", "ocr", "coercion", "restorehotspare"},
       {{"Rebuildrate", "0%"},
        {"Online Controller Reset", "ON"},
        {"Coercion Mode", "Disabled"},
        {"restoreHot SpareOnInsertion", "OFF"}}},
      {oem3,
       {"reconrate", "restorehotspare", "batterywarning"},
       {{"TransRate", "0%"}, {"restoreSpareOnInsertion", "OFF"}, {"BatteryWarning", "ON"}}},
      {defaultMachine(),
       {"spinupdelay", "smartpollinterval", "eccbucketleakrate", "autorebuild", "ncq"},
       {{"Spin Up Delay", "0 second(s)"},
        {"SmartPollInterval", "0 sec"},
        {"EccBucketLeakRate", "0 min"},
        {"AutoRebuild", "ON"},
        {"NCQ", "ON"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"/c0", "show"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    args.push_back("J");
    testsupport::RunResult result = run(c.machine, args);
    SCOPED_TRACE(c.words.front());
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const auto rows = nlohmann::ordered_json::parse(result.out)
                          .at("Controllers")
                          .at(0)
                          .at("Response Data")
                          .at("Controller Properties");
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i], nlohmann::ordered_json(
                             {{"Ctrl_Prop", c.rows[i].first}, {"Value", c.rows[i].second}}));
    }
  }
  testsupport::RunResult text =
      run(defaultMachine(), {"/c0", "show", "bgirate", "ccrate", "prrate", "cachebypass"});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_GOLDEN(text.out, "tolmar/c0_show_properties.txt");
  testsupport::RunResult json =
      run(defaultMachine(), {"/c0", "show", "bgirate", "ccrate", "prrate", "cachebypass", "J"});
  EXPECT_EQ(json.exitCode, 0);
  EXPECT_GOLDEN(json.out, "tolmar/c0_show_properties.json");
}

// The properties record cannot be read: every word gets a failure row with
// its own text, and the command fails.
TEST_F(ControllerShowTest, PropertyWordsWhoseRecordFails) {
  nlohmann::json machine = defaultMachine();
  machine["controllers"][0]["failFrom"] =
      nlohmann::json::array({{{"opcode", "0x01020100"}, {"from", 1}, {"status", 3}}});
  testsupport::RunResult result = run(machine, {"/c0", "show", "rebuildrate", "prrate", "J"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_GOLDEN(result.out, "tolmar/c0_show_properties_failing.json");
  testsupport::RunResult text = run(machine, {"/c0", "show", "rebuildrate", "prrate"});
  EXPECT_EQ(text.exitCode, result.exitCode);
  EXPECT_GOLDEN(text.out, "tolmar/c0_show_properties_failing.txt");
  const auto status =
      nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Command Status");
  EXPECT_EQ(status.at("Status"), "Failure");
  const auto& rows = status.at("Detailed Status");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("ErrMsg"), "getRebuildRate failed");
  EXPECT_EQ(rows[1].at("ErrMsg"), "Failed to get Patrol Read Rate");
  EXPECT_EQ(rows[1].at("Value"), "-");
  EXPECT_EQ(rows[1].at("ErrCd"), 3);
}

}  // namespace

namespace {

// Words with steps of their own: the direct mapping from the manufacturing
// record, the controller's clock, JBOD and emergency spares when the
// controller has them, and copyback with its two SMART rows.
TEST_F(ControllerShowTest, PropertyWordsWithStepsOfTheirOwn) {
  nlohmann::json machine = defaultMachine();
  auto& controller = machine["controllers"][0];
  controller["records"]["0x01080101"] = "ea 07 01 0f 0a 1e 05 00";
  const std::vector<std::string> args = {"/c0",  "show", "directpdmapping", "time",
                                         "jbod", "eghs", "copyback",        "J"};
  // Without JBOD and emergency-spare support those two words fail, with a
  // code of their own; the others are shown.
  testsupport::RunResult result = run(machine, args);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_GOLDEN(result.out, "tolmar/c0_show_own_step_properties.json");
  testsupport::RunResult text =
      run(machine, std::vector<std::string>(args.begin(), args.end() - 1));
  EXPECT_EQ(text.exitCode, result.exitCode);
  EXPECT_GOLDEN(text.out, "tolmar/c0_show_own_step_properties.txt");
  auto status =
      nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Command Status");
  ASSERT_EQ(status.at("Detailed Status").size(), 2u);
  EXPECT_EQ(status.at("Detailed Status")[0].at("ErrMsg"), "Controller does not support JBOD");
  EXPECT_EQ(status.at("Detailed Status")[1].at("ErrMsg"),
            "Controller does not support Emergency Spare");

  controller["info"]["raw"]["0x7A5"] = "09";
  result = run(machine, args);
  ASSERT_EQ(result.exitCode, 0) << result.out;
  const auto rows = nlohmann::ordered_json::parse(result.out)
                        .at("Controllers")
                        .at(0)
                        .at("Response Data")
                        .at("Controller Properties");
  std::vector<std::string> labels;
  for (const auto& row : rows) labels.push_back(row.at("Ctrl_Prop"));
  EXPECT_EQ(labels, (std::vector<std::string>{"Directpdmapping", "Time", "JBOD", "EmergencySmarter",
                                              "EmergencyGHS", "EmergencyUG", "Copy Back",
                                              "SSDSMARTerEnabled", "SMARTerEnabled"}));
  EXPECT_EQ(rows[1].at("Value"), "2026/01/15 10:30:05");
}

}  // namespace

namespace {

// Options that name no property are left out before the words are walked:
// with a word they add no row, alone they leave the summary.
TEST_F(ControllerShowTest, OptionsThatNameNoPropertyAreNotWords) {
  testsupport::RunResult result = run(defaultMachine(), {"/c0", "show", "ccrate", "nolog", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  auto data = nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Response Data");
  EXPECT_EQ(data.at("Controller Properties"),
            nlohmann::ordered_json::parse(R"([{"Ctrl_Prop": "CC Rate", "Value": "0%"}])"));
  result = run(defaultMachine(), {"/c0", "show", "nolog", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  data = nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Response Data");
  EXPECT_TRUE(data.contains("PD LIST"));
  EXPECT_FALSE(data.contains("Controller Properties"));
}

}  // namespace

namespace {

// Words behind a capability bit of the controller information: without the
// bit a failure row with the word's own text, with it the value.
TEST_F(ControllerShowTest, PropertyWordsBehindCapabilities) {
  struct Case {
    const char* word;
    const char* rawOffset;
    const char* rawValue;
    const char* label;
    const char* missing;
    const char* value;
  };
  const Case cases[] = {
      {"perfmode", "0x7A5", "20", "Perf Mode", "FW doesn't support Perf Tuning",
       "0 - tuned to provide Best IOPS"},
      {"dpm", "0x84B", "10", "DPM", "DPM Feature is not supported", "OFF"},
      {"unmap", "0x5E6", "10", "Scsi Unmap Support",
       "Controller does not support enable/disable Scsi Unmap", "ON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    nlohmann::json machine = defaultMachine();
    machine["controllers"][0]["info"]["raw"] = nlohmann::json::object();
    std::string zeros;
    for (int i = 0; i < 864; ++i) zeros += i == 0 ? "00" : " 00";
    machine["controllers"][0]["records"]["0x0A010000"] = zeros;
    testsupport::RunResult result = run(machine, {"/c0", "show", c.word, "J"});
    EXPECT_NE(result.exitCode, 0);
    auto status =
        nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Command Status");
    ASSERT_EQ(status.at("Detailed Status").size(), 1u) << result.out;
    EXPECT_EQ(status.at("Detailed Status")[0].at("Ctrl_Prop"), c.label);
    EXPECT_EQ(status.at("Detailed Status")[0].at("ErrMsg"), c.missing);

    machine["controllers"][0]["info"]["raw"][c.rawOffset] = c.rawValue;
    result = run(machine, {"/c0", "show", c.word, "J"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    auto rows = nlohmann::ordered_json::parse(result.out)
                    .at("Controllers")
                    .at(0)
                    .at("Response Data")
                    .at("Controller Properties");
    EXPECT_EQ(rows, nlohmann::ordered_json::array({{{"Ctrl_Prop", c.label}, {"Value", c.value}}}));
  }
}

}  // namespace
