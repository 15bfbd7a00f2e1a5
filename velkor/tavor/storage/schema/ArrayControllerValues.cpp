// What an array controller makes of its own attributes and of firmware
// codes: tables of values, and the order of its children.
#include <string>
#include <vector>

#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace {

namespace AC = Interface::StorageMod::ArrayController;

// The value of a code: its entry when the table holds it, else the default.
template <std::size_t N>
std::string valueOfCode(const char* const (&table)[N], std::size_t code, const char* fallback) {
  return code < N ? table[code] : fallback;
}

const char* const kRedundancyFailReasons[] = {
    "",
    AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_NOT_INSTALLED,
    AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_MODEL_MISMATCH,
    AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_ICL_NOT_ESTABLISHED,
    AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_FIRMWARE_MISMATCH,
    AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_SIZE_MISMATCH,
    AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_FAILURE,
    AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY,
    AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY,
    AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_INVALID_DRIVE_FOR_REDUNDANCY,
    AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_EXPANSION_IN_PROGRESS,
};

const char* const kQrbSupport[] = {
    AC::ATTR_VALUE_QRB_SUPPORT_DRIVE_SUPPORTED,
    AC::ATTR_VALUE_QRB_SUPPORT_SINGLE_PORTED_DRIVE_NOT_SUPPORTED,
    AC::ATTR_VALUE_QRB_SUPPORT_SATA_DRIVE_NOT_SUPPORTED,
    AC::ATTR_VALUE_QRB_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED,
    AC::ATTR_VALUE_QRB_SUPPORT_UNRECOGNIZED_DRIVE,
    AC::ATTR_VALUE_QRB_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE,
    AC::ATTR_VALUE_QRB_SUPPORT_UNSUPPORTED_BLOCK_SIZE,
    AC::ATTR_VALUE_QRB_SUPPORT_UNSUPPORTED_SMR_DRIVE,
};

const char* const kTransferModes[] = {
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION,
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_ASYNCHRONOUS,
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION,
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_SCSI_DISABLE,
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_SCSI_ENABLE,
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_2_DISABLE,
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_2_ENABLE,
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_3_DISABLE,
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_3_ENABLE,
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_DISABLE,
    AC::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE,
};

const char* const kPathSelection[] = {
    AC::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_AUTOMATIC,
    AC::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_SHORTEST_PATH,
    AC::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_LOAD_BALANCED,
    AC::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_LONGEST_PATH,
    AC::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED,
};

const char* const kCacheDisableCodes[] = {
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_WRONG_BOARD,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_LOW_BATTERIES,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_BY_COMMAND_0XC2,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_LOW_RESOURCES,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_ACCEL_BOARD_NOT_ATTACHED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_EXPAND_IN_PROGRESS,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FB_FW_VERSION_MISMATCH,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NO_RESPONSE_REQUIRES_REBOOT,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CACHE_SIZE_MISMATCH_REDUNDANT_ENV,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CACHE_FAILURE_OTHER_CONTROLLER_ERROR,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_PELION_ENABLER_MISSING,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_KANDREL_CAPACITOR_CHARGE_IS_LOW,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_KANDREL_FLASH_MEMORY_ERASING,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FAILURE_CLEARED_REQUIRES_REBOOT,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNRECOVERABLE_ECC_READ_ERRORS,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_DATA_NOT_WRITTEN_TO_CACHE,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_SET_CONFIG_ISSUED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_EXCESSIVE_ECC_ERRORS,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_EXCESSIVE_ECC_ERRORS_AT_POST,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_BATTERY_HOT_REMOVED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOT_ENOUGH_BATTERIES,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_INCOMPATIBLE_CACHE_MODULE_FW,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_WRONG_BACKUP_SOURCE,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_KANDREL_CAPACITOR_NOT_ATTACHED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_KANDREL_BACKUP_OPERATION_FAILED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_KANDREL_RESTORE_OPERATION_FAILED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_KANDREL_HARDWARE_FAILURE,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_KANDREL_CAPACITOR_CHARGE_FAILED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_INCOMPATIBLE_CACHE_MODULE,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CHARGER_FAILED,
    AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CABLE_TO_BACKUP_SOURCE_ERROR,
};

// OFA states in which no activation runs.
const char* const kOfaNotRunning[] = {
    AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING,
    AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED,
    AC::ATTR_VALUE_OFA_STATUS_NOT_ENABLED,
    AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING,
    AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED,
};

bool has(const Common::shared_ptr<Core::Device>& device, const char* name) {
  return device.get() != nullptr && device->hasAttribute(name);
}

}  // namespace

std::string ArrayController::redundancyFailReason(const uint8_t& code) {
  return valueOfCode(kRedundancyFailReasons, code, AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON);
}

std::string ArrayController::qrbSupport(const uint8_t& code) {
  return valueOfCode(kQrbSupport, code, AC::ATTR_VALUE_QRB_SUPPORT_UNKNOWN);
}

std::string ArrayController::forcedTransferWidth(const uint8_t& code) {
  return code == 1 ? AC::ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW
                   : AC::ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION;
}

std::string ArrayController::forcedTransferMode(const uint8_t& code) {
  return valueOfCode(kTransferModes, code, AC::ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION);
}

std::string ArrayController::devicePathSelectionMethod(const uint8_t& code) {
  return valueOfCode(kPathSelection, code, AC::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN);
}

std::string ArrayController::cacheDisableCode(const uint16_t& code) {
  return valueOfCode(kCacheDisableCodes, code, AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED);
}

std::string ArrayController::rebuildPriority(bool rapid, const uint16_t& logicalDriveCount,
                                             const uint8_t& priority) {
  if (logicalDriveCount == 0)
    return rapid ? AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH : AC::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM;
  if (!rapid) {
    if (priority == 0) return AC::ATTR_VALUE_REBUILD_PRIORITY_LOW;
    return priority < 118 ? AC::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM : AC::ATTR_VALUE_REBUILD_PRIORITY_HIGH;
  }
  if (priority <= 64) return AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW;
  if (priority == 68 || priority == 72) return AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM;
  if (priority == 76) return AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH;
  return AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH;
}

std::string ArrayController::expandPriority(const uint16_t& logicalDriveCount, const uint8_t& priority) {
  if (logicalDriveCount == 0) return AC::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM;
  if (priority == 0) return AC::ATTR_VALUE_EXPAND_PRIORITY_LOW;
  return priority < 118 ? AC::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM : AC::ATTR_VALUE_EXPAND_PRIORITY_HIGH;
}

bool ArrayController::supportsAllRAIDRPI() const {
  return hasAttributeAndIs(AC::ATTR_NAME_ALL_RAID_RPI_SUPPORTED, AC::ATTR_VALUE_ALL_RAID_RPI_SUPPORTED_TRUE);
}

bool ArrayController::isZerathController() const {
  return hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                           AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRACKEL);
}

void ArrayController::SetControllerStatusNotOk(const std::string& state) {
  publish(AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_NOT_OK);
  publish(AC::ATTR_NAME_CONTROLLER_STATE, state);
}

bool ArrayController::isBrundController(Common::shared_ptr<Core::Device> device) {
  if (!has(device, AC::ATTR_NAME_CONTROLLER_NAME)) return false;
  const std::string name = device->getValueFor(AC::ATTR_NAME_CONTROLLER_NAME);
  return name.find("ATTR_VALUE_CONTROLLER_NAME_BRUND") != std::string::npos ||
         name == "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER";
}

bool ArrayController::IsOFARunning(Common::shared_ptr<Core::Device> device) {
  if (!has(device, AC::ATTR_NAME_OFA_STATUS)) return false;
  const std::string status = device->getValueFor(AC::ATTR_NAME_OFA_STATUS);
  for (const char* idle : kOfaNotRunning)
    if (status == idle) return false;
  return true;
}

bool ArrayController::IsOFADelayedOrPending(Common::shared_ptr<Core::Device> device) {
  if (!has(device, AC::ATTR_NAME_OFA_STATUS)) return false;
  const std::string status = device->getValueFor(AC::ATTR_NAME_OFA_STATUS);
  return status == AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING ||
         status == AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING;
}

bool ArrayController::addChildImpl(Common::shared_ptr<Core::Device> child) {
  Core::DeviceComposite::addChildImpl(child);
  if (isLogical(child)) return true;
  // Move the arrays behind the new child, keeping their order.
  std::vector<Common::shared_ptr<Core::Device>> arrays;
  for (auto it = beginChild(); it != endChild(); ++it)
    if (isLogical(*it)) arrays.push_back(*it);
  for (const auto& a : arrays) removeChildImpl(a);
  for (const auto& a : arrays) Core::DeviceComposite::addChildImpl(a);
  return true;
}

bool isLogical(Common::shared_ptr<Core::Device> device) {
  return device.get() != nullptr &&
         device->getValueFor(Interface::TAVORMod::Device::ATTR_NAME_TYPE) ==
             Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
}

}  // namespace Schema
