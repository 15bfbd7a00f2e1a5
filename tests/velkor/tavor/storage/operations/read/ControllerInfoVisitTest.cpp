// The controller information read end to end on an emulated controller: the
// healthy read, the failure of each command it sends (which later commands
// are then not sent, which attributes are left out, the controller's state
// and the operation's result) and the checks that end the known-family work
// early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/machine/Counters.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerOnMachine.h"
#include "velkor/tavor/core/OperationContext.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"

namespace controller_info_visit {

using namespace controller_on_machine;
using controller_info_test::put16;
using controller_info_test::put32;
using controller_info_test::putText;

// The healthy controller: two logical drives, feature pages (expansion
// sensable, NVMe), expansion flags 0x2F with 64 MiB, one internal and one
// external port, WWN 5A x 8, surface delay 25.
Records healthy() {
  Bytes id(1024, 0);
  id[0] = 2;
  putText(id, 5, "1.00");
  put16(id, 152, 8);
  put32(id, 184, 0x00100000);
  put32(id, 196, 1024);
  putText(id, 200, "VNDR0001");
  putText(id, 208, "PRODUCT-0000000X");
  put32(id, 240, 300);
  put32(id, 268, 0x80000000);
  const Bytes sf = controller_info_test::senseFeature({{4, 1, {0x01}}, {0x0D, 1, {0x01}}});
  Bytes expansion(512, 0);
  put32(expansion, 0, 0x2F);
  put32(expansion, 4, 64u << 20);
  Bytes config(1024, 0);
  put16(config, 10, 3);
  config[82] = 20;
  Bytes subsystem(2048, 0);
  std::fill(subsystem.begin() + 36, subsystem.begin() + 44, 0x5A);
  putText(subsystem, 44, "CTRLSER1");
  subsystem[492] = 1;
  subsystem[493] = 1;
  Bytes surface(7168, 0);
  put16(surface, 100, 25);
  return {{0x11, id},
          {0x61, sf},
          {0x59, expansion},
          {0x50, config},
          {0x12, Bytes(3584, 0)},
          {0x66, subsystem},
          {0xC1, Bytes(512, 0)},
          {0x64, Bytes(512, 0)},
          {0x70, surface},
          {0x72, Bytes(16, 0)}};
}

struct Read {
  Core::OperationReturn result;
  std::string shown(const char* name) const { return result.hasAttribute(name) ? result.getValueFor(name) : "-"; }
};

Read perform(Controller& c) {
  c.set("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER");
  c.set("ATTR_NAME_DRIVER_NAME", "vantlepqi");
  Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadArrayControllerInfo);
  return {c.device().perform(op)};
}

uint64_t sent(Controller& c, uint8_t opcode) {
  char name[32];
  std::snprintf(name, sizeof name, "bmic read 0x%02X", opcode);
  return c.machine().os().machine().counters().opcodeCount("bmic", name);
}

TEST(ControllerInfoVisit, HealthyControllerIsOptimalWithItsAttributes) {
  Controller c(description(healthy()));
  const Read r = perform(c);
  EXPECT_EQ(r.shown("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  const std::vector<std::pair<const char*, std::string>> expected = {
      {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "-"},
      {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN"},
      {"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_VANTLE_ARRAY"},
      {"ATTR_NAME_SENSE_SUPPORT_VOLUME_EXPANSION", "ATTR_VALUE_SENSE_SUPPORT_VOLUME_EXPANSION_TRUE"},
      {"ATTR_NAME_SENSE_SUPPORT_VOLUME_EXTENSION", "ATTR_VALUE_SENSE_SUPPORT_VOLUME_EXTENSION_TRUE"},
      {"ATTR_NAME_PMS_RUNNING", "ATTR_VALUE_PMS_RUNNING_FALSE"},
      {"ATTR_NAME_CONTROLLER_SUPPORTS_NVME", "ATTR_VALUE_CONTROLLER_SUPPORTS_NVME_TRUE"},
      {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK"},
      {"ATTR_NAME_WWN_PORT", "5A5A5A5A5A5A5A5A"},
      {"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "CTRLSER1"},
      {"ATTR_NAME_PORTS", "2"},
      {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "2"},
      {"ATTR_NAME_CONTROLLER_VENDOR_ID", "VNDR0001"},
      {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "PRODUCT-0000000X"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(c.shown(name), value) << name;
  EXPECT_TRUE(c.controller().getPowerlessTransformSupport());
  EXPECT_EQ(c.controller().getTransformationMemorySize(), 64u << 20);
  for (uint8_t opcode : {0x11, 0x61, 0x59, 0x50, 0x12, 0x66, 0xC1, 0x64, 0x70, 0x72})
    EXPECT_GT(sent(c, opcode), 0u) << int(opcode);
  // No bus rescan: a read changes nothing the operating system sees.
  EXPECT_EQ(c.machine().os().machine().counters().opcodeCount("bmic", "ioctl 0x420E"), 0u);
}

TEST(ControllerInfoVisit, EachFailingCommand) {
  struct Case {
    const char* label;
    nlohmann::json fault;
    std::string result;          // the result's status
    std::string lowLevel;        // "-": absent
    std::string state;           // "-": none
    std::vector<uint8_t> notSent;
    std::vector<std::pair<const char*, std::string>> expected;
  };
  const std::string comm = "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR";
  const Case cases[] = {
      {"identify", checkCondition(0x11), "ATTR_VALUE_STATUS_FAILURE", "-", comm, {0x61, 0x66},
       {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}, {"ATTR_NAME_PORTS", "-"},
        {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "-"}}},
      {"feature pages: identify fall-backs", checkCondition(0x61), "ATTR_VALUE_STATUS_SUCCESS", "-", "-", {},
       {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_NVME", "ATTR_VALUE_CONTROLLER_SUPPORTS_NVME_FALSE"},
        {"ATTR_NAME_PORTS", "2"}}},
      {"subsystem", checkCondition(0x66), "ATTR_VALUE_STATUS_FAILURE", "-", comm, {0xC1, 0x64, 0x70, 0x72},
       {{"ATTR_NAME_PORTS", "-"}, {"ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "-"},
        {"ATTR_NAME_CONTROLLER_VENDOR_ID", "VNDR0001"}}},
      {"subsystem, transport", transportError(0x66), "ATTR_VALUE_STATUS_COMMUNICATION_ERROR", "5", comm,
       {0xC1, 0x64, 0x70, 0x72}, {{"ATTR_NAME_PORTS", "-"}}},
      {"cache configuration", checkCondition(0xC1), "ATTR_VALUE_STATUS_FAILURE", "-", comm, {0x70, 0x72},
       {{"ATTR_NAME_PORTS", "2"}, {"ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "-"},
        {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "-"}}},
      {"controller parameters", checkCondition(0x64), "ATTR_VALUE_STATUS_FAILURE", "-", comm, {0x70, 0x72},
       {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "-"}}},
      {"surface status", checkCondition(0x70), "ATTR_VALUE_STATUS_FAILURE", "-", comm, {0x72},
       {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "-"}, {"ATTR_NAME_PORTS", "2"}}},
      {"MNP status", checkCondition(0x72), "ATTR_VALUE_STATUS_FAILURE", "-", comm, {},
       {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "2"}}},
      {"expansion ability: left out only", checkCondition(0x59), "ATTR_VALUE_STATUS_SUCCESS", "-", "-", {},
       {{"ATTR_NAME_SENSE_SUPPORT_VOLUME_EXPANSION", "-"}, {"ATTR_NAME_PORTS", "2"}}},
      {"logical drive configuration: left out only", checkCondition(0x50), "ATTR_VALUE_STATUS_SUCCESS", "-", "-",
       {}, {{"ATTR_NAME_PORTS", "2"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    Controller c(description(healthy(), nullptr, nlohmann::json::array({k.fault})));
    const Read r = perform(c);
    EXPECT_EQ(r.shown("ATTR_NAME_STATUS"), k.result);
    EXPECT_EQ(r.shown("ATTR_NAME_LOW_LEVEL_STATUS"), k.lowLevel);
    if (k.lowLevel == "-" && k.result != "ATTR_VALUE_STATUS_SUCCESS") {
      EXPECT_EQ(r.shown("ATTR_NAME_SCSI_STATUS"), "2");
      EXPECT_EQ(r.shown("ATTR_NAME_SCSI_SENSE_KEY"), "5");
      EXPECT_EQ(r.shown("ATTR_NAME_SCSI_ASC"), "36");
    }
    EXPECT_EQ(c.shown("ATTR_NAME_CONTROLLER_STATE"), k.state);
    for (uint8_t opcode : k.notSent) EXPECT_EQ(sent(c, opcode), 0u) << int(opcode);
    for (const auto& [name, value] : k.expected) EXPECT_EQ(c.shown(name), value) << name;
  }
}

TEST(ControllerInfoVisit, ChecksThatEndTheKnownFamilyWorkEarly) {
  struct Case {
    const char* label;
    void (*change)(Records&);
    std::string state;
    std::string ports;  // "-" when the later senses were not sent
    std::string abnormal;
  };
  const Case cases[] = {
      {"configuration module version 20", [](Records&) {}, "-", "2", "-"},
      {"configuration module version 21", [](Records& r) { r[0x50][82] = 21; },
       "ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION", "-", "-"},
      {"ZMR mode", [](Records& r) { r[0x11][269] |= 0x01; }, "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE", "2",
       "-"},
      {"dirty cache needs a downgrade", [](Records& r) { r[0x11][289] |= 0x10; },
       "ATTR_VALUE_CONTROLLER_STATE_DIRTY_CACHE_NEEDS_FIRMWARE_DOWNGRADE", "2", "-"},
      {"dirty cache flag beyond the vouched structure", [](Records& r) {
         r[0x11][289] |= 0x10;
         put32(r[0x11], 240, 280);
       }, "-", "2", "-"},
      {"a drive improperly connected", [](Records& r) { r[0x12][0] = 7; }, "-", "2",
       "ATTR_VALUE_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE_TRUE"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    Records records = healthy();
    k.change(records);
    Controller c(description(records));
    const Read r = perform(c);
    EXPECT_EQ(r.shown("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_EQ(c.shown("ATTR_NAME_CONTROLLER_STATE"), k.state);
    EXPECT_EQ(c.shown("ATTR_NAME_STATUS"), k.state == "-" ? "ATTR_VALUE_STATUS_OK" : "ATTR_VALUE_STATUS_NOT_OK");
    EXPECT_EQ(c.shown("ATTR_NAME_PORTS"), k.ports);
    EXPECT_EQ(c.shown("ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE"), k.abnormal);
    EXPECT_EQ(c.shown("ATTR_NAME_CONTROLLER_VENDOR_ID"), "VNDR0001");
  }
}

// The bottom-up pass reads identify and the feature pages only, and leaves
// the controller's status and state as the top-down pass set them.
TEST(ControllerInfoVisit, BottomUpPassSendsOnlyTheShortForm) {
  Controller c(description(healthy()));
  c.set("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER");
  c.set("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK");
  c.set("ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM");
  Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadArrayControllerInfo);
  op->SetOperationContext(Common::shared_ptr<Core::OperationContext>(
      new Core::OperationContext(Core::OperationContext::REENUMERATE_BOTTOM_UP)));
  const Core::OperationReturn result = c.device().perform(op);
  EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_GT(sent(c, 0x11), 0u);
  EXPECT_GT(sent(c, 0x61), 0u);
  for (uint8_t opcode : {0x59, 0x50, 0x12, 0x66, 0xC1, 0x64, 0x70, 0x72}) EXPECT_EQ(sent(c, opcode), 0u) << int(opcode);
  EXPECT_EQ(c.shown("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_NOT_OK");
  EXPECT_EQ(c.shown("ATTR_NAME_CONTROLLER_STATE"), "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM");
  EXPECT_EQ(c.shown("ATTR_NAME_FIRMWARE_VERSION"), "1.00");
  EXPECT_EQ(c.shown("ATTR_NAME_PORTS"), "-");
}

}  // namespace controller_info_visit
