// The alerts of a library controller: each alert from the condition that
// raises it, with its code, level and text; the tests that combine
// attributes; the port summary; failed controllers; and runs over a
// changed or unchanged controller.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/DeviceAlerts.h"

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// A library controller with a known identity (vendor "Vantle", name
// "Ctl 8", serial "S123", slot 3), so that each alert's whole text is known.
class LibraryController : public VelkAdapter {
 public:
  explicit LibraryController(const TavorLineSettings& settings = TavorLineSettings{},
                             const char* type = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")
      : VelkAdapter(nullptr, 0, std::make_unique<TavorAdapterLine>(settings)) {
    setFeature(featVantleArrayController, 1);
    setText(deviceVendor_, "Vantle");
    setText(deviceName_, "Ctl 8");
    setText(serialNumString_, "S123");
    physicalSlot_ = 3;
    node = new faketree::Node(type, "AC:", "1", ops);
    device = tree.add(node);
    setVantleArrayAdapterDevicePtr(device);
  }
  ~LibraryController() override {
    deleteAllChildren();
    setVantleArrayAdapterDevicePtr(Common::shared_ptr<Core::Device>());
  }

  void set(const Attributes& attributes) {
    for (const auto& [name, value] : attributes) faketree::set(*node, name, value);
  }
  void unset(const std::string& name) { node->Clear(name); }
  // A child device of the given type and attributes below parent (the
  // controller when none).
  Common::shared_ptr<Core::Device> child(const std::string& type, const std::string& key,
                                         const Attributes& attributes,
                                         Common::shared_ptr<Core::Device> parent = {}) {
    auto* n = new faketree::Node(type, "CH:", key, faketree::newRegistry());
    for (const auto& [name, value] : attributes) faketree::set(*n, name, value);
    return tree.add(n, parent ? parent : device);
  }

  std::map<int32_t, std::pair<int32_t, std::string>> alerts() const {
    std::map<int32_t, std::pair<int32_t, std::string>> out;
    for (RaidObject* c : childList())
      if (c->isInstanceOf("DeviceAlerts")) {
        auto* a = static_cast<DeviceAlerts*>(c);
        EXPECT_EQ(out.count(a->getDeviceAlertsCode()), 0u) << "two alerts of code " << a->getDeviceAlertsCode();
        out[a->getDeviceAlertsCode()] = {a->getDeviceAlertLevel(), a->getDeviceAlertMessage()};
      }
    return out;
  }
  std::set<int32_t> codes() const {
    std::set<int32_t> out;
    for (const auto& [code, rest] : alerts()) out.insert(code);
    return out;
  }
  bool hasOneMode() const { return connectorHasOneMode_; }
  void setHasOneMode(bool v) { connectorHasOneMode_ = v; }

  faketree::Tree tree;
  faketree::Registry ops = faketree::newRegistry();
  faketree::Node* node = nullptr;
  Common::shared_ptr<Core::Device> device;
};

// The full text of a controller alert of this controller.
std::string fullText(const std::string& message) {
  return "Message : " + message + " Controller ID : 0 ( Vantle Ctl 8 #S123 Physical Slot : 3 ) ";
}

// A controller with drives and nothing to report.
const Attributes kQuiet = {{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "4"}};

struct RuleRow {
  const char* attribute;
  const char* value;
  int32_t code;
  int32_t level;
  const char* message;
};

const RuleRow kRuleRows[] = {
    {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID", 250, 2,
     "The NVRAM checksum test for this device reported that the Board ID could not be read (Read-Only Table failed checksum test). This is an unrecoverable error, and the controller may need to be shipped in for repairs. Please contact Support for more information."},
    {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP", 251, 1,
     "The Bootstrap NVRAM image failed the checksum test, but a backup image was found and successfully restored. A system restart is needed."},
    {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED", 252, 2,
     "The Bootstrap NVRAM image failed the checksum test and could not be restored. This error may or may not be recoverable. A firmware update might be able to correct the error. If firmware update doesn't recover this error, please contact Support."},
    {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_FAILED", 263, 2,
     "The device has one or more cache module batteries/capacitors that are failed. Caching operations such as Expansion and Migration are temporarily suspended until the batteries/capacitors are replaced. Please consult the user guide to identify and replace the failed components."},
    {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED", 772, 1,
     "The device has one or more cache module batteries/capacitors that are recharging. Caching operations such as Expansion and Migration are temporarily suspended until the batteries/capacitors are fully charged. Caching operations will automatically resume when charging is complete."},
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
    {"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE", 830, 1,
     "Missing or failed battery/capacitor. A Quickstow with write-back cache write policy has been detected with No Battery Write Cache enabled. To prevent data loss caused by a power outage, connect a battery/capacitor as soon as possible."},
    {"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE", 794, 1,
     "Device Cache Module flash memory is not installed. Unsupported Configuration Cache Module functionality is limited. Action Install the flash memory to remove these limitations."},
    {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE", 283, 3,
     "The device is disabled because the cache module is not attached. Please re-attach the cache module to re-enable the controller."},
    {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE", 285, 3,
     "The device cannot be configured. The controller is operating in an unsupported mode."},
    {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR", 290, 3,
     "This device cannot be configured. The controller did not respond correctly to configuration commands. A hardware failure may have occurred. Check the power cables and all connections. Then, use Refresh to attempt to communicate with the controller.Upgrade the controller firmware to the latest version.Check product documentation to make sure you are using a supported configuration.  "},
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

TEST(ControllerAlerts, EachSingleAttributeAlert) {
  for (const RuleRow& r : kRuleRows) {
    LibraryController c;
    c.set(kQuiet);
    c.set({{r.attribute, r.value}});
    EXPECT_EQ(c.getDeviceAlerts().GetReturnCode(), 0);
    const auto alerts = c.alerts();
    ASSERT_EQ(alerts.size(), 1u) << r.code;
    ASSERT_EQ(alerts.begin()->first, r.code);
    EXPECT_EQ(alerts.begin()->second.first, r.level) << r.code;
    EXPECT_EQ(alerts.begin()->second.second, fullText(r.message)) << r.code;
  }
}

const std::string k813 =
    "Quickstow is enabled hence operations such as replace array devices with devices of same type, replace array "
    "devices with devices of different type , expand the size of the logical device, \tMigrate the stripe size "
    "(data block size) or RAID level, splitmirroring and remirroring, heal Array and changing the cache ratio are not "
    "available until Quickstow is disabled.";
const std::string k306 =
    "The device supports optional write cache but none was detected. Adding write cache will improve performance and "
    "enable the creation of RAID 5 logical device.";
const std::string k351 =
    "The cache on this controller has a problem. To prevent data loss, configuration changes to this controller are "
    "not allowed. Please replace the cache to be able to continue to configure this controller.";
const std::string k267 =
    "There are no configurable physical devices attached to the current Vantle RAID/HBA controller. If the controller "
    "is not being used as a host controller, one of the following could cause the problem: There are no supported "
    "drives attached to the controller.A data cable has a bad connection.Two or more drives have duplicate SCSI "
    "IDs.Power to the external drives is off.The OS Vantle RAID/HBA controller driver is missing.  ";
const std::string k857 =
    "The cache for this device has detected an error. Please run savesupportarchive and contact Support to get more "
    "information.";
const std::string k347 = "The cache for this device is not enabled for any eligible logical device.";
const std::string k962 =
    "There are pending changes to the port mode. A reboot is required for the changes to take effect.";
const std::string k964 =
    "Encryption is enabled for this controller. Data stored on physical devices that are exposed to the OS will not "
    "be encrypted.";
const std::string k965 =
    "HBA mode cannot be enabled on ports with logical devices. To enable HBA mode, please delete any logical devices "
    "on the port.";

const Attributes kCacheProblem = {{"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"}};
const Attributes kNotConfigured = {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"}};

struct CombinedRow {
  const char* what;
  Attributes attributes;
  std::map<int32_t, std::pair<int32_t, std::string>> expected;
};

TEST(ControllerAlerts, AlertsOfCombinedConditions) {
  const CombinedRow rows[] = {
      {"cache arrays in use", {{"ATTR_NAME_CACHE_ARRAY_COUNT", "  +3"}}, {{813, {0, k813}}}},
      {"cache array count without digits", {{"ATTR_NAME_CACHE_ARRAY_COUNT", "none"}}, {}},
      {"no cache arrays", {{"ATTR_NAME_CACHE_ARRAY_COUNT", "0"}}, {}},
      {"optional write cache missing",
       {{"ATTR_NAME_CORBEL_CACHE_SUPPORTED", "ATTR_VALUE_CORBEL_CACHE_SUPPORTED_TRUE"},
        {"ATTR_NAME_CORBEL_CACHE_INSTALLED", "ATTR_VALUE_CORBEL_CACHE_INSTALLED_FALSE"}},
       {{306, {1, k306}}}},
      {"optional write cache installed",
       {{"ATTR_NAME_CORBEL_CACHE_SUPPORTED", "ATTR_VALUE_CORBEL_CACHE_SUPPORTED_TRUE"},
        {"ATTR_NAME_CORBEL_CACHE_INSTALLED", "ATTR_VALUE_CORBEL_CACHE_INSTALLED_TRUE"}},
       {}},
      {"cache problem", kCacheProblem, {{351, {3, k351}}}},
      {"cache problem with a dirty write cache",
       {kCacheProblem[0], {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_CORBEL_CACHE"}},
       {{305, {2, "The write cache for this device is currently disabled. Please restart the system and follow the "
                  "boot-time prompts to re-enable the write cache on this controller."}}}},
      {"cache problem with a detected error",
       {kCacheProblem[0], {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_DIRVA"}},
       {{351, {3, k351}}, {857, {3, k857}}}},
      {"detected cache error alone", {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_DIRVA"}}, {}},
      {"no drives", {{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"}, kNotConfigured[0]}, {{267, {1, k267}}}},
      {"cache not configured, no logical drive count", kNotConfigured, {{347, {1, k347}}}},
      {"cache not configured in HBA mode",
       {kNotConfigured[0], {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}},
       {}},
      {"cache not configured, HBA mode enabled without a mode",
       {kNotConfigured[0], {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
       {}},
      {"cache not configured, HBA mode enabled in another mode",
       {kNotConfigured[0], {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"},
        {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"}},
       {{347, {1, k347}}}},
      {"cache not configured, no data logical drives",
       {kNotConfigured[0], {"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "0"}},
       {}},
      {"temperature warning and a changed power mode",
       {{"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE"},
        {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE"}},
       {{841, {1, "The device has crossed a critical temperature threshold and performance has been reduced to prevent "
                  "damaging components."}},
        {842, {0, "A new power mode was configured."}}}},
      {"both cache flags",
       {{"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE"},
        {"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE"},
        {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES"}},
       {{830, {1, "Missing or failed battery/capacitor. A Quickstow with write-back cache write policy has been detected "
                  "with No Battery Write Cache enabled. To prevent data loss caused by a power outage, connect a "
                  "battery/capacitor as soon as possible."}},
        {794, {1, "Device Cache Module flash memory is not installed. Unsupported Configuration Cache Module "
                  "functionality is limited. Action Install the flash memory to remove these limitations."}},
        {774, {1, "This device does not currently have sufficient resources to perform caching operations. Caching "
                  "operations are temporarily suspended. "}}}},
      {"unnamed values", {{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"},
                          {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_OK"},
                          {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_OK"},
                          {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NONE"}},
       {}},
      {"port alerts without mixed-mode support",
       {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
        {"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "1"}},
       {}},
  };
  for (const CombinedRow& row : rows) {
    LibraryController c;
    c.set(kQuiet);
    c.set(row.attributes);
    c.getDeviceAlerts();
    auto expected = row.expected;
    for (auto& [code, alert] : expected) alert.second = fullText(alert.second);
    EXPECT_EQ(c.alerts(), expected) << row.what;
  }
}

// Logical drives below the controller (through an array, so that the
// search goes down the whole tree) against the data logical drive count.
TEST(ControllerAlerts, CacheNotEnabledCountsBypassingLogicalDrives) {
  struct Row {
    const char* count;
    std::vector<std::pair<const char*, const char*>> drives;  // type, accelerator
    bool alert;
  };
  const char* kData = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
  const char* kPrimary = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY";
  const char* kBypass = "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS";
  const char* kCache = "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE";
  const Row rows[] = {
      {"2", {{kData, kBypass}, {kData, kBypass}}, false},
      {"2", {{kData, kBypass}, {kData, kCache}}, true},
      {"1", {{kData, kBypass}, {kPrimary, kBypass}}, false},
      {"1", {{kData, kBypass}, {kPrimary, kCache}}, true},
      {"0", {{kPrimary, kCache}}, true},
      {"0", {}, false},
  };
  for (const Row& r : rows) {
    LibraryController c;
    c.set(kQuiet);
    c.set(kNotConfigured);
    c.set({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", r.count}});
    auto array = c.child("ATTR_VALUE_TYPE_ARRAY", "A", {});
    int n = 0;
    for (const auto& [type, accelerator] : r.drives)
      c.child("ATTR_VALUE_TYPE_LOGICAL_DRIVE", std::to_string(++n),
              {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", type}, {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", accelerator}}, array);
    c.getDeviceAlerts();
    EXPECT_EQ(c.codes().count(347), r.alert ? 1u : 0u) << r.count << " " << r.drives.size();
  }
}

TEST(ControllerAlerts, PortSummary) {
  struct Port {
    Attributes attributes;
  };
  struct Row {
    const char* what;
    Attributes controller;
    std::vector<Attributes> ports;
    std::set<int32_t> codes;
    bool oneMode;
  };
  const Attributes mixed = {{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}};
  const std::pair<std::string, std::string> changed = {"ATTR_NAME_PORT_MODE_CHANGED",
                                                       "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"};
  const std::pair<std::string, std::string> oneMode = {"ATTR_NAME_PORT_HAS_ONE_MODE",
                                                       "ATTR_VALUE_PORT_HAS_ONE_MODE_TRUE"};
  auto with = [](Attributes a, std::initializer_list<std::pair<std::string, std::string>> more) {
    a.insert(a.end(), more);
    return a;
  };
  const Row rows[] = {
      {"pending change", with(mixed, {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"}}),
       {{changed}}, {962}, false},
      {"pending change without a mode", mixed, {{changed}}, {962}, false},
      {"pending change in an unknown mode",
       with(mixed, {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_UNKNOWN"}}), {{changed}}, {}, false},
      {"encryption with a port in HBA mode",
       with(mixed, {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}}),
       {{{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"}}}, {964}, false},
      {"encryption with a port in RAID mode",
       with(mixed, {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}}),
       {{{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_RAID"}}}, {}, false},
      {"encryption value too short to test", with(mixed, {{"ATTR_NAME_ENCRYPTION_ENABLED", "X"}}),
       {{{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_MIXED"}}}, {}, false},
      {"HBA-able port with logical drives", with(mixed, {{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "2"}}),
       {{{"ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "3"}}}, {965}, false},
      {"HBA-able port without logical drives", with(mixed, {{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "0"}}),
       {{{"ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "2"}}}, {}, false},
      {"port not able to run HBA mode", with(mixed, {{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "2"}}),
       {{{"ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "5"}}}, {}, false},
      {"last port decides one mode", mixed, {{oneMode}, {}}, {}, false},
      {"last port has one mode", mixed, {{}, {oneMode}}, {}, true},
  };
  for (const Row& r : rows) {
    LibraryController c;
    c.set(kQuiet);
    c.set(r.controller);
    int n = 0;
    for (const Attributes& p : r.ports) c.child("ATTR_VALUE_TYPE_PORT", std::to_string(++n), p);
    c.getDeviceAlerts();
    EXPECT_EQ(c.codes(), r.codes) << r.what;
    EXPECT_EQ(c.hasOneMode(), r.oneMode) << r.what;
  }
}

TEST(ControllerAlerts, PortsUntouchedWithoutMixedModeSupport) {
  LibraryController c;
  c.set(kQuiet);
  c.setHasOneMode(true);
  c.child("ATTR_VALUE_TYPE_PORT", "1", {{"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"}});
  c.getDeviceAlerts();
  EXPECT_TRUE(c.hasOneMode());
  EXPECT_TRUE(c.codes().empty());
}

TEST(ControllerAlerts, FailedControllers) {
  const std::string lockedUp =
      "Run savesupportarchive. Please restart the server. Install the latest version of controller firmware. If the "
      "condition persists, please contact Tolvex support.";
  struct Row {
    Attributes attributes;
    int32_t code;
    std::string message;
  };
  const Row rows[] = {
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"},
        {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "4660"}},
       851,
       lockedUp + "|1234h"},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"}, {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "0"}},
       851,
       lockedUp},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"}, {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "10"}},
       851,
       lockedUp + "|000Ah"},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"}}, 851, lockedUp},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT"}},
       858,
       "The current driver does not allow for configuration of this controller. Please update to the correct version "
       "of the driver for this controller."},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_MISSING_NODE"}},
       863,
       "The controller requires the scsi_generic (sg) module for configuration. Please load the sg module."},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_COMMUNICATION_FAILED"}},
       859,
       "The controller did not respond correctly to configuration commands. A hardware failure may have occurred. "
       "Possible solutions for this problem include: Check the power cables and all connections. Then, use Refresh to "
       "attempt to communicate with the controller. Upgrade the controller firmware to the latest version.<LI>Check "
       "product documentation to make sure you are using a supported configuration."},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OFFLINE"}}, 860, "The controller is currently offline."},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_POWEROFF"}}, 861, "The controller is currently powered off."},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNKNOWN"}},
       862,
       "The controller is in an unknown error state. Please restart the system."},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SOMETHING_ELSE"}}, 851, ""},
      {{}, 851, ""},
  };
  for (const Row& r : rows) {
    LibraryController c(TavorLineSettings{}, "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER");
    // The conditions of a working controller count for nothing here.
    c.set({{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"}});
    c.set(r.attributes);
    EXPECT_EQ(c.getDeviceAlerts().GetReturnCode(), 0);
    const std::map<int32_t, std::pair<int32_t, std::string>> expected = {{r.code, {3, fullText(r.message)}}};
    EXPECT_EQ(c.alerts(), expected) << r.message;
  }
}

TEST(ControllerAlerts, OnlyLibraryControllersOfAKnownTypeGetAlerts) {
  LibraryController other(TavorLineSettings{}, "ATTR_VALUE_TYPE_PORT");
  other.set({{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"}});
  EXPECT_EQ(other.getDeviceAlerts().GetReturnCode(), 0);
  EXPECT_TRUE(other.codes().empty());

  LibraryController firstFamily;
  firstFamily.setFeature(featVantleArrayController, 0);
  firstFamily.set({{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"}});
  EXPECT_EQ(firstFamily.getDeviceAlerts().GetReturnCode(), -1);
  EXPECT_TRUE(firstFamily.codes().empty());
  EXPECT_FALSE(firstFamily.hasOneMode());
}

TEST(ControllerAlerts, RepeatedRunsFollowTheController) {
  LibraryController c;
  c.set(kQuiet);
  c.set({{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_FAILED"},
         {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE"}});
  c.getDeviceAlerts();
  const auto first = c.alerts();
  EXPECT_EQ(c.codes(), (std::set<int32_t>{263, 842}));

  // Nothing changed: the same alerts, once each.
  c.getDeviceAlerts();
  EXPECT_EQ(c.alerts(), first);

  // The battery is charging: its alert takes the new condition's code and
  // level; the failed one goes.
  c.set({{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED"}});
  c.getDeviceAlerts();
  EXPECT_EQ(c.codes(), (std::set<int32_t>{772, 842}));
  EXPECT_EQ(c.alerts().at(772).first, 1);

  // Every condition cleared: no alert is left.
  c.set({{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"}});
  c.unset("ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE");
  c.getDeviceAlerts();
  EXPECT_TRUE(c.codes().empty());
}

TEST(ControllerAlerts, OtherAlertsOfTheControllerStay) {
  LibraryController c;
  c.set(kQuiet);
  DeviceAlerts::create(&c, &c, c.device, "kept", static_cast<EnumDeviceAlertLevel>(1), 5000);
  c.set({{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_FAILED"}});
  c.getDeviceAlerts();
  c.set({{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"}});
  c.getDeviceAlerts();
  EXPECT_EQ(c.codes(), (std::set<int32_t>{5000}));
}

TEST(ControllerAlerts, HbaOnly) {
  struct Row {
    const char* mode;  // null: no mode attribute
    bool hbaOnly;
  };
  const Row rows[] = {{"ATTR_VALUE_CONTROLLER_MODE_HBA", true},
                      {"ATTR_VALUE_CONTROLLER_MODE_MIXED", false},
                      {"ATTR_VALUE_CONTROLLER_MODE_VANTLEARRAY", false},
                      {"ATTR_VALUE_CONTROLLER_MODE_UNKNOWN", false},
                      {nullptr, false}};
  for (const Row& r : rows) {
    LibraryController c;
    if (r.mode) c.set({{"ATTR_NAME_CONTROLLER_MODE", r.mode}});
    c.child("ATTR_VALUE_TYPE_PORT", "1", {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"}});
    EXPECT_EQ(c.isControllerHBAOnly(), r.hbaOnly) << (r.mode ? r.mode : "none");
  }
  LibraryController firstFamily;
  firstFamily.setFeature(featVantleArrayController, 0);
  EXPECT_TRUE(firstFamily.isControllerHBAOnly());
}

// An operation that answers the given status.
class StatusOperation : public faketree::Operation {
 public:
  StatusOperation(const char* name, std::string status)
      : faketree::Operation(name, Core::DeviceOperation::WRITE), status_(std::move(status)) {}
  Core::OperationReturn visit(Core::Device& device) override {
    faketree::Operation::visit(device);
    return Core::OperationReturn(status_);
  }

 private:
  std::string status_;
};

TEST(LibraryControllerRefresh, StorageVolumeDiscoveryAndAlerts) {
  struct Row {
    const char* what;
    bool allowed;
    bool offered;
    const char* status;
    int calls;
    int32_t code, api;
  };
  const Row rows[] = {
      {"discovery succeeds", true, true, "ATTR_VALUE_STATUS_SUCCESS", 1, 0, 0},
      {"discovery fails with an unmapped status", true, true, "ATTR_VALUE_STATUS_NOT_A_KNOWN_STATUS", 1, -5, 6},
      {"discovery switched off", false, true, "ATTR_VALUE_STATUS_NOT_A_KNOWN_STATUS", 0, 0, 0},
      {"discovery not offered", true, false, "ATTR_VALUE_STATUS_NOT_A_KNOWN_STATUS", 0, 0, 0},
  };
  for (const Row& r : rows) {
    auto* op = new StatusOperation("OPERATION_DISCOVER_STORAGE_VOLUMES", r.status);
    Common::shared_ptr<Core::DeviceOperation> held(op);
    TavorLineSettings settings;
    settings.discoverStorageVolumes = r.allowed;
    LibraryController c(settings);
    if (r.offered) {
      c.ops->push_back(held);
      c.device->RefreshOperations();
    }
    c.set(kQuiet);
    c.set({{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_FAILED"}});
    c.getDeviceAlerts();
    ASSERT_EQ(c.codes(), (std::set<int32_t>{263})) << r.what;

    c.set({{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"},
           {"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE"}});
    const Ret ret = c.updateAdapterDynamicProperties();
    EXPECT_EQ(ret.GetReturnCode(), r.code) << r.what;
    EXPECT_EQ(ret.GetAPIReturnCode(), r.api) << r.what;
    EXPECT_EQ(op->calls, r.calls) << r.what;
    // The refresh derives the alerts again: the battery's went, the flash
    // memory's came.
    EXPECT_EQ(c.codes(), (std::set<int32_t>{794})) << r.what;
  }
}

}  // namespace
