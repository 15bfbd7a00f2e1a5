// Device blink against the machine's emulated controller: the maintenance
// record frames, the flag bytes each request leaves (only bit 0 is ours),
// the duration written, the extended layout of large controllers, and the
// blink filter's refusals in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/SetArguments.h"
#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/write/WriteDeviceBlink.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace blink_test {

using testsupport::BmicMachine;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Bytes = std::vector<uint8_t>;

// A maintenance record: duration 1234, elapsed 99, drive 3 blinking, drive 7
// running both load tests, drive 9 blinking with load test A; `total` bytes
// long with the extended flags at `extended` (0: none).
Bytes record(std::size_t total = 512, uint16_t extended = 0) {
  Bytes r(total, 0);
  r[0] = 0xD2, r[1] = 0x04;  // 1234
  r[4] = 99;
  r[8 + 3] = 0x01, r[8 + 7] = 0x06, r[8 + 9] = 0x03;
  r[264] = static_cast<uint8_t>(extended), r[265] = static_cast<uint8_t>(extended >> 8);
  r[268] = static_cast<uint8_t>(total), r[269] = static_cast<uint8_t>(total >> 8);
  r[272] = 0x00, r[273] = 0x02;
  for (std::size_t i = 276; i < 512; ++i) r[i] = static_cast<uint8_t>(i);  // reserved, kept
  if (extended != 0) {
    r[extended + 3] = 0x01, r[extended + 7] = 0x06, r[extended + 9] = 0x03, r[extended + 300] = 0x04;
  }
  return r;
}

struct Machine {
  static nlohmann::json faults;
  BmicMachine machine;
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller;
  Machine(const Bytes& maintenance, uint16_t units, const std::vector<uint16_t>& drives)
      : machine(testsupport::emulatedController(
            maintenance.empty() ? nlohmann::json::object()
                                : nlohmann::json({{"records", {{"0x17", testsupport::hexText(maintenance)}}}}),
            faults)) {
    ::Operations::s_allowBusScans = false;
    controller = DevicePtr(new Schema::ArrayController(testsupport::discoveredController(), false, 32, units, "1"));
    root->receive(controller);
    for (uint16_t n : drives)
      controller->receive(DevicePtr(new Schema::PhysicalDrive("d" + std::to_string(n), n, Schema::PhysicalDrive::DATA)));
    machine.firmware().clearLog();
  }
  ~Machine() { ::Operations::s_allowBusScans = true; }
  Core::OperationReturn blink(const std::vector<std::pair<const char*, const char*>>& args) {
    auto op = Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteDeviceBlink);
    tavor_test::setArguments(*op, args);
    return controller->perform(op);
  }
  std::vector<std::string> blocks() {
    std::vector<std::string> out;
    for (const auto& frame : machine.firmware().log()) out.push_back(testsupport::hexText(frame.cdb));
    return out;
  }
  Bytes kept() {
    return testsupport::bytesOf(testsupport::controllerOnDisk(machine)["records"]["0x17"].get<std::string>());
  }
};

nlohmann::json Machine::faults = nlohmann::json::array();

const std::string kSense = "26 00 00 00 00 00 17 02 00 00";
const std::string kSet = "27 00 00 00 00 00 16 02 00 00";

TEST(DeviceBlink, ControllerRecordChanges) {
  struct Row {
    const char* label;
    std::vector<std::pair<const char*, const char*>> args;
    uint32_t duration, elapsed;
    std::vector<std::pair<std::size_t, uint8_t>> flags;  // drive, flag byte afterwards
  };
  const Row rows[] = {
      {"interval 30: the controller's drives, others' blink bit cleared",
       {{"ATTR_NAME_BLINK_INTERVAL", "30"}},
       301, 0, {{2, 0x01}, {3, 0x00}, {5, 0x01}, {7, 0x06}, {9, 0x03}}},
      {"concatenated: the listed drives join those already blinking",
       {{"ATTR_NAME_BLINK_INTERVAL", "30"}, {"ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE"}},
       301, 0, {{2, 0x01}, {3, 0x01}, {5, 0x01}, {7, 0x06}, {9, 0x03}}},
      {"concatenated stop: the listed drives stop, the durations stay",
       {{"ATTR_NAME_BLINK_INTERVAL", "ATTR_VALUE_DURATION_STOP"}, {"ATTR_NAME_BLINK_INTERVAL", "30"},
        {"ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE"}},
       1234, 99, {{2, 0x00}, {3, 0x01}, {5, 0x00}, {7, 0x06}, {9, 0x02}}},
      {"interval 0 without concatenation", {{"ATTR_NAME_BLINK_INTERVAL", "0"}},
       1, 0, {{2, 0x01}, {3, 0x00}, {5, 0x01}, {7, 0x06}, {9, 0x03}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Drives 2, 5 and 9 below the controller (9 already blinking with load test A).
    Machine m(record(), 64, {2, 5, 9});
    const Core::OperationReturn r = m.blink(row.args);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    ASSERT_EQ(m.blocks(), (std::vector<std::string>{kSense, kSet}));
    Bytes expected = record();
    expected[0] = static_cast<uint8_t>(row.duration), expected[1] = static_cast<uint8_t>(row.duration >> 8);
    expected[2] = static_cast<uint8_t>(row.duration >> 16), expected[3] = static_cast<uint8_t>(row.duration >> 24);
    expected[4] = static_cast<uint8_t>(row.elapsed);
    for (const auto& [drive, flag] : row.flags) expected[8 + drive] = flag;
    EXPECT_EQ(m.machine.firmware().log()[1].dataOut, expected);
    EXPECT_EQ(m.kept(), expected);
  }
}

TEST(DeviceBlink, LargeControllerUsesTheExtendedFlagsOnly) {
  Machine m(record(1024, 512), 512, {300});
  const Core::OperationReturn r = m.blink({{"ATTR_NAME_BLINK_INTERVAL", "86400"}});
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  // The first sense learns the record's length, the second reads it whole.
  ASSERT_EQ(m.blocks(), (std::vector<std::string>{kSense, "26 00 00 00 00 00 17 04 00 00",
                                                  "27 00 00 00 00 00 16 04 00 00"}));
  const Bytes sent = m.machine.firmware().log()[2].dataOut;
  ASSERT_EQ(sent.size(), 1024u);
  EXPECT_EQ(sent[0] | sent[1] << 8 | sent[2] << 16, 864001);
  for (std::size_t i = 8; i < 264; ++i) EXPECT_EQ(sent[i], 0) << i;
  EXPECT_EQ(sent[512 + 300], 0x05);  // load test B kept, blink set
  EXPECT_EQ(sent[512 + 7], 0x06);
  EXPECT_EQ(sent[512 + 3], 0x00);
  // A second blink in the same run asks once, at the learnt size.
  m.machine.firmware().clearLog();
  m.blink({{"ATTR_NAME_BLINK_INTERVAL", "1"}});
  EXPECT_EQ(m.blocks(), (std::vector<std::string>{"26 00 00 00 00 00 17 04 00 00", "27 00 00 00 00 00 16 04 00 00"}));
}

TEST(DeviceBlink, RefusedRequestsSendNoSet) {
  struct Row {
    const char* label;
    const char* interval;
    bool keepRecord;
    std::size_t frames;
    const char* status;
  };
  const Row rows[] = {
      {"interval 4294967296", "4294967296", true, 0, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"interval 86401", "86401", true, 0, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"interval abc", "abc", true, 0, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"sense refused", "30", false, 1, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Machine m(row.keepRecord ? record() : Bytes(), 64, {2});
    const Core::OperationReturn r = m.blink({{"ATTR_NAME_BLINK_INTERVAL", row.interval}});
    if (row.status) EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), row.status);
    else EXPECT_NE(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_EQ(m.blocks().size(), row.frames);
    if (row.status) EXPECT_EQ(r.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_BLINK_INTERVAL");
  }
}

TEST(DeviceBlink, AFailedFirstSenseTeachesNoSize) {
  Machine::faults = {{{"family", "bmic"}, {"command", "bmic read 0x17"}, {"status", 0x044400}, {"count", 1}}};
  Machine m(record(1024, 512), 512, {300});
  Machine::faults = nlohmann::json::array();
  EXPECT_NE(m.blink({{"ATTR_NAME_BLINK_INTERVAL", "30"}}).getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(m.blocks(), std::vector<std::string>{kSense});
  // The next blink asks the length again and reads the whole record.
  m.machine.firmware().clearLog();
  EXPECT_EQ(m.blink({{"ATTR_NAME_BLINK_INTERVAL", "30"}}).getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(m.blocks(), (std::vector<std::string>{kSense, "26 00 00 00 00 00 17 04 00 00",
                                                  "27 00 00 00 00 00 16 04 00 00"}));
}

// --- the filter -------------------------------------------------------------------

TEST(DeviceBlinkFilter, RefusalsInOrder) {
  struct Row {
    const char* label;
    std::vector<std::pair<const char*, const char*>> controller;
    const char* portMode;  // the drive's port; null: no association
    bool askDrive;
    const char* reason;  // null: offered
    const char* comment;
  };
  const char* kVantle = "ATTR_VALUE_ADAPTER_TYPE_VANTLE_ARRAY";
  const Row rows[] = {
      {"activation running", {{"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_FLUSHING"}}, nullptr, false,
       "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE",
       "The controller is performing Online Firmware Activation or delay <= 1 minute, config changes are disabled."},
      {"LED support in HBA mode", {{"ATTR_NAME_HBA_MODE_LED_SUPPORT", "ATTR_VALUE_HBA_MODE_LED_SUPPORT_TRUE"},
                                   {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}},
       nullptr, false, nullptr, nullptr},
      {"no adapter type", {}, nullptr, false, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
       "Top level device must be a Vantle RAID/HBA controller or support HBA mode blinking."},
      {"HBA mode", {{"ATTR_NAME_ADAPTER_TYPE", kVantle}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}},
       nullptr, false, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE", "Cannot blink LEDs in HBA mode"},
      {"pending HBA mode",
       {{"ATTR_NAME_ADAPTER_TYPE", kVantle},
        {"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA"}},
       nullptr, false, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_PENDING_HBA_MODE",
       "Cannot blink LEDs if the controller is scheduled to be in HBA mode after the next reboot"},
      {"mixed mode without ports",
       {{"ATTR_NAME_ADAPTER_TYPE", kVantle}, {"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}},
       nullptr, false, "ATTR_VALUE_UNAVAILABLE_REASON_ALL_PORTS_IN_HBA_MODE",
       "Cannot blink LEDs if all ports are in HBA mode"},
      {"plain controller", {{"ATTR_NAME_ADAPTER_TYPE", kVantle}}, nullptr, true, nullptr, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
    DevicePtr controller(new Schema::ArrayController("h", false, 32, 128, "1"));
    root->receive(controller);
    DevicePtr drive(new Schema::PhysicalDrive("d", 1, Schema::PhysicalDrive::DATA));
    controller->receive(drive);
    for (const auto& [name, value] : row.controller) controller->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    const Core::FilterReturn verdict =
        Operations::WriteDeviceBlink().pFilter()->applyImpl(row.askDrive ? drive : controller);
    EXPECT_EQ(verdict.isAvailable(), row.reason == nullptr);
    if (row.reason) {
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), row.reason);
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), row.comment);
    }
  }
  // No array controller above: not applicable.
  DevicePtr lone(new Schema::PhysicalDrive("d", 1, Schema::PhysicalDrive::DATA));
  const Core::FilterReturn verdict = Operations::WriteDeviceBlink().pFilter()->applyImpl(lone);
  EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), "Parent controller not found - probably an HBA.");
}

}  // namespace blink_test
