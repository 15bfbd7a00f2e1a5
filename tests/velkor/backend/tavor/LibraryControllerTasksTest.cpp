// The task, scan, sanitize and power settings of a library controller.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/backend/tavor/LibraryDevice.h"

namespace library_tasks_test {

using librarydevice::Attributes;
using librarydevice::Built;

TEST(LibraryControllerTasks, StartingValues) {
  Built b({});
  const VelkAdapter& a = *b.adapter;
  EXPECT_EQ(static_cast<int>(a.getRebuildPriority()), 4);
  EXPECT_EQ(static_cast<int>(a.getLatency()), 6);
  EXPECT_EQ(static_cast<int>(a.getConsistencyCheckMode()), 3);
  EXPECT_EQ(static_cast<int>(a.getQueueDepth()), -1);
  EXPECT_EQ(static_cast<int>(a.getPerformanceMode()), 0);
  EXPECT_EQ(a.getSupportedPerformanceModes(), 0x20200001u);
  EXPECT_EQ(static_cast<int>(a.getSanitizeLockSetting()), 255);
  EXPECT_EQ(static_cast<int>(a.getControllerPowerMode()), 4);
  EXPECT_EQ(static_cast<int>(a.getControllerSurvivalMode()), 255);
}

TEST(LibraryControllerTasks, CodesFromValueTexts) {
  struct Row {
    Attributes attributes;
    int rebuild, expand, queueDepth, power, operational, sanitize, latency;
  };
  const Row rows[] = {
      {{{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH"}}, 2, 4, -1, 4, 4, 255, 6},
      {{{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM_HIGH"},
        {"ATTR_NAME_EXPAND_PRIORITY", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"}},
       3, 1, -1, 4, 4, 255, 6},
      {{{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_FASTEST"}}, 4, 4, -1, 4, 4, 255, 6},
      {{{"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"}}, 4, 4, 0, 4, 4, 255, 6},
      {{{"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_32"}}, 4, 4, 32, 4, 4, 255, 6},
      {{{"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_4"}}, 4, 4, 4, 4, 4, 255, 6},
      {{{"ATTR_NAME_POWER_MODE_CONFIGURED", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED"},
        {"ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_PERFORMANT"}},
       4, 4, -1, 2, 3, 255, 6},
      {{{"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE"}}, 4, 4, -1, 4, 4, 2, 6},
      // The latency setting is read only with the aggressive-mode attribute.
      {{{"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250"}},
       4, 4, -1, 4, 4, 255, 6},
      {{{"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10"},
        {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE"}},
       4, 4, -1, 4, 4, 255, 5},
  };
  for (const Row& r : rows) {
    Built b(r.attributes);
    const VelkAdapter& a = *b.adapter;
    const std::string what = r.attributes[0].second;
    EXPECT_EQ(static_cast<int>(a.getRebuildPriority()), r.rebuild) << what;
    EXPECT_EQ(static_cast<int>(a.getExpandPriority()), r.expand) << what;
    EXPECT_EQ(static_cast<int>(a.getQueueDepth()), r.queueDepth) << what;
    EXPECT_EQ(static_cast<int>(a.getControllerPowerMode()), r.power) << what;
    EXPECT_EQ(a.getControllerPowerModeOperational(), r.operational) << what;
    EXPECT_EQ(static_cast<int>(a.getSanitizeLockSetting()), r.sanitize) << what;
    EXPECT_EQ(static_cast<int>(a.getLatency()), r.latency) << what;
  }
}

TEST(LibraryControllerTasks, SurfaceAnalysisMode) {
  struct Row {
    Attributes attributes;
    int delay, mode;
  };
  const char* kOff = "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE";
  const Row rows[] = {
      {{{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", kOff}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "35"}}, 3, 1},
      {{{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", kOff}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "5"}}, 0, 0},
      {{{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", kOff}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "7"}}, 7, 1},
      {{{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE"},
        {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "7"}},
       7, 2},
      {{{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "7"}}, 7, 3},
  };
  for (const Row& r : rows) {
    Built b(r.attributes);
    EXPECT_EQ(b.adapter->getConsistencyCheckDelay(), r.delay) << r.attributes[0].second;
    EXPECT_EQ(static_cast<int>(b.adapter->getConsistencyCheckMode()), r.mode) << r.attributes[0].second;
  }
}

TEST(LibraryControllerTasks, PowerFlagsProfileAndSanitizeRefresh) {
  Built b({{"ATTR_NAME_POWER_CONSUMPTION", "0"},
           {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE"},
           {"ATTR_NAME_POWER_MODE_LOW_SUPPORTED", "ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_TRUE"},
           {"ATTR_NAME_SURVIVAL_MODE_ENABLED", "ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE"},
           {"ATTR_NAME_PERFORMANCE_PROFILE", "ATTR_VALUE_PERFORMANCE_PROFILE_VOD"},
           {"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"},
           {"ATTR_NAME_SANITIZE_LOCK_CHANGED", "ATTR_VALUE_SANITIZE_LOCK_CHANGED_TRUE"}});
  const VelkAdapter& a = *b.adapter;
  EXPECT_EQ(std::string(a.getControllerPowerConsumption()), "Not Available");
  EXPECT_TRUE(a.getPowerModeRebootRequired());
  EXPECT_TRUE(a.getControllerlowPowerModeSupport());
  EXPECT_EQ(static_cast<int>(a.getControllerSurvivalMode()), 1);
  EXPECT_EQ(static_cast<int>(a.getPerformanceMode()), 21);
  EXPECT_EQ(static_cast<int>(a.getSanitizeLockSetting()), 1);
  EXPECT_TRUE(a.isSanitizeLockSettingChanged());

  // Without sanitize support the refresh leaves the lock settings; the
  // power consumption is never re-read; an unknown support text changes
  // nothing.
  b.set({{"ATTR_NAME_POWER_CONSUMPTION", "12W"},
         {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED"},
         {"ATTR_NAME_POWER_MODE_LOW_SUPPORTED", "ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_MAYBE"},
         {"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_NONE"}});
  b.node->Clear("ATTR_NAME_SANITIZE_LOCK_CHANGED");
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(std::string(a.getControllerPowerConsumption()), "Not Available");
  EXPECT_FALSE(a.getPowerModeRebootRequired());
  EXPECT_TRUE(a.getControllerlowPowerModeSupport());
  EXPECT_EQ(static_cast<int>(a.getSanitizeLockSetting()), 1);
  EXPECT_TRUE(a.isSanitizeLockSettingChanged());

  // With sanitize support it reads them, and a missing change flag reads false.
  b.set({{"ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED", "ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE"}});
  b.adapter->setFeature(featControllerSanitizeSupport, 1);
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(static_cast<int>(a.getSanitizeLockSetting()), 0);
  EXPECT_FALSE(a.isSanitizeLockSettingChanged());
}

}  // namespace library_tasks_test
