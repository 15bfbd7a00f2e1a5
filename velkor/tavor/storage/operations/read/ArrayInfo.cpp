// The array read's visit: label, type and status, and the flags of its
// drive checks.
#include "velkor/tavor/storage/operations/read/ReadArrayInfo.h"

#include <string>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/OperationContext.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadLogicalDriveInfo.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace AR = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
using controller_info::publish;

void publishDriveChecks(Schema::Array& array) {
  Common::shared_ptr<Core::Device> controller = storageSystemFinder(array.getDevicePtr());
  if (controller.get() != nullptr &&
      controller->getValueFor(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD) == AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED)
    publish(array, AR::ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD,
            ReadArrayInfo::checkForPredictiveFailedDataDrive(array)
                ? AR::ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_TRUE
                : AR::ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_FALSE);
  publish(array, AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR,
          ReadArrayInfo::arrayIsOnBootconnector(array) ? AR::ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_TRUE
                                                       : AR::ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_FALSE);
}

}  // namespace

std::string ReadArrayInfo::arrayLabel(uint16_t number) {
  std::string label;
  uint32_t n = number;
  while (true) {
    label.insert(label.begin(), static_cast<char>('A' + n % 26));
    if (n < 26) break;
    n = n / 26 - 1;
  }
  return label;
}

void ReadArrayInfo::publishArrayNumber(Schema::Array& array) {
  if (!array.hasAttribute(AR::ATTR_NAME_ARRAY_NUMBER)) return;
  publish(array, AR::ATTR_NAME_ARRAY_LABEL,
          arrayLabel(Conversion::toNumber<unsigned short>(array.getValueFor(AR::ATTR_NAME_ARRAY_NUMBER))));
}

void ReadArrayInfo::publishArrayType(Schema::Array& array) {
  if (array.getValueFor(AR::ATTR_NAME_ARRAY_TYPE) == AR::ATTR_VALUE_ARRAY_TYPE_CACHE) return;
  array.Clear(AR::ATTR_NAME_ARRAY_TYPE);
  std::string type = AR::ATTR_VALUE_ARRAY_TYPE_DATA;
  bool first = true, primarySeen = false;
  for (auto child = array.beginChild(); child != array.endChild(); ++child) {
    if ((*child)->getValueFor(Interface::TAVORMod::Device::ATTR_NAME_TYPE) != LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE) continue;
    if (!(*child)->hasAttribute(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE)) {
      type = AR::ATTR_VALUE_ARRAY_TYPE_DATA;
      break;
    }
    const std::string ld = (*child)->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE);
    if (first) {
      if (ld == LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA) type = AR::ATTR_VALUE_ARRAY_TYPE_DATA;
      else if (ld == LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY) {
        type = AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY;
        primarySeen = true;
      } else if (ld == LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP) type = AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP;
      else if (ld == LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN)
        type = AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;
      else if (ld == LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE) type = AR::ATTR_VALUE_ARRAY_TYPE_CACHE;
    } else if (ld == LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN) {
      type = AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;
    } else if (ld == LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP) {
      if (type != AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP && type != AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN)
        type = AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP;
    } else if (ld == LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY) {
      if (type != AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY && type != AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP &&
          type != AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN) {
        type = AR::ATTR_VALUE_ARRAY_TYPE_DATA;
        primarySeen = true;
      }
    }
    first = false;
  }
  const bool primary = type == AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY;
  const bool backup = type == AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP;
  const bool mixed = primarySeen && type == AR::ATTR_VALUE_ARRAY_TYPE_DATA;
  if (primary || backup || mixed) {
    Common::list<Common::shared_ptr<Core::Device>> drives = logicalDriveFinder(array.getDevicePtr());
    bool passes = false;
    if (primary || backup) {
      if (drives.empty()) {
        passes = true;
      } else {
        Common::shared_ptr<Core::Device> peer = mirrorPeerLogicalDriveFinder(drives.front());
        std::size_t peers = 0;
        if (peer.get() != nullptr && peer->pParent().get() != nullptr) peers = logicalDriveFinder(peer->pParent()).size();
        passes = peers == drives.size();
      }
    }
    if (!passes) {
      const char* relabel = LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
      if (backup) {
        type = AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;
        relabel = LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;
      } else {
        type = AR::ATTR_VALUE_ARRAY_TYPE_DATA;
      }
      for (const auto& drive : drives) publish(*drive, LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, relabel);
    }
  }
  publish(array, AR::ATTR_NAME_ARRAY_TYPE, type);
}

// The drive checks read attributes that the drives' own reads publish; in
// the top-down pass those reads have not run yet (the arrays come first
// under their controller), so the bottom-up pass, which runs after them,
// repeats the checks and the spare-size part of the status.
Core::OperationReturn ReadArrayInfo::visit(Schema::Array& array) {
  Core::OperationReturn result;
  Common::shared_ptr<Core::OperationContext> context = getOperationContext();
  if (context.get() != nullptr && context->isBottomUpReenumerateContext()) {
    publishArrayType(array);
    if (!checkSpareDriveSize(array) && array.getValueFor(AR::ATTR_NAME_STATUS) == AR::ATTR_VALUE_STATUS_OK)
      publish(array, AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL);
    publishDriveChecks(array);
    return result;
  }
  bool erasing = false, initializing = false;
  const bool ok = publishCommonDriveSize(array, erasing, result);
  publishArrayNumber(array);
  publishLogicalDriveInfo(array, !ok, erasing, initializing, result);
  const bool spareOk = checkSpareDriveSize(array);
  if (result) {
    const char* status = AR::ATTR_VALUE_STATUS_OK;
    if (array.failedDriveList().count() != 0 || !ok) status = AR::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE;
    else if (erasing) status = AR::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE;
    else if (array.getValueFor(AR::ATTR_NAME_ARRAY_HAS_GAPS) == AR::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE)
      status = AR::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS;
    else if (!spareOk) status = AR::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL;
    else if (initializing) status = AR::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE;
    publish(array, AR::ATTR_NAME_STATUS, status);
  }
  publishDriveChecks(array);
  return result;
}

}  // namespace Operations
