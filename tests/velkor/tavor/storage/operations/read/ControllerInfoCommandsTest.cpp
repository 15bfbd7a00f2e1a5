// The publish functions of the controller information read that send their
// own commands, against an emulated controller: controller parameters for
// the HBA mode, the out-of-band management senses, the activation state.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"

namespace controller_info_commands {

using controller_info_test::Bytes;
using controller_info_test::identify;
using controller_info_test::preset;
using controller_info_test::senseFeature;
using controller_info_test::shown;
using discover_fixture::Tree;
using Operations::ReadArrayControllerInfo;
using testsupport::BmicMachine;

using controller_info_test::hex;

Bytes sized(std::initializer_list<uint8_t> head, std::size_t size) {
  Bytes b(head);
  b.resize(size, 0);
  return b;
}

// The controller with the records given ("0x64": ..., and addressed 80h
// records "0x80:AAAAAAAA": ...).
std::string machine(const std::string& records, const std::string& addressed) {
  return testsupport::machineWith({R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3, "records": {)" +
                                   records + R"(}, "addressedRecords": {)" + addressed + "}}"});
}

// The 80h command blocks the controller received, as hex.
std::vector<std::string> oobFrames(BmicMachine& m) {
  std::vector<std::string> out;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26 && frame.cdb[6] == 0x80) out.push_back(hex(frame.cdb));
  return out;
}

const char* const kOob = R"("0x80:00060000": "01 0B 50 00 02 15 60 00")";
const char* const kI2c = R"("0x80:00010000": "50 0D")";
const char* const kMctp = R"("0x80:00020000": "08 01 02 03")";

class ControllerInfoCommands : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<>(); }
};

TEST_F(ControllerInfoCommands, OutOfBandSupportAndSettings) {
  BmicMachine m(machine("", std::string(kOob) + ", " + kI2c + ", " + kMctp));
  Tree tree(64, 128);
  auto& c = dynamic_cast<Schema::ArrayController&>(*tree.controller);
  // The stale configuration of an earlier reading goes.
  preset(c, "ATTR_NAME_OOB_I2C_ACTIVE_MCTP_USE_STATIC_EIDS", "ATTR_VALUE_OOB_I2C_ACTIVE_MCTP_USE_STATIC_EIDS_TRUE");
  ReadArrayControllerInfo::publishOOBSupport(c, identify(), senseFeature({{0x0E, 3, {0x80, 0x1F, 0x03, 0, 0}}}), true);
  for (const char* stem : {"CONTROLLER_I2C_SET_SUPPORTED", "CONTROLLER_I2C_GET_SUPPORTED", "CONTROLLER_MCTP_GET_SUPPORTED",
                           "CONTROLLER_MCTP_SET_SUPPORTED", "CONTROLLER_I2C_ENABLED", "CONTROLLER_MCTP_ENABLED",
                           "OOB_MESSAGING_INTERFACE_SUPPORTED"})
    EXPECT_EQ(c.getValueFor(std::string("ATTR_NAME_") + stem), std::string("ATTR_VALUE_") + stem + "_TRUE");
  EXPECT_TRUE(oobFrames(m).empty());  // no probe

  ReadArrayControllerInfo::publishOOBInfo(c);
  const std::vector<std::string> expected = {"26 00 00 06 00 00 80 01 00 00 ", "26 00 00 01 00 00 80 01 00 00 ",
                                             "26 00 00 02 00 00 80 01 00 00 "};
  EXPECT_EQ(oobFrames(m), expected);
  struct Row {
    const char* name;
    const char* value;
  };
  const Row rows[] = {
      {"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_OBSI"},
      {"ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_MCTP"},
      {"ATTR_NAME_OOB_I2C_ACTIVE_OBSI_CLOCK_SPEED", "ATTR_VALUE_OOB_I2C_ACTIVE_OBSI_CLOCK_SPEED_400KHZ"},
      {"ATTR_NAME_OOB_I2C_ACTIVE_OBSI_CLOCK_STRETCHING", "ATTR_VALUE_OOB_I2C_ACTIVE_OBSI_CLOCK_STRETCHING_TRUE"},
      {"ATTR_NAME_OOB_I2C_ACTIVE_SLAVE_ADDRESS", "80"},
      {"ATTR_NAME_OOB_I2C_PENDING_MCTP_SMBUS_DEVICE_TYPE", "ATTR_VALUE_OOB_I2C_PENDING_MCTP_SMBUS_DEVICE_TYPE_FIXED"},
      {"ATTR_NAME_OOB_I2C_PENDING_MCTP_VDM_DISCOVERY_NOTIFY", "ATTR_VALUE_OOB_I2C_PENDING_MCTP_VDM_DISCOVERY_NOTIFY_TRUE"},
      {"ATTR_NAME_OOB_I2C_PENDING_MCTP_USE_STATIC_EIDS", "ATTR_VALUE_OOB_I2C_PENDING_MCTP_USE_STATIC_EIDS_FALSE"},
      {"ATTR_NAME_OOB_I2C_PENDING_MCTP_SMBUS_CHANNEL_ENABLED",
       "ATTR_VALUE_OOB_I2C_PENDING_MCTP_SMBUS_CHANNEL_ENABLED_FALSE"},
      {"ATTR_NAME_OOB_I2C_PENDING_SLAVE_ADDRESS", "96"},
      {"ATTR_NAME_OOB_I2C_ACTIVE_MCTP_USE_STATIC_EIDS", "-"},
      {"ATTR_NAME_OOB_I2C_PENDING_OBSI_CLOCK_SPEED", "-"},
      // Clock-speed code 5 publishes no speed.
      {"ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED", "-"},
      {"ATTR_NAME_CONTROLLER_I2C_ADDRESS", "80"},
      {"ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING", "ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_ENABLED"},
      {"ATTR_NAME_CONTROLLER_MCTP_EID", "8"},
      {"ATTR_NAME_CONTROLLER_MCTP_BUS", "1"},
      {"ATTR_NAME_CONTROLLER_MCTP_DEVICE", "2"},
      {"ATTR_NAME_CONTROLLER_MCTP_FUNCTION", "3"},
  };
  for (const Row& r : rows) EXPECT_EQ(shown(c, r.name), r.value) << r.name;
  EXPECT_TRUE(c.getPublicValueFor("ATTR_NAME_CONTROLLER_I2C_ADDRESS").value() == Common::Any(static_cast<unsigned char>(80)));
}

// Each read has its own result: a refused message-interface read leaves the
// I2C and MCTP identity readable.
TEST_F(ControllerInfoCommands, ARefusedOutOfBandReadDoesNotStopTheOthers) {
  BmicMachine m(machine("", std::string(kI2c) + ", " + kMctp));
  Tree tree(64, 128);
  auto& c = dynamic_cast<Schema::ArrayController&>(*tree.controller);
  ReadArrayControllerInfo::publishOOBSupport(c, identify(), senseFeature({{0x0E, 3, {0x80, 0x1F, 0x03, 0, 0}}}), true);
  preset(c, "ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP");
  ReadArrayControllerInfo::publishOOBInfo(c);
  EXPECT_EQ(oobFrames(m).size(), 3u);
  EXPECT_EQ(c.getValueFor("ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE"), "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP");
  EXPECT_EQ(c.getValueFor("ATTR_NAME_CONTROLLER_I2C_ADDRESS"), "80");
  EXPECT_EQ(c.getValueFor("ATTR_NAME_CONTROLLER_MCTP_EID"), "8");
}

TEST_F(ControllerInfoCommands, BrundControllersAreProbedForI2c) {
  struct Case {
    const char* what;
    const char* name;
    bool answers;
    const char* flags;  // I2C set, get, enabled; MCTP get; OOB
    std::size_t probes, reads;
  };
  const Case cases[] = {
      {"a Brund controller that answers", "ATTR_VALUE_CONTROLLER_NAME_BRUND", true, "TTTFF", 1, 1},
      {"a Brund controller that refuses", "ATTR_VALUE_CONTROLLER_NAME_BRUND", false, "FFFFF", 1, 1},
      {"another controller", "ATTR_VALUE_CONTROLLER_NAME_CORRAH", true, "FFFFF", 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BmicMachine m(machine("", k.answers ? kI2c : ""));
    Tree tree(64, 128);
    auto& c = dynamic_cast<Schema::ArrayController&>(*tree.controller);
    preset(c, "ATTR_NAME_CONTROLLER_NAME", k.name);
    ReadArrayControllerInfo::publishOOBSupport(c, identify(), Bytes(), false);
    std::string flags;
    for (const char* n : {"ATTR_NAME_CONTROLLER_I2C_SET_SUPPORTED", "ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED",
                          "ATTR_NAME_CONTROLLER_I2C_ENABLED", "ATTR_NAME_CONTROLLER_MCTP_GET_SUPPORTED",
                          "ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED"})
      flags += c.hasAttributeAndIsTrue(n) ? 'T' : 'F';
    EXPECT_EQ(flags, k.flags);
    EXPECT_EQ(oobFrames(m).size(), k.probes);
    ReadArrayControllerInfo::publishOOBInfo(c);
    EXPECT_EQ(oobFrames(m).size(), k.probes + k.reads);
  }
}

TEST_F(ControllerInfoCommands, HbaModeFromTheControllerParameters) {
  struct Case {
    const char* what;
    unsigned extraBits;  // bits of the extra flags: 5 Vantle HBA, 12 mixed
    uint8_t mode, nvram, powerUp;
    uint32_t bypass;
    const char* expected;  // mode, changed, enabled, mixed enabled, pending, bypass size
  };
  const Case cases[] = {
      {"HBA and mixed bits with Vantle HBA support", 1u << 5, 0, 0x0C, 0x0C, 0,
       "VANTLEARRAY FALSE TRUE TRUE UNKNOWN 65"},
      {"pending HBA after a change", 1u << 5, 0, 0x08, 0x00, 4096, "VANTLEARRAY TRUE TRUE FALSE HBA 4096"},
      {"mixed supported: mode MIXED, no change attributes", 1u << 12, 1, 0x08, 0x00, 0, "MIXED - - - - 65"},
      {"an unknown mode ends the function", 1u << 5, 2, 0x08, 0x00, 0, "UNKNOWN - - - - -"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Bytes parameters(512, 0);
    parameters[123] = k.nvram;
    controller_info_test::put32(parameters, 224, k.bypass);
    BmicMachine m(machine(R"("0x64": ")" + hex(parameters) + R"(")", ""));
    Tree tree(64, 128);
    auto& c = dynamic_cast<Schema::ArrayController&>(*tree.controller);
    Bytes id = identify(1024, true);
    controller_info_test::put32(id, 286, k.extraBits);
    id[292] = k.mode;
    id[237] = k.powerUp;
    ReadArrayControllerInfo op;
    op.publishControllerAndHBAModeInfo(c, id, senseFeature({{1, 1, {0x08}}}), true);
    auto tail = [&](const char* name) {
      const std::string v = shown(c, name);
      return v == "-" ? v : v.substr(v.rfind('_') + 1);
    };
    const std::string got = tail("ATTR_NAME_CONTROLLER_MODE") + " " + tail("ATTR_NAME_HBA_MODE_CHANGED") + " " +
                            tail("ATTR_NAME_HBA_MODE_ENABLED") + " " + tail("ATTR_NAME_HBA_MIXED_MODE_ENABLED") + " " +
                            tail("ATTR_NAME_PENDING_CONTROLLER_MODE") + " " +
                            shown(c, "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE");
    EXPECT_EQ(got, k.expected);
  }
}

TEST_F(ControllerInfoCommands, OutOfBandChangeIsARebootReason) {
  BmicMachine m(machine("", kOob));
  Tree tree(64, 128);
  auto& c = dynamic_cast<Schema::ArrayController&>(*tree.controller);
  preset(c, "ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED", "ATTR_VALUE_OOB_MESSAGING_INTERFACE_SUPPORTED_TRUE");
  ReadArrayControllerInfo op;
  op.publishRebootStatus(c, identify());
  EXPECT_EQ(controller_info_test::listShown(c, "ATTR_NAME_CONTROLLER_REBOOT_STATUS"),
            "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_OOB_MESSAGING_CHANGE");
}

// An activation state that cannot be read counts as running, so that the
// filters keep configuration changes back.
TEST_F(ControllerInfoCommands, UnreadableActivationStateCountsAsRunning) {
  BmicMachine m(machine("", ""));
  Tree tree(64, 128);
  auto& c = dynamic_cast<Schema::ArrayController&>(*tree.controller);
  preset(c, "ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_NOT_RUNNING");
  ReadArrayControllerInfo::publishOFAStatusInfo(c, identify(), senseFeature({{0x0E, 6, {0x00, 0x03, 0x02}}}), true);
  EXPECT_EQ(c.getValueFor("ATTR_NAME_CONTROLLER_OFA_SUPPORTED"), "ATTR_VALUE_CONTROLLER_OFA_SUPPORTED_TRUE");
  EXPECT_EQ(c.getValueFor("ATTR_NAME_CONTROLLER_OFA_ENABLED"), "ATTR_VALUE_CONTROLLER_OFA_ENABLED_TRUE");
  EXPECT_EQ(c.getValueFor("ATTR_NAME_CONTROLLER_OFA_SOFT_RESET_SUPPORTED"),
            "ATTR_VALUE_CONTROLLER_OFA_SOFT_RESET_SUPPORTED_FALSE");
  EXPECT_EQ(c.getValueFor("ATTR_NAME_CONTROLLER_OFA_VERSION"), "2");
  EXPECT_EQ(c.getValueFor("ATTR_NAME_OFA_STATUS"), "ATTR_VALUE_OFA_STATUS_UNKNOWN");
  EXPECT_TRUE(Schema::ArrayController::IsOFARunning(tree.controller));
}

}  // namespace controller_info_commands
