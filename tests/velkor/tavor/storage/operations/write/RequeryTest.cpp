// Physical device re-query: the 8-byte device-management request for the
// controller (every device) and for one device by its number; a device
// without a number is not re-queried as if it were all of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/write/RequeryPhysicalDevice.h"

namespace requery_test {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Bytes = std::vector<uint8_t>;

TEST(Requery, RequestPerDevice) {
  struct Row {
    const char* label;
    bool onController;
    const char* deviceNumber;  // null: absent
    Bytes sent;                // empty: nothing sent
    const char* status;
  };
  const Row rows[] = {
      {"the controller: every device", true, nullptr, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "ATTR_VALUE_STATUS_SUCCESS"},
      {"drive 5", false, "5", {1, 0, 0, 0, 5, 0, 0, 0}, "ATTR_VALUE_STATUS_SUCCESS"},
      {"drive 258", false, "258", {1, 0, 0, 0, 2, 1, 0, 0}, "ATTR_VALUE_STATUS_SUCCESS"},
      {"a drive without a number", false, nullptr, {}, "ATTR_VALUE_STATUS_FAILURE"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    testsupport::BmicMachine machine(testsupport::emulatedController(nlohmann::json::object()));
    ::Operations::s_allowBusScans = false;
    DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
    DevicePtr controller(new Schema::ArrayController(testsupport::discoveredController(), false, 32, 512, "1"));
    root->receive(controller);
    DevicePtr drive(new Schema::PhysicalDrive("d", 5, Schema::PhysicalDrive::DATA));
    controller->receive(drive);
    drive->Clear("ATTR_NAME_DEVICE_NUMBER");
    if (row.deviceNumber) drive->Receive(Core::Attribute("ATTR_NAME_DEVICE_NUMBER", Core::AttributeValue(row.deviceNumber)));
    machine.firmware().clearLog();
    const Core::OperationReturn r = (row.onController ? controller : drive)
                                        ->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::RequeryPhysicalDevice));
    ::Operations::s_allowBusScans = true;
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), row.status);
    const auto& log = machine.firmware().log();
    if (row.sent.empty()) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(testsupport::hexText(log[0].cdb), "27 00 00 00 00 00 9a 00 08 00");
    EXPECT_EQ(log[0].dataOut, row.sent);
  }
}

TEST(Requery, Filter) {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller(new Schema::ArrayController("h", false, 32, 128, "1"));
  root->receive(controller);
  const auto filter = Operations::RequeryPhysicalDevice().pFilter();
  Core::FilterReturn v = filter->applyImpl(controller);
  EXPECT_FALSE(v.isAvailable());
  EXPECT_EQ(v.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_UNSUPPORTED");
  EXPECT_FALSE(v.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
  controller->Receive(Core::Attribute("ATTR_NAME_REQUERY_COMMAND_SUPPORTED",
                                      Core::AttributeValue("ATTR_VALUE_REQUERY_COMMAND_SUPPORTED_TRUE")));
  EXPECT_TRUE(filter->applyImpl(controller).isAvailable());
  controller->Receive(Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue("ATTR_VALUE_OFA_STATUS_INITIATE_PENDING")));
  EXPECT_TRUE(filter->applyImpl(controller).isAvailable());
  controller->Receive(Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue("ATTR_VALUE_OFA_STATUS_RESETTING")));
  EXPECT_EQ(filter->applyImpl(controller).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE");
}

}  // namespace requery_test
