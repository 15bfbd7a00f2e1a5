// Cache backup state (from the cache configuration status) and the surface
// scan's delay and parallel counts (from the surface status).
#include <cstdio>
#include <iterator>

#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"

namespace Operations::controller_info {

namespace {

constexpr const char* kBackupPowerStatus[] = {
    "ATTR_VALUE_BACKUP_POWER_STATUS_UNINITIALIZED", "ATTR_VALUE_BACKUP_POWER_STATUS_DISCONNECTED",
    "ATTR_VALUE_BACKUP_POWER_STATUS_CHARGING",      "ATTR_VALUE_BACKUP_POWER_STATUS_CHARGED",
    "ATTR_VALUE_BACKUP_POWER_STATUS_NOT_CHARGED",   "ATTR_VALUE_BACKUP_POWER_STATUS_HOT_REMOVED",
    "ATTR_VALUE_BACKUP_POWER_STATUS_CHARGE_TIMEOUT", "ATTR_VALUE_BACKUP_POWER_STATUS_FAILURE",
};

// By the lowest of the eight low bits set.
constexpr const char* kBackupHardwareError[] = {
    "ATTR_VALUE_BACKUP_HARDWARE_ERROR_NOT_RESPONDING",
    "ATTR_VALUE_BACKUP_HARDWARE_ERROR_REGION_ERROR",
    "ATTR_VALUE_BACKUP_HARDWARE_ERROR_ENABLE_PROTECTION_ERROR",
    "ATTR_VALUE_BACKUP_HARDWARE_ERROR_NAND_FLASH_CLEANUP_ERROR",
    "ATTR_VALUE_BACKUP_HARDWARE_ERROR_SET_PRESERVATION_ERROR",
    "ATTR_VALUE_BACKUP_HARDWARE_ERROR_CHARGE_START_ERROR",
    "ATTR_VALUE_BACKUP_HARDWARE_ERROR_CHECK_PRESERVATION_ERROR",
    "ATTR_VALUE_BACKUP_HARDWARE_ERROR_NAND_ERASE_ERROR",
};

constexpr const char* kBackupAttributes[] = {
    "ATTR_NAME_BACKUP_POWER_STATUS",         "ATTR_NAME_TOTAL_NUMBER_OF_BACKUPS",
    "ATTR_NAME_LAST_BACKUP_TIME",            "ATTR_NAME_LAST_RESTORE_TIME",
    "ATTR_NAME_FENLOW_BACKUP_VERSION_MAJOR", "ATTR_NAME_FENLOW_BACKUP_VERSION_MINOR",
    "ATTR_NAME_BACKUP_HARDWARE_ERROR",       "ATTR_NAME_FENLOW_BACKUP_PRESERVATION_ENABLE",
    "ATTR_NAME_FENLOW_BACKUP_PRESERVATION_SET",
};

std::string backupHardwareError(uint16_t word) {
  if (word == 0) return "ATTR_VALUE_BACKUP_HARDWARE_ERROR_NO_ERROR";
  for (unsigned bit = 0; bit < 8; ++bit)
    if ((word >> bit & 1u) != 0) return kBackupHardwareError[bit];
  return "ATTR_VALUE_BACKUP_HARDWARE_ERROR_UNKNOWN_ERROR";
}

}  // namespace

void publishFenlowBackupInfo(Schema::ArrayController& controller, const Bytes& cache) {
  for (const char* name : kBackupAttributes) controller.Clear(name);
  if (!controller.hasAttributeAndIsTrue("ATTR_NAME_BACKUP_POWER_AND_FENLOW_BACKUP_STATUS_SUPPORTED")) return;
  const uint8_t power = u8At(cache, 232);
  set(controller, "ATTR_NAME_BACKUP_POWER_STATUS", power < std::size(kBackupPowerStatus) ? kBackupPowerStatus[power] : "");
  set(controller, "ATTR_NAME_TOTAL_NUMBER_OF_BACKUPS", decimal(u16At(cache, 233)));
  set(controller, "ATTR_NAME_LAST_BACKUP_TIME", decimal(u32At(cache, 235)));
  set(controller, "ATTR_NAME_LAST_RESTORE_TIME", decimal(u32At(cache, 239)));
  set(controller, "ATTR_NAME_FENLOW_BACKUP_VERSION_MAJOR", decimal(u8At(cache, 243)));
  set(controller, "ATTR_NAME_FENLOW_BACKUP_VERSION_MINOR", decimal(u8At(cache, 244)));
  set(controller, "ATTR_NAME_BACKUP_HARDWARE_ERROR", backupHardwareError(u16At(cache, 245)));
  const uint8_t flags = u8At(cache, 247);
  setFlag(controller, "ATTR_NAME_FENLOW_BACKUP_PRESERVATION_ENABLE", (flags & 0x01) != 0);
  setFlag(controller, "ATTR_NAME_FENLOW_BACKUP_PRESERVATION_SET", (flags & 0x02) != 0);
}

void publishSurfaceStatusInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& surface) {
  // All six go together: none stays from an earlier read under the
  // alternate delay algorithm.
  for (const char* name : {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED",
                           "ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT",
                           "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE"})
    controller.Clear(name);
  if (bitAt(identify, identify::kYetMoreControllerFlags, 11)) return;
  const uint16_t delay = u16At(surface, 100);
  publish(controller, "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", decimal(delay));
  publish(controller, "ATTR_NAME_SURFACE_ANALYSIS_DELAY", decimal(delay / 10u));
  setFlag(controller, "ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", delay == 1);
  const uint8_t maximum = u8At(surface, 1446);
  if (u32At(surface, 1430) > 1447 && maximum > 1) {
    setFlag(controller, "ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", true);
    publish(controller, "ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", decimal(u8At(surface, 1447)));
    publish(controller, "ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", decimal(maximum));
  } else {
    setFlag(controller, "ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", false);
  }
}

}  // namespace Operations::controller_info
