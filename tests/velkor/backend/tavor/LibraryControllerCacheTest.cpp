// The cache, battery and backup properties of a library controller.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/backend/fsa/RecordingWriter.h"
#include "tests/velkor/backend/tavor/LibraryDevice.h"

namespace library_cache_test {

using librarydevice::Attributes;
using librarydevice::Built;

TEST(LibraryControllerCache, SizesAndRatio) {
  struct Row {
    Attributes attributes;
    int read, write;
    int writePercent, readPercent;
  };
  const Row rows[] = {
      {{{"ATTR_NAME_CACHE_SIZE_READ", "2048"}, {"ATTR_NAME_CACHE_SIZE_WRITE", "2047"}}, 1, 0, 0, 0},
      {{{"ATTR_NAME_CACHE_SIZE_READ", "4096.9"}, {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_75"}}, 2, 0, 75, 25},
      {{{"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_"}}, 0, 0, 0, 0},
      {{{"ATTR_NAME_CACHE_RATIO", "40"}}, 0, 0, 40, 60},
      {{{"ATTR_NAME_CACHE_SIZE_WRITE", "none"}}, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    Built b(r.attributes);
    const VelkAdapter& a = *b.adapter;
    EXPECT_EQ(a.getReadCacheSize(), r.read) << r.attributes[0].second;
    EXPECT_EQ(a.getWriteCacheSize(), r.write) << r.attributes[0].second;
    EXPECT_EQ(a.getWriteCachePercentage(), r.writePercent) << r.attributes[0].second;
    EXPECT_EQ(a.getReadCachePercentage(), r.readPercent) << r.attributes[0].second;
  }
  Built total(Attributes{{"ATTR_NAME_CACHE_SIZE_TOTAL", "1048576"}});
  EXPECT_EQ(total.adapter->getCacheMemory(), 512u);
}

TEST(LibraryControllerCache, NothingReadLeavesTheStartingValues) {
  Built b({});
  const VelkAdapter& a = *b.adapter;
  EXPECT_EQ(static_cast<int>(a.getCacheStatus()), 4);
  EXPECT_EQ(std::string(a.getCacheState()), "Not Applicable");
  EXPECT_EQ(a.getCacheStateDisabledReason(), 255);
  EXPECT_EQ(a.getFenlowBackupPowerStatus(), 255);
  EXPECT_EQ(a.getFenlowBackupBatteryStatus(), 255);
  EXPECT_EQ(a.getFenlowBackupHardWareError(), 9);
  EXPECT_EQ(std::string(a.getBatteryOrCapacitorStatus()), "Not Applicable");
  EXPECT_EQ(a.getCacheMemory(), 0u);
}

TEST(LibraryControllerCache, StatusStateBatteryAndBackup) {
  Built b({{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"},
           {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES"},
           {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED"},
           {"ATTR_NAME_BATTERY_PACK_COUNT", "2"},
           {"ATTR_NAME_BACKUP_POWER_STATUS", "ATTR_VALUE_BACKUP_POWER_STATUS_CHARGE_TIMEOUT"},
           {"ATTR_NAME_BACKUP_HARDWARE_ERROR", "ATTR_VALUE_BACKUP_HARDWARE_ERROR_NAND_ERASE_ERROR"},
           {"ATTR_NAME_TOTAL_NUMBER_OF_BACKUPS", "17"},
           {"ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE"},
           {"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"},
           {"ATTR_NAME_FENLOW_BACKUP_PRESERVATION_SET", "ATTR_VALUE_FENLOW_BACKUP_PRESERVATION_SET_TRUE"},
           {"ATTR_NAME_SUPERCAP_TEMPERATURE", "31"}});
  const VelkAdapter& a = *b.adapter;
  EXPECT_EQ(static_cast<int>(a.getCacheStatus()), 3);
  EXPECT_EQ(std::string(a.getCacheState()), "Disabled Low Resources");
  EXPECT_EQ(std::string(a.getBatteryOrCapacitorStatus()), "Not Fully Charged");
  EXPECT_EQ(std::string(a.getBatteryOrCapacitorCount()), "2");
  EXPECT_EQ(a.getFenlowBackupBatteryPackCount(), 2);
  EXPECT_EQ(a.getFenlowBackupBatteryStatus(), 2);
  EXPECT_EQ(a.getFenlowBackupPowerStatus(), 6);
  EXPECT_EQ(a.getFenlowBackupHardWareError(), 8);
  EXPECT_EQ(a.getTotalNumberOfFenlowBackups(), 17);
  EXPECT_TRUE(a.getWaitForCacheRoom());
  EXPECT_TRUE(a.getNoBatteryWriteCache());
  EXPECT_TRUE(a.getFenlowBackupPreservationSet());
  EXPECT_EQ(std::string(a.getCapacitorTemperature()), "31");

  // Unknown texts leave the codes; boolean rows turn false.
  b.set({{"ATTR_NAME_BACKUP_POWER_STATUS", "ATTR_VALUE_BACKUP_POWER_STATUS_ON_FIRE"},
         {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_SOMETHING"},
         {"ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_MAYBE"}});
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(a.getFenlowBackupPowerStatus(), 6);
  EXPECT_EQ(static_cast<int>(a.getCacheStatus()), 3);
  EXPECT_FALSE(a.getWaitForCacheRoom());
}

}  // namespace library_cache_test

namespace library_cache_test {

using testsupport::RecordingWriter;

// Two refreshes of an unchanged controller leave its whole document as the
// first left it.
TEST(LibraryControllerRefreshTwice, UnchangedControllerKeepsItsDocument) {
  Built b({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
           {"ATTR_NAME_CACHE_SIZE_TOTAL", "1048576"},
           {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_75"},
           {"ATTR_NAME_BACKUP_POWER_STATUS", "ATTR_VALUE_BACKUP_POWER_STATUS_CHARGED"},
           {"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_OBSI"},
           {"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"},
           {"ATTR_NAME_CONTROLLER_TEMPERATURE", "40"},
           {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_FAILED"},
           {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "4"}});
  b.adapter->updateAdapterDynamicProperties();
  RecordingWriter first;
  b.adapter->writeTo(&first);
  b.adapter->updateAdapterDynamicProperties();
  RecordingWriter second;
  b.adapter->writeTo(&second);
  EXPECT_EQ(first.items, second.items);
  EXPECT_EQ(first.value("cacheMemory"), "512");
  int alerts = 0;
  for (RaidObject* c : b.adapter->childList()) alerts += c->isInstanceOf("DeviceAlerts") ? 1 : 0;
  EXPECT_EQ(alerts, 1);  // the failed battery's, once
}

}  // namespace library_cache_test
