// The RAID features the controller's firmware offers, from feature page
// 2/1 or, without feature pages, from identify.
//
// RAID 50 and 60 are one thing under two names: what the firmware offers
// (..._SUPPORTED) and what the rest of the program asks before offering
// the level (..._ENABLED). Both are published with the same value.
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"

namespace Operations::controller_info {

namespace {

struct RaidFlags {
  bool overprovisioning = false, roamingSpares = false, reorder = false, mpg = false, parity = false,
       nway = false, splitMirror = false, onlineSplitMirror = false, pelion = false, raid50 = false,
       raid60 = false, raid4k = false, minStrip = false, clearConfig = false;
};

RaidFlags fromPage(const Bytes& senseFeature) {
  RaidFlags f;
  const FeaturePage page(senseFeature, true, 2, 1);
  if (!page.counts()) return f;
  // Each member counts when the page holds its first byte; byte() reads a
  // byte only when the page and the buffer hold it.
  const uint8_t flags = page.byte(4), flags2 = page.byte(5), spares = page.byte(6);
  // The level bitmap is read whole once the page holds its first byte; one
  // that would reach past the buffer reads as 0.
  const long at = Schema::ArrayController::getSenseFeaturePage(senseFeature, 2, 1);
  const uint32_t levels = page.length() >= 5 ? u32At(senseFeature, static_cast<std::size_t>(at) + 8) : 0;
  f.overprovisioning = flags2 & 0x04;
  f.roamingSpares = spares & 0x01;
  f.reorder = flags & 0x10;
  f.mpg = flags & 0x01;
  f.parity = flags2 & 0x10;
  f.nway = levels & 0x400;
  f.splitMirror = flags & 0x40;
  f.onlineSplitMirror = flags & 0x80;
  f.pelion = levels & 0x10;
  f.raid50 = levels & 0x80;
  f.raid60 = levels & 0x100;
  f.raid4k = flags2 & 0x20;
  f.minStrip = flags2 & 0x40;
  f.clearConfig = flags & 0x02;
  return f;
}

RaidFlags fromIdentify(const Schema::ArrayController& controller, const Bytes& id) {
  RaidFlags f;
  const bool softwareRaid = controller.hasAttributeAndIs("ATTR_NAME_IS_SOFTWARE_RAID", "ATTR_VALUE_IS_SOFTWARE_RAID_TRUE");
  const uint32_t yetMore = u32At(id, identify::kYetMoreControllerFlags);
  f.overprovisioning = identify::extraFlag(id, 2);
  f.roamingSpares = identify::evenMoreFlag(id, 18);
  f.reorder = yetMore & 0x04;
  f.mpg = yetMore & 0x10;
  f.parity = (yetMore & 0x01) == 0;
  f.nway = u8At(id, 123) & 0x01;
  f.splitMirror = (u8At(id, 118) & 0x40) != 0 && !softwareRaid;
  f.onlineSplitMirror = (u8At(id, 122) & 0x40) != 0 && !softwareRaid;
  const uint8_t raid6 = u8At(id, 117);
  f.pelion = raid6 >= 0xC0 && raid6 <= 0xC9;
  f.raid50 = u8At(id, 119) & 0x04;
  f.raid60 = u8At(id, 119) & 0x10;
  f.minStrip = identify::extraFlag(id, 24);
  f.clearConfig = identify::extraFlag(id, 3);
  return f;
}

constexpr const char* kRaidSupportNames[] = {
    "ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED", "ATTR_NAME_ROAMING_SPARES_SUPPORTED",
    "ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", "ATTR_NAME_MPG_SUPPORTED",
    "ATTR_NAME_PARITY_RAID_SUPPORTED", "ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION_SUPPORTED",
    "ATTR_NAME_NWAY_MIRRORING_SUPPORTED", "ATTR_NAME_SPLIT_MIRROR_SUPPORTED",
    "ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED", "ATTR_NAME_IS_PELION_SUPPORTED",
    "ATTR_NAME_INCONSISTENCY_REPAIR_POLICY_SUPPORTED", "ATTR_NAME_RAID_50_SUPPORTED",
    "ATTR_NAME_RAID_60_SUPPORTED", "ATTR_NAME_4K_RAID_SUPPORTED", "ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED",
    "ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", "ATTR_NAME_RAID_50_ENABLED", "ATTR_NAME_RAID_60_ENABLED",
};

}  // namespace

void publishRAIDSupport(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                        bool useSenseFeature) {
  for (const char* name : kRaidSupportNames) controller.Clear(name);
  const RaidFlags f = useSenseFeature ? fromPage(senseFeature) : fromIdentify(controller, identify);
  if (controller.isVantleArrayMode()) {
    const std::pair<const char*, bool> rows[] = {
        {"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED", f.overprovisioning},
        {"ATTR_NAME_ROAMING_SPARES_SUPPORTED", f.roamingSpares},
        {"ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", f.reorder},
        {"ATTR_NAME_MPG_SUPPORTED", f.mpg},
        {"ATTR_NAME_PARITY_RAID_SUPPORTED", f.parity},
        {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION_SUPPORTED", f.parity},
        {"ATTR_NAME_NWAY_MIRRORING_SUPPORTED", f.nway},
        {"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", f.splitMirror},
        {"ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED", f.onlineSplitMirror},
        {"ATTR_NAME_IS_PELION_SUPPORTED", f.pelion},
        {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY_SUPPORTED", f.pelion},
        {"ATTR_NAME_RAID_50_SUPPORTED", f.raid50},
        {"ATTR_NAME_RAID_50_ENABLED", f.raid50},
        {"ATTR_NAME_RAID_60_SUPPORTED", f.raid60},
        {"ATTR_NAME_RAID_60_ENABLED", f.raid60},
        {"ATTR_NAME_4K_RAID_SUPPORTED", f.raid4k},
        {"ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED", f.minStrip},
    };
    for (const auto& [name, on] : rows) setFlag(controller, name, on);
  }
  setFlag(controller, "ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", f.clearConfig);
}

}  // namespace Operations::controller_info
