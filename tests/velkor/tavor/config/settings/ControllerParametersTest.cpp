// The controller parameters operation against the machine's emulated
// controller: the frames each argument set sends (only the named fields of
// the sensed block change), what a fresh sense reads back, the numbers that
// are refused before anything is sent, the filter's refusals in order, and
// the option-ROM password that goes back as read and never reaches a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/SetArguments.h"
#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/config/settings/WriteManageControllerParameters.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/sys/KeyMaterial.h"

namespace controller_parameters {

using testsupport::BmicMachine;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Bytes = std::vector<uint8_t>;

const uint8_t kCanary[4] = {'Q', 'z', '7', '!'};

// A parameter block with a distinctive byte everywhere and the option-ROM
// password canary at 136-139.
Bytes parameterBlock(std::size_t size = 512) {
  Bytes b(size);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0x11 + i * 13);
  std::copy(kCanary, kCanary + 4, b.begin() + 136);
  b[200] = 0x20, b[201] = 0x42, b[202] = 0x00, b[203] = 0x80;  // bit 5, bit 9 and bit 14 set
  return b;
}

struct Controller {
  BmicMachine machine;
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller;
  explicit Controller(const Bytes& parameters)
      : machine(testsupport::emulatedController(
            {{"parameters", testsupport::hexText(parameters)},
             {"records", {{"0x70", testsupport::hexText(Bytes(128, 0))}}}})) {
    ::Operations::s_allowBusScans = false;
    controller = DevicePtr(new Schema::ArrayController(testsupport::discoveredController(), false, 32, 128, "1"));
    root->receive(controller);
    machine.firmware().clearLog();
  }
  ~Controller() { ::Operations::s_allowBusScans = true; }
  void set(const char* name, const char* value) {
    controller->Receive(Core::Attribute(name, Core::AttributeValue(value)));
  }
  Core::OperationReturn perform(const std::vector<std::pair<const char*, const char*>>& args) {
    auto op = Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteManageControllerParameters);
    tavor_test::setArguments(*op, args);
    return controller->perform(op);
  }
  std::vector<std::string> blocks() {
    std::vector<std::string> out;
    for (const auto& frame : machine.firmware().log()) out.push_back(testsupport::hexText(frame.cdb));
    return out;
  }
  Bytes kept() { return testsupport::bytesOf(testsupport::controllerOnDisk(machine)["parameters"].get<std::string>()); }
};

const std::string kSense = "26 00 00 00 00 00 64 02 00 00";
const std::string kSet = "27 00 00 00 00 00 63 02 00 00";
const std::string kDelayBlock = "27 00 00 00 00 00 60 02 00 00";

TEST(ControllerParameters, FramesAndTheFieldsEachArgumentWrites) {
  struct Row {
    const char* label;
    std::vector<std::pair<const char*, const char*>> args;
    std::vector<std::pair<std::size_t, uint8_t>> changes;  // byte, new value
    bool set;
  };
  const Row rows[] = {
      {"no argument: the sense only", {}, {}, false},
      {"rebuild high with rapid rebuild", {{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_HIGH"}},
       {{14, 0x76}}, true},
      {"rebuild rapid medium-high", {{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH"}},
       {{14, 0x4C}}, true},
      {"expand medium and post prompt 30",
       {{"ATTR_NAME_EXPAND_PRIORITY", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"}, {"ATTR_NAME_POST_PROMPT_TIMEOUT", "30"}},
       {{15, 0x40}, {120, 30}}, true},
      {"drive write cache enabled", {{"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"}},
       {{125, static_cast<uint8_t>(parameterBlock()[125] | 1)}}, true},
      {"looking for missing spares: TRUE clears bit 9",
       {{"ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT", "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE"}},
       {{201, 0x40}}, true},
      {"notify driver FALSE clears bit 14",
       {{"ATTR_NAME_NOTIFY_DRIVER_ON_EVENT", "ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_FALSE"}}, {{201, 0x02}}, true},
      {"right phys FALSE clears bit 5", {{"ATTR_NAME_RIGHT_PHYS_ENABLED", "ATTR_VALUE_RIGHT_PHYS_ENABLED_FALSE"}},
       {{200, 0x00}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const Bytes sensed = parameterBlock();
    Controller c(sensed);
    c.set("ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE");
    c.set("ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED", "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE");
    c.set("ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED",
          "ATTR_VALUE_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED_TRUE");
    c.set("ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED", "ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_SUPPORTED_TRUE");
    const Core::OperationReturn r = c.perform(row.args);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    if (!row.set) {
      EXPECT_EQ(c.blocks(), std::vector<std::string>{kSense});
      continue;
    }
    ASSERT_EQ(c.blocks(), (std::vector<std::string>{kSense, kSet}));
    Bytes expected = sensed;
    for (const auto& [at, value] : row.changes) expected[at] = value;
    EXPECT_EQ(c.machine.firmware().log()[1].dataOut, expected);
    // The next run senses what this one wrote.
    EXPECT_EQ(c.kept(), expected);
  }
}

TEST(ControllerParameters, SurfaceDelayFromTheArgumentsOrTheController) {
  struct Row {
    const char* label;
    std::vector<std::pair<const char*, const char*>> args;
    const char* publishedExtended;  // the controller's attributes; null: absent
    const char* publishedCoarse;
    uint16_t delay;
    uint8_t parallel;
  };
  const Row rows[] = {
      {"coarse 45 is held to 300", {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "45"}}, nullptr, nullptr, 300, 0},
      {"coarse 7", {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "7"}}, nullptr, nullptr, 70, 0},
      {"fine 1000 is held to 300", {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "1000"}}, nullptr, nullptr, 300, 0},
      {"fine wins over coarse",
       {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "7"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "55"}}, nullptr,
       nullptr, 55, 0},
      {"count only keeps the published fine delay", {{"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "9"}}, "120",
       "12", 120, 4},
      {"count only keeps the published coarse delay", {{"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "0"}},
       nullptr, "4", 40, 1},
      {"count only, nothing published", {{"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "2"}}, nullptr, nullptr, 30,
       2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Controller c(parameterBlock());
    c.set("ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE");
    c.set("ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", "4");
    if (row.publishedExtended) c.set("ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", row.publishedExtended);
    if (row.publishedCoarse) c.set("ATTR_NAME_SURFACE_ANALYSIS_DELAY", row.publishedCoarse);
    const Core::OperationReturn r = c.perform(row.args);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    ASSERT_EQ(c.blocks(), (std::vector<std::string>{kSense, kDelayBlock}));
    Bytes expected(512, 0);
    expected[0] = static_cast<uint8_t>(row.delay);
    expected[1] = static_cast<uint8_t>(row.delay >> 8);
    expected[2] = row.parallel;
    EXPECT_EQ(c.machine.firmware().log()[1].dataOut, expected);
    // SENSE SURFACE STATUS now reports the delay.
    const Bytes status =
        testsupport::bytesOf(testsupport::controllerOnDisk(c.machine)["records"]["0x70"].get<std::string>());
    EXPECT_EQ(status[100] | status[101] << 8, row.delay);
  }
}

TEST(ControllerParameters, RefusedBeforeAnythingIsWritten) {
  struct Row {
    const char* label;
    std::vector<std::pair<const char*, const char*>> args;
    const char* argument;  // the argument named; null: none
    bool senses;
  };
  const Row rows[] = {
      {"post prompt 256", {{"ATTR_NAME_POST_PROMPT_TIMEOUT", "256"}}, "ATTR_NAME_POST_PROMPT_TIMEOUT", false},
      {"post prompt abc", {{"ATTR_NAME_POST_PROMPT_TIMEOUT", "abc"}}, "ATTR_NAME_POST_PROMPT_TIMEOUT", false},
      {"delay 65536", {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "65536"}},
       "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", false},
      {"parallel count 300", {{"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "300"}},
       "ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", false},
      {"drive write cache under a policy controller",
       {{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_LOW"},
        {"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"},
        {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "5"}},
       "ATTR_NAME_DRIVE_WRITE_CACHE", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Controller c(parameterBlock());
    c.set("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", "ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE");
    const Core::OperationReturn r = c.perform(row.args);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
    EXPECT_EQ(r.getValueFor("ATTR_NAME_ARGUMENT_NAME"), row.argument);
    EXPECT_EQ(c.blocks(), row.senses ? std::vector<std::string>{kSense} : std::vector<std::string>{});
    EXPECT_EQ(c.kept(), parameterBlock());
  }
}

TEST(ControllerParameters, OptionRomPasswordGoesBackAsReadAndIsNeverLogged) {
  Controller c(parameterBlock());
  auto* buffer = new Common::OutputStreamToBuffer;
  Common::DebugLogger::RegisterDebugOutputStream(0x7FFFFFFF, Common::shared_ptr<Common::OutputStream>(buffer));
  const Core::OperationReturn r = c.perform({{"ATTR_NAME_POST_PROMPT_TIMEOUT", "20"}});
  // The dump path of the parameter block itself, as any transport uses it.
  const Bytes block = parameterBlock();
  const uint8_t senseBlock[10] = {0x26, 0, 0, 0, 0, 0, 0x64, 0x02, 0, 0};
  Core::SysMod::LogCommandData(0x40, senseBlock, 10, block.data(), static_cast<int>(block.size()));
  const std::string log = buffer->buffer();
  Common::DebugLogger::UnRegisterAllDebugOutputStreams();
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  ASSERT_EQ(c.machine.firmware().log().size(), 2u);
  const Bytes& sent = c.machine.firmware().log()[1].dataOut;
  EXPECT_EQ(Bytes(sent.begin() + 136, sent.begin() + 140), Bytes(kCanary, kCanary + 4));
  EXPECT_FALSE(log.empty());
  EXPECT_EQ(log.find("Qz7!"), std::string::npos);
  for (const char* hex : {"51 7A 37 21", "51 7a 37 21"}) EXPECT_EQ(log.find(hex), std::string::npos) << log;
}

}  // namespace controller_parameters
