// The array accelerator operation against the machine's emulated
// controller: the cache block frames of a ratio change (then tidied onto the
// 5 % step), logical-drive switches in the disable map, the bypass limit in
// the parameter block, and the requests refused before anything is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/config/settings/WriteManageArrayAccelerator.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace array_accelerator {

using testsupport::BmicMachine;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Bytes = std::vector<uint8_t>;

// Total 1000, shift 0, non-backed 0, shares 50/50, the 4-byte map with
// logical drives 0 and 1 enabled (every other bit disabled).
Bytes cacheBlock() {
  Bytes b(512, 0);
  for (std::size_t i = 226; i < 512; ++i) b[i] = static_cast<uint8_t>(i * 3);
  b[0] = 0xFC, b[1] = 0xFF, b[2] = 0xFF, b[3] = 0xFF;
  b[4] = 0xF4, b[5] = 0x01;  // read 500
  b[6] = 0xF4, b[7] = 0x01;  // write 500
  b[16] = 0x00, b[17] = 0x02;  // total length 512
  b[20] = 64;
  b[24] = 9;
  b[38] = 0xE8, b[39] = 0x03;  // 1000
  b[224] = 50, b[225] = 50;
  return b;
}

uint16_t u16(const Bytes& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

struct Controller {
  static Bytes block;  // the controller's cache configuration
  BmicMachine machine;
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller;
  std::vector<DevicePtr> logicalDrives;
  Controller()
      : machine(testsupport::emulatedController({{"cacheStatus", testsupport::hexText(block)},
                                                 {"parameters", testsupport::hexText(Bytes(512, 0x5A))}})) {
    ::Operations::s_allowBusScans = false;
    controller = DevicePtr(new Schema::ArrayController(testsupport::discoveredController(), false, 64, 128, "1"));
    root->receive(controller);
    set(controller, "ATTR_NAME_CACHE_SIZE_TOTAL", "1000");
    set(controller, "ATTR_NAME_CACHE_SIZE_TOTAL_NON_BACKED", "0");
    set(controller, "ATTR_NAME_BATTERY_PACK_COUNT", "1");
    set(controller, "ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK");
    set(controller, "ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_FALSE");
    set(controller, "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED",
        "ATTR_VALUE_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED_TRUE");
    for (uint16_t n : {0, 1, 3}) {
      DevicePtr ld(new Schema::LogicalDrive(n, "ld" + std::to_string(n)));
      controller->receive(ld);
      set(ld, "ATTR_NAME_DRIVE_NUMBER", std::to_string(n));
      set(ld, "ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA");
      set(ld, "ATTR_NAME_ARRAY_ACCELERATOR",
          n == 3 ? "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED" : "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED");
      logicalDrives.push_back(ld);
    }
    machine.firmware().clearLog();
  }
  ~Controller() { ::Operations::s_allowBusScans = true; }
  static void set(const DevicePtr& d, const char* name, const std::string& value) {
    d->Receive(Core::Attribute(name, Core::AttributeValue(value)));
  }
  Core::OperationReturn perform(const std::vector<std::pair<int, std::pair<std::string, std::string>>>& args) {
    auto op = Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteManageArrayAccelerator);
    for (const auto& [action, nv] : args)
      op->SetArgument(Core::DeviceOperation::Argument(
          static_cast<Core::DeviceOperation::EnAction>(action),
          Core::DeviceOperation::NamedValue(nv.first, Core::AttributeValue(nv.second))));
    return controller->perform(op);
  }
  std::vector<std::string> blocks() {
    std::vector<std::string> out;
    for (const auto& frame : machine.firmware().log()) out.push_back(testsupport::hexText(frame.cdb));
    return out;
  }
  Bytes kept(const char* record) {
    return testsupport::bytesOf(testsupport::controllerOnDisk(machine)[record].get<std::string>());
  }
  std::string uniqueId(std::size_t i) { return logicalDrives[i]->getValueFor("ATTR_NAME_UNIQUE_ID"); }
};

Bytes Controller::block = cacheBlock();

const std::string kSenseCache = "26 00 00 00 00 00 c1 02 00 00";
const std::string kSetCache = "27 00 00 00 00 00 c0 02 00 00";

TEST(ArrayAccelerator, RatioIsWrittenThenTidiedOntoTheStep) {
  Controller c;
  const Core::OperationReturn r = c.perform({{8, {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_33_67"}}});
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(c.blocks(), (std::vector<std::string>{kSenseCache, kSetCache, kSenseCache, kSetCache}));
  const auto& log = c.machine.firmware().log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(u16(log[1].dataOut, 6), 670);
  EXPECT_EQ(u16(log[1].dataOut, 4), 330);
  // Logical drives 0 and 1 stay enabled: the map goes back as it was.
  EXPECT_EQ(Bytes(log[1].dataOut.begin(), log[1].dataOut.begin() + 4), (Bytes{0xFC, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(u16(log[3].dataOut, 6), 650);
  EXPECT_EQ(u16(log[3].dataOut, 4), 350);
  // The next run reads 35/65.
  const Bytes kept = c.kept("cacheStatus");
  EXPECT_EQ(kept[224], 35);
  EXPECT_EQ(kept[225], 65);
}

TEST(ArrayAccelerator, LogicalDriveSwitches) {
  struct Row {
    const char* label;
    int action;
    std::size_t drive;
    uint8_t map0;  // byte 0 of the disable map sent
  };
  const Row rows[] = {
      {"add drive 3 on top of 0 and 1", 1, 2, 0xF4},
      {"set drive 3 alone", 8, 2, 0xF7},
      {"remove drive 0", 4, 0, 0xFD},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Controller c;
    const Core::OperationReturn r = c.perform({{row.action, {"ATTR_NAME_UNIQUE_ID", c.uniqueId(row.drive)}}});
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    const auto& log = c.machine.firmware().log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1].dataOut[0], row.map0);
    EXPECT_EQ(log[1].dataOut[8], 0);  // some drive keeps the cache
    EXPECT_EQ(c.kept("cacheStatus")[0], row.map0);
  }
}

TEST(ArrayAccelerator, BypassLimitGoesToTheParameterBlock) {
  Controller c;
  const Core::OperationReturn r = c.perform({{8, {"ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", "32"}}});
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(c.blocks(), (std::vector<std::string>{kSenseCache, kSetCache, kSenseCache, "26 00 00 00 00 00 64 02 00 00",
                                                  "27 00 00 00 00 00 63 02 00 00"}));
  Bytes expected(512, 0x5A);
  expected[224] = 32, expected[225] = 0, expected[226] = 0, expected[227] = 0;
  EXPECT_EQ(c.kept("parameters"), expected);
}

TEST(ArrayAccelerator, RefusedRequests) {
  struct Row {
    const char* label;
    std::vector<std::pair<int, std::pair<std::string, std::string>>> args;
    const char* status;
    const char* detail;  // the argument named, or the failure reason
    std::size_t frames;
    bool nonBackedHalf = false;
  };
  const Row rows[] = {
      {"read share 150", {{8, {"ATTR_NAME_CACHE_RATIO_READ_PERCENT", "150"}}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID",
       "ATTR_NAME_CACHE_RATIO_READ_PERCENT", 0},
      {"a 10-character ratio text", {{8, {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE"}}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID",
       "ATTR_NAME_CACHE_RATIO", 0},
      {"a ratio that does not add up", {{8, {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_50_60"}}},
       "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_CACHE_RATIO", 0},
      {"bypass 65537", {{8, {"ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", "65537"}}},
       "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", 0},
      {"bypass abc", {{8, {"ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", "abc"}}},
       "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", 0},
      {"a logical drive that is not there", {{1, {"ATTR_NAME_UNIQUE_ID", "NO-SUCH-ID"}}},
       "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID", 0},
      {"25/75 on a half-backed cache", {{8, {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_25_75"}}},
       "ATTR_VALUE_STATUS_FAILED", "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_CACHE_RATIO", 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Controller c;
    if (row.nonBackedHalf) Controller::set(c.controller, "ATTR_NAME_CACHE_SIZE_TOTAL_NON_BACKED", "500");
    const Core::OperationReturn r = c.perform(row.args);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), row.status);
    const std::string detail = r.hasAttribute("ATTR_NAME_ARGUMENT_NAME") ? r.getValueFor("ATTR_NAME_ARGUMENT_NAME")
                                                                          : r.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    EXPECT_EQ(detail, row.detail);
    EXPECT_EQ(c.blocks().size(), row.frames);
    EXPECT_EQ(c.kept("cacheStatus"), cacheBlock());
  }
}

TEST(ArrayAccelerator, ExtendedMapPastTheBlockIsRefused) {
  Bytes spoilt = cacheBlock();
  spoilt[24] = 100;                 // the extended map is in use ...
  spoilt[9] = 0xF4, spoilt[10] = 1;  // ... at 500 ...
  spoilt[20] = 200;                  // ... for 200 logical drives: 25 bytes, past 512
  Controller::block = spoilt;
  Controller c;
  Controller::block = cacheBlock();
  const Core::OperationReturn r =
      c.perform({{1, {"ATTR_NAME_UNIQUE_ID", c.uniqueId(2)}}});
  EXPECT_NE(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(c.blocks(), std::vector<std::string>{kSenseCache});
  EXPECT_EQ(c.kept("cacheStatus"), spoilt);
}

}  // namespace array_accelerator
