// The publishers of the controller information read that work on buffers
// alone: disabled configuration, the identify/feature-page publishers
// (software RAID, requery, NVMe, backplane protocol, manufacturing format),
// backup state and surface status. Each table row changes one input; the
// expected texts are the attribute values the read must show.
#include <gtest/gtest.h>

#include <functional>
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

TEST(ParameterInfo, SupportGatedParameters) {
  struct Case {
    const char* label;
    std::vector<std::pair<const char*, std::string>> presets;
    std::function<void(Bytes& identify, Bytes& parameters, Bytes& subsystem)> change;
    std::vector<Expect> expected;
  };
  auto T = [](const char* stem) { return std::string("ATTR_VALUE_") + stem + "_TRUE"; };
  const std::pair<const char*, std::string> mixedSupported = {"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED",
                                                              "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"};
  auto ports = [](Bytes& sub, std::vector<uint8_t> internal, std::vector<uint8_t> external) {
    put8(sub, 492, static_cast<uint8_t>(internal.size()));
    put8(sub, 493, static_cast<uint8_t>(external.size()));
    for (std::size_t i = 0; i < internal.size(); ++i) put8(sub, 708 + 32 * i + 9, internal[i]);
    for (std::size_t i = 0; i < external.size(); ++i) put8(sub, 964 + 32 * i + 9, external[i]);
  };
  const Case cases[] = {
      {"ports 0, 0 and 1", {mixedSupported}, [&](Bytes&, Bytes&, Bytes& sub) { ports(sub, {0, 0}, {1}); },
       {{"ATTR_NAME_ALL_PORTS_MATCH", "ATTR_VALUE_ALL_PORTS_MATCH_FALSE"},
        {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"}}},
      {"ports none, 1, 1", {mixedSupported}, [&](Bytes&, Bytes&, Bytes& sub) { ports(sub, {0xFF, 1}, {1}); },
       {{"ATTR_NAME_ALL_PORTS_MATCH", "ATTR_VALUE_ALL_PORTS_MATCH_TRUE"},
        {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}},
      {"ports 0 and 5", {mixedSupported}, [&](Bytes&, Bytes&, Bytes& sub) { ports(sub, {0, 5}, {}); },
       {{"ATTR_NAME_ALL_PORTS_MATCH", "ATTR_VALUE_ALL_PORTS_MATCH_FALSE"},
        {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_VANTLEARRAY"}}},
      {"port count of 255 walks 8", {mixedSupported}, [&](Bytes&, Bytes&, Bytes& sub) { put8(sub, 492, 255); },
       {{"ATTR_NAME_ALL_PORTS_MATCH", "ATTR_VALUE_ALL_PORTS_MATCH_TRUE"},
        {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_VANTLEARRAY"}}},
      {"no mixed mode: no summary, prompt and boot volumes",
       {{"ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE"}},
       [](Bytes&, Bytes& p, Bytes&) {
         put8(p, 120, 15);
         for (uint8_t i = 0; i < 16; ++i) put8(p, 156 + i, i);
       },
       {{"ATTR_NAME_ALL_PORTS_MATCH", "-"}, {"ATTR_NAME_POST_PROMPT_TIMEOUT", "15"},
        {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "000102030405060708090A0B0C0D0E0F"},
        {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "00000000000000000000000000000000"}}},
      {"connector mode 3, expander times",
       {{"ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED", T("CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED")},
        {"ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED", T("EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED")}},
       [](Bytes&, Bytes& p, Bytes&) { put8(p, 278, 0x07); put16(p, 286, 30); put16(p, 288, 300); },
       {{"ATTR_NAME_PORT_MODE_CHANGED_WITHOUT_USER_INPUT", "ATTR_VALUE_PORT_MODE_CHANGED_WITHOUT_USER_INPUT_FALSE"},
        {"ATTR_NAME_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED",
         "ATTR_VALUE_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED_FALSE"},
        {"ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS", "30"},
        {"ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS", "300"}}},
      {"sanitize 0x21", {{"ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED", T("SANITIZE_LOCK_FREEZE_SUPPORTED")}},
       [](Bytes&, Bytes& p, Bytes&) { put8(p, 279, 0x21); },
       {{"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"},
        {"ATTR_NAME_PENDING_SANITIZE_LOCK", "ATTR_VALUE_PENDING_SANITIZE_LOCK_ANTIFREEZE"},
        {"ATTR_NAME_SANITIZE_LOCK_CHANGED", "ATTR_VALUE_SANITIZE_LOCK_CHANGED_TRUE"}}},
      {"sanitize 0x03: none and none is no change",
       {{"ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED", T("SANITIZE_LOCK_FREEZE_SUPPORTED")}},
       [](Bytes&, Bytes& p, Bytes&) { put8(p, 279, 0x03); },
       {{"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_NONE"},
        {"ATTR_NAME_PENDING_SANITIZE_LOCK", "ATTR_VALUE_PENDING_SANITIZE_LOCK_NONE"},
        {"ATTR_NAME_SANITIZE_LOCK_CHANGED", "ATTR_VALUE_SANITIZE_LOCK_CHANGED_FALSE"}}},
      {"policies for RAID ports only",
       {{"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", T("DRIVE_WRITE_CACHE_POLICY_SUPPORT")},
        {"ATTR_NAME_CONTROLLER_PORT_SUPPORTS_RAID", T("CONTROLLER_PORT_SUPPORTS_RAID")}},
       [](Bytes&, Bytes& p, Bytes&) { put8(p, 280, 0x24); put8(p, 281, 0x03); },
       {{"ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT"},
        {"ATTR_NAME_DWC_POLICY_SAS_SSD_CONFIGURED", "-"},
        {"ATTR_NAME_DWC_POLICY_SAS_HDD_UNCONFIGURED", "-"},
        {"ATTR_NAME_DWC_POLICY_NVME_HDD_CONFIGURED", "-"},
        {"ATTR_NAME_DWC_POLICY_SUPPORTS_UNCONFIGURED", "ATTR_VALUE_DWC_POLICY_SUPPORTS_UNCONFIGURED_FALSE"},
        {"ATTR_NAME_DRIVE_WRITE_CACHE", "-"}}},
      {"drive write cache without logical drives", {}, [](Bytes& id, Bytes& p, Bytes&) { put8(id, 0, 0); put8(p, 125, 1); },
       {{"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED"}}},
      {"drive write cache with a logical drive", {}, [](Bytes& id, Bytes& p, Bytes&) { put8(id, 0, 1); put8(p, 125, 1); },
       {{"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"}}},
      {"drive write cache suppressed", {}, [](Bytes& id, Bytes& p, Bytes&) { put8(id, 0, 1); put8(p, 125, 1); setBit(id, 184, 14); },
       {{"ATTR_NAME_DRIVE_WRITE_CACHE", "-"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DevicePtr d = controller();
    preset(*d, "ATTR_NAME_RAID1_WRITE_BUFFERING", "x");  // an earlier read's, always removed
    for (const auto& [name, value] : c.presets) preset(*d, name, value);
    Bytes id = identify(), parameters(512, 0), subsystem(2048, 0);
    c.change(id, parameters, subsystem);
    ci::publishParameterInfo(ac(d), id, parameters, subsystem, Bytes(512, 0), false);
    check(*d, c.expected);
    EXPECT_EQ(shown(*d, "ATTR_NAME_RAID1_WRITE_BUFFERING"), "-");
  }
}

TEST(RaidModeSettings, ParametersAndSupportFlags) {
  struct Case {
    const char* label;
    bool logicalDrives, transformer, pages;
    std::vector<std::pair<const char*, std::string>> presets;
    std::function<void(Bytes& parameters)> change;
    Bytes feature;
    std::vector<Expect> expected;
  };
  auto T = [](const char* stem) { return std::string("ATTR_VALUE_") + stem + "_TRUE"; };
  const std::pair<const char*, std::string> vod = {"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"};
  const Case cases[] = {
      {"no logical drive", false, true, false, {vod}, [](Bytes& p) { put16(p, 6, 8); put8(p, 10, 1); }, Bytes(512, 0),
       {{"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"},
        {"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
        {"ATTR_NAME_EXPAND_PRIORITY", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
        {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
        {"ATTR_NAME_CURRENT_REBUILD_MODE", "ATTR_VALUE_CURRENT_REBUILD_MODE_AUTOMATIC"}}},
      {"queue depth 8, priorities, coalescing off", true, false, false, {vod},
       [](Bytes& p) { put16(p, 6, 8); put8(p, 10, 1); put8(p, 14, 0x80); put8(p, 5, 0x80); }, Bytes(512, 0),
       {{"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_8"},
        {"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"},
        {"ATTR_NAME_EXPAND_PRIORITY", "-"},
        {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
        {"ATTR_NAME_FIRMWARE_REQUEST_COALESCING", "ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE"}}},
      {"queue depth code outside the table", true, false, false, {vod}, [](Bytes& p) { put16(p, 6, 7); },
       Bytes(512, 0), {{"ATTR_NAME_QUEUE_DEPTH", "-"}}},
      {"rapid rebuild 0x4C", true, false, false,
       {{"ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"}},
       [](Bytes& p) { put8(p, 14, 0x4C); }, Bytes(512, 0),
       {{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH"},
        {"ATTR_NAME_QUEUE_DEPTH", "-"}}},
      {"write buffering and predictive spare from page 2/1", true, true, true, {},
       [](Bytes& p) {
         put8(p, 5, 0x40);
         put8(p, 125, 0xC0);
         put32(p, 188, 200);
         put32(p, 196, 0x04);
       },
       senseFeature({{2, 1, {0x08, 0x00, 0x04}}}),
       {{"ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING", T("FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING")},
        {"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE"},
        {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", T("PREDICTIVE_SPARE_REBUILD_SUPPORTED")},
        {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"},
        {"ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS", "ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED"},
        {"ATTR_NAME_CURRENT_REBUILD_MODE", "ATTR_VALUE_CURRENT_REBUILD_MODE_MANUAL"}}},
      {"page 2/1 of 2 bytes: no predictive spare", true, false, true, {}, [](Bytes&) {},
       senseFeature({{2, 1, {0x08, 0x00}}}),
       {{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_FALSE"},
        {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "-"}}},
      {"latency, right phys, driver notification, cache error handling", true, false, false,
       {{"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED", "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE"},
        {"ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED", T("NOTIFY_DRIVER_ON_EVENT_SUPPORTED")},
        {"ATTR_NAME_ICACHE_ERROR_HANDLING_SUPPORTED", T("ICACHE_ERROR_HANDLING_SUPPORTED")}},
       [](Bytes& p) { put16(p, 204, 9); put32(p, 200, 0x4020); put8(p, 256, 3); put8(p, 257, 4); }, Bytes(512, 0),
       {{"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT"},
        {"ATTR_NAME_RIGHT_PHYS_ENABLED", "ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE"},
        {"ATTR_NAME_NOTIFY_DRIVER_ON_EVENT", "ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_TRUE"},
        {"ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE", "-"},
        {"ATTR_NAME_ICACHE_ERROR_HANDLING_VALUE", "4"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DevicePtr d = controller();
    for (const auto& [name, value] : c.presets) preset(*d, name, value);
    Bytes parameters(512, 0);
    c.change(parameters);
    ci::publishRaidModeSettings(ac(d), identify(), parameters, c.feature, c.pages, c.logicalDrives, c.transformer);
    check(*d, c.expected);
  }
}

TEST(PhysicalDriveSupport, PageIdentifyAndOemGate) {
  struct Case {
    const char* label;
    bool pages;
    Bytes feature;
    const char* oem;  // nullptr: none
    uint32_t fixedLength;
    std::vector<Expect> expected;
  };
  auto F = [](const char* stem) { return std::string("ATTR_VALUE_") + stem + "_FALSE"; };
  auto T = [](const char* stem) { return std::string("ATTR_VALUE_") + stem + "_TRUE"; };
  const char* ostrel = "ATTR_VALUE_CONTROLLER_OEM_ID_OSTREL";
  const Case cases[] = {
      {"page of one byte 0x0B", true, senseFeature({{6, 1, {0x0B}}}), ostrel, 1024,
       {{"ATTR_NAME_NCQ_SUPPORTED", T("NCQ_SUPPORTED")}, {"ATTR_NAME_GASGAUGE_SUPPORTED", T("GASGAUGE_SUPPORTED")},
        {"ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED", T("GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED")},
        {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", F("DRIVE_WRITE_CACHE_POLICY_SUPPORT")},
        {"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", F("DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT")}}},
      {"vendor byte beyond a page of two", true, [] {
         Bytes b = senseFeature({{6, 1, {0x00, 0x08}}});
         put8(b, 4 + 6, 0x01);
         return b;
       }(), ostrel, 1024,
       {{"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", F("DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT")},
        {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", T("DRIVE_WRITE_CACHE_POLICY_SUPPORT")}}},
      {"vendor bit with another OEM", true, senseFeature({{6, 1, {0x00, 0x00, 0x01}}}), "ATTR_VALUE_CONTROLLER_OEM_ID_BRELL",
       1024, {{"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", F("DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT")}}},
      {"vendor bit with the OEM", true, senseFeature({{6, 1, {0x00, 0x00, 0x01}}}), ostrel, 1024,
       {{"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", T("DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT")}}},
      {"page absent: three flags, an earlier NCQ stays", true, senseFeature({}), nullptr, 1024,
       {{"ATTR_NAME_NCQ_SUPPORTED", "earlier"}, {"ATTR_NAME_SED_INFO_SUPPORTED", "-"},
        {"ATTR_NAME_DRIVE_LONG_PRODUCT_ID_SUPPORT", F("DRIVE_LONG_PRODUCT_ID_SUPPORT")}}},
      {"identify with even-more flags not vouched for", false, Bytes(512, 0), ostrel, 268,
       {{"ATTR_NAME_NCQ_SUPPORTED", T("NCQ_SUPPORTED")}, {"ATTR_NAME_GASGAUGE_SUPPORTED", F("GASGAUGE_SUPPORTED")},
        {"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", F("DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT")},
        {"ATTR_NAME_SED_INFO_SUPPORTED", "-"}}},
      {"identify vouched for", false, Bytes(512, 0), ostrel, 1024,
       {{"ATTR_NAME_GASGAUGE_SUPPORTED", T("GASGAUGE_SUPPORTED")},
        {"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", T("DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT")},
        {"ATTR_NAME_HBA_MODE_LED_SUPPORT", T("HBA_MODE_LED_SUPPORT")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DevicePtr d = controller();
    preset(*d, "ATTR_NAME_NCQ_SUPPORTED", "earlier");
    if (c.oem != nullptr) preset(*d, "ATTR_NAME_CONTROLLER_OEM_ID", c.oem);
    Bytes id = identify(c.fixedLength);
    put32(id, 184, 0x00100200);
    put32(id, 268, 0x00005000);
    put32(id, 286, 0x00080000);
    ci::publishPhysicalDriveInfo(ac(d), id, c.feature, c.pages);
    check(*d, c.expected);
  }
}

}  // namespace second_half_publishers
