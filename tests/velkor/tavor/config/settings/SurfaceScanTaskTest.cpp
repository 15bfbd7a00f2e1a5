// The surface-scan task: START and STOP send the delay block with the
// controller's own parallel count; texts that are no delay or no action are
// refused before anything is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/SetArguments.h"
#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/config/settings/WriteManageTasks.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/LeafDevices.h"

namespace surface_scan_task {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Bytes = std::vector<uint8_t>;

TEST(SurfaceScanTask, StartAndStop) {
  struct Row {
    const char* label;
    std::vector<std::pair<const char*, const char*>> args;
    const char* parallelCount;  // the controller's; null: parallel scan unsupported
    int delay;                  // -1: nothing sent
    uint8_t parallel;
    const char* status;
  };
  const char* kAction = "ATTR_NAME_MANAGE_TASK_ACTION";
  const char* kDelay = "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED";
  const char* kStart = "ATTR_VALUE_MANAGE_TASK_ACTION_START";
  const char* kStop = "ATTR_VALUE_MANAGE_TASK_ACTION_STOP";
  const Row rows[] = {
      {"start 45 keeps the parallel count", {{kAction, kStart}, {kDelay, "45"}}, "3", 45, 3, "ATTR_VALUE_STATUS_SUCCESS"},
      {"start 1000 is held to 300", {{kAction, kStart}, {kDelay, "1000"}}, nullptr, 300, 1, "ATTR_VALUE_STATUS_SUCCESS"},
      {"stop ignores a stray delay", {{kAction, kStop}, {kDelay, "45"}}, "2", 0, 2, "ATTR_VALUE_STATUS_SUCCESS"},
      {"start 65536", {{kAction, kStart}, {kDelay, "65536"}}, nullptr, -1, 0, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"start abc", {{kAction, kStart}, {kDelay, "abc"}}, nullptr, -1, 0, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"start without a delay", {{kAction, kStart}}, nullptr, -1, 0, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
      {"an unknown action", {{kAction, "PAUSE"}}, nullptr, -1, 0, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"no action", {}, nullptr, -1, 0, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    testsupport::BmicMachine machine(
        testsupport::emulatedController({{"records", {{"0x70", testsupport::hexText(Bytes(128, 0))}}}}));
    ::Operations::s_allowBusScans = false;
    DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
    DevicePtr controller(new Schema::ArrayController(testsupport::discoveredController(), false, 32, 128, "1"));
    root->receive(controller);
    if (row.parallelCount) {
      controller->Receive(Core::Attribute("ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED",
                                          Core::AttributeValue("ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE")));
      controller->Receive(Core::Attribute("ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", Core::AttributeValue(row.parallelCount)));
    }
    DevicePtr task(new Schema::Tasks("h", "SurfaceScan"));
    controller->receive(task);
    task->Receive(Core::Attribute("ATTR_NAME_TASK_TYPE", Core::AttributeValue("ATTR_VALUE_TASK_TYPE_SURFACE_SCAN")));
    machine.firmware().clearLog();
    auto op = Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteManageTasks);
    tavor_test::setArguments(*op, row.args);
    const Core::OperationReturn r = task->perform(op);
    ::Operations::s_allowBusScans = true;
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), row.status);
    const auto& log = machine.firmware().log();
    if (row.delay < 0) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(testsupport::hexText(log[0].cdb), "27 00 00 00 00 00 60 02 00 00");
    Bytes expected(512, 0);
    expected[0] = static_cast<uint8_t>(row.delay);
    expected[1] = static_cast<uint8_t>(row.delay >> 8);
    expected[2] = row.parallel;
    EXPECT_EQ(log[0].dataOut, expected);
  }
}

}  // namespace surface_scan_task
