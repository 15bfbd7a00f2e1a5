// How the general-information record of a first-family adapter becomes the
// controller's properties, limits and features.
//
// The record's words are named by the interface; the feature rules speak of
// them as the controller's option words:
//   options 1 = optionsWord, options 2 = featureWord, options 3 =
//   supportedExtras, options 4 = supportedOptions2, options 5 =
//   supportedOptions3, RAID mask = supportedRaidLevels, morph mask =
//   migrationOptions.
#include <cstdio>
#include <cstring>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/fsa/adapter/RaidQueries.h"
#include "velkor/support/StorDebug.h"

namespace {

enum Word { kO1, kO2, kO3, kO4, kO5, kRaid, kMorph, kWordCount };

struct Words {
  uint32_t w[kWordCount];
  bool bit(Word word, int n) const { return (w[word] >> n) & 1u; }
};

// Features set to 1 by one bit of one word.
struct BitRule {
  Word word;
  int bit;
  FeatureEnum feature;
};

const BitRule kBitRules[] = {
    {kO3, 6, featCopyBack},
    {kO2, 4, featPersistentEventLog},
    {kO2, 2, featEnableHDDCache},
    {kO2, 27, featJBOD},
    {kO3, 7, featJBODDriver},
    {kRaid, 1, featSpannedVolume},
    {kRaid, 2, featRaidVolume},
    {kO1, 18, feat64BitLBA},
    {kO2, 23, featDiziInit},
    {kO2, 6, featSecureErase},
    {kO2, 26, featBkgrndScrubInDays},
    {kO2, 12, featMonitorArchive},
    {kO2, 9, featForceOnline},
    {kO2, 9, featNoBuild},
    {kO3, 0, featDefaultLDTaskPriority},
    {kO2, 18, featFWRawBlink},
    {kO2, 17, featATAPassThru},
    {kO2, 10, featMultiInit},
    {kO4, 5, featProtectUnprotect},
    {kO5, 3, featPhysicalDeviceTemperatureSupport},
    {kO5, 4, featFenlowBackupCommand},
    {kO4, 8, featAdapterStatsResetCounters},
    {kO1, 27, featSecondGenExpander},
    {kO2, 29, featUserdefinedSPM},
    {kO4, 19, featSMPPassthrough},
    {kO4, 18, feat4KSupport},
    {kO4, 20, featControllerLogExtract},
    {kO4, 23, featSMPPassthroughGeneric},
    {kO4, 29, featAifNotificationGrouping},
    {kO4, 28, featSimpleVolumeMode},
    {kO4, 30, featErrorTunable},
    {kO1, 11, featAlarmSupport},
    {kO4, 31, featDeleteContainerAll},
    {kO5, 1, featSupportDiagnosticTest},
    {kO5, 2, featSerdesDfeInfoCommand},
    {kO5, 6, featPhysicalDriveMaxSpeed},
    {kO5, 7, featHardwareLog},
    {kO5, 8, featDriveErrorCounterSupport},
    {kO5, 10, featMfgUpdateSupport},
    {kO5, 11, featBuFlashUpdateSupport},
    {kO5, 15, featVirtualUartSupport},
    {kO5, 18, featInteractiveUartSupport},
};

// Morph and expand features that need one feature already set and one morph bit.
struct MorphRule {
  FeatureEnum needs;
  int morphBit;
  FeatureEnum feature;
};

const MorphRule kMorphRules[] = {
    {featRaid5EE, 14, featMorphRaid5ToRaid5EE}, {featRaid6, 12, featMorphRaid5ToRaid6},
    {featRaid6RS, 12, featMorphRaid5ToRaid6RS}, {featRaid5EE, 6, featExpandRaid5EE},
    {featRaid5EE, 15, featMorphRaid5EEToRaid5}, {featRaid6, 2, featExpandRaid6},
    {featRaid6RS, 2, featExpandRaid6RS},        {featRaid6, 13, featMorphRaid6ToRaid5},
    {featRaid6RS, 13, featMorphRaid6RSToRaid5},
};

std::string version(const FSA_REVISION& r) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d-%d", r.major, r.minor, r.dash);
  return text;
}

template <size_t N>
void put(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

// A VPD text of 8 characters: control characters and characters of 128 and
// above become '?', the copy stops at a NUL.
template <size_t N>
void safeAscii(char (&field)[N], const wchar_t* text) {
  size_t i = 0;
  for (; i < 8 && i + 1 < N && text[i] != 0; ++i) {
    const auto c = static_cast<uint32_t>(text[i]);
    field[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  field[i] = '\0';
}

// A serial word's bytes as text, '?' for bytes that are not printable.
void appendBytes(std::string& text, uint32_t word) {
  for (int k = 0; k < 4; ++k) {
    const auto c = static_cast<uint8_t>(word >> (8 * k));
    text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
}

}  // namespace

void FsaAdapterLine::setFsaGeneralInfo(VelkAdapter& a, const FSA_GENERAL_INFO2& info) {
  std::memcpy(info_.get(), &info, sizeof info);
  const FSA_GENERAL_INFO2& i = *info_;

  a.physicalSlot_ = i.slotNumber == 0xFFFF ? 0x7FFFFFFF : i.slotNumber;

  put(a.fsaApiVersion_, version(i.apiRevision));
  put(a.firmwareVersion_, version(i.firmwareRevision));
  put(a.deviceDriverVersion_, version(i.fileSystemDriverRevision));
  put(a.biosVersion_, version(i.biosRevision));
  put(a.stagedVersion_, version(i.flashFirmwareRevision));
  put(a.firmwareBootVersion_, version(i.bootFirmwareRevision));

  {
    const unsigned board = static_cast<unsigned>(i.hardwareRevision.major) * 256u + i.hardwareRevision.minor;
    const unsigned letter = i.hardwareRevision.type;
    const unsigned step = i.hardwareRevision.dash;
    char text[48];
    // The letter suffix is shown only for the letters A to Z.
    if ((board & 0x8000u) != 0 && letter <= 25) {
      std::snprintf(text, sizeof text, "%04X.%u.%u (%c%u)", board, letter, step, static_cast<char>('A' + letter), step);
    } else {
      std::snprintf(text, sizeof text, "%04X.%u.%u", board, letter, step);
    }
    a.hardwareRevision_ = text;
  }

  a.fsaApiBuildNum_ = i.apiRevision.buildNumber;
  a.buildNum_ = i.firmwareRevision.buildNumber;
  a.fwBuildNum_ = i.firmwareRevision.buildNumber;
  a.driverBuildNum_ = i.fileSystemDriverRevision.buildNumber;
  a.biosBuildNum_ = i.biosRevision.buildNumber;
  a.stagedFwBuildNum_ = i.flashFirmwareRevision.buildNumber;
  a.fwBootBuildNum_ = i.bootFirmwareRevision.buildNumber;

  a.installedMemory_ = i.totalMemory;
  a.cacheMemory_ = i.bufferMemory;
  a.maxArrays_ = a.maxSpannedArrays_ = a.maxDevicesPerArray_ = 0;
  a.maxLogicalDrives_ = static_cast<int32_t>(i.highestContainerNumber + 1);
  a.maxConfiguredDrives_ = i.highestContainerNumber + 1;
  a.maxControllers_ = 1;
  a.maxTopLevelLogicalDrives_ = static_cast<int32_t>(i.maxContainers);
  a.maxJBODs_ = 128;
  a.maxSimpleVolumes_ = i.maxSimpleVolumes;
  if (i.maxPorts != 0) {
    a.maxChannels_ = 1;
    a.maxTargetID_ = static_cast<int32_t>(i.maxPorts - 1);
  } else {
    a.maxChannels_ = static_cast<int32_t>(i.channelCount);
    a.maxTargetID_ = static_cast<int32_t>(i.maxTargetId);
  }
  a.maxDedicatedSparesPerLogicalDrive_ = i.containerLimitA;
  a.maxLogicalDriveMembers_ = i.largestMemberCount;
  a.maxRaid0Members_ = i.raid0MemberLimit;
  a.maxRaid5Members_ = i.raid5MemberLimit;
  a.maxGlobalSpares_ = static_cast<int32_t>(i.containerLimitB);
  a.maxRaidVolumeMembers_ = i.volumeMemberLimit;
  a.maxSpannedVolumeMembers_ = i.volumeMemberLimit;
  a.maxSnapshots_ = i.maxSnapshots;
  a.minStripeSize_ = static_cast<int32_t>(i.minStripeSize >> 10);
  a.maxStripeSize_ = static_cast<int32_t>(i.maxStripeSize >> 10);

  a.pCIFunction_ = 0;
  a.pCIBus_ = i.pciBus;
  a.pciDevice_ = i.pciSlot;
  a.serialNum0_ = i.serialNumberLow;
  a.serialNum1_ = i.serialNumberHigh;
  a.processorClockSpeedInMhz_ = i.processorClock;
  a.hostBusType_ = i.hostBusType;
  a.hostBusSpeed_ = i.hostBusSpeed;
  a.hostBusLinkWidth_ = i.hostBusWidth;

  a.getFeatures()->setAll(0);
  a.setFeature(featFlashBios, 1);

  if ((i.featureWord >> 25) & 1u) {
    a.setFeature(featLongSerialNumber, 1);
    a.longSerialNum_ = i.longSerialNumber;
    std::string serial;
    appendBytes(serial, i.serialNumberLow);
    appendBytes(serial, i.serialNumberHigh);
    appendBytes(serial, i.longSerialNumber);
    put(a.serialNumString_, serial);
  } else {
    char text[16];
    std::snprintf(text, sizeof text, "%x", i.serialNumberLow);
    put(a.serialNumString_, text);
  }

  a.maxNumPhy_ = i.maxPorts;
  a.maxSasPorts_ = i.currentPorts;

  safeAscii(a.vpdAssemblyPn_, i.productData[0]);
  safeAscii(a.vpdFruPn_, i.productData[1]);
  safeAscii(a.vpdBatteryFruPn_, i.productData[2]);
  safeAscii(a.vpdECVersion_, i.productData[3]);

  {
    uint8_t b[8];
    std::memcpy(b, &i.manufacturingWwn, 8);
    std::memset(a.controllerWWN_, 0, sizeof a.controllerWWN_);
    std::snprintf(a.controllerWWN_, sizeof a.controllerWWN_, "%02x%02x%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7]);
  }

  VelkTracePrintf("raidSupportMask:0x%x", i.supportedRaidLevels);
  applyFeatureRules(a, i);
  applyPropertyBlocks(a, i);

  {
    uint8_t b[8];
    std::memcpy(b, &i.bootDeviceWwn, 8);
    std::snprintf(a.bootDeviceWWN_, sizeof a.bootDeviceWWN_, "%02X%02X%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7]);
  }

  // Extended limits: a 16-bit version, then the limits in the record's order.
  uint16_t ext[23] = {};
  std::memcpy(ext, i.extendedLimits, sizeof i.extendedLimits);
  if (ext[0] == 1) {
    a.extendedLimitVersion_ = 1;
    const uint16_t* v = ext + 1;
    // Record order: RAID-capable drives, RAID 0, 1, 1E, 10, 5, 50, 6, 60,
    // drives, RAID-connector drives, HBA-connector drives, logical drives,
    // expanders, spares, global spares, dedicated spares, pooled spares,
    // arrays per drive. The model's order: RAID 0, 1, 10, 1E, 5, 50, 6, 60,
    // RAID-capable drives, drives, RAID-connector drives, HBA-connector
    // drives, expanders, spares, dedicated spares, pooled spares, arrays per drive.
    const int fromRecord[Adapter::kExtendedLimitCount] = {1, 2, 4, 3, 5, 6, 7, 8, 0, 9, 10, 11, 13, 14, 16, 17, 18};
    for (int k = 0; k < Adapter::kExtendedLimitCount; ++k) a.extendedLimits_[k] = v[fromRecord[k]];
    a.maxLogicalDrives_ = v[12];
    a.maxTopLevelLogicalDrives_ = v[12];
    a.maxGlobalSpares_ = v[15];
  }

  a.maxPassthroughBufferSize_ = i.maxPassThroughBuffer;
  VelkTracePrintf("maxPassthroughBufferSize: %d", static_cast<int>(i.maxPassThroughBuffer));
  if (i.maxPassThroughBuffer == 0) {
    a.maxPassthroughBufferSize_ = 0x40000;
    VelkTracePrintf("Assigning default value maxPassthroughBufferSize: %d", 0x40000);
  }
}

void FsaAdapterLine::applyFeatureRules(VelkAdapter& a, const FSA_GENERAL_INFO2& i) {
  const Words w{{i.optionsWord, i.featureWord, i.supportedExtras, i.supportedOptions2, i.supportedOptions3,
                 i.supportedRaidLevels, i.migrationOptions}};
  auto set = [&](FeatureEnum f, int v = 1) { a.setFeature(f, v); };
  auto has = [&](FeatureEnum f) { return a.getFeature(f) != 0; };
  const bool r7 = w.bit(kRaid, 7);

  set(featClustering, 0);
  if (i.cluster != 0) set(featClustering);
  if (w.bit(kRaid, 3)) {
    set(featRaid0);
    if (r7) set(featMorphRaid0ToRaid0);
    if (w.bit(kMorph, 0)) set(featExpandRaid0);
    if (w.bit(kMorph, 8) && r7) set(featMorphRaid0ToRaid5);
    if (w.bit(kMorph, 10)) set(featMorphRaid0ToRaid10);
  }
  if (w.bit(kRaid, 0)) {
    set(featSimpleVolume);
    if (w.bit(kMorph, 20)) set(featMorphSimpleVolumeToRaid1);
  }
  if (w.bit(kRaid, 4)) {
    set(featRaid1);
    if (w.bit(kMorph, 4)) set(featExpandRaid1);
    if (w.bit(kMorph, 7)) set(featMorphRaid1ToRaid0);
    if (w.bit(kMorph, 21)) set(featMorphRaid1ToSimpleVolume);
    if (w.bit(kMorph, 18) && r7) set(featMorphRaid1ToRaid5);
    if (w.bit(kMorph, 19)) set(featMorphRaid1ToRaid10);
  }
  if (r7) {
    set(featRaid5);
    set(featMorphRaid5ToRaid5);
    if (w.bit(kMorph, 1)) set(featExpandRaid5);
    if (w.bit(kMorph, 9)) set(featMorphRaid5ToRaid0);
    if (w.bit(kMorph, 17)) set(featMorphRaid5ToRaid10);
  }
  if (w.bit(kRaid, 5)) {
    set(featRaid10);
    if (r7) set(featMorphRaid10ToRaid10);
  }
  if (w.bit(kRaid, 7) && w.bit(kRaid, 9)) {
    set(featRaid5EE);
    set(featMorphRaid5EEToRaid5EE);
  }
  if (w.bit(kRaid, 6)) {
    set(featRaid1E);
    if (w.bit(kMorph, 5)) {
      set(featExpandRaid1E);
      set(featMorphRaid1EToRaid1E);
    }
  }
  if (w.bit(kRaid, 10)) {
    FsaGetRaid6Options(handle_, &raid6Options_);
    if (raid6Options_.flags & 1u) {
      set(featRaid6RS);
      set(featMorphRaid6RSToRaid6RS);
      set(featMorphRaid6ToRaid6RS);
    } else {
      set(featRaid6);
      set(featMorphRaid6ToRaid6);
    }
  }
  if (w.bit(kRaid, 11)) set((raid6Options_.flags & 1u) ? featRaid60RS : featRaid60);
  for (const BitRule& r : kBitRules) {
    if (w.bit(r.word, r.bit)) set(r.feature);
  }
  for (const MorphRule& r : kMorphRules) {
    if (has(r.needs) && w.bit(kMorph, r.morphBit)) set(r.feature);
  }
  if (w.bit(kMorph, 3)) {
    set(featExpandRaid10);
  } else {
    set(featMorphRaid10ToRaid10, 0);
  }
  if (w.bit(kMorph, 11)) set(featMorphRaid10ToRaid0);
  if (w.bit(kMorph, 16) && r7) set(featMorphRaid10ToRaid5);
  const bool excluded = std::strcmp(a.deviceName_, "Tamsin-S6") == 0 && std::strcmp(a.deviceVendor_, "Vesk") == 0;
  set(featRaid50, r7 && w.bit(kO1, 5) && !excluded ? 1 : 0);
  set(featMorphRaid50ToRaid0, 0);
  set(featMorphRaid50ToRaid5, 0);
  set(featMorphRaid50ToRaid10, 0);
  set(featCacheSupport);
  set(featReadCacheChangeable);
  set(featGlobalPhysicalDevicesWriteCachePolicy, 0);
  if (w.bit(kO4, 26)) {
    set(featGlobalPhysicalDevicesWriteCachePolicy);
    a.globalPhysicalDevicesWriteCachePolicy_ = static_cast<decltype(a.globalPhysicalDevicesWriteCachePolicy_)>(i.cachePolicy);
  }
  set(featBuildNormal);
  set(featBuildClear);
  set(featQuickInit);
  if (w.bit(kO1, 0)) set(featSnapshot, w.bit(kO2, 22) ? 2 : 1);
  const int mixed = w.bit(kO2, 5) ? 0 : 1;
  set(featMixedArrays, mixed);
  set(featSasProtectSataArrays, mixed);
  set(featSataProtectSasArrays, mixed);
}
