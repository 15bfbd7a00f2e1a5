// The feature rules as data. T(name) is the attribute's true value
// ("ATTR_VALUE_<stem>_TRUE" for "ATTR_NAME_<stem>"), P(name) its presence
// and O(name) an offered operation. Flag 355 is the model's
// featSealvaultOnestepModeSupport. A later rule may override an earlier
// one, so the order of the table is part of the rules.
#include "velkor/backend/tavor/LibraryControllerFeatures.h"

#include <cstdint>
#include <string>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"

namespace library_features {

namespace {

enum class Rule : uint8_t {
  Set,              // every flag = value
  EqualsTrue,       // flag i = T(attribute i)
  SetWhenTrue,      // every flag = 1 when T(a)
  SetEachWhenTrue,  // flag i = 1 when T(attribute i)
  SetWhenBothTrue,  // every flag = 1 when T(a) and T(b)
  SetWhenPresent,   // every flag = 1 when P(a)
  EqualsOffered,    // flag = O(a)
  SoftwareRaid,
  RecoverCache,
  DriveWritePolicy,
  StatisticsRunning,
  CacheWithoutBattery,
  ParityRaid,
};

constexpr int kEnd = -1;

struct Row {
  int number;
  Rule rule;
  int value;
  int flags[8];
  const char* attributes[6];
};

// The construction's rules, numbered for the refresh's list.
const Row kRows[] = {
    {1, Rule::Set, 1, {featVantleArrayController, featRaid0, featRaid1, featRaid10, featRaid5, feat64BitLBA,
                       featForceOnline, featUARTControlSupport}, {}},
    {2, Rule::EqualsTrue, 0, {featBackplaneDiscoveryProtocolSupport, kEnd},
     {"ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG"}},
    {3, Rule::EqualsTrue, 0,
     {featSSDCachingConfigCacheLineSupport, featSSDCaching64KBCacheLineSupport, featSSDCaching128KBCacheLineSupport,
      featSSDCaching256KBCacheLineSupport, kEnd},
     {"ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED", "ATTR_NAME_SSD_CACHING_64KB_CACHE_LINE_SUPPORTED",
      "ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED", "ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED"}},
    {4, Rule::EqualsTrue, 0, {featClearConfigSupport, kEnd}, {"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED"}},
    {5, Rule::EqualsTrue, 0, {featAllRaidRPISupport, kEnd}, {"ATTR_NAME_ALL_RAID_RPI_SUPPORTED"}},
    {6, Rule::EqualsTrue, 0, {featRunTimeConnectorModeChangeSupport, kEnd},
     {"ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED"}},
    {7, Rule::EqualsTrue, 0, {featLatencySupport, kEnd}, {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED"}},
    {8, Rule::EqualsTrue, 0, {featGreaterThan2TiBDriveSupport, kEnd},
     {"ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED"}},
    {9, Rule::EqualsTrue, 0, {featInconsistencyRepairPolicySupport, kEnd},
     {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY_SUPPORTED"}},
    {10, Rule::EqualsTrue, 0, {featLogicalDeviceEraseSupport, kEnd}, {"ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED"}},
    {11, Rule::EqualsTrue, 0, {featDualDomainSupported, kEnd}, {"ATTR_NAME_DUAL_DOMAIN_SUPPORTED"}},
    {12, Rule::EqualsTrue, 0, {featLunProfilingSupport, kEnd}, {"ATTR_NAME_LUN_PROFILING_SUPPORTED"}},
    {13, Rule::EqualsTrue, 0, {featNotifyDriverOnEvent, kEnd}, {"ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED"}},
    {14, Rule::EqualsTrue, 0, {featPortRateLimitSupport, kEnd}, {"ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED"}},
    {15, Rule::EqualsTrue, 0, {featDegradedPerformanceOptimizationSupport, kEnd},
     {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION_SUPPORTED"}},
    {16, Rule::EqualsTrue, 0, {featPowerModeSupport, kEnd}, {"ATTR_NAME_POWER_MODE_SUPPORTED"}},
    {17, Rule::EqualsTrue, 0, {featSurvivalModeSupport, kEnd}, {"ATTR_NAME_SURVIVAL_MODE_SUPPORTED"}},
    {18, Rule::EqualsTrue, 0, {feat4KSupport, kEnd}, {"ATTR_NAME_4K_RAID_SUPPORTED"}},
    {19, Rule::EqualsTrue, 0, {featOverProvisioningOptimizationSupport, kEnd},
     {"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED"}},
    {20, Rule::EqualsTrue, 0, {featOnlineSplitMirrorSupport, kEnd}, {"ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED"}},
    {21, Rule::EqualsTrue, 0, {featSplitMirrorSupport, kEnd}, {"ATTR_NAME_SPLIT_MIRROR_SUPPORTED"}},
    {22, Rule::EqualsTrue, 0, {featPredictiveSpareRebuildSupport, kEnd}, {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED"}},
    {23, Rule::EqualsTrue, 0, {featRPISupport, kEnd}, {"ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED"}},
    {24, Rule::EqualsTrue, 0, {featRapidRebuildSupport, kEnd}, {"ATTR_NAME_RAPID_REBUILD_SUPPORTED"}},
    {25, Rule::EqualsTrue, 0, {featRecoveryROMSupport, kEnd}, {"ATTR_NAME_RECOVERY_ROM_SUPPORTED"}},
    {26, Rule::EqualsTrue, 0, {featRequerySupport, kEnd}, {"ATTR_NAME_REQUERY_COMMAND_SUPPORTED"}},
    {27, Rule::EqualsTrue, 0, {featRoamingSpareSupport, kEnd}, {"ATTR_NAME_ROAMING_SPARES_SUPPORTED"}},
    {28, Rule::EqualsTrue, 0, {featSMRVirtualizationSupport, kEnd}, {"ATTR_NAME_SMR_VIRTUALIZATION_SUPPORTED"}},
    {29, Rule::EqualsTrue, 0, {featSSDCachingOn4KCacheVolSupport, featSSDCachingOn4KDataVolSupport, kEnd},
     {"ATTR_NAME_SSD_CACHING_4K_CACHE_VOLS_SUPPORTED", "ATTR_NAME_SSD_CACHING_4K_DATA_VOLS_SUPPORTED"}},
    {30, Rule::SetWhenTrue, 0, {featCacheSupport, featReadCacheChangeable, kEnd}, {"ATTR_NAME_CACHE_OPERATIONS_SUPPORTED"}},
    {31, Rule::Set, 0,
     {featGlobalPhysicalDevicesReadCachePolicy, featSealvaultOnestepModeSupport, featSealvaultVolatileKeySupport,
      featSealvaultRemoteKeyManagamentSupport, featSealvaultControllerPasswordSupport, kEnd},
     {}},
    {32, Rule::EqualsTrue, 0, {featSealvaultImportMasterKeySupport, kEnd},
     {"ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_IMPORT_FOREIGN_KEYS"}},
    {33, Rule::EqualsTrue, 0, {featSealvaultFwLockSupport, kEnd}, {"ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_FIRMWARE_LOCK"}},
    {34, Rule::EqualsTrue, 0, {featBootConnectorSupport, kEnd}, {"ATTR_NAME_BOOT_CONNECTOR_SUPPORTED"}},
    {35, Rule::EqualsTrue, 0, {featOOBInterfaceSettingSupport, kEnd}, {"ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED"}},
    {36, Rule::SoftwareRaid, 0, {kEnd}, {"ATTR_NAME_IS_SOFTWARE_RAID"}},
    {37, Rule::EqualsTrue, 0, {featPCIeRelaxedOrderingSupport, kEnd}, {"ATTR_NAME_PCIE_RELAXED_ORDERING_SUPPORTED"}},
    {38, Rule::Set, 1, {featSeepromUpdateFeature, kEnd}, {}},
    {39, Rule::SetWhenTrue, 0, {featEncryptionSupport, kEnd}, {"ATTR_NAME_ENCRYPTION_SUPPORTED"}},
    {40, Rule::SetWhenTrue, 0, {featVantleHBASupport, kEnd}, {"ATTR_NAME_VANTLE_HBA_MODE_SUPPORTED"}},
    {41, Rule::SetWhenTrue, 0, {featHBAMode, kEnd}, {"ATTR_NAME_HBA_MODE_SUPPORTED"}},
    {42, Rule::SetWhenTrue, 0, {featSecureErase, kEnd}, {"ATTR_NAME_DRIVE_ERASE_SUPPORTED"}},
    {43, Rule::SetWhenTrue, 0, {featVantleArrayRapidParityInitSupport, kEnd},
     {"ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED"}},
    {44, Rule::SetWhenTrue, 0, {featRaid1WriteBufferingSupport, kEnd},
     {"ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING"}},
    {45, Rule::SetWhenPresent, 0, {featHeatSensor, kEnd}, {"ATTR_NAME_CONTROLLER_TEMPERATURE"}},
    {46, Rule::Set, 1, {featGlobalPhysicalDevicesWriteCachePolicy, featEnableHDDCache, kEnd}, {}},
    {47, Rule::RecoverCache, 0, {kEnd}, {"ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE", "OPERATION_WRITE_RECOVER_CACHE_MODULE"}},
    {48, Rule::Set, 0,
     {featDriveWCPolicySupport, featDriveWCPolicySupportConfigured, featDriveWCPolicySupportUnconfigured,
      featDriveWCPolicySupportHBA, featDriveWCPolicySupportSAS, featDriveWCPolicySupportSATA,
      featDriveWCPolicySupportNVME, kEnd},
     {}},
    {49, Rule::DriveWritePolicy, 0, {kEnd}, {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT"}},
    {50, Rule::SetEachWhenTrue, 0,
     {featDriveWCPolicySupportConfigured, featDriveWCPolicySupportUnconfigured, featDriveWCPolicySupportHBA,
      featDriveWCPolicySupportSAS, featDriveWCPolicySupportSATA, featDriveWCPolicySupportNVME, kEnd},
     {"ATTR_NAME_DWC_POLICY_SUPPORTS_CONFIGURED", "ATTR_NAME_DWC_POLICY_SUPPORTS_UNCONFIGURED",
      "ATTR_NAME_DWC_POLICY_SUPPORTS_HBA", "ATTR_NAME_DWC_POLICY_SUPPORTS_SAS", "ATTR_NAME_DWC_POLICY_SUPPORTS_SATA",
      "ATTR_NAME_DWC_POLICY_SUPPORTS_NVME"}},
    {51, Rule::SetWhenPresent, 0, {featPerformanceMode, kEnd}, {"ATTR_NAME_PERFORMANCE_PROFILE"}},
    {52, Rule::SetWhenBothTrue, 0, {featRaid50, kEnd}, {"ATTR_NAME_RAID_50_SUPPORTED", "ATTR_NAME_RAID_50_ENABLED"}},
    {53, Rule::SetWhenBothTrue, 0, {featRaid60, featRaid60RS, kEnd},
     {"ATTR_NAME_RAID_60_SUPPORTED", "ATTR_NAME_RAID_60_ENABLED"}},
    {54, Rule::SetWhenBothTrue, 0, {featRaid1ZAD, featRaid10ZAD, kEnd},
     {"ATTR_NAME_NWAY_MIRRORING_SUPPORTED", "ATTR_NAME_NWAY_MIRRORING_ENABLED"}},
    {55, Rule::SetWhenTrue, 0, {featRaid6, featRaid6RS, kEnd}, {"ATTR_NAME_IS_PELION_SUPPORTED"}},
    {56, Rule::SetWhenTrue, 0, {featControllerSanitizeSupport, kEnd}, {"ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED"}},
    {57, Rule::SetWhenTrue, 0, {featSSDIOBypassDriverSupport, kEnd}, {"ATTR_NAME_IO_BYPASS_SUPPORTED"}},
    {58, Rule::SetEachWhenTrue, 0,
     {featSanitizeOnHBAModeSupport, featSanitizeOnMixedModeSupport, featSanitizeOnRAIDModeSupport,
      featSanitizeLockAntiFreezeSupport, featSanitizeLockFreezeSupport, kEnd},
     {"ATTR_NAME_SANITIZE_ON_HBA", "ATTR_NAME_SANITIZE_ON_MIXED", "ATTR_NAME_SANITIZE_ON_RAID",
      "ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED", "ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED"}},
    {59, Rule::EqualsTrue, 0, {featWriteCacheBypassThresholdSupport, kEnd},
     {"ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED"}},
    {60, Rule::SetWhenTrue, 0, {featVantleCacheRaid5, kEnd}, {"ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED"}},
    {61, Rule::EqualsTrue, 0, {featTemperatureSensorSupport, kEnd}, {"ATTR_NAME_BMIC_SENSOR_SUPPORTED"}},
    {62, Rule::SetWhenTrue, 0, {featHBAModeLEDSupport, kEnd}, {"ATTR_NAME_HBA_MODE_LED_SUPPORT"}},
    {63, Rule::SetWhenTrue, 0, {featFenlowBackupSupport, kEnd},
     {"ATTR_NAME_BACKUP_POWER_AND_FENLOW_BACKUP_STATUS_SUPPORTED"}},
    {64, Rule::SetWhenTrue, 0, {featVantleCacheSupport, featVantleCacheRaid0, kEnd}, {"ATTR_NAME_SSD_CACHING_SUPPORTED"}},
    {65, Rule::SetWhenTrue, 0, {featVantleCacheRaid1, featVantleCacheRaid10, kEnd},
     {"ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED"}},
    {66, Rule::SetWhenTrue, 0, {featVantleCacheRaid5, featVantleCacheRaid50, kEnd},
     {"ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED"}},
    {67, Rule::SetWhenTrue, 0, {featVantleCacheRaid6, featVantleCacheRaid60, kEnd},
     {"ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED"}},
    {68, Rule::SetWhenTrue, 0, {featI2CSetSupport, featOBSISupport, kEnd}, {"ATTR_NAME_CONTROLLER_I2C_SET_SUPPORTED"}},
    {69, Rule::SetWhenTrue, 0, {featI2CGetSupport, featOBSISupport, kEnd}, {"ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED"}},
    {70, Rule::EqualsOffered, 0, {featAdapterStatsDataCollectionMode, kEnd}, {"OPERATION_WRITE_SET_PMS_STATE"}},
    {71, Rule::StatisticsRunning, 0, {featAdapterStatsResetCounters, kEnd}, {"ATTR_NAME_PMS_RUNNING"}},
    {72, Rule::Set, 1, {featSMPPassthrough, kEnd}, {}},
    {73, Rule::Set, 0, {featOFASupport, featOFASoftResetSupport, kEnd}, {}},
    {74, Rule::Set, 0, {featSaveCustomDefaults, featInteractiveUartSupport, featSmartPoll, kEnd}, {}},
    {75, Rule::CacheWithoutBattery, 0, {featCacheWithoutBattery, kEnd}, {}},
    {76, Rule::ParityRaid, 0, {kEnd}, {"ATTR_NAME_PARITY_RAID_SUPPORTED"}},
    {77, Rule::EqualsTrue, 0, {featExpanderMinimumScanDurationSupport, kEnd},
     {"ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED"}},
};

// How the refresh evaluates a row again.
enum class Again : uint8_t {
  Same,
  Cleared,         // the flags are set to 0
  FirstFlagOnly,   // the rule, for its first flag alone
  WhenAggressive,  // the rule, only while the aggressive surface-analysis attribute is present
};

struct RefreshStep {
  int row;
  Again again;
};

const RefreshStep kRefresh[] = {
    {38, Again::Cleared}, {40, Again::Same}, {41, Again::Same}, {42, Again::Same}, {11, Again::Same},
    {43, Again::Same},    {44, Again::Same}, {71, Again::Same}, {45, Again::Same}, {46, Again::Same},
    {47, Again::Same},    {49, Again::Same}, {51, Again::Same}, {52, Again::Same}, {53, Again::Same},
    {59, Again::Same},    {61, Again::WhenAggressive},          {63, Again::Same}, {62, Again::Same},
    {63, Again::Same},    {68, Again::FirstFlagOnly},           {69, Again::FirstFlagOnly},
    {75, Again::Same},    {76, Again::Same},
};

bool isTrueValue(const Common::shared_ptr<Core::Device>& d, const char* name) {
  const std::string n = name;
  const std::string prefix = "ATTR_NAME_";
  if (n.compare(0, prefix.size(), prefix) != 0) return false;
  return d->hasAttributeAndIs(n, "ATTR_VALUE_" + n.substr(prefix.size()) + "_TRUE");
}

void apply(VelkAdapter& a, const Row& row, int flagLimit) {
  const Common::shared_ptr<Core::Device> d = a.getVantleArrayAdapterDevicePtr();
  auto each = [&](auto&& f) {
    for (int i = 0; i < 8 && i < flagLimit && row.flags[i] != kEnd; ++i) f(i, static_cast<FeatureEnum>(row.flags[i]));
  };
  auto set = [&](int flag, int value) { a.setFeature(static_cast<FeatureEnum>(flag), value); };
  const char* first = row.attributes[0];
  switch (row.rule) {
    case Rule::Set:
      each([&](int, FeatureEnum f) { a.setFeature(f, row.value); });
      if (row.number == 74) TavorAdapterLine::markSettingsUnsupported(a);
      break;
    case Rule::EqualsTrue:
      each([&](int i, FeatureEnum f) { a.setFeature(f, isTrueValue(d, row.attributes[i]) ? 1 : 0); });
      break;
    case Rule::SetWhenTrue:
      if (isTrueValue(d, first)) each([&](int, FeatureEnum f) { a.setFeature(f, 1); });
      break;
    case Rule::SetEachWhenTrue:
      each([&](int i, FeatureEnum f) {
        if (isTrueValue(d, row.attributes[i])) a.setFeature(f, 1);
      });
      break;
    case Rule::SetWhenBothTrue:
      if (isTrueValue(d, first) && isTrueValue(d, row.attributes[1])) each([&](int, FeatureEnum f) { a.setFeature(f, 1); });
      break;
    case Rule::SetWhenPresent:
      if (d->hasAttribute(first)) each([&](int, FeatureEnum f) { a.setFeature(f, 1); });
      break;
    case Rule::EqualsOffered:
      each([&](int, FeatureEnum f) { a.setFeature(f, d->hasOperation(first) ? 1 : 0); });
      break;
    case Rule::SoftwareRaid:
      if (isTrueValue(d, first)) {
        set(featSoftwareRAIDSupport, 1);
        set(featDegradedPerformanceOptimizationSupport, 0);
        set(featCacheSupport, 0);
        set(featVantleCacheSupport, 0);
      } else {
        set(featSoftwareRAIDSupport, 0);
      }
      break;
    case Rule::RecoverCache:
      if (isTrueValue(d, first)) {
        set(featRecoverCacheModuleSupport, 1);
        set(featRecoverCacheOperationSupport, d->hasOperation(row.attributes[1]) ? 1 : 0);
      } else {
        set(featRecoverCacheModuleSupport, 0);
      }
      break;
    case Rule::DriveWritePolicy:
      if (isTrueValue(d, first)) {
        set(featDriveWCPolicySupport, 1);
        set(featGlobalPhysicalDevicesWriteCachePolicy, 0);
      }
      break;
    case Rule::StatisticsRunning: {
      const bool running = isTrueValue(d, first);
      set(featAdapterStatsResetCounters, running ? 1 : -1);
      TavorAdapterLine::setStatisticsCollection(a, running);
      break;
    }
    case Rule::CacheWithoutBattery:
      set(featCacheWithoutBattery,
          a.getFeature(featCacheSupport) == 1 && a.getFeature(featFenlowBackupSupport) != 1 ? 1 : 0);
      break;
    case Rule::ParityRaid:
      if (isTrueValue(d, first)) {
        set(featParityRAIDSupport, 1);
      } else if (d->hasAttributeAndIs(first, "ATTR_VALUE_PARITY_RAID_SUPPORTED_FALSE")) {
        for (FeatureEnum f : {featParityRAIDSupport, featRaid5, featRaid6, featRaid50, featRaid60}) set(f, 0);
      }
      break;
  }
}

const Row& row(int number) { return kRows[number - 1]; }

static_assert(sizeof kRows / sizeof kRows[0] == 77, "rows numbered 1 to 77 in order");

}  // namespace

void applyAtConstruction(VelkAdapter& adapter) {
  for (const Row& r : kRows) apply(adapter, r, 8);
}

void applyAtRefresh(VelkAdapter& adapter) {
  const Common::shared_ptr<Core::Device> d = adapter.getVantleArrayAdapterDevicePtr();
  for (const RefreshStep& step : kRefresh) {
    const Row& r = row(step.row);
    switch (step.again) {
      case Again::Same:
        apply(adapter, r, 8);
        break;
      case Again::Cleared:
        for (int i = 0; i < 8 && r.flags[i] != kEnd; ++i) adapter.setFeature(static_cast<FeatureEnum>(r.flags[i]), 0);
        break;
      case Again::FirstFlagOnly:
        apply(adapter, r, 1);
        break;
      case Again::WhenAggressive:
        if (d->hasAttribute("ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE")) apply(adapter, r, 8);
        break;
    }
  }
}

}  // namespace library_features
