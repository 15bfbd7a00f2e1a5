// The block devices of the operating system that lie on a controller (its
// volumes), their size and block sizes, and their mounted extents (the
// whole disk or its partitions), found from sysfs, the mount tables and a
// few block-device queries. Each volume is delivered as a device handle.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

// Device name of a mount-table entry -> its mount points joined by ",".
// Rebuilt by every DiscoverStorageVolumes; DiscoverStorageExtents reads it.
using PartitionMountMap = Common::map<std::string, std::string>;
extern PartitionMountMap s_PartitionMountMap;

// Appends one handle per volume of the controller to the list (which is
// not emptied); returns the number appended.
uint32_t DiscoverStorageVolumes(const std::string& controller, Common::list<std::string>& volumes);

struct StorageVolumeInformation {
  enum Flag : uint16_t {
    VALID_BLOCK_COUNT = 0x1,
    VALID_BLOCK_SIZE = 0x2,
    VALID_NATIVE_BLOCK_SIZE = 0x4,
    VALID_CYLINDERS = 0x8,
    VALID_HEADS = 0x10,
    VALID_SECTORS = 0x20,
    VALID_BUS_ID = 0x40,
    VALID_TARGET_ID = 0x80,
    VALID_LUN_ID = 0x100,
  };
  uint16_t flags = 0;  // which members below are valid
  uint64_t blockCount = 0;  // 512-byte blocks
  uint64_t blockSize = 0;
  uint64_t nativeBlockSize = 0;
  uint64_t cylinders = 0;
  uint64_t heads = 0;
  uint64_t sectors = 0;
  uint8_t busId = 0;
  uint8_t targetId = 0;
  uint8_t lunId = 0;
};

// One extent of a volume: the whole disk (number 0) or a partition.
struct StorageExtentInfo {
  std::string kind = "UNKNOWN";
  std::string guid;
  std::string typeGuid;
  uint32_t number = 0;
  uint64_t offset = 0;  // bytes
  uint64_t size = 0;    // bytes
  std::string mountPoint;  // mount points joined by ","
  std::string name;
  bool windowsDynamicDisk = false;
};

// Always true; `flags` says what could be read.
bool GetStorageVolumeInformation(const std::string& volume, StorageVolumeInformation& information);
// Empties the list, then lists the mounted (or swap) extents of the volume
// as the most recent volume discovery saw the mount tables.
uint32_t DiscoverStorageExtents(const std::string& volume, Common::list<StorageExtentInfo>& extents);

}  // namespace Discovery
}  // namespace SysMod
}  // namespace Interface
