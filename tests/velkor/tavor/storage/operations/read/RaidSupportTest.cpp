// RAID support from feature page 2/1 or from identify, with the RAID 50/60
// flags published under both of their names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"

namespace raid_support {

using namespace controller_info_test;
namespace ci = Operations::controller_info;

std::string t(const char* stem) { return std::string("ATTR_VALUE_") + stem + "_TRUE"; }
std::string f(const char* stem) { return std::string("ATTR_VALUE_") + stem + "_FALSE"; }

// Page 2/1 of 4 bytes whose level bitmap (page offset 8) holds bits in the
// buffer, past the page's length.
Bytes pageWithBitmapBeyondIt() {
  Bytes b = senseFeature({{2, 1, {0x01, 0x00, 0x01, 0x00}}});
  put32(b, 4 + 8, 0x590);
  return b;
}

// Page 2/1 of 2 bytes with a roaming-spares bit in the byte after it.
Bytes pageWithSparesByteBeyondIt() {
  Bytes b = senseFeature({{2, 1, {0x00, 0x00}}});
  put8(b, 4 + 6, 0x01);
  return b;
}

TEST(RaidSupport, PageOrIdentifyAndTheMode) {
  struct Case {
    const char* label;
    bool pages;
    Bytes feature;
    std::function<void(Bytes&)> identifyChange;
    bool hbaMode;
    bool softwareRaid;
    std::vector<std::pair<const char*, std::string>> expected;
  };
  const Case cases[] = {
      {"full page", true, senseFeature({{2, 1, {0xD3, 0x74, 0x01, 0, 0x90, 0x05, 0, 0}}}), [](Bytes&) {}, false,
       false,
       {{"ATTR_NAME_MPG_SUPPORTED", t("MPG_SUPPORTED")},
        {"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", t("CLEAR_CONTROLLER_CONFIG_SUPPORTED")},
        {"ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", t("FIRMWARE_SUPPORTS_REORDER_COMMAND")},
        {"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", t("SPLIT_MIRROR_SUPPORTED")},
        {"ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED", t("ONLINE_SPLIT_MIRROR_SUPPORTED")},
        {"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED", t("OVERPROVISIONING_OPTIMIZATION_SUPPORTED")},
        {"ATTR_NAME_PARITY_RAID_SUPPORTED", t("PARITY_RAID_SUPPORTED")},
        {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION_SUPPORTED", t("DEGRADED_PERFORMANCE_OPTIMIZATION_SUPPORTED")},
        {"ATTR_NAME_4K_RAID_SUPPORTED", t("4K_RAID_SUPPORTED")},
        {"ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED", t("MIN_STRIP_SIZE_SUPPORTED")},
        {"ATTR_NAME_ROAMING_SPARES_SUPPORTED", t("ROAMING_SPARES_SUPPORTED")},
        {"ATTR_NAME_IS_PELION_SUPPORTED", t("IS_PELION_SUPPORTED")},
        {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY_SUPPORTED", t("INCONSISTENCY_REPAIR_POLICY_SUPPORTED")},
        {"ATTR_NAME_RAID_50_SUPPORTED", t("RAID_50_SUPPORTED")},
        {"ATTR_NAME_RAID_50_ENABLED", t("RAID_50_ENABLED")},
        {"ATTR_NAME_RAID_60_SUPPORTED", t("RAID_60_SUPPORTED")},
        {"ATTR_NAME_RAID_60_ENABLED", t("RAID_60_ENABLED")},
        {"ATTR_NAME_NWAY_MIRRORING_SUPPORTED", t("NWAY_MIRRORING_SUPPORTED")}}},
      {"page of 4 bytes: the level bitmap lies beyond it", true,
       pageWithBitmapBeyondIt(),
       [](Bytes&) {}, false, false,
       {{"ATTR_NAME_MPG_SUPPORTED", t("MPG_SUPPORTED")},
        {"ATTR_NAME_ROAMING_SPARES_SUPPORTED", t("ROAMING_SPARES_SUPPORTED")},
        {"ATTR_NAME_IS_PELION_SUPPORTED", f("IS_PELION_SUPPORTED")},
        {"ATTR_NAME_RAID_50_ENABLED", f("RAID_50_ENABLED")},
        {"ATTR_NAME_NWAY_MIRRORING_SUPPORTED", f("NWAY_MIRRORING_SUPPORTED")}}},
      {"page of 2 bytes: no spares byte", true, pageWithSparesByteBeyondIt(), [](Bytes&) {}, false, false,
       {{"ATTR_NAME_ROAMING_SPARES_SUPPORTED", f("ROAMING_SPARES_SUPPORTED")}}},
      {"page absent", true, senseFeature({}), [](Bytes&) {}, false, false,
       {{"ATTR_NAME_PARITY_RAID_SUPPORTED", f("PARITY_RAID_SUPPORTED")},
        {"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", f("CLEAR_CONTROLLER_CONFIG_SUPPORTED")}}},
      {"identify: RAID 6 code 0xC9, parity, 50 and 60", false, Bytes(512, 0),
       [](Bytes& b) { put8(b, 117, 0xC9); put8(b, 119, 0x14); put8(b, 118, 0x40); }, false, false,
       {{"ATTR_NAME_IS_PELION_SUPPORTED", t("IS_PELION_SUPPORTED")},
        {"ATTR_NAME_PARITY_RAID_SUPPORTED", t("PARITY_RAID_SUPPORTED")},
        {"ATTR_NAME_RAID_50_ENABLED", t("RAID_50_ENABLED")},
        {"ATTR_NAME_RAID_60_SUPPORTED", t("RAID_60_SUPPORTED")},
        {"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", t("SPLIT_MIRROR_SUPPORTED")},
        {"ATTR_NAME_4K_RAID_SUPPORTED", f("4K_RAID_SUPPORTED")}}},
      {"identify: RAID 6 code 0xCA, software RAID", false, Bytes(512, 0),
       [](Bytes& b) { put8(b, 117, 0xCA); put8(b, 118, 0x40); put32(b, 184, 0x00100001); }, false, true,
       {{"ATTR_NAME_IS_PELION_SUPPORTED", f("IS_PELION_SUPPORTED")},
        {"ATTR_NAME_PARITY_RAID_SUPPORTED", f("PARITY_RAID_SUPPORTED")},
        {"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", f("SPLIT_MIRROR_SUPPORTED")}}},
      {"identify: extra flags not vouched for", false, Bytes(512, 0),
       [](Bytes& b) { put32(b, 240, 280); put32(b, 286, 0x0100000C); }, false, false,
       {{"ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED", f("MIN_STRIP_SIZE_SUPPORTED")},
        {"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", f("CLEAR_CONTROLLER_CONFIG_SUPPORTED")},
        {"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED", f("OVERPROVISIONING_OPTIMIZATION_SUPPORTED")}}},
      {"HBA mode: only clearing the configuration", false, Bytes(512, 0), [](Bytes& b) { put32(b, 286, 0x08); },
       true, false,
       {{"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", t("CLEAR_CONTROLLER_CONFIG_SUPPORTED")},
        {"ATTR_NAME_PARITY_RAID_SUPPORTED", "-"}, {"ATTR_NAME_RAID_50_ENABLED", "-"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DevicePtr d = controller(c.hbaMode);
    preset(*d, "ATTR_NAME_PARITY_RAID_SUPPORTED", t("PARITY_RAID_SUPPORTED"));  // an earlier read's
    if (c.softwareRaid) preset(*d, "ATTR_NAME_IS_SOFTWARE_RAID", t("IS_SOFTWARE_RAID"));
    Bytes id = identify(1024);
    c.identifyChange(id);
    ci::publishRAIDSupport(ac(d), id, c.feature, c.pages);
    for (const auto& [name, value] : c.expected) EXPECT_EQ(shown(*d, name), value) << name;
  }
}

}  // namespace raid_support
