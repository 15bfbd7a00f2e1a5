// The alert texts of the second line's controllers, as data. Trailing
// blanks, missing blanks after full stops and the tab in 813 are part of
// the texts.
#include "velkor/backend/tavor/ControllerAlertRules.h"

#include <cstring>
#include <initializer_list>

namespace controller_alerts {

namespace {

const ControllerAlertRule kNvramChecksum[] = {
    {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID", 250, 2,
     "The NVRAM checksum test for this device reported that the Board ID could not be read (Read-Only Table failed checksum test). This is an unrecoverable error, and the controller may need to be shipped in for repairs. Please contact Support for more information."},
    {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP", 251, 1,
     "The Bootstrap NVRAM image failed the checksum test, but a backup image was found and successfully restored. A system restart is needed."},
    {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED", 252, 2,
     "The Bootstrap NVRAM image failed the checksum test and could not be restored. This error may or may not be recoverable. A firmware update might be able to correct the error. If firmware update doesn't recover this error, please contact Support."},
};

const ControllerAlertRule kBattery[] = {
    {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_FAILED", 263, 2,
     "The device has one or more cache module batteries/capacitors that are failed. Caching operations such as Expansion and Migration are temporarily suspended until the batteries/capacitors are replaced. Please consult the user guide to identify and replace the failed components."},
    {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED", 772, 1,
     "The device has one or more cache module batteries/capacitors that are recharging. Caching operations such as Expansion and Migration are temporarily suspended until the batteries/capacitors are fully charged. Caching operations will automatically resume when charging is complete."},
};

const ControllerAlertRule kCacheState[] = {
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_CACHE_SIZE_MISMATCH", 784, 1,
     "This device has been set up to be a part of a redundant pair of controllers but the caching sizes are different on the two controllers.Make certain that both controllers are using cache modules with the same amount of cache memory installed.  "},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS", 303, 1,
     "The cache for this device is temporarily disabled since array expansion, logical device migration, logical device extension or any encryption-related transformation is currently in progress. Once the process completes, the cache will be re-enabled."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_CORBEL_CACHE", 305, 2,
     "The write cache for this device is currently disabled. Please restart the system and follow the boot-time prompts to re-enable the write cache on this controller."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES", 774, 1,
     "This device does not currently have sufficient resources to perform caching operations. Caching operations are temporarily suspended. "},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR", 261, 1,
     "The cache for this device is disabled. There was an error reading data from the cache. Caching operations such as Expansion, Extension, and Migration are disabled."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT", 323, 1,
     "The cache for this device is temporarily disabled. The controller requires a reboot to enable the cache. Until the reboot happens, caching operations such as Expansion, Extension, and Migration are disabled."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_RUN_DIRVA", 324, 1,
     "The cache for this device is disabled. Execute savesupportarchive and contact Support for more information. Caching operations such as Expansion, Extension, and Migration are disabled."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_SNAPSHOT_IN_PROGRESS", 325, 1,
     "The cache for this device is temporarily disabled since a snapshot is in progress. The controller requires a reboot to enable the cache. Until the reboot occurs, caching operations such as Expansion, Extension, and Migration are disabled."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_WRITE_ERROR", 262, 1,
     "The cache for this device is disabled. There was an error writing to the cache. Caching operations such as Expansion, Extension, and Migration are disabled."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD", 346, 1,
     "The cache on this device contains data that does not correspond to this controller.Use of caching on this controller will result in data loss. To preserve this information, remove the cache module from this controller and reinstall it on the correct controller.To continue with data loss, perform one of the followingFor PCI and EISA controllers, reboot the system and follow the controller initialization instructions.For Vantle RAID/HBA controllers, verify the caching settings and save the configuration. At least one logical device must exist on the controller. For more information, execute savesupportarchive and contact Support."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE", 771, 1,
     "This device had valid data stored in its battery/capacitor backed write cache the last time it was reset or was powered up. This indicates that the system may not have been shut down gracefully. The Vantle RAID/HBA controller has automatically written, or has attempted to write, this data to the devices. This message will continue to be displayed until the next reset or power-cycle of the Vantle RAID/HBA controller."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE", 773, 1,
     "This device's firmware is not backward compatible with the cache module revision."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS", 789, 1,
     "The cache for this device has been disabled due to a large number of ECC errors detected."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST", 790, 1,
     "The cache for this device has been disabled due to a large number of ECC errors detected while testing the cache during POST."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_ACCEL_BOARD_NOT_ATTACHED", 791, 1,
     "The cache for this device is disabled because the cache module is not attached."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_UNSUPPORTED_BATTERIES", 792, 1,
     "The cache for this device is disabled because one or more attached batteries are not supported by the currently running firmware."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_NOT_ENOUGH_BATTERIES", 793, 1,
     "The cache for this device is disabled because there are not enough batteries attached to the controller to ensure write-cache will be held without power for the required time period."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR", 856, 1,
     "The cache for this device is disabled due to a cable error from the Storage Battery."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_VODOZEDEVO_CAPACITOR_NOT_ATTACHED", 822, 1,
     "The cache for this device has been disabled because there is no battery/capacitor attached to the cache module."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_VODOZEDEVO_BACKUP_OPERATION_FAILED", 823, 1,
     "The cache for this device has been disabled because the backup operation failed."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_VODOZEDEVO_RESTORE_OPERATION_FAILED", 824, 1,
     "The cache for this device has been disabled because the restore operation failed."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_VODOZEDEVO_HARDWARE_FAILURE", 825, 1,
     "The cache for this device has been disabled because the cache module encountered a hardware failure."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_VODOZEDEVO_CAPACITOR_CHARGE_FAILED", 826, 1,
     "The cache for this device has been disabled because the capacitor attached to the cache module has failed to charge."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE", 827, 1,
     "The cache for this device has been disabled because an incompatible cache module is being used."},
    {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_CHARGER_FAILED", 828, 1,
     "The cache for this device has been disabled because the charger circuit on the cache module has failed."},
};

const ControllerAlertRule kCacheFlags[] = {
    {"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE", 830, 1,
     "Missing or failed battery/capacitor. A Quickstow with write-back cache write policy has been detected with No Battery Write Cache enabled. To prevent data loss caused by a power outage, connect a battery/capacitor as soon as possible."},
    {"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE", 794, 1,
     "Device Cache Module flash memory is not installed. Unsupported Configuration Cache Module functionality is limited. Action Install the flash memory to remove these limitations."},
};

const ControllerAlertRule kControllerState[] = {
    {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE", 283, 3,
     "The device is disabled because the cache module is not attached. Please re-attach the cache module to re-enable the controller."},
    {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE", 285, 3,
     "The device cannot be configured. The controller is operating in an unsupported mode."},
    {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR", 290, 3,
     "This device cannot be configured. The controller did not respond correctly to configuration commands. A hardware failure may have occurred. Check the power cables and all connections. Then, use Refresh to attempt to communicate with the controller.Upgrade the controller firmware to the latest version.Check product documentation to make sure you are using a supported configuration.  "},
};

const ControllerAlertRule kRedundancyState[] = {
    {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_FAILURE", 296, 1,
     "The device has been setup to be a part of a redundant pair of controllers but the caching sizes are different on the two controllers.Make certain that both controllers are using cache modules with the same amount of cache memory installed.  "},
    {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_SIZE_MISMATCH", 295, 1,
     "The device has been set up to be a part of a redundant pair of controllers but the caching sizes are different on the two controllers.Make certain that both controllers are using cache modules with the same amount of cache memory installed.   "},
    {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY", 297, 1,
     "The device has been set up to be a part of a redundant pair of controllers but redundancy is not enabled since either this controller or the backup controller cannot communicate with the shared set of devices. To correct this problem, make sure that the data cables are properly connected or that the controllers are firmly seated in the storage systems.  "},
    {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_EXPANSION_IN_PROGRESS", 334, 1,
     "The device has been setup to be part of a redundant pair of controllers but redundancy is temporarily disabled.Redundancy is temporarily disabled because capacity expansion, extension, or migration is in progress.Redundancy will be enabled when this process is complete. "},
    {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_FIRMWARE_MISMATCH", 294, 1,
     "The device has been set up to be part of a redundant pair of controllers but redundancy is not enabled since firmware versions are different on the two controllers.Upgrade the firmware on the controllers to ensure that both are using the same version. "},
    {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_ICL_NOT_ESTABLISHED", 293, 1,
     "The device has been set up to be part of a redundant pair of controllers but redundancy is not enabled since communication cannot be established with the standby controller.To correct this problem, make sure that the data cables are properly connected or that the controllers are firmly seated in the storage systems.For more information execute savesupportarchive and contact Support."},
    {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_INVALID_DRIVE_FOR_REDUNDANCY", 302, 1,
     "The device has been setup to be part of a redundant pair of controllers but redundancy is not enabled because the following physical device is incapable of supporting this feature. "},
    {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_MODEL_MISMATCH", 292, 1,
     "The device has been set up to be part of a redundant pair of controllers but redundancy is not enabled since the standby controller is not of the same model.A redundant pair of controllers must consist of two controllers of the same type and use the same version of firmware.To correct this problem, use two controllers of the same model. "},
    {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_NOT_INSTALLED", 291, 1,
     "A redundant pair of controllers has been detected but communication cannot be established with the active controller.Either the communication channel with the active controller has been lost or both redundant controllers are in standby states.To correct this problem, make sure that the data cables are properly connected or that controllers are firmly seated in the storage systems. For more information execute savesupportarchive and contact Support. "},
    {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON", 304, 1,
     "The device has been setup to be part of a redundant pair of controllers but redundancy is disabled.Redundancy is disabled for an unknown reason.For more information on correcting this problem, execute savesupportarchive and contact Support. "},
};

const ControllerAlertRule kDisabledConfiguration[] = {
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG", 720, 2,
     "The device has an unsupported configuration. You may reconfigure the controller, but the existing configuration and data will be overwritten and potentially lost."},
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED", 721, 2,
     "The device contains more logical devices than are supported in the current configuration. Any configuration command (e.g. logical device creation, array expansion, etc.) or modification to the controller will result in the loss of all existing data on the disabled logical device(s)."},
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED", 722, 2,
     "The device has a configuration that requires more physical devices than are currently supported. You may reconfigure the controller, but the existing configuration and data will be overwritten and potentially lost."},
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE", 723, 2,
     "The device contains a logical device that was created with a different version of controller firmware and is not backward-compatible with the current version of firmware. You may reconfigure the controller, but the existing configuration and data will be overwritten and potentially lost."},
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID", 724, 2,
     "The device contains one or more logical devices with a RAID level that is not supported in the current configuration. Any configuration command (e.g. logical device creation, array expansion, etc.) or modification to the controller will result in the loss of all existing data on the disabled logical device(s)."},
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_ZMR", 725, 2,
     "The device is connected to a SAS expander which is not supported due to a missing cache module, out of date firmware, or unsupported configuration. Access to the storage may be disabled. If access to the storage is available, making any configuration change will lead to potential data loss on those logical devices."},
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_ZMR_MAX_VOLUMES", 726, 2,
     "The device is operating without a cache module and contains more logical devices than are supported in the current configuration. Any configuration command (e.g. logical device creation, array expansion, etc.) or modification to the controller will result in the loss of all existing data on the disabled logical device(s)."},
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_ZMR", 727, 2,
     "The device is operating without a cache module and has a bad logical device position. Any configuration command (e.g. logical device creation, array expansion, etc.) or modification to the controller will result in the loss of all existing data on the disabled logical device(s)."},
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_ZMR_RAID", 728, 2,
     "The device is operating without a cache module and contains one or more logical devices with a RAID level that is not supported in the current configuration. Any configuration command (e.g. logical device creation, array expansion, etc.) or modification to the controller will result in the loss of all existing data on the disabled logical device(s)."},
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_ZMR", 729, 2,
     "The device is operating without a cache module and has an invalid physical device connection. Any configuration command (e.g. logical device creation, array expansion, etc.) or modification to the controller will result in the loss of all existing data on the disabled logical device(s)."},
    {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED", 731, 2,
     "The device contains redundant connections to one or more physical devices that are not supported in the current configuration."},
};

const ControllerAlertRule kSingleFlags[] = {
    {"ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE", "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE", 732, 1,
     "A firmware update is recommended for the controller, this device, to prevent rare potential data write errors on a RAID 1 or RAID 1+0 logical device in a scenario of concurrent background surface analysis and I/O write operations. "},
    {"ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE", 733, 1,
     "RAID 5 Logical device detected without a cache module. Performance will be degraded."},
    {"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE", 809, 1,
     "Vantle RAID/HBA controller read cache was configured for controller this device, but the system was unable to allocate the requested system memory. The read cache memory is set to 0MiB."},
    {"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE", 841, 1,
     "The device has crossed a critical temperature threshold and performance has been reduced to prevent damaging components."},
    {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE", 842, 0,
     "A new power mode was configured."},
    {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE", 843, 0,
     "Device configuration has changed while using configuration based power settings."},
};

const ControllerAlertRule kPowerModeReboot[] = {
    {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON", 844, 0,
     "Configured power mode requires a reboot."},
    {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS", 845, 0,
     "A reboot will enable additional power savings."},
    {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE", 846, 0,
     "A reboot will enhance performance."},
    {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_NO_REASON", 847, 0,
     "Configured power mode requires a cold boot."},
    {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_POWER_SAVINGS", 848, 0,
     "A cold boot will enable additional power savings for this device."},
    {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_PERFORMANCE", 849, 0,
     "A cold boot will enhance performance."},
};

struct FailedStatus {
  const char* status;
  ControllerAlertText alert;
};

const FailedStatus kFailedStatuses[] = {
    {"ATTR_VALUE_STATUS_LOCKED_UP",
     {851, 3,
      "Run savesupportarchive. Please restart the server. Install the latest version of controller firmware. If the condition persists, please contact Tolvex support."}},
    {"ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT",
     {858, 3,
      "The current driver does not allow for configuration of this controller. Please update to the correct version of the driver for this controller."}},
    {"ATTR_VALUE_STATUS_MISSING_NODE",
     {863, 3, "The controller requires the scsi_generic (sg) module for configuration. Please load the sg module."}},
    {"ATTR_VALUE_STATUS_COMMUNICATION_FAILED",
     {859, 3,
      "The controller did not respond correctly to configuration commands. A hardware failure may have occurred. Possible solutions for this problem include: Check the power cables and all connections. Then, use Refresh to attempt to communicate with the controller. Upgrade the controller firmware to the latest version.<LI>Check product documentation to make sure you are using a supported configuration."}},
    {"ATTR_VALUE_STATUS_OFFLINE", {860, 3, "The controller is currently offline."}},
    {"ATTR_VALUE_STATUS_POWEROFF", {861, 3, "The controller is currently powered off."}},
    {"ATTR_VALUE_STATUS_UNKNOWN", {862, 3, "The controller is in an unknown error state. Please restart the system."}},
};

template <size_t N>
ControllerAlertGroup group(const ControllerAlertRule (&rules)[N]) {
  return ControllerAlertGroup{rules, N};
}

}  // namespace

const ControllerAlertText kQuickstowInUse = {
    813, 0,
    "Quickstow is enabled hence operations such as replace array devices with devices of same type, replace array devices with devices of different type , expand the size of the logical device, "
    "\t"
    "Migrate the stripe size (data block size) or RAID level, splitmirroring and remirroring, heal Array and changing the cache ratio are not available until Quickstow is disabled."};
const ControllerAlertText kWriteCacheMissing = {
    306, 1,
    "The device supports optional write cache but none was detected. Adding write cache will improve performance and enable the creation of RAID 5 logical device."};
const ControllerAlertText kCacheProblem = {
    351, 3,
    "The cache on this controller has a problem. To prevent data loss, configuration changes to this controller are not allowed. Please replace the cache to be able to continue to configure this controller."};
const ControllerAlertText kNoDrives = {
    267, 1,
    "There are no configurable physical devices attached to the current Vantle RAID/HBA controller. If the controller is not being used as a host controller, one of the following could cause the problem: There are no supported drives attached to the controller.A data cable has a bad connection.Two or more drives have duplicate SCSI IDs.Power to the external drives is off.The OS Vantle RAID/HBA controller driver is missing.  "};
const ControllerAlertText kCacheError = {
    857, 3,
    "The cache for this device has detected an error. Please run savesupportarchive and contact Support to get more information."};
const ControllerAlertText kCacheNotEnabled = {347, 1,
                                              "The cache for this device is not enabled for any eligible logical device."};
const ControllerAlertText kPortModePending = {
    962, 1, "There are pending changes to the port mode. A reboot is required for the changes to take effect."};
const ControllerAlertText kEncryptionExposed = {
    964, 0,
    "Encryption is enabled for this controller. Data stored on physical devices that are exposed to the OS will not be encrypted."};
const ControllerAlertText kHbaModeWithLogicals = {
    965, 0,
    "HBA mode cannot be enabled on ports with logical devices. To enable HBA mode, please delete any logical devices on the port."};

ControllerAlertGroup nvramChecksum() { return group(kNvramChecksum); }
ControllerAlertGroup battery() { return group(kBattery); }
ControllerAlertGroup cacheState() { return group(kCacheState); }
ControllerAlertGroup cacheFlags() { return group(kCacheFlags); }
ControllerAlertGroup controllerState() { return group(kControllerState); }
ControllerAlertGroup redundancyState() { return group(kRedundancyState); }
ControllerAlertGroup disabledConfiguration() { return group(kDisabledConfiguration); }
ControllerAlertGroup singleFlags() { return group(kSingleFlags); }
ControllerAlertGroup powerModeReboot() { return group(kPowerModeReboot); }

ControllerAlertText failedController(const char* status) {
  for (const FailedStatus& f : kFailedStatuses)
    if (status != nullptr && std::strcmp(f.status, status) == 0) return f.alert;
  return ControllerAlertText{851, 3, ""};
}

bool isLockedUp(const char* status) {
  return status != nullptr && std::strcmp(status, "ATTR_VALUE_STATUS_LOCKED_UP") == 0;
}

bool isControllerAlertCode(int32_t code) {
  for (const ControllerAlertText* t : {&kQuickstowInUse, &kWriteCacheMissing, &kCacheProblem, &kNoDrives, &kCacheError,
                                       &kCacheNotEnabled, &kPortModePending, &kEncryptionExposed,
                                       &kHbaModeWithLogicals})
    if (t->code == code) return true;
  for (const FailedStatus& f : kFailedStatuses)
    if (f.alert.code == code) return true;
  for (ControllerAlertGroup g : {nvramChecksum(), battery(), cacheState(), cacheFlags(), controllerState(),
                                 redundancyState(), disabledConfiguration(), singleFlags(), powerModeReboot()})
    for (size_t i = 0; i < g.count; ++i)
      if (g.rules[i].code == code) return true;
  return false;
}

}  // namespace controller_alerts
