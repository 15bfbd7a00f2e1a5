// Whole runs of "tolmar /cx show all" against emulated machines: every
// section and table of a controller as text and as JSON, the alternative
// wording, and controllers whose firmware fails a record read part-way.
#include <gtest/gtest.h>

#include <cstdio>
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

nlohmann::json showAllMachine() {
  return tolmar_e2e::repositoryMachine("tests/e2e/machines/tolmar-show-all");
}

nlohmann::json withFailure(nlohmann::json machine, size_t controller, const char* opcode, int from,
                           int status) {
  machine["controllers"][controller]["failFrom"] =
      nlohmann::json::array({{{"opcode", opcode}, {"from", from}, {"status", status}}});
  return machine;
}

// The show-all machine with a second RAID controller just like the first.
nlohmann::json twoControllers() {
  nlohmann::json machine = showAllMachine();
  nlohmann::json second = machine["controllers"][0];
  second["host"] = 3;
  second["pci"] = "0000:5e:00.0";
  machine["controllers"].push_back(second);
  return machine;
}

class ControllerShowAllTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  ControllerShowAllTest() : TolmarOnMachineTest("tolmar-showall") {}
};

TEST_F(ControllerShowAllTest, GoldenOutputs) {
  nlohmann::json oem3 = showAllMachine();
  oem3["controllers"][0]["oem"] = 3;
  // The manufacturing record cannot be read: the sections built from it fail.
  const nlohmann::json failing = withFailure(showAllMachine(), 0, "0x010E0201", 1, 3);
  struct Case {
    nlohmann::json machine;
    std::vector<std::string> args;
    int exitCode;
    const char* golden;
  };
  const std::vector<Case> cases = {
      {showAllMachine(), {"/c0", "show", "all"}, 0, "tolmar/showall/c0_show_all.txt"},
      {showAllMachine(), {"/c0", "show", "all", "J"}, 0, "tolmar/showall/c0_show_all.json"},
      {oem3, {"/c0", "show", "all"}, 0, "tolmar/showall/c0_show_all_oem3.txt"},
      {oem3, {"/c0", "show", "all", "J"}, 0, "tolmar/showall/c0_show_all_oem3.json"},
      {failing, {"/c0", "show", "all", "J"}, 1, "tolmar/showall/c0_show_all_failing_read.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    testsupport::RunResult result = run(c.machine, c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, "");
    EXPECT_GOLDEN(result.out, c.golden);
  }
}

TEST_F(ControllerShowAllTest, SectionsInOrderAndOneSuccessEntry) {
  for (bool oem3 : {false, true}) {
    nlohmann::json machine = showAllMachine();
    if (oem3) machine["controllers"][0]["oem"] = 3;
    testsupport::RunResult result = run(machine, {"/c0", "show", "all", "J"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const auto reply = nlohmann::ordered_json::parse(result.out).at("Controllers").at(0);
    const auto& status = reply.at("Command Status");
    EXPECT_EQ(status.at("Status"), "Success");
    const auto& data = reply.at("Response Data");
    std::vector<std::string> names;
    for (const auto& item : data.items()) names.push_back(item.key());
    const std::vector<std::string> expected = {
        "Basics",
        "Version",
        "Bus",
        "Pending Images in Flash",
        "Status",
        "Supported Adapter Operations",
        oem3 ? "Supported Drive Operations" : "Supported PD Operations",
        "Supported VD Operations",
        "HwCfg",
        "Policies",
        "Boot",
        "High Availability",
        "Defaults",
        "Capabilities",
        "Scheduled Tasks",
        "Security Protocol properties",
        oem3 ? "Arrays" : "Drive Groups",
        "TOPOLOGY",
        "Virtual Drives",
        "VD LIST",
        "Physical Drives",
        "PD LIST"};
    EXPECT_EQ(names, expected) << "oem3=" << oem3;
    EXPECT_EQ(data.at("Basics").at("Controller"), 0);
    EXPECT_EQ(data.at("Capabilities").at("Min Strip Size"), "512Bytes");
    EXPECT_EQ(data.at("Security Protocol properties"),
              nlohmann::ordered_json({{"Security Protocol", "None"}}));
    const auto& drives = data.at("PD LIST");
    ASSERT_EQ(drives.size(), 6u);
    for (size_t i = 0; i < drives.size(); ++i)
      EXPECT_EQ(drives[i].at("EID:Slt"), "252:" + std::to_string(i));
  }
}

TEST_F(ControllerShowAllTest, FailingReadsKeepTheLatestFailureAndNeverExitZero) {
  struct Case {
    const char* opcode;
    int from;
    int status;
  };
  // The manufacturing record (several sections), and the drive records from
  // the first one on or from the 4th of the six on (a table listing only the
  // drives that could be read is a failure, not a shorter success).
  const Case cases[] = {{"0x010E0201", 1, 3}, {"0x02020000", 1, 12}, {"0x02020000", 4, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    testsupport::RunResult result = run(
        withFailure(showAllMachine(), 0, c.opcode, c.from, c.status), {"/c0", "show", "all", "J"});
    EXPECT_NE(result.exitCode, 0) << result.out;
    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(result.out)) << result.out;
    const auto& status = doc.at("Controllers").at(0).at("Command Status");
    EXPECT_EQ(status.at("Status"), "Failure");
    const auto& detailed = status.at("Detailed Status");
    ASSERT_EQ(detailed.size(), 1u) << result.out;
    EXPECT_EQ(detailed[0].at("Status"), "Failed");
    EXPECT_NE(detailed[0].at("ErrCd"), 0);
    EXPECT_NE(detailed[0].at("ErrMsg"), "-");
  }
}

TEST_F(ControllerShowAllTest, OneControllersFailureIsNotTheNextOnes) {
  const nlohmann::json machine = withFailure(twoControllers(), 0, "0x010E0201", 1, 3);
  testsupport::RunResult result = run(machine, {"/call", "show", "all", "J"});
  EXPECT_NE(result.exitCode, 0);
  nlohmann::json doc;
  ASSERT_NO_THROW(doc = nlohmann::json::parse(result.out)) << result.out;
  const auto& replies = doc.at("Controllers");
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].at("Command Status").at("Status"), "Failure");
  EXPECT_EQ(replies[1].at("Command Status").at("Status"), "Success");
  EXPECT_EQ(replies[1].at("Command Status").at("Controller"), 1);
}

}  // namespace

namespace {

std::string hexPage(size_t size, const std::vector<std::pair<size_t, uint8_t>>& bytes) {
  std::vector<uint8_t> page(size, 0);
  for (const auto& [offset, value] : bytes) page[offset] = value;
  std::string text;
  for (uint8_t b : page) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x ", b);
    text += hex;
  }
  text.pop_back();
  return text;
}

// A controller that speaks SPDM 1.1.0: its manufacturing extension pages
// give the protocol, slot counts and algorithms.
nlohmann::json platformSecurityMachine() {
  nlohmann::json machine = showAllMachine();
  auto& controller = machine["controllers"][0];
  controller["info"]["raw"]["0x84B"] = "40";
  controller["mfgPages"] = {{"49", hexPage(16, {{8, 0x06}})},
                            {"50", hexPage(176, {{8, 2}, {9, 4}, {12, 1}, {16, 0x10}, {20, 0x09}})},
                            {"51", hexPage(32, {{8, 1}, {16, 1}, {20, 0x02}})},
                            {"52", hexPage(20, {{8, 1}, {16, 0x00}, {17, 0x11}})}};
  return machine;
}

TEST_F(ControllerShowAllTest, SecurityProtocolFromManufacturingPages) {
  testsupport::RunResult result = run(platformSecurityMachine(), {"/c0", "show", "all", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  const auto data =
      nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Response Data");
  EXPECT_EQ(data.at("Security Protocol properties"), nlohmann::ordered_json::parse(R"({
      "Security Protocol": "SPDM-1.01.00", "Slot Group count": 2, "Slot count": 4,
      "Number of Measurement Algorithm Records": 1,
      "Measurement Algorithms": [{"ID": 0, "Specification": "DMTF",
                                  "Algorithm": "TPM_ALG_SHA_256"}],
      "Number of Certificate algorithm records": 1,
      "Certificate Algorithms": [{"SlotGroup No": 0,
                                  "Base Algorithm": "TPM_ALG_ECDSA_ECC_NIST_P256",
                                  "Hash Algorithm": "TPM_ALG_SHA_256, TPM_ALG_SHA3_256"}]})"));

  // The summary names the protocol with its versions.
  result = run(platformSecurityMachine(), {"/c0", "show", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(nlohmann::json::parse(result.out)
                .at("Controllers")
                .at(0)
                .at("Response Data")
                .at("Security Protocol"),
            "SPDM-1.01.00");

  // Page 50 cannot be read: no section, a failure, never exit 0.
  nlohmann::json broken = platformSecurityMachine();
  broken["controllers"][0]["mfgPages"].erase("50");
  result = run(broken, {"/c0", "show", "all", "J"});
  EXPECT_NE(result.exitCode, 0);
  const auto reply = nlohmann::ordered_json::parse(result.out).at("Controllers").at(0);
  EXPECT_FALSE(reply.at("Response Data").contains("Security Protocol properties"));
  const auto& detailed = reply.at("Command Status").at("Detailed Status");
  ASSERT_EQ(detailed.size(), 1u);
  EXPECT_EQ(detailed[0].at("ErrCd"), 3);
}

}  // namespace

namespace {

// An image component list of the given entries (name, version).
std::string componentList(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<std::pair<size_t, uint8_t>> bytes = {{4, static_cast<uint8_t>(entries.size())}};
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t at = 8 + 72 * i;
    for (size_t c = 0; c < entries[i].first.size(); ++c)
      bytes.push_back({at + c, static_cast<uint8_t>(entries[i].first[c])});
    for (size_t c = 0; c < entries[i].second.size(); ++c)
      bytes.push_back({at + 8 + c, static_cast<uint8_t>(entries[i].second[c])});
  }
  return hexPage(8 + 72 * 4, bytes);
}

// Dual firmware images: the image table sits inside "Version" (and in the
// summary), and there is no "Pending Images in Flash" section.
TEST_F(ControllerShowAllTest, DualImagesReplaceThePendingImages) {
  nlohmann::json machine = showAllMachine();
  auto& controller = machine["controllers"][0];
  controller["info"]["raw"]["0x7FD"] = "0a";
  controller["records"]["0x010F0500/0"] = componentList({{"BIOS", "7.19.00.0"}});
  controller["records"]["0x010F0500/2"] = componentList({{"BIOS", "7.18.00.0"}});
  controller["records"]["0x010F0500/1"] = componentList({});
  testsupport::RunResult result = run(machine, {"/c0", "show", "all", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  const auto data =
      nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Response Data");
  EXPECT_FALSE(data.contains("Pending Images in Flash"));
  EXPECT_TRUE(data.at("Version").contains("Active Firmware"));
  EXPECT_TRUE(data.at("Version").contains("Backup Firmware"));

  result = run(machine, {"/c0", "show", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  const auto summary =
      nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Response Data");
  EXPECT_TRUE(summary.contains("Active Firmware"));
  EXPECT_TRUE(summary.contains("Backup Firmware"));

  // Without the backup image's list the dual-image step fails with its own text.
  controller["records"].erase("0x010F0500/2");
  result = run(machine, {"/c0", "show", "J"});
  EXPECT_NE(result.exitCode, 0) << result.out;
  const auto status =
      nlohmann::ordered_json::parse(result.out).at("Controllers").at(0).at("Command Status");
  ASSERT_TRUE(status.contains("Detailed Status")) << result.out;
  EXPECT_EQ(status.at("Detailed Status").at(0).at("ErrMsg"),
            "Failed to get Dual Images Information");
}

}  // namespace
