// The mounted partitions of a controller's operating-system volume as its
// disk extents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverDiskExtent.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageVolume.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace disk_extent_discovery {

using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {
    "ATTR_NAME_DISK_EXTENT_NUMBER", "ATTR_NAME_DISK_EXTENT_OFFSET",      "ATTR_NAME_DISK_EXTENT_SIZE",
    "ATTR_NAME_DISK_EXTENT_NAME",   "ATTR_NAME_DISK_EXTENT_MOUNT_POINT", "ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK",
    "ATTR_NAME_DISK_EXTENT_GUID",   "ATTR_NAME_DISK_EXTENT_TYPE_GUID"};

std::string machine() {
  std::string d = testsupport::machineWith({discover_fixture::controller({}, R"({"physicalUnits": 128})", R"(, "volumes": [
      {"name": "sdb", "vendor": "MAK", "model": "LV1", "naa": "600508B1001C0123456789ABCDEF0001", "size": 20971520,
       "partitions": [{"number": 1, "start": 2048, "size": 4096}, {"number": 2, "start": 8192, "size": 8192},
                      {"number": 3, "start": 16384, "size": 2048}]}])")});
  return d;
}

void writeMounts(const testsupport::TempMachine& m, const std::string& mtab) {
  const auto etc = m.path() / "root/etc";
  std::filesystem::create_directories(etc);
  std::ofstream(etc / "mtab") << mtab;
  std::ofstream(etc / "fstab") << "";
}

std::vector<Core::Device*> extentsOf(Core::Device& volume) {
  std::vector<Core::Device*> out;
  for (auto it = volume.beginChild(); it != volume.endChild(); ++it) out.push_back(it->get());
  return out;
}

std::string text(const std::vector<Core::Device*>& extents) {
  std::string out;
  for (Core::Device* e : extents) {
    for (const std::string& n : kShown)
      if (e->hasAttribute(n)) out += n.substr(22) + "=" + e->getValueFor(n) + " ";
    out += "\n";
  }
  return out;
}

TEST(DiskExtentDiscovery, MountedPartitionsBecomeExtents) {
  discover_fixture::useOperations<Operations::DiscoverStorageVolume>();
  discover_fixture::useOperationsOn<Schema::StorageVolume, Operations::DiscoverDiskExtent>();
  BmicMachine m(machine());
  writeMounts(m.machine(), "/dev/sdb1 /boot ext4 rw 0 0\n/dev/sdb3 /data xfs rw 0 0\n");
  Tree tree(64, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_PHYSICAL_DRIVE_COUNT", Core::AttributeValue("2")));
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  ASSERT_EQ(tree.children().size(), 1u);
  Core::Device& volume = *tree.children()[0];
  // Offsets and sizes in bytes (512-byte sectors); the OS layer gives no
  // extent name, and GUID texts are empty on Linux, stored all the same.
  const std::string expected =
      "NUMBER=1 OFFSET=1048576 SIZE=2097152 NAME= MOUNT_POINT=/boot "
      "WINDOWS_DYNAMIC_DISK=ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_FALSE GUID= TYPE_GUID= \n"
      "NUMBER=3 OFFSET=8388608 SIZE=1048576 NAME= MOUNT_POINT=/data "
      "WINDOWS_DYNAMIC_DISK=ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_FALSE GUID= TYPE_GUID= \n";
  EXPECT_EQ(text(extentsOf(volume)), expected);
  const auto first = extentsOf(volume);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(extentsOf(*tree.children()[0]), first);

  // Unmounted: the extent is gone after the next pass. Refused during an
  // activation: the extents stay.
  writeMounts(m.machine(), "/dev/sdb3 /data xfs rw 0 0\n");
  tree.reenumerate();
  EXPECT_EQ(extentsOf(*tree.children()[0]), std::vector<Core::Device*>{first[1]});
  writeMounts(m.machine(), "");
  tree.controller->Receive(
      Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue("ATTR_VALUE_OFA_STATUS_ACTIVATION_IN_PROGRESS")));
  tree.reenumerate();
  EXPECT_EQ(extentsOf(*tree.children()[0]), std::vector<Core::Device*>{first[1]});
  discover_fixture::useOperationsOn<Schema::StorageVolume>();
}

}  // namespace disk_extent_discovery
