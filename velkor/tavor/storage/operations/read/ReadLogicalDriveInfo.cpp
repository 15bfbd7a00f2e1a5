#include "velkor/tavor/storage/operations/read/ReadLogicalDriveInfo.h"
#include "velkor/tavor/storage/operations/read/CommandBytes.h"

#include "velkor/tavor/core/OperationContext.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
using namespace controller_info;

const char* const kEraseStatus[] = {LD::ATTR_VALUE_ERASE_STATUS_ERASING,          LD::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE,
                                    LD::ATTR_VALUE_ERASE_STATUS_ERASING,          LD::ATTR_VALUE_ERASE_STATUS_COMPLETED,
                                    LD::ATTR_VALUE_ERASE_STATUS_FAILED,           LD::ATTR_VALUE_ERASE_STATUS_ABORTED,
                                    LD::ATTR_VALUE_ERASE_STATUS_ERASING,          LD::ATTR_VALUE_ERASE_STATUS_ERASING};
const char* const kErasePattern[] = {LD::ATTR_VALUE_ERASE_PATTERN_1,  LD::ATTR_VALUE_ERASE_PATTERN_2,
                                     LD::ATTR_VALUE_ERASE_PATTERN_3,  LD::ATTR_VALUE_ERASE_PATTERN_4,
                                     LD::ATTR_VALUE_ERASE_RESTRICTED_SANITIZE, LD::ATTR_VALUE_ERASE_UNRESTRICTED_SANITIZE,
                                     LD::ATTR_VALUE_ERASE_UNMAP,      LD::ATTR_VALUE_ERASE_PATTERN_2};

}  // namespace

Core::OperationReturn ReadLogicalDriveInfo::visit(Schema::LogicalDrive& drive) {
  Core::OperationReturn result;
  Common::shared_ptr<Core::OperationContext> context = getOperationContext();
  if (context.get() != nullptr && context->isBottomUpReenumerateContext()) {
    publishLogicalDriveType(drive);
    publishBootTarget(drive);
    return result;
  }

  for (const char* n : {LD::ATTR_NAME_STATE, LD::ATTR_NAME_ERASE_STATUS, LD::ATTR_NAME_ERASE_PATTERN,
                        LD::ATTR_NAME_ERASE_PERCENT_COMPLETE, LD::ATTR_NAME_BACKUP_TIMESTAMP, LD::ATTR_NAME_BOOT_TARGET})
    drive.Clear(n);

  SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(drive.logicalDriveNumber());
  if (!DeviceCommandReturn::executeCommand(configuration, drive, result)) return result;
  const Bytes config = commandBytes(configuration);
  publishGeneralInfo(drive, config);
  publishSizeInfo(drive, config);
  publishAcceleratorInfo(drive, config);
  publishStripeInfo(drive, config);

  SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(drive.logicalDriveNumber());
  if (!DeviceCommandReturn::executeCommand(status, drive, result)) return result;
  const Bytes statusBytes = commandBytes(status);
  publishStatusInfo(drive, statusBytes);
  publishSpareInfo(drive, statusBytes);

  if (drive.getValueFor(LD::ATTR_NAME_STATUS) == LD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS) {
    SenseControllerCommand<SenseDriveEraseProgressTrait> erase;
    if (erase(drive)) publishEraseInfo(drive, commandBytes(erase), drive.logicalDriveNumber());
  }
  SenseControllerCommand<SenseSurfaceStatusTrait> surface;
  if (surface(drive)) publishSurfaceInfo(drive, commandBytes(surface), 0);
  publishBootTarget(drive);
  return result;
}

void ReadLogicalDriveInfo::publishEraseInfo(Schema::LogicalDrive& drive, const Bytes& erase, uint16_t number) {
  // The erase words exist only when the fixed length passes the pointer
  // field, and only for numbers below their count; a word outside the bytes
  // received reads as absent.
  if (u32At(erase, 16) <= 4 || number >= u16At(erase, 10)) return;
  const std::size_t at = static_cast<std::size_t>(u32At(erase, 4)) + 2u * number;
  const std::optional<uint16_t> word = common::ByteView(erase).u16le(at);
  if (!word) return;
  const unsigned status = *word & 0x07;
  publish(drive, LD::ATTR_NAME_ERASE_STATUS, kEraseStatus[status]);
  if (status != 1 && status != 2) return;
  publish(drive, LD::ATTR_NAME_ERASE_PATTERN, kErasePattern[(*word >> 5) & 0x07]);
  publish(drive, LD::ATTR_NAME_ERASE_PERCENT_COMPLETE, u8Value(static_cast<uint8_t>((*word >> 8) & 0x7F)));
}

// Only a drive with an identifier can be the boot volume, and only an
// identifier the controller names (an empty boot-volume attribute names
// none).
void ReadLogicalDriveInfo::publishBootTarget(Schema::LogicalDrive& drive) {
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.getDevicePtr());
  if (controller.get() == nullptr || !controller->hasAttribute(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY)) return;
  const std::string primary = controller->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY);
  const std::string secondary = controller->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_SECONDARY);
  const std::string unique = drive.getValueFor(LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
  if (unique.empty()) return;
  if ((!primary.empty() && unique == primary) || (!secondary.empty() && unique == secondary))
    publish(drive, LD::ATTR_NAME_BOOT_TARGET, LD::ATTR_VALUE_BOOT_TARGET_TRUE);
}

}  // namespace Operations
