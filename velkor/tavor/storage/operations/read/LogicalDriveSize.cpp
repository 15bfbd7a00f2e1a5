// A logical drive's geometry, block counts, usable size, alignment and
// full-volume stripe sizes from its configuration buffer.
#include <string>

#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadLogicalDriveInfo.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
using namespace controller_info;


uint64_t u64At(const ReadLogicalDriveInfo::Bytes& b, std::size_t offset) {
  return common::ByteView(b).u64le(offset).value_or(0);
}

}  // namespace

void ReadLogicalDriveInfo::publishSizeInfo(Schema::LogicalDrive& drive, const Bytes& c) {
  uint64_t dataOffset = 0, blocksPerDrive = 0;
  if (c.size() >= 250) Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(drive, c.data(), dataOffset, blocksPerDrive);
  const uint16_t blockSize = u16At(c, 24);
  publish(drive, LD::ATTR_NAME_HEADS, decimal(u8At(c, 32)));
  publish(drive, LD::ATTR_NAME_SECTORS, decimal(u8At(c, 44)));
  publish(drive, LD::ATTR_NAME_CYLINDERS, decimal(u16At(c, 30)));
  publish(drive, LD::ATTR_NAME_TOTAL_BLOCKS, std::to_string(static_cast<uint64_t>(u16At(c, 10)) * blocksPerDrive));
  publish(drive, LD::ATTR_NAME_BLOCKS_PER_DRIVE, std::to_string(blocksPerDrive));
  publish(drive, LD::ATTR_NAME_BLOCK_SIZE, decimal(blockSize));
  const uint32_t onVolume = u32At(c, 74);
  const uint64_t usable = onVolume == 0xFFFFFFFFu ? u64At(c, 16) : onVolume;
  publish(drive, LD::ATTR_NAME_USEABLE_BLOCKS, u64Value(usable));
  publish(drive, LD::ATTR_NAME_VOLUME_SIZE_KB, u64Value(usable * blockSize >> 10));
  if (u8At(c, 87) & 0x01) publish(drive, LD::ATTR_NAME_IS_BIG_LOGICAL_DRIVE, LD::ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE);

  Core::DeviceFinder finder(drive.getDevicePtr());
  finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY"));
  Common::shared_ptr<Core::Device> array = finder.find(Core::DeviceFinder::DIRECTION_UP);
  if (array.get() == nullptr) return;
  const uint64_t alignment = Common::toQWord(array->getValueFor(AR::ATTR_NAME_ALIGNMENT_SIZE));
  const uint64_t physicalBlock = Common::toQWord(array->getValueFor(AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
  publish(drive, LD::ATTR_NAME_ALIGNED,
          flagValue(LD::ATTR_NAME_ALIGNED, alignment == 0 || (physicalBlock * dataOffset) % alignment == 0));
}

void ReadLogicalDriveInfo::publishStripeInfo(Schema::LogicalDrive& drive, const Bytes& c) {
  drive.Clear(AC::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME);
  drive.Clear(AC::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME_KB);
  drive.Clear(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM);
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.getDevicePtr());
  const uint64_t multiplier = drive.GetUserFullStripeMultiplier(0, "", 0xFFFF);
  const uint64_t kib = Common::toQWord(drive.getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB));
  const uint64_t blocks = Common::toQWord(drive.getValueFor(LD::ATTR_NAME_STRIPE_SIZE));
  publish(drive, AC::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME, u64Value(blocks * multiplier));
  publish(drive, AC::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME_KB, u64Value(kib * multiplier));
  if (u8At(c, 87) & 0x04) return;
  if (controller.get() == nullptr) return;
  const uint64_t cache = Common::toQWord(controller->getValueFor(AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB));
  if (cache == 0) return;
  const uint64_t transformation = drive.GetTransformationStripeMultiplier(0, "", 0xFFFF);
  publish(drive, LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM,
          flagValue(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM, cache < transformation * kib));
}

}  // namespace Operations

namespace Operations {

namespace LD = Interface::StorageMod::LogicalDrive;
using controller_info::publish;

void ReadLogicalDriveInfo::publishLogicalDriveType(Schema::LogicalDrive& drive) {
  drive.Clear(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE);
  const char* type = LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
  SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(drive.logicalDriveNumber());
  Core::OperationReturn own;
  DeviceCommandReturn::executeCommand(configuration, drive, own);
  const uint8_t property = configuration.capacity() > 87 ? configuration.data()[87] : 0;
  if (property & 0x04) {
    type = LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE;
  } else if (drive.hasAttribute(LD::ATTR_NAME_SIGNATURE) && drive.hasAttribute(LD::ATTR_NAME_SIGNATURE_OTHER)) {
    const bool backup = property & 0x02;
    Common::shared_ptr<Core::Device> peer = mirrorPeerLogicalDriveFinder(drive.getDevicePtr());
    const auto* peerDrive = dynamic_cast<const Schema::LogicalDrive*>(peer.get());
    const bool sibling =
        peerDrive != nullptr && drive.isSplitMirrorSibling(arrayControllerFinder(drive.getDevicePtr()), *peerDrive);
    if (!sibling) {
      type = backup ? LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN : LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
    } else {
      const bool hidden = peer->getValueFor(LD::ATTR_NAME_IS_VOLUME_HIDDEN) == LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE;
      const bool stamped = peer->hasAttribute(LD::ATTR_NAME_BACKUP_TIMESTAMP);
      if (backup)
        type = !hidden && !stamped && peer->getValueFor(LD::ATTR_NAME_STATUS) != LD::ATTR_VALUE_STATUS_FAILED
                   ? LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP
                   : LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;
      else
        type = hidden && stamped ? LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY
                                 : LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
    }
  }
  publish(drive, LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, type);
}

}  // namespace Operations
