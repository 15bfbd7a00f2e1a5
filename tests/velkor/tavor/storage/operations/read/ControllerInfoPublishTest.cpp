// The publish functions of the controller information read that work from
// the buffers the visit hands over: firmware versions, MNP delay, reboot
// status, feature flags, cache sizes and ratio, accelerator.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/GlobalCapabilityMask.h"

namespace controller_info_publish {

using namespace controller_info_test;
using Operations::ReadArrayControllerInfo;

TEST(ControllerFirmwareVersion, RunningAndPendingTexts) {
  struct Case {
    const char* what;
    const char* name;
    const char* ram;
    const char* rom;
    uint32_t fixedLength;
    const char* pendingField;
    bool tagBit;
    const char* running;
    const char* pending;
  };
  const Case cases[] = {
      {"dotted for the QRB family", "ATTR_VALUE_CONTROLLER_NAME_VARNE", "0512", "0100", 400, "", false, "5.12", "0100"},
      {"two leading digits kept", "ATTR_VALUE_CONTROLLER_NAME_VARNE", "1234", "", 400, "", false, "12.34", "-"},
      {"other families as reported", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "0512", "0600", 400, "", false, "0512", "0600"},
      {"fixed length 455: pending from the ROM field", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "1.00", "1.10", 455,
       "9.99", false, "1.00", "1.10"},
      {"fixed length 456: the pending field", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "1.00", "1.10", 456,
       " 2.50-b1 ", false, "1.00", "2.50-b1"},
      {"a blank pending field publishes none", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "1.00", "1.10", 456, "   ",
       false, "1.00", "-"},
      {"the tag replaces the running version", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "1.00", "", 100, "", true,
       "fw-tag 7", "-"},
      // A zero-filled identify (failed command) publishes no version at all.
      {"zero-filled", "", "", "", 0, "", false, "-", "-"},
      {"trailing blanks trimmed", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "1.0 ", "", 100, "", false, "1.0", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes id(1024, 0);
    putText(id, 5, c.ram);
    putText(id, 9, c.rom);
    put32(id, 240, c.fixedLength);
    putText(id, 455, c.pendingField);
    putText(id, 325, " fw-tag 7 ");
    if (c.tagBit) setBit(id, 286, 29);
    DevicePtr d = controller();
    preset(*d, "ATTR_NAME_FIRMWARE_VERSION", "old");
    preset(*d, "ATTR_NAME_FIRMWARE_VERSION_PENDING", "old");
    ReadArrayControllerInfo op;
    op.publishFirmwareVersion(ac(d), c.name, id);
    EXPECT_EQ(shown(*d, "ATTR_NAME_FIRMWARE_VERSION"), c.running);
    EXPECT_EQ(shown(*d, "ATTR_NAME_FIRMWARE_VERSION_PENDING"), c.pending);
  }
}

TEST(ControllerMnpDelay, FromTheBufferOrTheDefault) {
  struct Case {
    const char* what;
    const char* vod;
    const char* softwareRaid;
    uint8_t configured;
    uint16_t extended;
    const char* expected;
  };
  const Case cases[] = {
      {"VOD and logical drives: the buffer", "ATTR_VALUE_VOD_SUPPORTED_TRUE", "", 2, 0, "45"},
      {"no logical drive: the default", "ATTR_VALUE_VOD_SUPPORTED_TRUE", "", 0, 0, "60"},
      {"255 counts the extended field", "", "ATTR_VALUE_IS_SOFTWARE_RAID_TRUE", 255, 0, "60"},
      {"255 with extended drives", "", "ATTR_VALUE_IS_SOFTWARE_RAID_TRUE", 255, 70, "45"},
      {"neither VOD nor software RAID: cleared", "ATTR_VALUE_VOD_SUPPORTED_FALSE", "", 2, 0, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes id(1024, 0), mnp(16, 0);
    put8(id, 0, c.configured);
    put16(id, 154, c.extended);
    put16(mnp, 4, 45);
    DevicePtr d = controller();
    preset(*d, "ATTR_NAME_MNP_DELAY", "stale");
    if (*c.vod) preset(*d, "ATTR_NAME_VOD_SUPPORTED", c.vod);
    if (*c.softwareRaid) preset(*d, "ATTR_NAME_IS_SOFTWARE_RAID", c.softwareRaid);
    ReadArrayControllerInfo::publishMNPStatusInfo(*d, id, mnp);
    EXPECT_EQ(shown(*d, "ATTR_NAME_MNP_DELAY"), c.expected);
  }
}

TEST(ControllerRebootStatus, ReasonsInOrder) {
  const std::string pre = "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_";
  struct Case {
    const char* what;
    bool reasonsSupported;
    uint32_t reasons;
    const char* powerWarning;
    bool portModeChanged;
    const char* list;
    const char* cold;
  };
  const Case cases[] = {
      {"nothing", false, 0xFFFFFFFF, nullptr, false, "NOT_REQUIRED", "FALSE"},
      {"cold only", true, 0x80000000u, nullptr, false, "REQUIRED_UNKNOWN", "TRUE"},
      {"firmware and relaxed ordering", true, 0x41, nullptr, false, "REQUIRED_FW_UPDATE REQUIRED_PCIE_RELAXED_ORDERING",
       "FALSE"},
      {"cold performance power mode clears the power-mode bit", true, 0x04,
       "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_PERFORMANCE", false, "REQUIRED_POWER_MODE_PERFORMANCE", "TRUE"},
      {"power savings", false, 0, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_POWER_SAVINGS", false,
       "REQUIRED_POWER_MODE_SAVINGS", "FALSE"},
      {"another warning sets the power-mode reason", false, 0, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED", false,
       "REQUIRED_POWER_MODE", "FALSE"},
      {"not required keeps the reason bits", true, 0x04, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED", false,
       "REQUIRED_POWER_MODE", "FALSE"},
      {"port mode change without runtime change", false, 0, nullptr, true, "REQUIRED_PORT_MODE_CHANGE", "FALSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes id(1024, 0);
    put32(id, 527, c.reasons);
    DevicePtr d = controller();
    preset(*d, "ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS",
           c.reasonsSupported ? "ATTR_VALUE_CONTROLLER_SUPPORTS_REBOOT_REASONS_TRUE"
                              : "ATTR_VALUE_CONTROLLER_SUPPORTS_REBOOT_REASONS_FALSE");
    if (c.powerWarning) preset(*d, "ATTR_NAME_POWER_MODE_WARNING_REBOOT", c.powerWarning);
    if (c.portModeChanged) {
      preset(*d, "ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE");
      preset(*d, "ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED",
             "ATTR_VALUE_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED_FALSE");
    }
    ReadArrayControllerInfo op;
    op.publishRebootStatus(ac(d), id);
    std::string expected;
    std::string rest = c.list;
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t blank = rest.find(' ', at);
      expected += (expected.empty() ? "" : " ") + pre + rest.substr(at, blank == std::string::npos ? blank : blank - at);
      at = blank == std::string::npos ? blank : blank + 1;
    }
    EXPECT_EQ(listShown(*d, "ATTR_NAME_CONTROLLER_REBOOT_STATUS"), expected);
    EXPECT_EQ(d->getValueFor("ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED"),
              std::string("ATTR_VALUE_CONTROLLER_COLD_REBOOT_REQUIRED_") + c.cold);
  }
}

// The background page's flags, both paths.
TEST(ControllerFeatures, BackgroundFlags) {
  const char* names[] = {"ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED", "ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED",
                         "ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED", "ATTR_NAME_ENHANCED_RPI_SUPPORTED",
                         "ATTR_NAME_ALL_RAID_RPI_SUPPORTED", "ATTR_NAME_BMIC_SENSOR_SUPPORTED",
                         "ATTR_NAME_DRIVE_ERASE_ENABLED", "ATTR_NAME_DRIVE_ERASE_ON_RAID"};
  auto flags = [&](const Core::Device& d) {
    std::string out;
    for (const char* n : names) {
      const std::string v = shown(d, n);
      out += v == "-" ? '-' : v.size() > 5 && v.compare(v.size() - 5, 5, "_TRUE") == 0 ? 'T' : 'F';
    }
    return out;
  };
  struct Case {
    const char* what;
    bool useSenseFeature;
    std::vector<uint8_t> page;  // page 4/1 bytes after its header
    const char* oem;
    bool sanitizeMask;
    bool extraValid;
    const char* expected;
  };
  const Case cases[] = {
      {"length 2: RPI trio from byte 4 bit 1, sensor from byte 5", true, {0x16, 0x02}, "ATTR_VALUE_CONTROLLER_OEM_ID_WENSLOW",
       true, true, "TTTTTTF-"},
      {"length 4: all-RAID RPI from byte 7", true, {0x16, 0x00, 0x01, 0x00}, "ATTR_VALUE_CONTROLLER_OEM_ID_WENSLOW",
       true, true, "TTTTFFT-"},
      {"another OEM: no all-RAID RPI", true, {0x02, 0x00}, "ATTR_VALUE_CONTROLLER_OEM_ID_BRELL", true, true, "FFTTFFF-"},
      {"sanitize switched off for the process", true, {0x04}, "", false, true, "FFFFFFF-"},
      {"identify path, extra flags valid, bit 6 clear: erase supported", false, {}, "", true, true, "FTFFFFFT"},
      {"identify path, extra flags not valid: no erase", false, {}, "", true, false, "FFFFFFFT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Interface::StorageMod::GlobalCapabilityMaskClass::m_SanitizeSupport = c.sanitizeMask;
    Bytes id = identify(c.extraValid ? 1024 : 270);
    DevicePtr d = controller();
    if (*c.oem) preset(*d, "ATTR_NAME_CONTROLLER_OEM_ID", c.oem);
    const Bytes sf = senseFeature({{4, 1, c.page}});
    ReadArrayControllerInfo::publishBackgroundInfo(ac(d), id, sf, c.useSenseFeature);
    EXPECT_EQ(flags(*d), c.expected);
  }
  Interface::StorageMod::GlobalCapabilityMaskClass::m_SanitizeSupport = true;
}

TEST(ControllerFeatures, HbaModePublishesOnlyModeFreeFlags) {
  DevicePtr d = controller(true);
  const Bytes sf = senseFeature({{4, 1, {0xFF, 0xFF}}, {8, 1, {0xFF}}, {0x0C, 1, {0xFF, 0xFF, 0xFF, 0xFF}}});
  const Bytes id = identify(1024, true);
  ReadArrayControllerInfo::publishBackgroundInfo(ac(d), id, sf, true);
  ReadArrayControllerInfo::publishControllerIOInfo(ac(d), id, sf, true);
  ReadArrayControllerInfo::publishControllerMiscInfo(ac(d), id, sf, true);
  std::string names;
  for (auto a = d->beginAttribute(); a != d->endAttribute(); ++a)
    if (a->first.find("SUPPORTED") != std::string::npos || a->first.find("SIGNED") != std::string::npos ||
        a->first.find("ENABLED") != std::string::npos)
      names += a->first + " ";
  EXPECT_EQ(names, "ATTR_NAME_BMIC_SENSOR_SUPPORTED ATTR_NAME_SIGNED_FIRMWARE_BYPASS ATTR_NAME_SIGNED_FIRMWARE_REQUIRED ");
}

TEST(ControllerFeatures, MiscellaneousPageAndTheVodController) {
  DevicePtr d = controller();
  // Length 2: bytes 4 and 5 read, 6 and 7 not.
  const Bytes sf = senseFeature({{0x0C, 1, {0x11, 0x02, 0xFF, 0xFF}}});
  Bytes cut = sf;
  put16(cut, 4 + 2, 2);
  put16(cut, 2, 12);
  ReadArrayControllerInfo::publishControllerMiscInfo(ac(d), identify(), cut, true);
  EXPECT_EQ(d->getValueFor("ATTR_NAME_DIAGNOSTIC_MODE_ENABLED"), "ATTR_VALUE_DIAGNOSTIC_MODE_ENABLED_TRUE");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_ACE_ENABLED"), "ATTR_VALUE_ACE_ENABLED_TRUE");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_MOVE_LUN_ENABLED"), "ATTR_VALUE_MOVE_LUN_ENABLED_FALSE");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_DEBUG_TOKEN_SUPPORTED"), "ATTR_VALUE_DEBUG_TOKEN_SUPPORTED_FALSE");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_SIGNED_FIRMWARE_BYPASS"), "ATTR_VALUE_SIGNED_FIRMWARE_BYPASS_FALSE");

  DevicePtr vod = controller();
  preset(*vod, "ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_TEMBLIN");
  ReadArrayControllerInfo::publishControllerMiscInfo(ac(vod), identify(), Bytes(), false);
  EXPECT_EQ(vod->getValueFor("ATTR_NAME_VOD_SUPPORTED"), "ATTR_VALUE_VOD_SUPPORTED_TRUE");
  EXPECT_EQ(vod->getValueFor("ATTR_NAME_VOD_ENABLED"), "ATTR_VALUE_VOD_ENABLED_TRUE");
  EXPECT_FALSE(vod->hasAttribute("ATTR_NAME_SIGNED_FIRMWARE_REQUIRED"));
}

TEST(ControllerFeatures, PagesOfOneFlagEach) {
  DevicePtr d = controller();
  const Bytes sf = senseFeature({{0x0E, 4, {0x02}}, {0x0E, 5, {0x0A}}, {0x0B, 1, {0x01}}});
  const Bytes id = identify(1024, true);
  ReadArrayControllerInfo::publishIdentifyControllerSupportInfo(ac(d), id, sf, true);
  ReadArrayControllerInfo::publishControllerParamsInfo(ac(d), id, sf, true);
  ReadArrayControllerInfo::publishTarrowInfo(ac(d), id, sf, true);
  EXPECT_EQ(d->getValueFor("ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS"), "ATTR_VALUE_CONTROLLER_SUPPORTS_REBOOT_REASONS_TRUE");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED"),
            "ATTR_VALUE_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED_FALSE");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED"), "ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_SUPPORTED_TRUE");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED"),
            "ATTR_VALUE_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED_TRUE");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_SMR_VIRTUALIZATION_SUPPORTED"), "ATTR_VALUE_SMR_VIRTUALIZATION_SUPPORTED_TRUE");
  // Without the sense-feature pages, all false.
  ReadArrayControllerInfo::publishTarrowInfo(ac(d), id, sf, false);
  EXPECT_EQ(d->getValueFor("ATTR_NAME_SMR_VIRTUALIZATION_SUPPORTED"), "ATTR_VALUE_SMR_VIRTUALIZATION_SUPPORTED_FALSE");
}

TEST(ControllerFeatures, ActivationPageTooShortMeansUnsupported) {
  DevicePtr d = controller();
  preset(*d, "ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_NOT_RUNNING");
  ReadArrayControllerInfo::publishOFAStatusInfo(ac(d), identify(), senseFeature({{0x0E, 6, {0x00, 0x03}}}), true);
  EXPECT_EQ(d->getValueFor("ATTR_NAME_CONTROLLER_OFA_SUPPORTED"), "ATTR_VALUE_CONTROLLER_OFA_SUPPORTED_FALSE");
  EXPECT_FALSE(d->hasAttribute("ATTR_NAME_CONTROLLER_OFA_ENABLED"));
  EXPECT_FALSE(d->hasAttribute("ATTR_NAME_CONTROLLER_OFA_VERSION"));
  EXPECT_FALSE(d->hasAttribute("ATTR_NAME_OFA_STATUS"));
}

TEST(ControllerDriveWriteCachePolicy, DecodesEachKindAndField) {
  const uint8_t policy[6] = {0x00, 0x01, 0x02, 0x08, 0x30, 0x24};
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT"},
      {"ATTR_NAME_DWC_POLICY_SAS_SSD_CONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_ENABLE"},
      {"ATTR_NAME_DWC_POLICY_SATA_HDD_CONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_DISABLE"},
      {"ATTR_NAME_DWC_POLICY_SATA_SSD_UNCONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_DISABLE"},
      {"ATTR_NAME_DWC_POLICY_NVME_HDD_HBA", ""},
      {"ATTR_NAME_DWC_POLICY_NVME_SSD_HBA", "ATTR_VALUE_DWC_POLICY_DWC_DISABLE"},
      {"ATTR_NAME_DWC_POLICY_NVME_SSD_UNCONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_ENABLE"},
      {"ATTR_NAME_DWC_POLICY_OTHER_CONFIGURED", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Operations::DecodeDWCPolicy(c.name, policy), c.expected) << c.name;
}

// CACHE CONFIG STATUS with the fields these tests set.
Bytes cache(uint16_t total, uint16_t nonBacked, uint8_t shift, uint8_t read, uint8_t write) {
  Bytes c(512, 0);
  put16(c, 38, total);
  put16(c, 218, nonBacked);
  put8(c, 217, shift);
  put8(c, 224, read);
  put8(c, 225, write);
  return c;
}

TEST(ControllerCache, ReadWritePercent) {
  struct Case {
    const char* what;
    uint16_t total, readSize, writeSize;
    uint8_t read, write;
    unsigned expectRead, expectWrite;
  };
  const Case cases[] = {
      {"percents summing to 100 stand", 4096, 0, 0, 33, 67, 33, 67},
      {"no read or write part", 4096, 0, 0, 40, 50, 100, 0},
      {"from the sizes, each rounded to 5", 4096, 1331, 2765, 0, 0, 30, 65},
      {"a zero total does not divide", 0, 100, 100, 0, 0, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = cache(c.total, 0, 0, c.read, c.write);
    put16(b, 4, c.readSize);
    put16(b, 6, c.writeSize);
    uint8_t r = 1, w = 1;
    ReadArrayControllerInfo::GetReadWriteCachePercent(b, r, w);
    EXPECT_EQ(r, c.expectRead);
    EXPECT_EQ(w, c.expectWrite);
  }
}

TEST(ControllerCache, SizesRatiosAndBacking) {
  struct Case {
    const char* what;
    uint16_t total, nonBacked;
    uint8_t shift, read, write, configured;
    const char* expected;  // total KiB, total, backed KiB, not fully backed, BBWC, ratio, default ratio
  };
  const Case cases[] = {
      {"1 GiB fully backed, 33/67 with drives", 0x0400, 0, 10, 33, 67, 2,
       "1048576 2097152 1048576 FALSE TRUE ATTR_VALUE_CACHE_RATIO_35_65 ATTR_VALUE_CACHE_RATIO_50_50"},
      {"no logical drive: the default ratio", 0x0400, 0, 10, 33, 67, 0,
       "1048576 2097152 1048576 FALSE TRUE ATTR_VALUE_CACHE_RATIO_50_50 ATTR_VALUE_CACHE_RATIO_50_50"},
      {"nothing backed", 512, 512, 0, 50, 50, 1,
       "512 1024 0 FALSE FALSE ATTR_VALUE_CACHE_RATIO_50_50 ATTR_VALUE_CACHE_RATIO_100_0"},
      // More unbacked than total memory: nothing counts as backed.
      {"inconsistent sizes", 256, 512, 0, 50, 50, 1,
       "256 512 0 FALSE FALSE ATTR_VALUE_CACHE_RATIO_50_50 ATTR_VALUE_CACHE_RATIO_50_50"},
      {"half backed", 1000, 500, 0, 50, 50, 1,
       "1000 2000 500 TRUE TRUE ATTR_VALUE_CACHE_RATIO_50_50 ATTR_VALUE_CACHE_RATIO_50_50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes id = identify();
    put8(id, 0, c.configured);
    DevicePtr d = controller();
    ReadArrayControllerInfo::publishCacheSizeInfo(ac(d), cache(c.total, c.nonBacked, c.shift, c.read, c.write), id,
                                                  Bytes(), false, false);
    const std::string got = d->getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL_KB") + " " +
                            d->getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL") + " " +
                            d->getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL_BACKED_KB") + " " +
                            ending(*d, "ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED") + " " +
                            ending(*d, "ATTR_NAME_CACHE_HAS_BBWC") + " " +
                            d->getValueFor("ATTR_NAME_CACHE_RATIO") + " " + d->getValueFor("ATTR_NAME_DEFAULT_CACHE_RATIO");
    EXPECT_EQ(got, c.expected);
    EXPECT_FALSE(d->hasAttribute("ATTR_NAME_CACHE_SIZE_READ"));  // percents sum to 100 or 99...
  }
}

TEST(ControllerCache, TransformationCacheAndSurfaceAnalysisFirmware) {
  struct Case {
    const char* what;
    const char* name;
    const char* version;
    bool largeFlag;
    const char* transformation;
    const char* surface;
  };
  const Case cases[] = {
      {"capped without the large flag", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "1.00", false, "65535 32767", "FALSE"},
      {"uncapped with it", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "1.00", true, "80000 40000", "FALSE"},
      {"a listed model below its minimum", "ATTR_VALUE_CONTROLLER_NAME_CORRAH", "6.08", false, "65535 32767", "TRUE"},
      {"a minor part compared as a number", "ATTR_VALUE_CONTROLLER_NAME_CORRAH", "6.100", false, "65535 32767", "FALSE"},
      {"a text that is no version", "ATTR_VALUE_CONTROLLER_NAME_CORRAH", "fw-tag", false, "65535 32767", "FALSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DevicePtr d = controller();
    ac(d).setPowerlessTransformSupport(true);
    ac(d).setTransformationMemorySize(40000);
    preset(*d, "ATTR_NAME_CONTROLLER_NAME", c.name);
    preset(*d, "ATTR_NAME_FIRMWARE_VERSION", c.version);
    const Bytes sf = senseFeature({{0x0C, 1, {static_cast<uint8_t>(c.largeFlag ? 0x02 : 0x00)}}});
    ReadArrayControllerInfo::publishCacheSizeInfo(ac(d), cache(0, 0, 0, 50, 50), identify(), sf, true, false);
    EXPECT_EQ(d->getValueFor("ATTR_NAME_TRANSFORMATION_CACHE_SIZE") + " " +
                  d->getValueFor("ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB"),
              c.transformation);
    EXPECT_EQ(d->getValueFor("ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE"),
              std::string("ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_") + c.surface);
  }
}

TEST(ControllerCache, NothingOutsideArrayModeWithoutPowerlessTransformation) {
  DevicePtr d = controller(true);
  ReadArrayControllerInfo::publishCacheSizeInfo(ac(d), cache(0x400, 0, 10, 33, 67), identify(), Bytes(), false, false);
  EXPECT_EQ(d->beginAttribute() == d->endAttribute() ? 0 : 1, d->hasAttribute("ATTR_NAME_TYPE") ? 1 : 0);
  EXPECT_FALSE(d->hasAttribute("ATTR_NAME_CACHE_RATIO"));
  EXPECT_FALSE(d->hasAttribute("ATTR_NAME_CACHE_SIZE_TOTAL"));
}

// CACHE CONFIG STATUS for the accelerator: status word, disable code, board,
// batteries.
Bytes accelerator(uint32_t status, uint16_t code, bool board, uint16_t batteries, uint16_t charged, uint16_t failed) {
  Bytes c = cache(0x400, 0, 10, 50, 50);
  put32(c, 32, status);
  put16(c, 36, code);
  put8(c, 210, board ? 1 : 0);
  put16(c, 40, batteries);
  put16(c, 42, charged);
  put16(c, 208, failed);
  return c;
}

TEST(ControllerAccelerator, StatusStateAndBatteries) {
  struct Case {
    const char* what;
    uint32_t status;
    uint16_t code;
    bool board;
    uint16_t batteries, charged, failed;
    const char* expected;  // cache status, state, disable code, battery status, failed list
  };
  const Case cases[] = {
      {"configured, both batteries charged", 0x01, 0, true, 2, 0x3, 0, "OK - - OK -"},
      {"permanently disabled for low batteries", 0x04, 1, true, 2, 0x3, 0,
       "PERMANENTLY_DISABLED DISABLED_LOW_BATTERIES LOW_BATTERIES NOT_FULLY_CHARGED -"},
      {"configured and disabled: state table not applied", 0x03, 1, true, 2, 0x3, 0, "OK - LOW_BATTERIES NOT_FULLY_CHARGED -"},
      {"unknown code", 0x02, 40, true, 2, 0x3, 0, "TEMPORARILY_DISABLED DISABLED_RUN_DIRVA UNKNOWN_OR_DEPRECATED OK -"},
      {"errors override the state", 0x01 | 0x18 | (1u << 20), 0, true, 2, 0x3, 0, "OK ERROR_DETECTED_RUN_DIRVA - OK -"},
      {"failed batteries", 0x01, 0, true, 3, 0x7, 0x5, "OK - - FAILED 0 2"},
      {"a battery not charged", 0x01, 0, true, 3, 0x3, 0, "OK - - NOT_FULLY_CHARGED -"},
      {"no board: no battery status", 0x01, 0, false, 2, 0x3, 0, "OK - - - -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DevicePtr d = controller();
    preset(*d, "ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE");
    preset(*d, "ATTR_NAME_IS_SOFTWARE_RAID", "ATTR_VALUE_IS_SOFTWARE_RAID_FALSE");
    const Bytes b = accelerator(c.status, c.code, c.board, c.batteries, c.charged, c.failed);
    ReadArrayControllerInfo::publishAcceleratorInfo(ac(d), b, identify(), nullptr, Bytes(), false);
    auto tail = [&](const char* name, std::size_t prefix) {
      const std::string v = shown(*d, name);
      return v == "-" ? v : v.substr(prefix);
    };
    const std::string got = tail("ATTR_NAME_CACHE_STATUS", 24) + " " + tail("ATTR_NAME_CACHE_STATE", 23) + " " +
                            tail("ATTR_NAME_CACHE_STATE_DISABLE_CODE", 36) + " " +
                            tail("ATTR_NAME_BATTERY_STATUS", 26) + " " + listShown(*d, "ATTR_NAME_BATTERY_FAILED_LIST");
    EXPECT_EQ(got, c.expected);
  }
}

TEST(ControllerAccelerator, CacheProblemsMarkTheController) {
  DevicePtr d = controller();
  preset(*d, "ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE");
  preset(*d, "ATTR_NAME_IS_SOFTWARE_RAID", "ATTR_VALUE_IS_SOFTWARE_RAID_FALSE");
  ReadArrayControllerInfo::publishAcceleratorInfo(ac(d), accelerator(0x02, 17, true, 0, 0, 0), identify(), nullptr,
                                                  Bytes(), false);
  EXPECT_EQ(d->getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_NOT_OK");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_CONTROLLER_STATE"), "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM");
  EXPECT_FALSE(d->hasAttribute("ATTR_NAME_BATTERY_PACK_COUNT"));
}

TEST(ControllerAccelerator, NotUsableShowsTransformationMemory) {
  DevicePtr d = controller();
  ac(d).setTransformationMemorySize(2048);
  preset(*d, "ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE");
  Bytes subsystem(2048, 0);
  put32(subsystem, 704, 1257);
  put16(subsystem, 1256, 72);
  put16(subsystem, 1258, 1600);
  ReadArrayControllerInfo::publishAcceleratorInfo(ac(d), accelerator(0x01, 0, true, 0, 0, 0), identify(), &subsystem,
                                                  Bytes(), false);
  EXPECT_FALSE(d->hasAttribute("ATTR_NAME_CACHE_STATUS"));
  EXPECT_EQ(d->getValueFor("ATTR_NAME_TRANSFORMATION_CACHE_SIZE"), "4096");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB"), "2048");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT"), "ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_FALSE");
  EXPECT_EQ(d->getValueFor("ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH"), "72");
  EXPECT_FALSE(d->hasAttribute("ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE"));
  EXPECT_FALSE(d->hasAttribute("ATTR_NAME_CACHE_SIZE_TOTAL"));
}

}  // namespace controller_info_publish
