// The drive-type counts on an emulated controller whose arrays, logical
// drives and physical drives come from discovery and association: the
// counts by kind, the cache-array error, the encrypted-drive count and the
// SSD-caching no-battery warning, one fixture change per row; then the
// bottom-up pass of the controller read, which publishes them in RAID mode
// only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/associate/AssociationArrayControllerPhysicalDrive.h"
#include "velkor/tavor/storage/operations/associate/AssociationArrayPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverArray.h"
#include "velkor/tavor/storage/operations/discover/DiscoverLogicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/read/ControllerPowerAndCache.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/Array.h"

namespace drive_type_counts {

using controller_info_test::preset;
using controller_info_test::shown;
using discover_fixture::lun;
using discover_fixture::Tree;
using testsupport::BmicMachine;
using DevicePtr = Common::shared_ptr<Core::Device>;

// Drives 0-7; array A0 = drives 0, 1 with logical drives 0 and 1; A1 =
// drives 2, 3 with logical drive 2 and spare 4; A2 = drives 5, 6 with
// logical drive 3; drive 7 in no array.
std::string machine(bool withStorage) {
  const std::string storage = withStorage ? R"({"physicalUnits": 128,
      "drives": [{"index": 0}, {"index": 1}, {"index": 2}, {"index": 3}, {"index": 4}, {"index": 5},
                 {"index": 6}, {"index": 7}],
      "logicalDrives": [{"number": 0, "data": [0, 1]}, {"number": 1, "data": [0, 1]},
                        {"number": 2, "data": [2, 3], "spares": [4]}, {"number": 3, "data": [5, 6]}]})"
                                          : R"({"physicalUnits": 128, "drives": [], "logicalDrives": []})";
  std::vector<std::string> luns;
  if (withStorage)
    for (unsigned n = 0; n < 8; ++n) luns.push_back(lun(n));
  return testsupport::machineWith(
      {discover_fixture::controller(luns, storage, R"(, "records": {"0x11": "00 00 00 00 00 31 2E 30 30"})")});
}

void discoverTree(Tree& tree) {
  discover_fixture::useOperations<Operations::DiscoverArray, Operations::DiscoverPhysicalDrive,
                                  Operations::AssociationArrayControllerPhysicalDrive>();
  discover_fixture::useOperationsOn<Schema::Array, Operations::DiscoverLogicalDrive,
                                    Operations::AssociationArrayPhysicalDrive>();
  // Arrays are discovered below a controller that reads healthy.
  preset(*tree.controller, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
}

DevicePtr byId(const Tree& tree, const std::string& id) {
  Core::DeviceFinder finder(tree.controller);
  finder.AddAttribute(Core::Attribute("ATTR_NAME_UNIQUE_ID", Core::AttributeValue(id)));
  return finder.find(Core::DeviceFinder::DIRECTION_DOWN);
}

// What the array, logical-drive and drive reads would have published.
void presetDevices(const Tree& tree) {
  auto at = [&](const std::string& id, const char* name, const char* value) {
    DevicePtr d = byId(tree, id);
    ASSERT_TRUE(d) << id << "\n" << tree.text({});
    preset(*d, name, value);
  };
  const std::string ac = "AC:K1,";
  at(ac + "A:0", "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA");
  at(ac + "A:1", "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE");
  at(ac + "A:2", "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE");
  for (const char* ld : {"LD:0", "LD:1"}) {
    at(ac + ld, "ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA");
    at(ac + ld, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON");
  }
  at(ac + "LD:0", "ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED");
  at(ac + "LD:1", "ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK");
  at(ac + "LD:2", "ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE");
  at(ac + "LD:2", "ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED");
  // No logical-drive type: counted nowhere, accelerator or not.
  at(ac + "LD:3", "ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED");
  for (const char* pd : {"PD:0", "PD:1", "PD:2", "PD:3", "PD:5", "PD:6"})
    at(ac + pd, "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA");
  at(ac + "PD:4", "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE");
  at(ac + "PD:7", "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
  at(ac + "PD:7", "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
}

const char* const kNames[] = {
    "ATTR_NAME_ARRAY_COUNT",
    "ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT",
    "ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT",
    "ATTR_NAME_CACHE_ARRAY_COUNT",
    "ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT",
    "ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT",
    "ATTR_NAME_CACHE_ARRAY_COUNT_ERROR",
    "ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING",
};

std::vector<std::string> countsOf(const Core::Device& c) {
  std::vector<std::string> out;
  for (const char* name : kNames) out.push_back(shown(c, name));
  return out;
}

struct ControllerPreset {
  const char* name;
  const char* value;  // nullptr: absent
};

const std::vector<ControllerPreset> kWarningHolds = {
    {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
    {"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"},
    {"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE"},
    {"ATTR_NAME_SSD_CACHING_VERSION", "2"},
};

TEST(DriveTypeCounts, DiscoveredTree) {
  struct Case {
    const char* label;
    std::vector<ControllerPreset> changes;  // over kWarningHolds
    std::string encryptedDrives, warning;
  };
  const std::string kWarning = "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE";
  const Case cases[] = {
      {"every condition holds", {}, "2", kWarning},
      {"encryption not enabled", {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}, "-",
       kWarning},
      {"battery ok", {{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"}}, "2", "-"},
      {"battery failed", {{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_FAILED"}}, "2", kWarning},
      {"caching version 1", {{"ATTR_NAME_SSD_CACHING_VERSION", "1"}}, "2", "-"},
      {"no SSD caching", {{"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE"}}, "2", "-"},
      {"battery-backed cache only", {{"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED"}},
       "2", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BmicMachine m(machine(true));
    Tree tree(32, 128);
    discoverTree(tree);
    presetDevices(tree);
    auto& controller = dynamic_cast<Schema::ArrayController&>(*tree.controller);
    // Left by an earlier pass: removed unless their condition holds now.
    preset(controller, "ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", "9");
    preset(controller, "ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", kWarning);
    for (const ControllerPreset& p : kWarningHolds) preset(controller, p.name, p.value);
    for (const ControllerPreset& p : c.changes) preset(controller, p.name, p.value);
    const unsigned before = m.firmware().log().size();
    Operations::controller_info::publishDriveTypeCounts(controller);
    EXPECT_EQ(m.firmware().log().size(), before);  // nothing sent
    // Written from the fixture: arrays A0 (data) and the cache arrays A1,
    // A2; data logical drives 0 and 1 (both encrypted, 0 accelerated),
    // cache logical drive 2 (accelerated); data drives 0, 1; cache-array
    // drives 2, 3, 5, 6; spare 4; drive 7 unassigned and exposed; A0's two
    // data drives once for its two encrypted logical drives.
    const std::vector<std::string> expected = {"3", "2", "2", "2", "1", "2",
                                               "ATTR_VALUE_CACHE_ARRAY_COUNT_ERROR_TRUE", "2", "4", "1", "1", "1",
                                               c.encryptedDrives, c.warning};
    EXPECT_EQ(countsOf(controller), expected);
  }
}

TEST(DriveTypeCounts, EmptyControllerCountsZero) {
  BmicMachine m(machine(false));
  Tree tree(32, 128);
  discoverTree(tree);
  auto& controller = dynamic_cast<Schema::ArrayController&>(*tree.controller);
  preset(controller, "ATTR_NAME_CACHE_ARRAY_COUNT_ERROR", "ATTR_VALUE_CACHE_ARRAY_COUNT_ERROR_TRUE");
  preset(controller, "ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
  Operations::controller_info::publishDriveTypeCounts(controller);
  const std::vector<std::string> expected = {"0", "0", "0", "0", "0", "0", "-", "0", "0", "0", "0", "0", "0", "-"};
  EXPECT_EQ(countsOf(controller), expected);
}

// The bottom-up pass of the controller read counts in RAID mode; a
// controller in HBA mode keeps no counts.
TEST(DriveTypeCounts, BottomUpPassOfTheControllerRead) {
  for (const bool hba : {false, true}) {
    SCOPED_TRACE(hba ? "HBA mode" : "RAID mode");
    BmicMachine m(machine(true));
    Tree tree(32, 128);
    discoverTree(tree);
    presetDevices(tree);
    auto& controller = dynamic_cast<Schema::ArrayController&>(*tree.controller);
    preset(controller, "ATTR_NAME_ARRAY_COUNT", "7");
    if (hba) {
      controller_info_test::Bytes id = controller_info_test::identify();
      controller_info_test::put8(id, 292, 1);
      controller.InitializeSupport(id, controller_info_test::Bytes(), false);
    }
    discover_fixture::useOperations<>();
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadArrayControllerInfo);
    op->SetOperationContext(Common::shared_ptr<Core::OperationContext>(
        new Core::OperationContext(Core::OperationContext::REENUMERATE_BOTTOM_UP)));
    EXPECT_TRUE(tree.controller->perform(op));
    EXPECT_EQ(shown(controller, "ATTR_NAME_ARRAY_COUNT"), hba ? "-" : "3");
    EXPECT_EQ(shown(controller, "ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT"), hba ? "-" : "4");
  }
}

}  // namespace drive_type_counts
