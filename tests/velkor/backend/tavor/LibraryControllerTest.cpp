// A library controller built from its library device: the values it
// starts with, its feature flags (each rule, the rules that override
// others, and those a refresh evaluates again) and its member limits.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/velkor/backend/tavor/LibraryDevice.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"

namespace library_controller_test {

using librarydevice::Attributes;
using librarydevice::Built;
using librarydevice::Flags;

// The flags of a device without attributes or operations: the unconditional
// ones (333, 0, 1, 4, 3, 45, 202, 295; 294; 299, 16; 290) and 274 at -1.
const Flags kBare = {{333, 1}, {0, 1}, {1, 1}, {4, 1}, {3, 1}, {45, 1}, {202, 1}, {295, 1}, {294, 1},
                     {299, 1}, {16, 1}, {290, 1}, {274, -1}};

Flags with(Flags base, const Flags& changes) {
  for (const auto& [index, value] : changes) {
    if (value == 0)
      base.erase(index);
    else
      base[index] = value;
  }
  return base;
}

std::string truth(const std::string& name) { return "ATTR_VALUE_" + name.substr(10) + "_TRUE"; }

TEST(LibraryController, StartingValuesAndLimits) {
  Built b({}, {}, 2);
  const VelkAdapter& a = *b.adapter;
  EXPECT_EQ(a.getAddr().getAdapterID(), 2u);
  EXPECT_STREQ(a.getAddr2().getAppName(), "velkor");
  EXPECT_EQ(static_cast<int>(a.getAdapterType()), 1280);
  EXPECT_TRUE(a.isSataNCQSupported());
  EXPECT_EQ(static_cast<int>(a.getGlobalPhysicalDevicesReadCachePolicy()), 3);
  EXPECT_STREQ(a.getBiosVersion(), "0");
  EXPECT_STREQ(a.getFirmwareBootVersion(), "0");
  EXPECT_STREQ(a.getVpdAssemblyPn(), "0");
  EXPECT_STREQ(a.getFsaApiVersion(), "0");
  EXPECT_EQ(a.getMaxLogicalDriveMembers(), 128u);
  EXPECT_EQ(a.getMaxRaid0Members(), 128u);
  EXPECT_EQ(a.getMaxRaid1EMembers(), 128u);
  EXPECT_EQ(a.getMaxRaid5Members(), 128u);
  EXPECT_EQ(a.getMaxRaid5EEMembers(), 128u);
  EXPECT_EQ(a.getMaxRaid6Members(), 128u);
  EXPECT_EQ(a.getMinStripeSize(), 8);
  EXPECT_EQ(a.getMaxStripeSize(), 1024);
  EXPECT_EQ(a.getSaveCustomDefaultSetting(), -1);
  EXPECT_EQ(static_cast<int>(a.getSmartPollSetting()), -1);
  EXPECT_FALSE(a.isStatisticDataCollectionEnabled());
  EXPECT_EQ(a.getVantleArrayAdapterDevicePtr().get(), b.device.get());
  EXPECT_EQ(b.flags(), kBare);
}

TEST(LibraryController, FeatureRules) {
  struct Row {
    const char* what;
    Attributes attributes;
    std::vector<std::string> operations;
    Flags changes;  // against the bare controller; 0 removes a flag
  };
  const auto T = [](const std::string& name) { return std::make_pair(name, truth(name)); };
  const Row rows[] = {
      {"dual domain", {T("ATTR_NAME_DUAL_DOMAIN_SUPPORTED")}, {}, {{393, 1}}},
      {"dual domain false", {{"ATTR_NAME_DUAL_DOMAIN_SUPPORTED", "ATTR_VALUE_DUAL_DOMAIN_SUPPORTED_FALSE"}}, {}, {}},
      {"cache-line sizes", {T("ATTR_NAME_SSD_CACHING_64KB_CACHE_LINE_SUPPORTED"),
                            T("ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED")}, {}, {{395, 1}, {397, 1}}},
      {"cache operations", {T("ATTR_NAME_CACHE_OPERATIONS_SUPPORTED")}, {}, {{27, 1}, {26, 1}, {411, 1}}},
      {"software RAID with cache operations",
       {T("ATTR_NAME_CACHE_OPERATIONS_SUPPORTED"), T("ATTR_NAME_IS_SOFTWARE_RAID"),
        T("ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION_SUPPORTED"), T("ATTR_NAME_SSD_CACHING_SUPPORTED")},
       {},
       // 342 is cleared by the software-RAID rule and set again by the SSD
       // caching rule that follows it.
       {{26, 1}, {414, 1}, {342, 1}, {349, 1}}},
      {"cache operations with backup status",
       {T("ATTR_NAME_CACHE_OPERATIONS_SUPPORTED"), T("ATTR_NAME_BACKUP_POWER_AND_FENLOW_BACKUP_STATUS_SUPPORTED")},
       {},
       {{27, 1}, {26, 1}, {341, 1}}},
      {"parity RAID false clears RAID 5 and 6",
       {T("ATTR_NAME_IS_PELION_SUPPORTED"),
        {"ATTR_NAME_PARITY_RAID_SUPPORTED", "ATTR_VALUE_PARITY_RAID_SUPPORTED_FALSE"}},
       {},
       {{3, 0}, {204, 1}}},
      {"parity RAID true", {T("ATTR_NAME_PARITY_RAID_SUPPORTED"), T("ATTR_NAME_IS_PELION_SUPPORTED")}, {},
       {{412, 1}, {8, 1}, {204, 1}}},
      {"parity RAID other text", {{"ATTR_NAME_PARITY_RAID_SUPPORTED", "ATTR_VALUE_PARITY_RAID_SUPPORTED_MAYBE"}}, {},
       {}},
      {"RAID 50 enabled, not supported", {T("ATTR_NAME_RAID_50_ENABLED")}, {}, {}},
      {"RAID 50 and 60", {T("ATTR_NAME_RAID_50_ENABLED"), T("ATTR_NAME_RAID_50_SUPPORTED"),
                          T("ATTR_NAME_RAID_60_ENABLED"), T("ATTR_NAME_RAID_60_SUPPORTED")}, {},
       {{5, 1}, {44, 1}, {205, 1}}},
      {"recover cache without the operation", {T("ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE")}, {}, {{398, 1}}},
      {"recover cache with the operation", {T("ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE")},
       {"OPERATION_WRITE_RECOVER_CACHE_MODULE"}, {{398, 1}, {399, 1}}},
      {"drive write-cache policy", {T("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT"),
                                    T("ATTR_NAME_DWC_POLICY_SUPPORTS_SATA")}, {}, {{400, 1}, {299, 0}, {405, 1}}},
      {"statistics running", {T("ATTR_NAME_PMS_RUNNING")}, {"OPERATION_WRITE_SET_PMS_STATE"}, {{274, 1}, {273, 1}}},
      {"temperature present", {{"ATTR_NAME_CONTROLLER_TEMPERATURE", "41"}}, {}, {{47, 1}}},
      {"performance profile present", {{"ATTR_NAME_PERFORMANCE_PROFILE", "x"}}, {}, {{261, 1}}},
      {"I2C get and set", {T("ATTR_NAME_CONTROLLER_I2C_SET_SUPPORTED"), T("ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED")},
       {}, {{339, 1}, {338, 1}, {315, 1}}},
      {"sanitize", {T("ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED"), T("ATTR_NAME_SANITIZE_ON_MIXED")}, {},
       {{361, 1}, {363, 1}}},
      {"n-way mirroring", {T("ATTR_NAME_NWAY_MIRRORING_SUPPORTED"), T("ATTR_NAME_NWAY_MIRRORING_ENABLED")}, {},
       {{350, 1}, {351, 1}}},
      {"rapid parity initialisation", {T("ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED")}, {},
       {{382, 1}, {334, 1}}},
      {"SSD caching RAID 5 write-back", {T("ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED")}, {}, {{345, 1}}},
      {"import foreign keys", {T("ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_IMPORT_FOREIGN_KEYS")}, {}, {{359, 1}}},
      {"expander spin-up", {T("ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED")}, {}, {{415, 1}}},
      {"a value too short for the true test", {{"ATTR_NAME_HBA_MODE_SUPPORTED", "X"}}, {}, {}},
  };
  for (const Row& r : rows) {
    Built b(r.attributes, r.operations);
    EXPECT_EQ(b.flags(), with(kBare, r.changes)) << r.what;
  }
}

TEST(LibraryController, RefreshEvaluatesItsRulesAgain) {
  const auto T = [](const std::string& name) { return std::make_pair(name, truth(name)); };
  Built b({T("ATTR_NAME_DWC_POLICY_SUPPORTS_SAS"), T("ATTR_NAME_BMIC_SENSOR_SUPPORTED"),
           T("ATTR_NAME_CACHE_OPERATIONS_SUPPORTED")});
  EXPECT_EQ(b.flags(), with(kBare, {{404, 1}, {354, 1}, {27, 1}, {26, 1}, {411, 1}}));

  // The controller now reports HBA mode, the backup status, the I2C set
  // support and no sensor support (without the aggressive surface-analysis
  // attribute, so that the sensor flag stays); its SAS policy support went.
  b.node->Clear("ATTR_NAME_DWC_POLICY_SUPPORTS_SAS");
  b.set({T("ATTR_NAME_HBA_MODE_SUPPORTED"), T("ATTR_NAME_BACKUP_POWER_AND_FENLOW_BACKUP_STATUS_SUPPORTED"),
         T("ATTR_NAME_CONTROLLER_I2C_SET_SUPPORTED"),
         {"ATTR_NAME_BMIC_SENSOR_SUPPORTED", "ATTR_VALUE_BMIC_SENSOR_SUPPORTED_FALSE"}});
  b.adapter->updateAdapterDynamicProperties();
  // 294 cleared; 277, 341 and 339 (not 315) set; 411 recomputed; 404 and 354 kept.
  EXPECT_EQ(b.flags(), with(kBare, {{294, 0}, {404, 1}, {354, 1}, {27, 1}, {26, 1}, {277, 1}, {341, 1}, {339, 1}}));

  // With the aggressive surface-analysis attribute the sensor rule runs again.
  b.set({{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "x"}});
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(b.adapter->getFeature(featTemperatureSensorSupport), 0);
}

}  // namespace library_controller_test
