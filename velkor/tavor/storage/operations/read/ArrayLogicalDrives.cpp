// The logical drives of an array: what they add up to (fault tolerance,
// transformation, gaps, alignment, next offset) and the array's free and
// used space.
#include <cstdio>
#include <map>
#include <string>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadArrayInfo.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace AR = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
using namespace controller_info;

// The smallest logical drive that creation offers, in blocks.
constexpr uint64_t kMinimumLogicalDriveBlocks = 32130;

struct LogicalDriveExtent {
  uint64_t blocksPerDrive;
  uint64_t alignment;  // bytes
};

uint64_t roundUp(uint64_t value, uint64_t unit) { return unit == 0 ? value : (value + unit - 1) / unit * unit; }

std::string twoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

bool transforming(const std::string& status) {
  for (const char* s : {LD::ATTR_VALUE_STATUS_INTERIM_RECOVERY, LD::ATTR_VALUE_STATUS_READY_FOR_RECOVERY,
                        LD::ATTR_VALUE_STATUS_RECOVERING, LD::ATTR_VALUE_STATUS_EXPANDING,
                        LD::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION, LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION,
                        LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING, LD::ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED,
                        LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED})
    if (status == s) return true;
  return false;
}

}  // namespace

// Units are never 0: an alignment below the block size (which the drive
// pass does not publish) counts as one block. "Full" is forced only when
// the space left on each drive is smaller than the smallest logical drive.
bool ReadArrayInfo::publishLogicalDriveInfo(Schema::Array& array, bool noCommonSize, bool& erasing, bool& initializing,
                                            Core::OperationReturn& result) {
  for (const char* n : {AR::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, AR::ATTR_NAME_IS_ARRAY_TRANSFORMING,
                        AR::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, AR::ATTR_NAME_ARRAY_HAS_GAPS,
                        AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES})
    array.Clear(n);
  uint16_t bs = 512;
  uint64_t alignment = 512;
  if (!noCommonSize) {
    bs = Common::toWord(array.getValueFor(AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    Conversion::toNumber(alignment, array.getValueFor(AR::ATTR_NAME_ALIGNMENT_SIZE));
  }
  uint64_t unit = bs != 0 ? std::max<uint64_t>(alignment / bs, 1) : 1;

  Common::shared_ptr<Core::Device> system = storageSystemFinder(array.getDevicePtr());
  Common::shared_ptr<Core::Device> controller;
  if (system.get() != nullptr) {
    Core::DeviceFinder finder(system);
    finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    controller = finder.find(Core::DeviceFinder::DIRECTION_DOWN);
  }
  const bool multiPath = controller.get() != nullptr &&
                         controller->getValueFor(AC::ATTR_NAME_MULTI_PATH_SUPPORTED) == AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE;
  const bool ioBypass = controller.get() != nullptr &&
                        controller->getValueFor(AC::ATTR_NAME_IO_BYPASS_SUPPORTED) == AC::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE;
  const std::size_t dataDrives = array.dataDriveList().count();
  const uint64_t total = Common::toQWord(array.getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE));
  const uint64_t risBlocks = Common::toDWord(array.getValueFor(AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE));
  const uint64_t usable = total > risBlocks ? total - risBlocks : 0;
  bool ok = true;

  const Schema::LogicalDriveMap& map = array.logicalDriveMap();
  if (map.count() == 0) {
    if (array.hasAttribute(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE)) {
      publish(array, AR::ATTR_NAME_NEXT_DATA_OFFSET, "0");
      publish(array, AR::ATTR_NAME_FREE_BLOCKS, std::to_string(dataDrives * usable));
      publish(array, AR::ATTR_NAME_FREE_KB, u64Value(usable * dataDrives * bs / 1024));
      publish(array, AR::ATTR_NAME_USED_KB, u64Value(0));
      publish(array, AR::ATTR_NAME_PERCENT_USED, "0.00");
      publish(array, AR::ATTR_NAME_PERCENT_FREE, "100.00");
    }
  } else {
    array.isAcceleratedIOMode(false);
    array.Clear(AR::ATTR_NAME_SPARE_REBUILD_MODE);
    std::string faultTolerant, transformingText;
    bool roaming = false, pathFailure = false, unaligned = false;
    uint64_t largestOffset = 0, largestBlocks = 0, smallestAligned = 0;
    uint16_t largestNumber = 0;
    std::map<uint64_t, LogicalDriveExtent> offsets;
    for (std::size_t k = 0; k < map.size() && result; ++k) {
      if (!map.test(k)) continue;
      SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> statusSense(static_cast<uint16_t>(k));
      if (!DeviceCommandReturn::executeCommand(statusSense, array, result)) continue;
      const Bytes status(statusSense.data(), statusSense.data() + statusSense.capacity());
      const std::string volume = Schema::LogicalDrive::volumeStatus(status.data(), status.size());
      if (transforming(volume)) transformingText = AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE;
      else if (volume == LD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS) erasing = true;
      else if (volume == LD::ATTR_VALUE_STATUS_FAILED) ok = false;
      else if (volume == LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS || volume == LD::ATTR_VALUE_STATUS_RPI_QUEUED) initializing = true;
      if (multiPath && (u8At(status, 1027) & 0x02)) pathFailure = true;

      SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configSense(static_cast<uint16_t>(k));
      if (!DeviceCommandReturn::executeCommand(configSense, array, result)) continue;
      const Bytes config(configSense.data(), configSense.data() + configSense.capacity());
      if (u16At(config, 12) != 0) faultTolerant = AR::ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE;
      uint64_t offset = 0, blocks = 0;
      if (config.size() >= 250) Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(array, config.data(), offset, blocks);
      const uint8_t exponent = u8At(config, 88);
      uint64_t own = exponent < 55 ? std::max<uint64_t>(1ull << (exponent + 9), bs) : bs;
      if (bs != 0 && own / bs != 0 && offset % (own / bs) != 0) own = bs;
      if (offset != 0) {
        if (bs != 0 && own < alignment && offset % unit != 0) unaligned = true;
        for (unsigned l = 0; l <= 20; ++l) {
          if (!((offset >> l) & 1u)) continue;
          const uint64_t candidate = static_cast<uint64_t>(bs) << l;
          if (smallestAligned == 0 || (candidate != 0 && candidate < smallestAligned)) smallestAligned = candidate;
          break;
        }
      }
      offsets[offset] = LogicalDriveExtent{blocks, own};
      if (offset >= largestOffset) {
        largestOffset = offset;
        largestBlocks = blocks;
        largestNumber = static_cast<uint16_t>(k);
      }
      if (!roaming) roaming = u8At(config, 26) & 0x01;
      if (ioBypass && (u8At(config, 26) & 0x08)) array.isAcceleratedIOMode(true);
    }
    if (multiPath)
      array.Receive(Core::Attribute(AR::ATTR_NAME_MULTI_DOMAIN_STATUS, pathFailure ? AR::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                                                                 : AR::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK));
    array.Receive(Core::Attribute(AR::ATTR_NAME_SPARE_REBUILD_MODE, roaming ? AR::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING
                                                                           : AR::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED));
    if (result) {
      uint64_t position = 0, largestGap = 0;
      bool gap = false;
      for (const auto& [offset, extent] : offsets) {
        if (offset == position) {
          position += extent.blocksPerDrive;
          continue;
        }
        const uint64_t g = offset > position ? offset - position : 0;
        const uint64_t slack = bs != 0 && extent.alignment / bs > 0 ? extent.alignment / bs - 1 : 0;
        largestGap = std::max(largestGap, g);
        if (slack < g) {
          publish(array, AR::ATTR_NAME_ARRAY_HAS_GAPS, AR::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE);
          gap = true;
          break;
        }
        position = offset + extent.blocksPerDrive;
      }
      uint64_t usedEnd = largestOffset + largestBlocks;
      if (gap) {
        if (bs != 0) usedEnd = roundUp(usedEnd, unit);
      } else if (bs != 0 && !offsets.empty()) {
        usedEnd = offsets.begin()->first;
        for (const auto& [offset, extent] : offsets) {
          const bool ownUnit = extent.alignment > alignment && alignment != 0 && extent.alignment % alignment == 0;
          usedEnd = roundUp(usedEnd, ownUnit ? extent.alignment / bs : unit) + extent.blocksPerDrive;
        }
        usedEnd = roundUp(usedEnd, unit);
      }
      publish(array, AR::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, faultTolerant);
      publish(array, AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, transformingText);
      publish(array, AR::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, decimal(largestNumber));
      publish(array, AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES,
              flagValue(AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, unaligned));
      publish(array, AR::ATTR_NAME_NEXT_DATA_OFFSET,
              std::to_string(bs != 0 ? roundUp(largestOffset + largestBlocks, std::max<uint64_t>(alignment / bs, 1))
                                     : largestOffset + largestBlocks));
      publish(array, AR::ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE, std::to_string(smallestAligned));
      publish(array, "ATTR_NAME_ALIGNMENT_LARGEST_GAP_BLOCKS", u64Value(largestGap));
      if (noCommonSize) {
        publish(array, AR::ATTR_NAME_FREE_BLOCKS, "0");
        publish(array, AR::ATTR_NAME_PERCENT_USED, "0");
        publish(array, AR::ATTR_NAME_PERCENT_FREE, "0");
      } else {
        const uint64_t perDriveFree = usedEnd < usable ? usable - usedEnd : 0;
        const uint64_t freeBlocks = dataDrives * perDriveFree;
        const uint64_t totalKiB = dataDrives * usable * bs / 1024;
        const uint64_t freeKiB = freeBlocks * bs / 1024;
        publish(array, AR::ATTR_NAME_FREE_BLOCKS, std::to_string(freeBlocks));
        publish(array, AR::ATTR_NAME_FREE_KB, u64Value(freeKiB));
        publish(array, AR::ATTR_NAME_USED_KB, u64Value(totalKiB - freeKiB));
        publish(array, AR::ATTR_NAME_TOTAL_KB, u64Value(totalKiB));
        double used = usable != 0 ? static_cast<double>(usedEnd) / static_cast<double>(usable) * 100.0 : 100.0;
        if (perDriveFree < kMinimumLogicalDriveBlocks || used > 100.0) used = 100.0;
        publish(array, AR::ATTR_NAME_PERCENT_USED, twoDecimals(used));
        publish(array, AR::ATTR_NAME_PERCENT_FREE, twoDecimals(100.0 - used));
      }
    }
  }
  publish(array, AR::ATTR_NAME_ACCELERATION_MODE,
          array.isAcceleratedIOMode() ? AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH
                                      : AR::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT);
  return ok;
}

}  // namespace Operations
