// Firmware codes to attribute values, the controller's own attribute tests
// and the order of its children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/LeafDevices.h"

namespace controller_values_test {

using AC = Schema::ArrayController;
using DevicePtr = Common::shared_ptr<Core::Device>;

TEST(ControllerValues, CodeTables) {
  const struct {
    std::string got;
    const char* expected;
  } cases[] = {
      {AC::redundancyFailReason(0), ""},
      {AC::redundancyFailReason(1), "ATTR_VALUE_REDUNDANCY_STATE_FAIL_NOT_INSTALLED"},
      {AC::redundancyFailReason(7), "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY"},
      {AC::redundancyFailReason(8), "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY"},
      {AC::redundancyFailReason(10), "ATTR_VALUE_REDUNDANCY_STATE_FAIL_EXPANSION_IN_PROGRESS"},
      {AC::redundancyFailReason(11), "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON"},
      {AC::redundancyFailReason(255), "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON"},
      {AC::qrbSupport(0), "ATTR_VALUE_QRB_SUPPORT_DRIVE_SUPPORTED"},
      {AC::qrbSupport(7), "ATTR_VALUE_QRB_SUPPORT_UNSUPPORTED_SMR_DRIVE"},
      {AC::qrbSupport(8), "ATTR_VALUE_QRB_SUPPORT_UNKNOWN"},
      {AC::forcedTransferWidth(0), "ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION"},
      {AC::forcedTransferWidth(1), "ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW"},
      {AC::forcedTransferWidth(2), "ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION"},
      {AC::forcedTransferMode(0), "ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION"},
      {AC::forcedTransferMode(1), "ATTR_VALUE_FORCED_TRANSFER_MODE_ASYNCHRONOUS"},
      {AC::forcedTransferMode(2), "ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION"},
      {AC::forcedTransferMode(10), "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE"},
      {AC::forcedTransferMode(11), "ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION"},
      {AC::devicePathSelectionMethod(4), "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED"},
      {AC::devicePathSelectionMethod(5), "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN"},
      {AC::cacheDisableCode(0), "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_WRONG_BOARD"},
      {AC::cacheDisableCode(11), "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED"},
      {AC::cacheDisableCode(15), "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED"},
      {AC::cacheDisableCode(16), "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED"},
      {AC::cacheDisableCode(17), "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNRECOVERABLE_ECC_READ_ERRORS"},
      {AC::cacheDisableCode(33), "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CABLE_TO_BACKUP_SOURCE_ERROR"},
      {AC::cacheDisableCode(34), "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED"},
      {AC::cacheDisableCode(65535), "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED"},
      {AC::rebuildPriority(true, 1, 64), "ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW"},
      {AC::rebuildPriority(true, 1, 0), "ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW"},
      {AC::rebuildPriority(true, 1, 65), "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH"},
      {AC::rebuildPriority(true, 1, 68), "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM"},
      {AC::rebuildPriority(true, 1, 72), "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM"},
      {AC::rebuildPriority(true, 1, 76), "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH"},
      {AC::rebuildPriority(true, 1, 200), "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH"},
      {AC::rebuildPriority(true, 0, 0), "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH"},
      {AC::rebuildPriority(false, 0, 0), "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
      {AC::rebuildPriority(false, 1, 0), "ATTR_VALUE_REBUILD_PRIORITY_LOW"},
      {AC::rebuildPriority(false, 1, 117), "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
      {AC::rebuildPriority(false, 1, 118), "ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
      {AC::expandPriority(0, 255), "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
      {AC::expandPriority(1, 0), "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
      {AC::expandPriority(1, 117), "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
      {AC::expandPriority(1, 118), "ATTR_VALUE_EXPAND_PRIORITY_HIGH"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

void set(Core::Device& d, const char* name, const char* value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

TEST(ControllerValues, OwnAttributes) {
  const struct {
    const char* status;  // null: absent
    bool running, delayedOrPending;
  } ofa[] = {
      {nullptr, false, false},
      {"ATTR_VALUE_OFA_STATUS_NOT_RUNNING", false, false},
      {"ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING", false, true},
      {"ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", true, true},
      {"ATTR_VALUE_OFA_STATUS_UNKNOWN", true, false},
      {"ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED", false, false},
  };
  for (const auto& c : ofa) {
    DevicePtr d(new AC("h", false, 32, 128, "1"));
    if (c.status) set(*d, "ATTR_NAME_OFA_STATUS", c.status);
    EXPECT_EQ(AC::IsOFARunning(d), c.running) << (c.status ? c.status : "absent");
    EXPECT_EQ(AC::IsOFADelayedOrPending(d), c.delayedOrPending) << (c.status ? c.status : "absent");
  }
  AC c("h", false, 32, 128, "1");
  EXPECT_FALSE(c.isZerathController());
  EXPECT_FALSE(c.supportsAllRAIDRPI());
  set(c, "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRACKEL");
  set(c, "ATTR_NAME_ALL_RAID_RPI_SUPPORTED", "TRUE");  // short and odd: not true, no throw
  EXPECT_TRUE(c.isZerathController());
  EXPECT_FALSE(c.supportsAllRAIDRPI());
  set(c, "ATTR_NAME_ALL_RAID_RPI_SUPPORTED", "ATTR_VALUE_ALL_RAID_RPI_SUPPORTED_TRUE");
  EXPECT_TRUE(c.supportsAllRAIDRPI());
  c.SetControllerStatusNotOk("ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM");
  EXPECT_EQ(c.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_NOT_OK");
  EXPECT_EQ(c.getValueFor("ATTR_NAME_CONTROLLER_STATE"), "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM");

  DevicePtr brund(new AC("h", false, 32, 128, "2"));
  EXPECT_FALSE(AC::isBrundController(brund));
  set(*brund, "ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_BRUND_8X");
  EXPECT_TRUE(AC::isBrundController(brund));
}

// Arrays after every other child: array A, drive D1, array B, drive D2
// list as D1, D2, A, B.
TEST(ControllerValues, ArraysStandLast) {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr ac(new AC("h", false, 32, 128, "7"));
  root->receive(ac);
  auto array = [](uint16_t n) {
    DriveMap none, data;
    data.length = 16;
    data.InitializeDriveMap();
    data.set(n);
    return DevicePtr(new Schema::Array(n, none, data, none, none, none, none, {},
                                       Schema::Array::SPARE_DEDICATED, false));
  };
  ac->receive(array(1));
  ac->receive(DevicePtr(new Schema::Sensor("h", 1)));
  ac->receive(array(2));
  ac->receive(DevicePtr(new Schema::Sensor("h", 2)));
  std::vector<std::string> order;
  for (auto it = ac->beginChild(); it != ac->endChild(); ++it) order.push_back((*it)->toString());
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], "AC:7,Sensor:1");
  EXPECT_EQ(order[1], "AC:7,Sensor:2");
  EXPECT_TRUE(Schema::isLogical(*std::next(ac->beginChild(), 2)));
  EXPECT_EQ(order[2], (*std::next(ac->beginChild(), 2))->toString());
  EXPECT_NE(order[2], order[3]);
  EXPECT_EQ(dynamic_cast<const Schema::Array&>(**std::next(ac->beginChild(), 2)).arrayNumber(), 1);
  EXPECT_EQ(dynamic_cast<const Schema::Array&>(**std::next(ac->beginChild(), 3)).arrayNumber(), 2);
}

}  // namespace controller_values_test
