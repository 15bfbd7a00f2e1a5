// The general-information record filled from the adapter's replies: 703,
// 706 by version, and the dynamic adapter properties.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/adapter/AdapterReplies.h"
#include "velkor/fsa/adapter/GeneralInfoFill.h"

namespace {

std::unique_ptr<FSA_GENERAL_INFO2> emptyRecord() {
  auto info = std::make_unique<FSA_GENERAL_INFO2>();
  std::memset(static_cast<void*>(info.get()), 0, sizeof *info);
  return info;
}

// A 703 reply with every field set to a value of its own.
std::vector<uint8_t> adapterInfoReply() {
  std::vector<uint8_t> b(88, 0);
  common::ByteWriter w(b);
  w.u32le(0, 19);          // platform
  w.u32le(4, 2);           // processor
  w.u32le(8, 3);           // sub-type
  w.u32le(12, 1200);       // clock
  w.u32le(16, 111);        // executable memory
  w.u32le(20, 222);        // buffer memory
  w.u32le(24, 4096);       // total memory
  w.u32le(28, 0x07050001); // kernel revision
  w.u32le(32, 31000);
  w.u32le(36, 0x01020304); // monitor
  w.u32le(40, 41);
  w.u32le(44, 0x02030405); // hardware
  w.u32le(48, 42);
  w.u32le(52, 0x03040506); // BIOS
  w.u32le(56, 43);
  w.u32le(60, 1);          // cluster
  w.u32le(64, 0x5);        // cluster channel mask
  w.u32le(68, 0xAABBCCDD); // serial
  w.u32le(72, 0x11223344);
  w.u32le(76, 7);          // battery
  w.u32le(80, 0x00018000); // options: large FIBs, supplement
  w.u32le(84, 3);          // OEM
  return b;
}

TEST(AdapterReplies, AdapterInformationFields) {
  const std::vector<uint8_t> bytes = adapterInfoReply();
  const AdapterInfo r = decodeAdapterInfo(bytes);
  EXPECT_EQ(r[AdapterInfoField::platform], 19u);
  EXPECT_EQ(r[AdapterInfoField::kernelRevision] >> 24, 7u);  // major at byte 31
  EXPECT_EQ((r[AdapterInfoField::kernelRevision] >> 16) & 0xFF, 5u);  // minor at byte 30
  EXPECT_EQ(r[AdapterInfoField::serial1], 0x11223344u);
  EXPECT_EQ(r[AdapterInfoField::oem], 3u);

  auto info = emptyRecord();
  fillFromAdapterInfo(info.get(), r);
  EXPECT_EQ(info->processorType, 3u);
  EXPECT_EQ(info->processorClock, 1200u);
  EXPECT_EQ(info->executableMemory, 111u);
  EXPECT_EQ(info->bufferMemory, 222u);
  EXPECT_EQ(info->totalMemory, 4096u);
  EXPECT_EQ(info->monitorRevision.major, 1);
  EXPECT_EQ(info->monitorRevision.dash, 4);
  EXPECT_EQ(info->monitorRevision.buildNumber, 41u);
  EXPECT_EQ(info->hardwareRevision.word(), 0x02030405u);
  EXPECT_EQ(info->biosRevision.buildNumber, 43u);
  EXPECT_EQ(info->cluster, 1u);
  EXPECT_EQ(info->clusterChannelMask, 5u);
  EXPECT_EQ(info->battery, 7u);
  EXPECT_EQ(info->optionsWord, 0x00018000u);
  EXPECT_EQ(info->oemClass, 4u);
  fillFibLimits(info.get());
  EXPECT_EQ(info->maxFibSize, 2048u);
  EXPECT_EQ(info->maxContainerCommandReplyData, 448u);
}

TEST(AdapterReplies, ShortRepliesReadNothingPastTheirEnd) {
  std::vector<uint8_t> bytes = adapterInfoReply();
  bytes.resize(70);  // ends inside the first serial word
  const AdapterInfo r = decodeAdapterInfo(bytes);
  EXPECT_TRUE(r.has(AdapterInfoField::clusterChannelMask));
  EXPECT_FALSE(r.has(AdapterInfoField::serial0));
  EXPECT_EQ(r[AdapterInfoField::options], 0u);
  const SupplementInfo s = decodeSupplementInfo(common::ByteView(bytes.data(), 10));
  EXPECT_EQ(s.fields[SupplementField::version], 0u);
  EXPECT_EQ(s.productText[3], "");
}

TEST(AdapterReplies, TablesOfProcessorAndOemClass) {
  const uint32_t processor[][3] = {{1, 0, 0}, {2, 1, 1}, {2, 4, 4}, {2, 5, 8}, {2, 0, 8},
                                   {3, 0, 5}, {5, 0, 7}, {9, 0, 9}, {10, 0, 10}, {4, 0, 6}};
  for (const auto& p : processor) EXPECT_EQ(processorTypeOf(p[0], p[1]), p[2]) << p[0] << "/" << p[1];
  const uint32_t oem[][2] = {{2, 3}, {3, 4}, {1, 1}, {4, 1}, {5, 1}, {0, 2}, {6, 2}};
  for (const auto& o : oem) EXPECT_EQ(oemClassOf(o[0]), o[1]) << o[0];
}

// A 706 reply of the given version with every field set.
std::vector<uint8_t> supplementReply(uint32_t version) {
  std::vector<uint8_t> b(480, 0);
  common::ByteWriter w(b);
  w.text(0, 25, "ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters: cut to 19
  w.u32le(28, 16);        // maximum ports
  w.u32le(32, version);
  w.u32le(36, 0x02000011); // features: snapshots, 500-series, PCBA serial
  w.u8(40, 6);            // slot
  w.u8(42, 0x21);         // SEEPROM loaded
  w.u8(43, 0x22);         // SEEPROM flash
  w.u16le(56, 12);        // current ports
  w.text(60, 8, "VPD0");
  w.text(84, 8, "VPD3");
  w.u32le(104, 0x07040401);
  w.u32le(108, 20890);
  w.u32le(112, 0x1234);   // migration options
  w.u32le(116, 0x07040402);
  w.u32le(120, 20891);
  w.u64le(136, 0x5000000000000001ull);
  w.u32le(144, 0x02000008); // so2: VelkIo, history log
  w.u32le(156, 0x7);
  w.u8(160, 2);
  w.u8(161, 8);
  w.u16le(162, 8000);
  w.u8(164, 4);
  w.u8(165, 5);
  w.u8(166, 0x31);
  w.u8(167, 0x32);
  w.u64le(168, 0x100000);
  w.u32le(176, 3);
  w.u16le(192, 0x1F);
  w.u8(194, 9);
  w.u32le(196, 0x00030020);
  return b;
}

struct VersionCase {
  uint32_t version;
  uint16_t slot;
  uint8_t hostBusType, cpldLoaded, seepromLoaded, seepromFlash, customisation;
  uint32_t cpldValid, migration, so3;
  bool productTexts, flashRevision, bootRevision;
};

TEST(GeneralInfoFill, SupplementFieldsByVersion) {
  const VersionCase cases[] = {
      // version 1: almost nothing besides the always-read fields
      {1, 0xFFFF, 0, 0, 0, 0, 0, 0, 0x000F0F9B, 0, false, false, false},
      {2, 0xFFFF, 0, 0, 0, 0, 0, 0, 0x000F0F9B, 0, false, false, false},
      {3, 6, 0, 0, 0, 0, 0, 0, 0x000F0F9B, 0, false, false, false},
      {5, 6, 0, 0, 0, 0, 0, 0, 0x000F0F9B, 0, true, false, false},
      {6, 6, 0, 0, 0, 0, 0, 0, 0x000F0F9B, 0, true, true, false},
      {7, 6, 0, 0, 0, 0, 0, 0, 0x1234, 0, true, true, false},
      {8, 6, 0, 0, 0, 0, 0, 0, 0x1234, 0, true, true, true},
      {11, 6, 2, 0, 0, 0, 0, 0, 0x1234, 0, true, true, true},
      {12, 6, 2, 0x31, 0, 0, 0, 1, 0x1234, 0, true, true, true},
      {14, 6, 2, 0x31, 0x21, 0x22, 0, 1, 0x1234, 0, true, true, true},
      {15, 6, 2, 0x31, 0x21, 0x22, 0, 1, 0x1234, 0x00030020, true, true, true},
      {16, 6, 2, 0x31, 0x21, 0x22, 9, 1, 0x1234, 0x00030020, true, true, true},
  };
  for (const VersionCase& c : cases) {
    const std::vector<uint8_t> bytes = supplementReply(c.version);
    const SupplementInfo s = decodeSupplementInfo(bytes);
    auto info = emptyRecord();
    fillFromSupplement(info.get(), &s);
    FsaInitSupportedOptions(info.get(), &s);
    SCOPED_TRACE(c.version);
    EXPECT_EQ(info->supplementVersion, c.version);
    EXPECT_EQ(info->maxPorts, 16u);
    EXPECT_EQ(info->currentPorts, 12u);
    EXPECT_EQ(info->slotNumber, c.slot);
    EXPECT_EQ(info->hostBusType, c.hostBusType);
    EXPECT_EQ(info->maxCacheCapacity, c.hostBusType ? 0x100000u : 0u);
    EXPECT_EQ(info->cpldLoadedVersion, c.cpldLoaded);
    EXPECT_EQ(info->cpldVersionsValid, c.cpldValid);
    EXPECT_EQ(info->seepromLoadedVersion, c.seepromLoaded);
    EXPECT_EQ(info->seepromFlashVersion, c.seepromFlash);
    EXPECT_EQ(info->customisationVersion, c.customisation);
    EXPECT_EQ(info->migrationOptions, c.migration);
    EXPECT_EQ(info->supportedOptions3, c.so3);
    EXPECT_EQ(info->productData[0][0] == L'V', c.productTexts);
    EXPECT_EQ(info->flashFirmwareRevision.buildNumber, c.flashRevision ? 20890u : 0u);
    EXPECT_EQ(info->bootFirmwareRevision.buildNumber, c.bootRevision ? 20891u : 0u);
    EXPECT_EQ(info->manufacturingWwn, 0x5000000000000001ull);
    EXPECT_EQ(info->supportedPerformanceModes, 7u);
    const bool v2 = c.version >= 2;
    EXPECT_EQ(info->featureWord, v2 ? 0x02000011u : 0u);
    EXPECT_EQ(info->supportedOptions2, v2 ? 0x02000008u : 0u);
    EXPECT_EQ(info->supportedExtras, v2 ? 0x7Cu : 0u);
    EXPECT_EQ(info->maxSnapshots, v2 ? 4 : 0);
    EXPECT_EQ(info->grantedFeatures, 0x00060000u);
    EXPECT_EQ(info->compiledMaxHistoryLogLevel, v2 ? 3u : 0u);
  }
}

TEST(GeneralInfoFill, SupplementEdgeValues) {
  std::vector<uint8_t> bytes = supplementReply(14);
  bytes[41] = 1;     // SEEPROM flag
  bytes[40] = 255;   // no slot
  const SupplementInfo s = decodeSupplementInfo(bytes);
  EXPECT_EQ(s.typeText, "ABCDEFGHIJKLMNOPQRS");  // 19 characters
  EXPECT_EQ(s.productText[0], "VPD0");
  EXPECT_EQ(s.productText[3], "VPD3");
  auto info = emptyRecord();
  fillFromSupplement(info.get(), &s);
  EXPECT_EQ(info->seepromFlashVersion, 255);
  EXPECT_EQ(info->slotNumber, 0xFFFF);

  auto none = emptyRecord();
  none->supportedOptions2 = 0x8;
  none->supportedPerformanceModes = 3;
  fillFromSupplement(none.get(), nullptr);
  FsaInitSupportedOptions(none.get(), nullptr);
  EXPECT_EQ(none->supplementVersion, 0u);
  EXPECT_EQ(none->migrationOptions, 0x000F0F9Bu);
  EXPECT_EQ(none->grantedFeatures, 0u);
  EXPECT_EQ(none->supportedOptions2, 0x8u);        // kept from before
  EXPECT_EQ(none->supportedPerformanceModes, 3u);  // kept from before
}

TEST(GeneralInfoFill, FibLimitsWithoutLargeFibs) {
  auto info = emptyRecord();
  fillFibLimits(info.get());
  EXPECT_EQ(info->maxFibSize, 512u);
  EXPECT_EQ(info->maxFibData, 480u);
  EXPECT_EQ(info->maxContainerCommandData, 432u);
  EXPECT_EQ(info->maxContainerCommandReplyData, 432u);
  EXPECT_EQ(info->maxPassThroughBuffer, 0x40000u);
}

TEST(GeneralInfoFill, TaskPriorityRewrite) {
  // word -> (rewritten word, default task priority)
  const uint32_t rows[][3] = {{5, 1, 0}, {2, 2, 1}, {6, 4, 2}, {4, 0, 0}, {3, 3, 1}, {0, 4, 2}};
  for (const auto& r : rows) {
    EXPECT_EQ(rewriteTaskPriority(r[0]), r[1]) << r[0];
    std::vector<uint8_t> dyn(480, 0);
    dyn[4] = 1;  // validity 4.0
    common::ByteWriter(dyn).u32le(44, rewriteTaskPriority(r[0]));
    auto info = emptyRecord();
    applyDynamicProperties(info.get(), dyn, false);
    EXPECT_EQ(info->defaultTaskPriority, r[2]) << r[0];
    EXPECT_EQ(info->supportedExtras & 1u, 1u);
  }
}

TEST(GeneralInfoFill, DefaultsWithoutDynamicProperties) {
  const std::vector<uint8_t> none(480, 0);
  auto info = emptyRecord();
  info->fairnessValid = 1;
  info->backupUnitFlags = 9;
  applyDynamicProperties(info.get(), none, false);
  EXPECT_EQ(info->backupUnitFlags, 0);
  EXPECT_EQ(info->fairnessValid, 0u);
  EXPECT_EQ(info->customDefaultsSetting, -1);
  EXPECT_EQ(info->smartPollSetting, -1);
  info->supportedOptions3 = 1u << 17;
  applyDynamicProperties(info.get(), none, true);
  EXPECT_EQ(info->customDefaultsSetting, 2);
  EXPECT_EQ(info->supportedExtras & 0x80u, 0x80u);  // the driver's JBOD support
}

TEST(GeneralInfoFill, DynamicPropertiesWhenValid) {
  std::vector<uint8_t> d(480, 0);
  common::ByteWriter w(d);
  w.u8(4, 0x08);              // 4.3 cache policy
  w.u8(5, 0xFC);              // 5.2..5.7
  w.u8(6, 0xFF);              // 6.0..6.7
  w.u8(7, 0xFF);              // 7.0..7.7
  w.u8(8, 0xDF);              // 8.0..8.4, 8.6, 8.7
  w.u8(9, 0xFF);              // 9.0..9.7
  w.u8(10, 0x2F);             // 10.0..10.3, 10.5
  w.u8(48, 0xF0);             // bits 4..7
  w.u8(49, 0xF5);             // cache preservation on, state bits 1-2 = 2, bits 4..7
  w.u8(50, 0x5D);             // backplane 1, verify-write 1, SMART 3, bit 6
  w.u8(52, 3);
  w.u32le(88, 2);
  w.u16le(92, 0x1FFF);        // PM bits 0-12
  w.u32le(96, 60);
  w.u32le(100, 120);
  w.u8(121, 18);              // functional mode code
  w.u64le(124, 0x5000C50000000042ull);
  w.u8(132, 0x3A);            // storage status 3, status 10
  w.u8(134, 0x07);
  w.u16le(136, 41);
  w.u16le(156, 0xFFFF);       // the tenth value
  w.u16le(160, 95);
  w.text(166, 16, "BU-SERIAL-0001");
  w.u8(83, 2);
  w.u16le(182, 300);
  w.u16le(210, 77);
  w.u8(184, 10);
  w.u8(185, 4);
  w.u32le(192, 0x87654321);
  w.u32le(204, 0x00000002);
  w.u8(208, 1);
  w.u16le(212, 0x1234);
  w.u32le(220, 5);
  auto info = emptyRecord();
  info->supportedOptions3 = (1u << 16) | (1u << 17) | (1u << 19);
  applyDynamicProperties(info.get(), d, false);
  EXPECT_EQ(info->cachePolicy, 3u);
  EXPECT_EQ(info->performanceMode, 2u);
  EXPECT_EQ(info->optionsWord, 1u << 26);
  EXPECT_EQ(info->dynamicBit48_4, 1u);
  EXPECT_EQ(info->dynamicBit48_5, 1u);
  EXPECT_EQ(info->powerManagementFlags, 0x7Fu);  // bits 0-4, then 5 and 6
  EXPECT_EQ(info->stayAwakeDays, 0x7F);
  EXPECT_EQ(info->stayAwakeStart, 60u);
  EXPECT_EQ(info->stayAwakeEnd, 120u);
  EXPECT_EQ(info->functionalMode, 5u);
  EXPECT_EQ(info->backupUnitFlags, 0x73);  // 7 + 8 + 4 + 0x20 + 0x40
  EXPECT_EQ(info->backupUnitStorageStatus, 3u);
  EXPECT_EQ(info->backupUnitStatus, 10u);
  EXPECT_EQ(info->backupUnitFuelStatus, 7u);
  EXPECT_EQ(info->backupUnitTemperature, 41);
  EXPECT_EQ(info->backupUnitValues[9], -1);
  EXPECT_EQ(info->backupUnitChargeLevel, 95);
  EXPECT_EQ(std::wstring(info->backupUnitSerialNumber, 14), L"BU-SERIAL-0001");
  EXPECT_EQ(info->backupUnitLearnStatus, 2);
  EXPECT_EQ(info->backupUnitCapacitance, 300);
  EXPECT_EQ(info->backupUnitLearnTime, 77);
  EXPECT_EQ(info->dynamicOptionBits, 0xF00u);
  EXPECT_EQ(info->bootDeviceWwn, 0x5000C50000000042ull);
  EXPECT_EQ(info->cachePreservationEnabled, 1u);
  EXPECT_EQ(info->cachePreservationState, 1u);
  EXPECT_EQ(info->historyLogLevel, 4);
  EXPECT_EQ(info->maxSasLinkRate, 6);
  EXPECT_EQ(info->dynamicBit49_7, 1u);
  EXPECT_EQ(info->backplaneMode, 1);
  EXPECT_EQ(info->transitMode, 2u);
  EXPECT_EQ(info->connectorNibbles[0][0], 1);
  EXPECT_EQ(info->connectorNibbles[0][7], 8);
  EXPECT_EQ(info->connectorNibbles[3][0], 2);
  EXPECT_EQ(info->fairnessValid, 1u);
  EXPECT_EQ(info->fairnessParameters[0], 0x34);
  EXPECT_EQ(info->fairnessParameters[1], 0);
  EXPECT_EQ(info->verifyWriteSetting, 1u);
  EXPECT_EQ(info->customDefaultsSetting, 5);
  EXPECT_EQ(info->smartPollSetting, 3);
  EXPECT_EQ(info->dynamicBit50_6, 1u);
}

}  // namespace
