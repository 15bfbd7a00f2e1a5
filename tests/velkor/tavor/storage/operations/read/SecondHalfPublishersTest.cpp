// The publishers of the controller information read that work on buffers
// alone: disabled configuration, the identify/feature-page publishers
// (software RAID, requery, NVMe, backplane protocol, manufacturing format),
// backup state and surface status. Each table row changes one input; the
// expected texts are the attribute values the read must show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"

namespace second_half_publishers {

using namespace controller_info_test;
namespace ci = Operations::controller_info;

struct Expect {
  const char* name;
  std::string value;  // "-": absent
};

void check(const Core::Device& d, const std::vector<Expect>& expected) {
  for (const Expect& e : expected) EXPECT_EQ(shown(d, e.name), e.value) << e.name;
}

TEST(DisabledConfiguration, ReasonGroupsAndWarnings) {
  struct Case {
    uint8_t swapped, moreSwapped;
    uint16_t yetMore;
    std::string status, unsupportedSas, r5WithoutCache;
  };
  const std::string p = "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_";
  const Case cases[] = {
      {0, 0, 0, p + "OK", "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_FALSE", "-"},
      {0x04, 0, 0, p + "HAS_UNSUPPORTED_CONFIG", "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_FALSE", "-"},
      {0x24, 0, 0, p + "MAX_VOLUMES_REACHED", "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_FALSE", "-"},
      {0xE0, 0, 0, p + "MAX_VOLUMES_REACHED", "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_FALSE", "-"},
      {0x80, 0x48, 0, p + "REDUNDANT_PATHS_NOT_SUPPORTED", "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_FALSE",
       "-"},
      {0, 0x10, 0, p + "HAS_UNSUPPORTED_PARITY_RAID", "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_FALSE", "-"},
      {0, 0x40, 0x0030, p + "BAD_VOLUME_POS_ON_ZMR", "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_FALSE", "-"},
      {0, 0, 0x0040, p + "BAD_DRIVE_INDEX_ON_ZMR", "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_FALSE", "-"},
      {0, 0, 0x0600, p + "OK", "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_TRUE",
       "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    DevicePtr d = controller();
    // A warning left by an earlier read goes when its bit is clear.
    preset(*d, "ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE");
    Bytes id = identify();
    put8(id, 30, c.swapped);
    put8(id, 114, c.moreSwapped);
    put16(id, 234, c.yetMore);
    ci::publishDisabledConfigInfo(ac(d), id);
    check(*d, {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", c.status},
               {"ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES", c.unsupportedSas},
               {"ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", c.r5WithoutCache}});
  }
}

// Page 0Eh/7's body: the supported sub-commands at page offset 20.
std::vector<uint8_t> backplanePage(uint8_t subCommands) {
  std::vector<uint8_t> body(18, 0);
  body[16] = subCommands;
  return body;
}

TEST(FeaturePagePublishers, PagesAndIdentifyFallBacks) {
  struct Case {
    const char* label;
    Bytes feature;
    bool useFeature;
    uint32_t yetMoreFlags;
    std::vector<std::pair<const char*, std::string>> presets;
    std::vector<Expect> expected;
  };
  const Case cases[] = {
      {"all pages present",
       senseFeature({{0x0A, 1, {0x01}},
                     {0x0E, 2, {0, 0x01, 0, 0, 0}},
                     {0x0D, 1, {0x03, 0, 0x00, 0x01}},
                     {0x0E, 7, backplanePage(0x05)},
                     {0x0E, 8, {0x01}}}),
       true, 0, {},
       {{"ATTR_NAME_IS_SOFTWARE_RAID", "ATTR_VALUE_IS_SOFTWARE_RAID_TRUE"},
        {"ATTR_NAME_REQUERY_COMMAND_SUPPORTED", "ATTR_VALUE_REQUERY_COMMAND_SUPPORTED_TRUE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_NVME", "ATTR_VALUE_CONTROLLER_SUPPORTS_NVME_TRUE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION", "ATTR_VALUE_CONTROLLER_SUPPORTS_NVME_CONFIGURATION_TRUE"},
        {"ATTR_NAME_NVME_MAX_STRIPSIZE_KB", "256"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG",
         "ATTR_VALUE_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG_TRUE"},
        {"ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL",
         "ATTR_VALUE_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL_FALSE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT",
         "ATTR_VALUE_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT_TRUE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_NEXT_REBOOT",
         "ATTR_VALUE_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_NEXT_REBOOT_FALSE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_SET_NEXT_REBOOT",
         "ATTR_VALUE_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_SET_NEXT_REBOOT_TRUE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_DEFAULTS",
         "ATTR_VALUE_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_DEFAULTS_FALSE"},
        {"ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT", "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1"}}},
      {"pages shorter than their members",
       senseFeature({{0x0A, 1, {}}, {0x0E, 2, {0}}, {0x0D, 1, {0x01}}, {0x0E, 7, {0, 0}}, {0x0E, 8, {0x02}}}), true, 0,
       {},
       {{"ATTR_NAME_IS_SOFTWARE_RAID", "ATTR_VALUE_IS_SOFTWARE_RAID_FALSE"},
        {"ATTR_NAME_REQUERY_COMMAND_SUPPORTED", "ATTR_VALUE_REQUERY_COMMAND_SUPPORTED_FALSE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_NVME", "ATTR_VALUE_CONTROLLER_SUPPORTS_NVME_TRUE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION", "ATTR_VALUE_CONTROLLER_SUPPORTS_NVME_CONFIGURATION_FALSE"},
        {"ATTR_NAME_NVME_MAX_STRIPSIZE_KB", "-"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT",
         "ATTR_VALUE_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT_FALSE"},
        {"ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT",
         "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT"}}},
      {"identify fall-backs, software RAID bit and a Brund name", Bytes(512, 0), false, 0x04000000,
       {{"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_BRUND_X"}},
       {{"ATTR_NAME_IS_SOFTWARE_RAID", "ATTR_VALUE_IS_SOFTWARE_RAID_TRUE"},
        {"ATTR_NAME_REQUERY_COMMAND_SUPPORTED", "ATTR_VALUE_REQUERY_COMMAND_SUPPORTED_TRUE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_NVME", "ATTR_VALUE_CONTROLLER_SUPPORTS_NVME_FALSE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION", "-"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG",
         "ATTR_VALUE_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG_FALSE"},
        {"ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL", "-"},
        {"ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT",
         "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT"}}},
      {"older family firmware 4.50", Bytes(512, 0), false, 0,
       {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BARROWE"},
        {"ATTR_NAME_FIRMWARE_VERSION", "4.50"}},
       {{"ATTR_NAME_IS_SOFTWARE_RAID", "ATTR_VALUE_IS_SOFTWARE_RAID_FALSE"},
        {"ATTR_NAME_REQUERY_COMMAND_SUPPORTED", "ATTR_VALUE_REQUERY_COMMAND_SUPPORTED_TRUE"}}},
      {"older family firmware 4.25", Bytes(512, 0), false, 0,
       {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BARROWE"},
        {"ATTR_NAME_FIRMWARE_VERSION", "4.25"}},
       {{"ATTR_NAME_REQUERY_COMMAND_SUPPORTED", "ATTR_VALUE_REQUERY_COMMAND_SUPPORTED_FALSE"}}},
      {"pages flag set on a zero buffer", Bytes(512, 0), true, 0x04000000, {},
       {{"ATTR_NAME_IS_SOFTWARE_RAID", "ATTR_VALUE_IS_SOFTWARE_RAID_FALSE"},
        {"ATTR_NAME_REQUERY_COMMAND_SUPPORTED", "ATTR_VALUE_REQUERY_COMMAND_SUPPORTED_FALSE"},
        {"ATTR_NAME_CONTROLLER_SUPPORTS_NVME", "ATTR_VALUE_CONTROLLER_SUPPORTS_NVME_FALSE"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DevicePtr d = controller();
    for (const auto& [name, value] : c.presets) preset(*d, name, value);
    Bytes id = identify();
    put32(id, 184, c.yetMoreFlags | 0x00100000u);
    ci::publishSoftwareRAIDInfo(ac(d), id, c.feature, c.useFeature);
    ci::publishCommandInfo(ac(d), id, c.feature, c.useFeature);
    ci::publishNVMEInfo(ac(d), id, c.feature, c.useFeature);
    ci::publishBackplaneDiscoveryProtocolInfo(ac(d), id, c.feature, c.useFeature);
    ci::publishManufacturingDataInfo(ac(d), id, c.feature, c.useFeature);
    check(*d, c.expected);
  }
}

TEST(BackupState, NineAttributesOrNone) {
  struct Case {
    const char* label;
    bool supported;
    uint8_t powerStatus;
    uint16_t hardwareError;
    uint8_t flags;
    std::vector<Expect> expected;
  };
  const char* gate = "ATTR_NAME_BACKUP_POWER_AND_FENLOW_BACKUP_STATUS_SUPPORTED";
  const Case cases[] = {
      {"supported", true, 3, 0x0006, 0x02,
       {{"ATTR_NAME_BACKUP_POWER_STATUS", "ATTR_VALUE_BACKUP_POWER_STATUS_CHARGED"},
        {"ATTR_NAME_TOTAL_NUMBER_OF_BACKUPS", "4660"},
        {"ATTR_NAME_LAST_BACKUP_TIME", "4294967295"},
        {"ATTR_NAME_LAST_RESTORE_TIME", "7"},
        {"ATTR_NAME_FENLOW_BACKUP_VERSION_MAJOR", "2"},
        {"ATTR_NAME_FENLOW_BACKUP_VERSION_MINOR", "9"},
        {"ATTR_NAME_BACKUP_HARDWARE_ERROR", "ATTR_VALUE_BACKUP_HARDWARE_ERROR_REGION_ERROR"},
        {"ATTR_NAME_FENLOW_BACKUP_PRESERVATION_ENABLE", "ATTR_VALUE_FENLOW_BACKUP_PRESERVATION_ENABLE_FALSE"},
        {"ATTR_NAME_FENLOW_BACKUP_PRESERVATION_SET", "ATTR_VALUE_FENLOW_BACKUP_PRESERVATION_SET_TRUE"}}},
      {"status code beyond the table, low error bit wins", true, 9, 0x0081, 0x01,
       {{"ATTR_NAME_BACKUP_POWER_STATUS", ""},
        {"ATTR_NAME_BACKUP_HARDWARE_ERROR", "ATTR_VALUE_BACKUP_HARDWARE_ERROR_NOT_RESPONDING"},
        {"ATTR_NAME_FENLOW_BACKUP_PRESERVATION_ENABLE", "ATTR_VALUE_FENLOW_BACKUP_PRESERVATION_ENABLE_TRUE"}}},
      {"only high error bits", true, 0, 0x0100, 0,
       {{"ATTR_NAME_BACKUP_POWER_STATUS", "ATTR_VALUE_BACKUP_POWER_STATUS_UNINITIALIZED"},
        {"ATTR_NAME_BACKUP_HARDWARE_ERROR", "ATTR_VALUE_BACKUP_HARDWARE_ERROR_UNKNOWN_ERROR"}}},
      {"not supported: none, not even an earlier read's", false, 3, 0, 0,
       {{"ATTR_NAME_BACKUP_POWER_STATUS", "-"}, {"ATTR_NAME_TOTAL_NUMBER_OF_BACKUPS", "-"},
        {"ATTR_NAME_FENLOW_BACKUP_PRESERVATION_SET", "-"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DevicePtr d = controller();
    preset(*d, "ATTR_NAME_TOTAL_NUMBER_OF_BACKUPS", "99");
    if (c.supported) preset(*d, gate, "ATTR_VALUE_BACKUP_POWER_AND_FENLOW_BACKUP_STATUS_SUPPORTED_TRUE");
    Bytes cache(512, 0);
    put8(cache, 232, c.powerStatus);
    put16(cache, 233, 0x1234);
    put32(cache, 235, 0xFFFFFFFF);
    put32(cache, 239, 7);
    put8(cache, 243, 2);
    put8(cache, 244, 9);
    put16(cache, 245, c.hardwareError);
    put8(cache, 247, c.flags);
    ci::publishFenlowBackupInfo(ac(d), cache);
    check(*d, c.expected);
  }
}

TEST(SurfaceStatus, DelayAndParallelScans) {
  struct Case {
    uint16_t delay;
    uint32_t fixedLength;
    uint8_t current, maximum;
    bool alternate;
    std::vector<Expect> expected;
  };
  const char* aggressive = "ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE";
  const char* parallel = "ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED";
  const Case cases[] = {
      {1, 0, 0, 0, false,
       {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "1"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "0"},
        {aggressive, "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE"},
        {parallel, "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_FALSE"}}},
      {25, 1447, 2, 4, false,
       {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "25"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "2"},
        {aggressive, "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE"},
        {parallel, "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_FALSE"},
        {"ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", "-"}}},
      {300, 1448, 2, 4, false,
       {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "30"},
        {parallel, "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE"},
        {"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "2"},
        {"ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", "4"}}},
      {300, 1448, 1, 1, false, {{parallel, "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_FALSE"}}},
      {25, 1448, 2, 4, true,
       {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "-"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "-"},
        {aggressive, "-"}, {parallel, "-"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    DevicePtr d = controller();
    preset(*d, "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "8");
    preset(*d, aggressive, "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE");
    Bytes id = identify();
    if (c.alternate) setBit(id, 184, 11);
    Bytes surface(7168, 0);
    put16(surface, 100, c.delay);
    put32(surface, 1430, c.fixedLength);
    put8(surface, 1446, c.maximum);
    put8(surface, 1447, c.current);
    ci::publishSurfaceStatusInfo(ac(d), id, surface);
    check(*d, c.expected);
  }
}

TEST(Connectivity, PagesIdentifyAndRateLimits) {
  struct Case {
    const char* label;
    bool pages;
    Bytes feature;
    uint32_t fixedLength;
    std::vector<Expect> expected;
  };
  const char* rateDefault = "ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_DEFAULT";
  const char* rateBitmap = "ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_BITMAP";
  const Case cases[] = {
      {"page absent", true, senseFeature({}), 1024,
       {{"ATTR_NAME_DUAL_DOMAIN_SUPPORTED", "ATTR_VALUE_DUAL_DOMAIN_SUPPORTED_FALSE"},
        {"ATTR_NAME_BOOT_CONNECTOR_SUPPORTED", "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_FALSE"},
        {rateDefault, "-"}, {rateBitmap, "-"},
        {"ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE", "ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_FALSE"}}},
      {"page of one byte", true, senseFeature({{5, 1, {0x01}}, {3, 1, {0x01}}}), 1024,
       {{"ATTR_NAME_DUAL_DOMAIN_ENABLED", "ATTR_VALUE_DUAL_DOMAIN_ENABLED_TRUE"},
        {"ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE"},
        {"ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED", "ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED_FALSE"},
        {"ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE", "ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_TRUE"}}},
      {"rate limit with an unknown default", true, senseFeature({{5, 1, {0x00, 0x02, 7, 0x1C}}}), 1024,
       {{rateDefault, ""}, {rateBitmap, "28"}}},
      {"rate limit not set", true, senseFeature({{5, 1, {0x00, 0x12, 0, 0x1C}}}), 1024,
       {{rateDefault, "ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_NOT_SET"}, {rateBitmap, "28"},
        {"ATTR_NAME_BOOT_CONNECTOR_SUPPORTED", "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE"}}},
      {"identify, extra flags not vouched for", false, Bytes(512, 0), 280,
       {{"ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_FALSE"},
        {"ATTR_NAME_DUAL_DOMAIN_SUPPORTED", "ATTR_VALUE_DUAL_DOMAIN_SUPPORTED_FALSE"},
        {"ATTR_NAME_DUAL_DOMAIN_ENABLED", "ATTR_VALUE_DUAL_DOMAIN_ENABLED_TRUE"}}},
      {"identify, extra flags vouched for", false, Bytes(512, 0), 1024,
       {{"ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE"},
        {"ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED", "ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED_FALSE"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DevicePtr d = controller();
    Bytes id = identify(c.fixedLength);
    put8(id, 119, 0x80);
    put32(id, 286, 0x00008000);
    ci::publishControllerConnectivityInfo(ac(d), id, c.feature, c.pages);
    ci::publishControllerBackupInfo(ac(d), id, c.feature, c.pages);
    check(*d, c.expected);
  }
}

}  // namespace second_half_publishers
