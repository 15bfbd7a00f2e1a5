// Operating-system volumes on second-line controllers, their size and block
// sizes, and their mounted extents, against the machine's emulated block
// devices and mount tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/VolumeMachine.h"
#include "velkor/tavor/sys/Discovery.h"
#include "velkor/tavor/sys/VolumeDiscovery.h"

using namespace Interface::SysMod::Discovery;
using testsupport::BmicMachine;
using testsupport::fieldLines;
using testsupport::golden;
using testsupport::volumeController;

namespace volume_discovery {

std::string listText(const Common::list<std::string>& list) {
  std::string text;
  for (auto it = list.begin(); it != list.end(); ++it) text += fieldLines(*it) + "\n";
  return text;
}

class Volumes : public ::testing::Test {
 protected:
  explicit Volumes(const std::string& extra = "") : machine_(testsupport::volumeControllers(extra)) {
    testsupport::writeMountTables(machine_.machine());
  }

  std::string discover(const std::string& controller, uint32_t expected) {
    Common::list<std::string> volumes;
    EXPECT_EQ(DiscoverStorageVolumes(controller, volumes), expected);
    EXPECT_EQ(volumes.size(), expected);
    return listText(volumes);
  }

  // The handle of one volume of a controller, by its node.
  std::string volume(const std::string& controller, const std::string& node) {
    Common::list<std::string> volumes;
    DiscoverStorageVolumes(controller, volumes);
    for (const std::string& v : volumes) {
      Core::SysMod::HandleFields fields;
      Core::SysMod::toPropertyTable(v, fields);
      if (fields[4] == node) return v;
    }
    ADD_FAILURE() << node << " not found";
    return std::string();
  }

  BmicMachine machine_;
};

const std::string kArray =
    volumeController(testsupport::kArrayKey, "vantlepqi", "010400", "ARRAY_CONTROLLER");
const std::string kLegacy =
    volumeController(testsupport::kLegacyKey, "fciss", "010400", "ARRAY_CONTROLLER");
const std::string kSata = volumeController(testsupport::kSataKey, "satafoo", "010601", "DUMB_HBA");
const std::string kNvme = volumeController(testsupport::kNvmeKey, "nvme", "010802", "NVME_DEVICE");

// Each controller lists the volumes that lie below it and pass the size
// and removable tests, identified by the inquiry pages, the sysfs unique
// id, the ATA identify data or (NVMe) the node.
TEST_F(Volumes, EachControllerListsItsVolumes) {
  struct Case {
    const char* what;
    std::string controller;
    uint32_t count;
    const char* golden;
  } cases[] = {
      {"array controller: size 0 and removable devices left out", kArray, 3, "volumes-array.txt"},
      {"legacy controller: only its fciss devices, in use from the open count", kLegacy, 1,
       "volumes-legacy.txt"},
      {"SATA controller: serial and name from identify data", kSata, 3, "volumes-sata.txt"},
      {"NVMe controller", kNvme, 1, "volumes-nvme.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(discover(c.controller, c.count), golden(c.golden));
  }
}

TEST_F(Volumes, ListIsAppendedToAndTheCountIsOfThisCall) {
  Common::list<std::string> volumes;
  volumes.push_back("earlier");
  EXPECT_EQ(DiscoverStorageVolumes(kNvme, volumes), 1u);
  EXPECT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes.front(), "earlier");
}

TEST_F(Volumes, BusTypeFollowsTheControllerType) {
  struct Case {
    const char* type;
    const char* bus;
  } cases[] = {{"ARRAY_CONTROLLER", "RAID"}, {"CSMI_HBA", "SCSI"}, {"DUMB_HBA", "SCSIPT"}, {"", "SCSIPT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string v =
        volume(volumeController(testsupport::kSataKey, "satafoo", "010601", c.type), "/dev/sdf");
    Core::SysMod::HandleFields fields;
    Core::SysMod::toPropertyTable(v, fields);
    EXPECT_EQ(fields[22], c.bus);
  }
}

// Behind the first family's driver a removable device is listed and a
// unique id of zeros is no identifier.
TEST_F(Volumes, FirstFamilyDriverKeepsRemovableDevicesAndDropsAZeroId) {
  const std::string controller = volumeController(testsupport::kSataKey, "kelraid", "010601", "DUMB_HBA");
  EXPECT_EQ(fieldLines(volume(controller, "/dev/sdi")),
            "03 /sys/devices/pci0000:00/0000:08:00.0/host11/target11:0:4/11:0:4:0/block/sdi\n"
            "04 /dev/sdi\n11 kelraid\n16 /dev/sdi\n22 OTHER\n25 /dev/sdi\n26 UNKNOWN\n");
}

// The ATA step runs only for IDE, ATA and SATA controllers.
TEST_F(Volumes, IdentifyDataOnlyBehindAtaControllers) {
  struct Case {
    const char* pciClass;
    const char* lines;
  } cases[] = {
      {"010101", "06 ATA456\n"},
      {"010500", "06 ATA456\n"},
      {"010601", "06 ATA456\n"},
      {"010700", ""},
      {"010", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pciClass);
    const std::string v =
        volume(volumeController(testsupport::kSataKey, "satafoo", c.pciClass, "DUMB_HBA"), "/dev/sdg");
    const std::string lines = fieldLines(v);
    EXPECT_EQ(lines.find("06 ") == std::string::npos ? "" : lines.substr(lines.find("06 "), 10), c.lines);
    EXPECT_NE(lines.find(std::string("22 ") + (*c.lines ? "ATA\n" : "OTHER\n")), std::string::npos);
  }
}

TEST_F(Volumes, MountMapJoinsMountPointsAndKeepsSwapAreasOfFstab) {
  s_PartitionMountMap.clear();
  Common::list<std::string> volumes;
  DiscoverStorageVolumes(kNvme, volumes);
  std::string text;
  for (auto it = s_PartitionMountMap.begin(); it != s_PartitionMountMap.end(); ++it)
    text += it->first + " = " + it->second + "\n";
  EXPECT_EQ(text,
            "/dev/fciss/c0d0p1 = /legacy\n"
            "/dev/mapper/x = /with space\n"
            "/dev/nvme0n1p1 = /fast\n"
            "/dev/sdb2 = /data,/srv/data\n"
            "/dev/sde = /whole\n"
            "/dev/sdj1 = swap\n"
            "proc = /proc\n");
}

class VolumeNodeMissing : public Volumes {
 protected:
  VolumeNodeMissing()
      : Volumes(R"(, "faults": [{"node": "/dev/sdb", "call": "open", "errno": "ENOENT", "count": 9}])") {}
};

// A volume whose node does not open is still listed, without what only its
// node could tell; its information is empty.
TEST_F(VolumeNodeMissing, VolumeIsListedWithoutTheNodesAnswers) {
  const std::string v = volume(kArray, "/dev/sdb");
  EXPECT_EQ(fieldLines(v),
            "03 /sys/devices/pci0000:3a/0000:3a:00.0/0000:3b:00.0/host3/target3:0:1/3:0:1:0/block/sdb\n"
            "04 /dev/sdb\n11 vantlepqi\n16 /dev/sdb\n22 RAID\n25 MAK     LOGICAL\n26 UNKNOWN\n");
  StorageVolumeInformation information;
  information.flags = 0xFFFF;
  EXPECT_TRUE(GetStorageVolumeInformation(v, information));
  EXPECT_EQ(information.flags, 0);
}

TEST_F(Volumes, InformationFromSysfsAndTheBlockQueries) {
  struct Case {
    const char* node;
    std::string controller;
    uint16_t flags;
    uint64_t blocks, blockSize, nativeBlockSize, cylinders, heads, sectors;
  } cases[] = {
      {"/dev/sdb", kArray, 0x3F, 20971520, 512, 4096, 1305, 255, 63},
      // No geometry; no physical block size file: the logical one.
      {"/dev/sde", kArray, 0x07, 2097152, 512, 512, 0, 0, 0},
      // An older SCSI device directory measured through its block entry.
      {"/dev/sdj", kArray, 0x07, 1000, 4096, 4096, 0, 0, 0},
      {"/dev/fciss/c0d0", kLegacy, 0x07, 2097152, 1024, 1024, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    StorageVolumeInformation information;
    EXPECT_TRUE(GetStorageVolumeInformation(volume(c.controller, c.node), information));
    EXPECT_EQ(information.flags, c.flags);
    EXPECT_EQ(information.blockCount, c.blocks);
    EXPECT_EQ(information.blockSize, c.blockSize);
    EXPECT_EQ(information.nativeBlockSize, c.nativeBlockSize);
    EXPECT_EQ(information.cylinders, c.cylinders);
    EXPECT_EQ(information.heads, c.heads);
    EXPECT_EQ(information.sectors, c.sectors);
  }
}

// A driver that refuses the block-size query: the size from the volume's
// queue in /sys/block (for a legacy volume under its sysfs name).
class BlockSizeRefused : public Volumes {
 protected:
  BlockSizeRefused()
      : Volumes(R"(, "faults": [
          {"node": "/dev/sde", "call": "ioctl", "errno": "ENOTTY", "from": 3, "count": 1},
          {"node": "/dev/fciss/c0d0", "call": "ioctl", "errno": "ENOTTY", "from": 4, "count": 1}])") {}
};

TEST_F(BlockSizeRefused, BlockSizeComesFromSysfs) {
  // Each node saw its discovery's ioctls (the page list; the legacy
  // volume's information first) before the geometry and block-size queries.
  for (const auto& [controller, node, size] :
       {std::tuple<std::string, std::string, uint64_t>{kArray, "/dev/sde", 512},
        {kLegacy, "/dev/fciss/c0d0", 1024}}) {
    SCOPED_TRACE(node);
    const std::string v = volume(controller, node);
    StorageVolumeInformation information;
    EXPECT_TRUE(GetStorageVolumeInformation(v, information));
    EXPECT_EQ(information.flags & 0x7, 0x7);
    EXPECT_EQ(information.blockSize, size);
    EXPECT_EQ(information.nativeBlockSize, size);
  }
}

TEST_F(Volumes, ExtentsAreTheMountedWholeDiskOrPartitions) {
  struct Extent {
    uint32_t number;
    uint64_t offset, size;
    const char* mountPoint;
  };
  struct Case {
    const char* node;
    std::string controller;
    std::vector<Extent> extents;
  } cases[] = {
      // Partition 1 is neither mounted nor swap; 2 is mounted twice.
      {"/dev/sdb", kArray, {{2, 8192 * 512, 8192 * 512, "/data,/srv/data"}}},
      {"/dev/sde", kArray, {{0, 0, 2097152ull * 512, "/whole"}}},
      {"/dev/sdj", kArray, {{1, 8 * 512, 992 * 512, "swap"}}},
      {"/dev/fciss/c0d0", kLegacy, {{1, 63 * 512, 100 * 512, "/legacy"}}},
      {"/dev/nvme0n1", kNvme, {{1, 2048 * 512, 2048 * 512, "/fast"}}},
      {"/dev/sdf", kSata, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    const std::string v = volume(c.controller, c.node);
    Common::list<StorageExtentInfo> extents;
    extents.push_back(StorageExtentInfo());
    EXPECT_EQ(DiscoverStorageExtents(v, extents), c.extents.size());
    ASSERT_EQ(extents.size(), c.extents.size());
    auto it = extents.begin();
    for (const Extent& e : c.extents) {
      EXPECT_EQ(it->number, e.number);
      EXPECT_EQ(it->offset, e.offset);
      EXPECT_EQ(it->size, e.size);
      EXPECT_EQ(it->mountPoint, e.mountPoint);
      EXPECT_EQ(it->kind, "UNKNOWN");
      EXPECT_EQ(it->guid, "");
      EXPECT_EQ(it->typeGuid, "");
      EXPECT_EQ(it->name, "");
      EXPECT_FALSE(it->windowsDynamicDisk);
      ++it;
    }
  }
}

TEST_F(Volumes, NoExtentsBeforeAnyVolumeDiscovery) {
  s_PartitionMountMap.clear();
  const std::string v = testsupport::handle(
      {{3, std::string(testsupport::kArrayKey) + "/host3/target3:0:4/3:0:4:0/block/sde"}, {4, "/dev/sde"}});
  Common::list<StorageExtentInfo> extents;
  EXPECT_EQ(DiscoverStorageExtents(v, extents), 0u);
  EXPECT_EQ(extents.size(), 0u);
}

// The controller handle as adapter discovery writes it finds the same volumes.
TEST_F(Volumes, DiscoveredControllerFindsItsVolumes) {
  Common::list<std::string> arrays, csmi, nvme, other;
  testsupport::AllowListPredicate predicate;
  DiscoverStorageAdapters(arrays, csmi, nvme, other, predicate);
  std::string reference;
  for (const std::string& a : arrays)
    if (Core::SysMod::getDeviceUniqueKey(a) == testsupport::kArrayKey) reference = a;
  ASSERT_FALSE(reference.empty());
  EXPECT_EQ(discover(reference, 3), golden("volumes-array.txt"));
}

}  // namespace volume_discovery
