// The limits, counts and policies of a library controller from its
// device's attributes, at construction and at a refresh.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/backend/tavor/LibraryDevice.h"

namespace library_limits_test {

using librarydevice::Attributes;
using librarydevice::Built;

TEST(LibraryControllerLimits, MemoryAndLimits) {
  struct Row {
    Attributes attributes;
    uint64_t memory;
    int logicalVolumes, drivesPerArray;
  };
  const Row rows[] = {
      {{{"ATTR_NAME_CONTROLLER_MEMORY_SIZE", "4194304"}}, 2048, 0, 0},
      {{{"ATTR_NAME_CONTROLLER_MEMORY_SIZE", "1023"}}, 0, 0, 0},
      {{{"ATTR_NAME_MAX_LOGICAL_VOLUMES", "64"}, {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "12.9"}}, 0, 64, 12},
      {{{"ATTR_NAME_MAX_LOGICAL_VOLUMES", "12.9"}, {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "-1"}}, 0, 12, -1},
      {{{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "1e12"}}, 0, 0, -2147483647 - 1},
      {{{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "many"}}, 0, 0, 0},
  };
  for (const Row& r : rows) {
    Built b(r.attributes);
    EXPECT_EQ(b.adapter->getInstalledMemory(), r.memory) << r.attributes[0].second;
    EXPECT_EQ(b.adapter->getMaxTopLevelLogicalDrives(), r.logicalVolumes) << r.attributes[0].second;
    EXPECT_EQ(b.adapter->getLimit(static_cast<Limit>(6)), r.drivesPerArray) << r.attributes[0].second;
  }
}

TEST(LibraryControllerLimits, PredictiveSpareRebuild) {
  Built b(Attributes{{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SOMETIMES"}});
  EXPECT_TRUE(b.adapter->IsAutoFailoverEnabled());
  EXPECT_TRUE(b.adapter->getSpareActivationMode());
  b.set({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED"}});
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_FALSE(b.adapter->IsAutoFailoverEnabled());
  EXPECT_FALSE(b.adapter->getSpareActivationMode());
  b.set({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SOMETIMES"}});
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_FALSE(b.adapter->IsAutoFailoverEnabled());
  b.set({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_TRUE(b.adapter->IsAutoFailoverEnabled());
  EXPECT_TRUE(b.adapter->getSpareActivationMode());
}

TEST(LibraryControllerLimits, CountsAreCopiedAsText) {
  Built b({{"ATTR_NAME_ARRAY_COUNT", "0"}, {"ATTR_NAME_PORTS", "2"}, {"ATTR_NAME_PORTS_EXTERNAL", "x1"}});
  const VelkAdapter& a = *b.adapter;
  EXPECT_STREQ(a.getArrayCount(), "0");
  EXPECT_STREQ(a.getPhysicalDriveCount(), "NA");
  EXPECT_STREQ(a.getDataLogicalDriveCount(), "NA");
  EXPECT_STREQ(a.getNumberOfPorts(), "2");
  EXPECT_STREQ(a.getInternalPortCount(), "Not Applicable");
  EXPECT_STREQ(a.getExternalPortCount(), "x1");
  b.set({{"ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT", "3"}});
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_STREQ(a.getUnassignedPhysicalDriveCount(), "3");
  EXPECT_STREQ(a.getArrayCount(), "0");
}

TEST(LibraryControllerLimits, DriveWriteCachePolicies) {
  struct Row {
    Attributes attributes;
    int global, configured, unconfigured, hba;
  };
  const Row rows[] = {
      {{{"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED"}}, 0, 3, 3, 3},
      {{{"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"}}, 1, 3, 3, 3},
      {{{"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ODD"}}, 3, 3, 3, 3},
      {{{"ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED", "attr_value_dwc_policy_dwc_enable"},
        {"ATTR_NAME_DWC_POLICY_SAS_HDD_UNCONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_DISABLE"},
        {"ATTR_NAME_DWC_POLICY_SAS_HDD_HBA", "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT"}},
       3, 1, 2, 0},
      {{{"ATTR_NAME_DWC_POLICY_SAS_HDD_HBA", "ATTR_VALUE_DWC_POLICY_DWC_SOMETIMES"}}, 3, 3, 3, 3},
  };
  for (const Row& r : rows) {
    Built b(r.attributes);
    // The global code starts at 3 before the feature rules; the rules
    // themselves do not write the property.
    EXPECT_EQ(static_cast<int>(b.adapter->getGlobalPhysicalDevicesWriteCachePolicy()), r.global)
        << r.attributes[0].second;
    EXPECT_EQ(static_cast<int>(b.adapter->getConfiguredDriveWCPolicy()), r.configured) << r.attributes[0].second;
    EXPECT_EQ(static_cast<int>(b.adapter->getUnconfiguredDriveWCPolicy()), r.unconfigured) << r.attributes[0].second;
    EXPECT_EQ(static_cast<int>(b.adapter->getHBADriveWCPolicy()), r.hba) << r.attributes[0].second;
  }
}

TEST(LibraryControllerLimits, WriteBufferingAndStripeSizes) {
  Built b({{"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE"},
           {"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB", "1024.7"},
           {"ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED", "ATTR_VALUE_MIN_STRIP_SIZE_SUPPORTED_TRUE"},
           {"ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE", "16"},
           {"ATTR_NAME_RAID_45_STRIPE_SIZE", "512"},
           {"ATTR_NAME_RAID_6_STRIPE_SIZE", "256"}});
  const VelkAdapter& a = *b.adapter;
  EXPECT_TRUE(a.getRaid1WriteBuffering());
  EXPECT_EQ(a.getMaxSafeFullStripeSize(), 1024u);
  EXPECT_TRUE(a.isMinimumStripeSizeEnabled());
  EXPECT_EQ(a.getMinimumRaid01StripeSize(), 16u);
  EXPECT_EQ(a.getMinimumRaidParityStripeSize(), 0u);
  EXPECT_EQ(a.getMaxRaid5ParityStripeSize(), 512u);
  EXPECT_EQ(a.getMaxRaid6ParityStripeSize(), 256u);

  b.node->Clear("ATTR_NAME_RAID1_WRITE_BUFFERING");
  b.node->Clear("ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED");
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_FALSE(a.getRaid1WriteBuffering());
  EXPECT_FALSE(a.isMinimumStripeSizeEnabled());
  EXPECT_EQ(a.getMaxRaid5ParityStripeSize(), 512u);
}

}  // namespace library_limits_test
