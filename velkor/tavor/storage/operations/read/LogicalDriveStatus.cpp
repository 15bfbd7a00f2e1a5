// A logical drive's status attributes from its status buffer: status,
// encryption state, path state, rebuild, expansion and parity-initialization
// progress, and the marks of the physical drives being rebuilt.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/LogicalDriveProgress.h"
#include "velkor/tavor/storage/operations/read/ReadLogicalDriveInfo.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
using namespace controller_info;
using namespace logical_drive_progress;

Common::shared_ptr<Core::Device> physicalDrive(const Common::shared_ptr<Core::Device>& system, unsigned number) {
  Core::DeviceFinder finder(system);
  finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
  finder.AddAttribute(Core::Attribute(PD::ATTR_NAME_DEVICE_NUMBER, std::to_string(number)));
  return finder.find(Core::DeviceFinder::DIRECTION_DOWN);
}

}  // namespace

void ReadLogicalDriveInfo::publishPhysDriveRebuildingInfo(Common::shared_ptr<Core::Device> system, uint16_t rebuilding,
                                                          const std::vector<bool>& replacements) {
  if (system.get() == nullptr) return;
  if (Common::shared_ptr<Core::Device> drive = physicalDrive(system, rebuilding); drive.get() != nullptr)
    publish(*drive, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_REBUILDING);
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    if (!replacements[i] || i == rebuilding) continue;
    Common::shared_ptr<Core::Device> drive = physicalDrive(system, static_cast<unsigned>(i));
    if (drive.get() != nullptr && drive->getValueFor(PD::ATTR_NAME_STATUS) == PD::ATTR_VALUE_STATUS_OK)
      publish(*drive, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_REBUILD_WAIT);
  }
}

void ReadLogicalDriveInfo::publishStatusInfo(Schema::LogicalDrive& drive, const Bytes& s) {
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.pParent());
  auto controllerIs = [&](const char* name, const char* value) {
    return controller.get() != nullptr && controller->getValueFor(name) == value;
  };
  publish(drive, LD::ATTR_NAME_STATUS, Schema::LogicalDrive::volumeStatus(s.data(), s.size()));

  if (controllerIs(AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE)) {
    const uint8_t flags = u8At(s, 1026);
    set(drive, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION,
        (flags & 0x01) ? LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON : LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(drive.logicalDriveNumber());
    Core::OperationReturn scratch;
    DeviceCommandReturn::executeCommand(configuration, drive, scratch);
    const uint8_t property = configuration.capacity() > 87 ? configuration.data()[87] : 0;
    if ((flags & 0x01) && !(property & 0x04)) {
      const std::pair<const char*, uint8_t> progressFlags[] = {
          {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, 0x02},
          {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT, 0x04},
          {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING, 0x08},
          {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING, 0x10},
          {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING, 0x20},
      };
      for (const auto& [name, bit] : progressFlags) setFlag(drive, name, flags & bit);
    }
    if (u32At(s, 1044) > 1051) {
      const uint8_t more = u8At(s, 1051);
      setFlag(drive, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, more & 0x01);
      setFlag(drive, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP, more & 0x02);
      static const char* const kCodes[] = {"NO_OP", "BACKUP_IN_PROGRESS", "BACKUP_AND_SET_IN_PROGRESS",
                                           "RESTORE_IN_PROGRESS", "DELETE_IN_PROGRESS"};
      const unsigned code = (more >> 2) & 7;
      set(drive, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS,
          std::string("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_") + (code < 5 ? kCodes[code] : "NO_OP"));
    }
  }
  if (controllerIs(AC::ATTR_NAME_MULTI_PATH_SUPPORTED, AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE))
    set(drive, LD::ATTR_NAME_MULTI_DOMAIN_STATUS,
        (u8At(s, 1027) & 0x02) ? LD::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE : LD::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);

  const std::optional<uint64_t> left = blocksLeft(s);
  for (const char* n : {LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND,
                        LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE,
                        LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED})
    drive.Clear(n);
  const std::string status = drive.getValueFor(LD::ATTR_NAME_STATUS);
  auto publishLeft = [&](const char* name) {
    if (left) publish(drive, name, std::to_string(*left));
  };
  if (status == LD::ATTR_VALUE_STATUS_RECOVERING) {
    Common::shared_ptr<Core::Device> system = storageSystemFinder(drive.getDevicePtr());
    const uint16_t drives = drive.maxPhysicalUnits();
    const common::ByteView view(s);
    const std::vector<bool> map = replacementMap(s, drives);
    std::size_t replacements = 0;
    for (bool b : map) replacements += b;
    const uint8_t big = u8At(s, 987);
    const uint16_t extended = u16At(s, 1002);
    if (big != 0xFF) {
      publishPhysDriveRebuildingInfo(system, big, map);
    } else if (extended != 0xFFFF) {
      publishPhysDriveRebuildingInfo(system, extended, map);
    } else if (drives > 128) {
      const std::size_t at = u16At(s, 1016);
      for (std::size_t i = 0; i < drives && view.has(at + i, 1); ++i)
        if (s[at + i] >= 1 && s[at + i] <= 99) publishPhysDriveRebuildingInfo(system, static_cast<uint16_t>(i), map);
    }
    publishLeft(LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD);
    const std::optional<double> p = left ? progressOver(drive, LD::ATTR_NAME_BLOCKS_PER_DRIVE, *left) : std::nullopt;
    if (p) {
      publish(drive, LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, percentText(*p));
      const std::optional<double> restored = faultTolerancePercent(
          *p, Conversion::toNumber<unsigned short>(drive.getValueFor(LD::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE)), replacements);
      if (restored) publish(drive, LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, percentText(*restored));
    }
  } else if (status == LD::ATTR_VALUE_STATUS_READY_FOR_RECOVERY) {
    publishLeft(LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD);
    publish(drive, LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, percentText(0.0));
  } else if (status == LD::ATTR_VALUE_STATUS_EXPANDING || status == LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING ||
             status == LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION) {
    publishLeft(LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND);
    const std::optional<double> p = left ? progressOver(drive, LD::ATTR_NAME_USEABLE_BLOCKS, *left) : std::nullopt;
    if (p) publish(drive, LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, percentText(*p));
  } else if (status == LD::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION) {
    publishLeft(LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND);
    publish(drive, LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, percentText(0.0));
  } else if (status == LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS) {
    const std::optional<double> p = left ? progressOver(drive, LD::ATTR_NAME_BLOCKS_PER_DRIVE, *left) : std::nullopt;
    if (p) publish(drive, LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, Core::AttributeValue(Common::Any(*p)));
  }
  drive.Clear(LD::ATTR_NAME_MEDIA_EXCHANGE_READY);
  if (u8At(s, 535) != 0) publish(drive, LD::ATTR_NAME_MEDIA_EXCHANGE_READY, LD::ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE);
  drive.Clear(LD::ATTR_NAME_EXPAND_FAILURE);
  if (u8At(s, 537) != 0) publish(drive, LD::ATTR_NAME_EXPAND_FAILURE, LD::ATTR_VALUE_EXPAND_FAILURE_TRUE);
  if (!controllerIs(AC::ATTR_NAME_SSD_CACHING_SUPPORTED, AC::ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE) &&
      drive.getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION) != LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE)
    publish(drive, LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER);
  if (controller.get() != nullptr && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_MISSING_DRIVE_COUNT_SUPPORTED))
    publish(drive, LD::ATTR_NAME_MISSING_DRIVE_COUNT, u16Value(u16At(s, 5)));
}

}  // namespace Operations
