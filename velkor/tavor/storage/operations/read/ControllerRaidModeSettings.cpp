// The settings only a controller in RAID mode has: priorities, elevator
// sort, queue depth, optimisations, write buffering, spares, right phys,
// driver notification, the latency scheduler, cache error handling and the
// rebuild mode.
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"

namespace Operations::controller_info {

namespace {

std::string queueDepthOf(uint16_t code) {
  switch (code) {
    case 2: return "ATTR_VALUE_QUEUE_DEPTH_2";
    case 4: return "ATTR_VALUE_QUEUE_DEPTH_4";
    case 8: return "ATTR_VALUE_QUEUE_DEPTH_8";
    case 16: return "ATTR_VALUE_QUEUE_DEPTH_16";
    case 32: return "ATTR_VALUE_QUEUE_DEPTH_32";
    case 0xFFFF: return "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC";
    default: return "";
  }
}

constexpr const char* kLatencySettings[] = {
    "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT",
    "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250",
    "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100",
    "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50",
    "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30",
    "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10",
};

}  // namespace

void publishRaidModeSettings(Schema::ArrayController& c, const Bytes& identify, const Bytes& p,
                             const Bytes& senseFeature, bool useSenseFeature, bool logicalDrives, bool transformer) {
  const uint16_t count = logicalDrives ? 1 : 0;
  const uint8_t config = u8At(p, 5), drives = u8At(p, 125);
  if (transformer) set(c, "ATTR_NAME_EXPAND_PRIORITY", Schema::ArrayController::expandPriority(count, u8At(p, 15)));
  const bool rapid = c.hasAttributeAndIs("ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE");
  set(c, "ATTR_NAME_REBUILD_PRIORITY", Schema::ArrayController::rebuildPriority(rapid, count, u8At(p, 14)));
  set(c, "ATTR_NAME_ELEVATOR_SORT", logicalDrives && u8At(p, 10) != 0 ? "ATTR_VALUE_ELEVATOR_SORT_DISABLED"
                                                                        : "ATTR_VALUE_ELEVATOR_SORT_ENABLED");
  if (c.hasAttributeAndIs("ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE")) {
    publish(c, "ATTR_NAME_QUEUE_DEPTH", logicalDrives ? queueDepthOf(u16At(p, 6)) : "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC");
    if (c.hasAttributeAndIsTrue("ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION_SUPPORTED"))
      set(c, "ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION",
          logicalDrives && (config & 0x08) != 0 ? "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED"
                                                : "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED");
    if (c.hasAttributeAndIsTrue("ATTR_NAME_INCONSISTENCY_REPAIR_POLICY_SUPPORTED"))
      set(c, "ATTR_NAME_INCONSISTENCY_REPAIR_POLICY",
          logicalDrives && (config & 0x04) != 0 ? "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED"
                                                : "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED");
  }
  if (c.hasAttributeAndIs("ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL",
                          "ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE"))
    setFlag(c, "ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION", (config & 0x10) != 0);
  setFlag(c, "ATTR_NAME_FIRMWARE_REQUEST_COALESCING", (config & 0x80) == 0);

  bool writeBuffering = false, predictiveSpare = false;
  if (useSenseFeature) {
    const FeaturePage page(senseFeature, true, 2, 1);
    writeBuffering = page.counts() && page.bit(4, 3);
    predictiveSpare = page.counts() && page.length() > 2 && page.bit(6, 2);
  } else {
    writeBuffering = identify::evenMoreFlag(identify, 5);
    predictiveSpare = identify::evenMoreFlag(identify, 15);
  }
  setFlag(c, "ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING", writeBuffering);
  setFlag(c, "ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING", identify::evenMoreFlag(identify, 6));
  if (writeBuffering) setFlag(c, "ATTR_NAME_RAID1_WRITE_BUFFERING", (config & 0x40) != 0);
  setFlag(c, "ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", predictiveSpare);
  set(c, "ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS", (drives & 0x40) != 0 ? "ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED"
                                                                         : "ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_DISABLED");
  if (predictiveSpare)
    set(c, "ATTR_NAME_PREDICTIVE_SPARE_REBUILD", (drives & 0x80) != 0 ? "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"
                                                                      : "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED");
  const uint32_t nvram = u32At(p, 200);
  if (c.hasAttributeAndIs("ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED",
                          "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE"))
    setFlag(c, "ATTR_NAME_RIGHT_PHYS_ENABLED", (nvram & 0x20) != 0);
  if (c.hasAttributeAndIsTrue("ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED"))
    setFlag(c, "ATTR_NAME_NOTIFY_DRIVER_ON_EVENT", (nvram & 0x4000) != 0);
  if (c.hasAttributeAndIs("ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED",
                          "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE")) {
    const uint16_t latency = u16At(p, 204);
    set(c, "ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", kLatencySettings[latency <= 5 ? latency : 0]);
  }
  if (c.hasAttributeAndIsTrue("ATTR_NAME_DCACHE_ERROR_HANDLING_SUPPORTED"))
    set(c, "ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE", u8Value(u8At(p, 256)));
  if (c.hasAttributeAndIsTrue("ATTR_NAME_ICACHE_ERROR_HANDLING_SUPPORTED"))
    set(c, "ATTR_NAME_ICACHE_ERROR_HANDLING_VALUE", u8Value(u8At(p, 257)));
  if (transformer)
    set(c, "ATTR_NAME_CURRENT_REBUILD_MODE", u32At(p, 188) > 196 && (u32At(p, 196) & 0x04) != 0
                                                 ? "ATTR_VALUE_CURRENT_REBUILD_MODE_MANUAL"
                                                 : "ATTR_VALUE_CURRENT_REBUILD_MODE_AUTOMATIC");
}

}  // namespace Operations::controller_info
