// The size, block sizes and geometry of one volume, and its mounted extents.
#include <linux/hdreg.h>

#include <mutex>

#include "platform/Os.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/sys/DeviceHandle.h"
#include "velkor/tavor/sys/FMItem.h"
#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/SendIOCTL.h"
#include "velkor/tavor/sys/VolumeDiscovery.h"
#include "velkor/tavor/sys/VolumeLock.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace {

using namespace Core::SysMod;

constexpr int kGetGeometry = 0x0301;
constexpr int kGetBlockSize = 0x1268;

// The block device's own directory: the handle's, or (for a SCSI device
// directory of older sysfs) its "block" child.
std::string blockDirectory(const std::string& directory, bool unlessSizeFile) {
  if (unlessSizeFile && FMItem(directory + "/size").UpdateStatInfo(false)) return directory;
  const std::string block = FMDirectory(directory).FindFirstChild("block*", false);
  if (block.empty()) return directory;
  const std::string canonical = FMItem(block).canonicalName();
  return canonical.empty() ? directory : canonical;
}

// A start or size file in bytes (its 512-byte blocks); 0 when absent.
uint64_t bytesOf(const std::string& path) {
  FMRegularFile file(path);
  if (!file.isRegularFile()) return 0;
  return Conversion::toNumber<uint64_t>(Common::Trim(file.ReadLine())) * 512;
}

// The leading decimal number of a small sysfs file (at most 255 bytes read).
bool leadingNumber(const std::string& path, uint64_t& value) {
  const std::optional<std::string> text = platform::os().readFile(path);
  if (!text) return false;
  value = Conversion::toNumber<uint64_t>(text->substr(0, 255));
  return true;
}

// The queue directory of the volume under /sys/block: the node's name
// below /dev with its "/" written as sysfs writes it ("fciss/c0d0" is
// sysfs's "fciss!c0d0").
std::string queueDirectory(const std::string& node) {
  std::string name = node.compare(0, 5, "/dev/") == 0 ? node.substr(5) : FMItem::baseName(node);
  const std::size_t slash = name.find('/');
  if (slash != std::string::npos) name[slash] = '!';
  return "/sys/block/" + name + "/queue";
}

}  // namespace

bool GetStorageVolumeInformation(const std::string& volume, StorageVolumeInformation& information) {
  information.flags = 0;
  HandleFields fields;
  toPropertyTable(volume, fields);
  OpenDeviceNode node(fields, true);
  if (!node.isOpen()) return true;
  const std::string directory = blockDirectory(fields[FIELD_UNIQUE_KEY], true);
  FMRegularFile size(directory + "/size");
  if (!size.isRegularFile()) return true;
  using Flag = StorageVolumeInformation;
  information.blockCount = Conversion::toNumber<uint64_t>(size.ReadLine());
  information.flags |= Flag::VALID_BLOCK_COUNT;
  struct hd_geometry geometry {};
  uint32_t error = 0;
  if (SendIOCTL(node.fd, kGetGeometry, &geometry, error, kIoctlTries)) {
    information.heads = geometry.heads;
    information.sectors = geometry.sectors;
    information.cylinders = geometry.cylinders;
    information.flags |= Flag::VALID_HEADS | Flag::VALID_SECTORS | Flag::VALID_CYLINDERS;
  }
  int blockSize = 0;
  if (SendIOCTL(node.fd, kGetBlockSize, &blockSize, error, kIoctlTries)) {
    information.blockSize = static_cast<uint64_t>(static_cast<unsigned>(blockSize));
    information.flags |= Flag::VALID_BLOCK_SIZE;
  }
  const std::string queue = queueDirectory(fields[FIELD_NODE]);
  if ((information.flags & Flag::VALID_BLOCK_SIZE) == 0 &&
      leadingNumber(queue + "/logical_block_size", information.blockSize))
    information.flags |= Flag::VALID_BLOCK_SIZE;
  if (!leadingNumber(queue + "/physical_block_size", information.nativeBlockSize))
    information.nativeBlockSize = information.blockSize;
  information.flags |= Flag::VALID_NATIVE_BLOCK_SIZE;
  return true;
}

uint32_t DiscoverStorageExtents(const std::string& volume, Common::list<StorageExtentInfo>& extents) {
  extents.clear();
  HandleFields fields;
  toPropertyTable(volume, fields);
  const std::string& node = fields[FIELD_NODE];
  const std::string disk = FMItem::baseName(node);
  const std::string directory = blockDirectory(fields[FIELD_UNIQUE_KEY], false);
  const bool legacy = fields[FIELD_DRIVER] == "fciss";
  const std::string prefix = legacy ? "fciss!" + disk + "p" : disk;

  std::lock_guard<std::mutex> guard(volumeLock());
  uint32_t count = 0;
  auto whole = s_PartitionMountMap.find(node);
  if (whole != s_PartitionMountMap.end()) {
    StorageExtentInfo extent;
    extent.offset = bytesOf(directory + "/start");
    extent.size = bytesOf(directory + "/size");
    extent.mountPoint = whole->second;
    extents.push_back(extent);
    ++count;
  }
  Common::list<FMItem> partitions;
  FMDirectory(directory).FindChildren(prefix + "*", partitions, false, false);
  for (FMItem& partition : partitions) {
    const std::string suffix = partition.baseName().substr(prefix.size());
    auto mounted = s_PartitionMountMap.find(node + (legacy ? "p" : "") + suffix);
    if (mounted == s_PartitionMountMap.end()) continue;
    StorageExtentInfo extent;
    // A disk whose name ends in a digit writes "p" before its partition
    // numbers (nvme0n1p1): the number is the digits after it.
    const bool separated = !disk.empty() && disk.back() >= '0' && disk.back() <= '9' &&
                           !suffix.empty() && suffix[0] == 'p';
    extent.number = Conversion::toNumber<uint32_t>(separated ? suffix.substr(1) : suffix);
    extent.offset = bytesOf(partition.path + "/start");
    extent.size = bytesOf(partition.path + "/size");
    extent.mountPoint = mounted->second;
    extents.push_back(extent);
    ++count;
  }
  return count;
}

}  // namespace Discovery
}  // namespace SysMod
}  // namespace Interface
