#include "velkor/fsa/adapter/GeneralInfoFill.h"

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kDefaultMigrationOptions = 0x000F0F9B;
constexpr uint32_t kGrantedFeatures = 0x00060000;
constexpr uint32_t kExtrasContainerOptions500 = 0x7C;

using AI = AdapterInfoField;
using SF = SupplementField;

bool bit(uint64_t value, unsigned b) { return (value >> b) & 1u; }

}  // namespace

uint32_t processorTypeOf(uint32_t processor, uint32_t subType) {
  switch (processor) {
    case 1: return 0;
    case 2: return subType >= 1 && subType <= 4 ? subType : 8;
    case 3: return 5;
    case 5: return 7;
    case 9: return 9;
    case 10: return 10;
    default: return 6;
  }
}

uint32_t oemClassOf(uint32_t oem) {
  switch (oem) {
    case 2: return 3;
    case 3: return 4;
    case 1:
    case 4:
    case 5: return 1;
    default: return 2;
  }
}

std::wstring widen(const std::string& text) {
  std::wstring w;
  for (char c : text) w.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return w;
}

void copyWide(wchar_t* to, size_t capacity, const std::wstring& text) {
  if (capacity == 0) return;
  size_t n = 0;
  for (; n + 1 < capacity && n < text.size(); ++n) to[n] = text[n];
  for (; n < capacity; ++n) to[n] = L'\0';
}

void fillFromAdapterInfo(FSA_GENERAL_INFO2* info, const AdapterInfo& r) {
  info->monitorRevision = revisionOf(r[AI::monitorRevision], r[AI::monitorBuild]);
  info->hardwareRevision = revisionOf(r[AI::hardwareRevision], r[AI::hardwareBuild]);
  info->biosRevision = revisionOf(r[AI::biosRevision], r[AI::biosBuild]);
  info->processorType = processorTypeOf(r.u32(AI::processor), r.u32(AI::processorSubType));
  info->processorClock = r.u32(AI::clock);
  info->totalMemory = r.u32(AI::totalMemory);
  info->executableMemory = r.u32(AI::executableMemory);
  info->bufferMemory = r.u32(AI::bufferMemory);
  info->cluster = r.u32(AI::cluster);
  info->clusterChannelMask = r.u32(AI::clusterChannelMask);
  info->battery = r.u32(AI::battery);
  info->optionsWord = r.u32(AI::options);
  info->oemClass = oemClassOf(r.u32(AI::oem));
}

void fillFromSupplement(FSA_GENERAL_INFO2* info, const SupplementInfo* s) {
  if (s == nullptr) {
    info->supplementVersion = 0;
    info->maxPorts = 0;
    return;
  }
  const SupplementFields& f = s->fields;
  const uint32_t v = f.u32(SF::version);
  info->supplementVersion = v;
  info->maxPorts = f.u32(SF::maxPorts);
  info->slotNumber = v >= 3 && f[SF::slot] != 255 ? static_cast<uint16_t>(f[SF::slot]) : 0xFFFF;
  info->currentPorts = f.u32(SF::currentPorts);
  if (v >= 5) {
    for (size_t i = 0; i < 4; ++i) copyWide(info->productData[i], 8, widen(s->productText[i]));
  }
  if (v >= 6) info->flashFirmwareRevision = revisionOf(f[SF::flashRevision], f[SF::flashBuild]);
  if (v >= 8) info->bootFirmwareRevision = revisionOf(f[SF::bootRevision], f[SF::bootBuild]);
  if (v >= 11) {
    info->hostBusType = static_cast<uint8_t>(f[SF::hostBusType]);
    info->hostBusWidth = static_cast<uint8_t>(f[SF::hostBusWidth]);
    info->hostBusSpeed = static_cast<uint16_t>(f[SF::hostBusSpeed]);
    info->maxCacheDrives = static_cast<uint8_t>(f[SF::maxCacheDrives]);
    info->maxDiskTasks = static_cast<uint8_t>(f[SF::maxDiskTasks]);
    info->maxCacheCapacity = f[SF::maxCacheCapacity];
  }
  const bool cpld = v >= 12;
  info->cpldLoadedVersion = cpld ? static_cast<uint8_t>(f[SF::cpldLoaded]) : 0;
  info->cpldFlashVersion = cpld ? static_cast<uint8_t>(f[SF::cpldFlash]) : 0;
  info->cpldVersionsValid = cpld ? 1 : 0;
  const bool seeprom = v >= 14;
  info->seepromLoadedVersion = seeprom ? static_cast<uint8_t>(f[SF::seepromLoaded]) : 0;
  if (f[SF::seepromFlag] != 0) {
    info->seepromFlashVersion = 255;
  } else {
    info->seepromFlashVersion = seeprom ? static_cast<uint8_t>(f[SF::seepromFlash]) : 0;
  }
  info->manufacturingWwn = f[SF::manufacturingWwn];
  if (v >= 15) {
    info->supportedControllerModes = static_cast<uint16_t>(f[SF::controllerModes]);
    info->supportedOptions3 = f.u32(SF::supportedOptions3);
  }
  info->customisationVersion = v >= 16 ? static_cast<uint8_t>(f[SF::customisationVersion]) : 0;
}

void FsaInitSupportedOptions(FSA_GENERAL_INFO2* info, const SupplementInfo* s) {
  info->featureWord = 0;
  info->maxSnapshots = 0;
  info->grantedFeatures = 0;
  info->supportedExtras = 0;
  info->migrationOptions = kDefaultMigrationOptions;
  if (s == nullptr) return;
  const SupplementFields& f = s->fields;
  const uint32_t v = f.u32(SF::version);
  if (v >= 2) {
    info->featureWord = f.u32(SF::featureBits);
    info->supportedOptions2 = f.u32(SF::supportedOptions2);
  }
  if (v >= 7) info->migrationOptions = f.u32(SF::migrationOptions);
  info->supportedPerformanceModes = f.u32(SF::supportedPerformanceModes);
  if (info->featureWord & fsa_bits::kFeatContainerOptions500) {
    info->supportedExtras = kExtrasContainerOptions500;
  }
  if (info->featureWord & fsa_bits::kFeatSnapshots) info->maxSnapshots = 4;
  info->grantedFeatures = kGrantedFeatures;
  if (info->supportedOptions2 & fsa_bits::kSo2HistoryLog) {
    info->compiledMaxHistoryLogLevel = f.u32(SF::compiledMaxHistoryLogLevel);
  }
}

void fillFibLimits(FSA_GENERAL_INFO2* info) {
  const bool large = (info->optionsWord & fsa_bits::kOptLargeFibs) != 0;
  info->maxFibSize = large ? 2048 : 512;
  info->maxFibData = large ? 2016 : 480;
  info->maxContainerCommandData = large ? 1984 : 432;
  info->maxContainerCommandReplyData = large ? 448 : 432;
  info->maxFibSizeReported = 0;
  info->maxPassThroughBuffer = 0x40000;
}

uint32_t rewriteTaskPriority(uint32_t word) {
  const uint32_t p = word >> 1;
  const uint32_t mapped = p == 1 ? 1 : p == 2 ? 0 : 2;
  return (word & 1u) | mapped << 1;
}

namespace {

// Fields of the dynamic adapter properties read into the record.
enum class DP {
  valid4, valid5, valid6, valid7, valid8, valid9, valid10,
  taskPriority, byte48, byte49, byte50, cachePolicy, byte53, half54, byte58, byte59, driveCount,
  byte83, performanceMode, pmBits, stayAwakeStart, stayAwakeEnd, spinUpInternal, spinUpExternal,
  word112, word116, byte120, functionalMode, bootWwn, byte132, byte134, buTemperature,
  buCharge, buTimeEstimate, buCapacitance, byte184, historyLevel, half190, nibble192, nibble196,
  nibble200, nibble204, fairnessMode, buLearnTime, fair212, fair214, fair216, fair218, word220,
  count_
};

constexpr std::array<FieldSpec, static_cast<size_t>(DP::count_)> kDynamic = {{
    {4, 1, "valid4"}, {5, 1, "valid5"}, {6, 1, "valid6"}, {7, 1, "valid7"},
    {8, 1, "valid8"}, {9, 1, "valid9"}, {10, 1, "valid10"},
    {44, 4, "taskPriority"}, {48, 1, "byte48"}, {49, 1, "byte49"}, {50, 1, "byte50"},
    {52, 1, "cachePolicy"}, {53, 1, "byte53"}, {54, 2, "half54"}, {58, 1, "byte58"},
    {59, 1, "byte59"}, {82, 1, "driveCount"}, {83, 1, "byte83"}, {88, 4, "performanceMode"},
    {92, 2, "pmBits"}, {96, 4, "stayAwakeStart"}, {100, 4, "stayAwakeEnd"},
    {104, 4, "spinUpInternal"}, {108, 4, "spinUpExternal"}, {112, 4, "word112"},
    {116, 4, "word116"}, {120, 1, "byte120"}, {121, 1, "functionalMode"}, {124, 8, "bootWwn"},
    {132, 1, "byte132"}, {134, 1, "byte134"}, {136, 2, "buTemperature"}, {160, 2, "buCharge"},
    {162, 4, "buTimeEstimate"}, {182, 2, "buCapacitance"}, {184, 1, "byte184"},
    {185, 1, "historyLevel"}, {190, 2, "half190"}, {192, 4, "nibble192"}, {196, 4, "nibble196"},
    {200, 4, "nibble200"}, {204, 4, "nibble204"}, {208, 1, "fairnessMode"},
    {210, 2, "buLearnTime"}, {212, 2, "fair212"}, {214, 2, "fair214"}, {216, 2, "fair216"},
    {218, 2, "fair218"}, {220, 4, "word220"},
}};

using Dynamic = FieldRecord<DP, static_cast<size_t>(DP::count_)>;

uint32_t functionalModeOf(uint64_t code) {
  switch (code) {
    case 0: return 3;
    case 3: return 2;
    case 6: return 1;
    case 8: return 4;
    case 18: return 5;
    default: return 0;
  }
}

}  // namespace

void applyDynamicProperties(FSA_GENERAL_INFO2* info, common::ByteView bytes, bool jbodSupported) {
  const Dynamic d(bytes, kDynamic);
  auto valid = [&](DP byte, unsigned b) { return bit(d[byte], b); };
  const uint64_t b48 = d[DP::byte48], b49 = d[DP::byte49], b50 = d[DP::byte50];

  if (valid(DP::valid4, 0)) {
    info->supportedExtras |= 1u;
    info->defaultTaskPriority = d.u32(DP::taskPriority) >> 1;
  }
  if (valid(DP::valid4, 3)) info->cachePolicy = d.u32(DP::cachePolicy);
  if (valid(DP::valid5, 2)) {
    info->supportedExtras |= 2u;
    info->performanceMode = d.u32(DP::performanceMode);
  }
  if (valid(DP::valid5, 3)) {
    info->optionsWord |= fsa_bits::kOptDynamicProperties;
    info->dynamicBit48_4 = bit(b48, 4);
  }

  info->powerManagementFlags = 0;
  info->stayAwakeStart = 0;
  info->stayAwakeEnd = 0;
  info->stayAwakeDays = 0;
  info->internalSpinUpLimit = 0;
  info->externalSpinUpLimit = 0;
  info->dynamicWord112 = 0;
  info->dynamicWord116 = 0;
  const uint32_t pm = d.u32(DP::pmBits);
  if (valid(DP::valid5, 4)) info->powerManagementFlags |= pm & 0x7u;
  if (valid(DP::valid5, 5)) info->powerManagementFlags |= pm & 0x18u;
  if (valid(DP::valid6, 2)) {
    info->powerManagementFlags |= 1u << 5;
    if (pm & (1u << 5)) info->powerManagementFlags |= 1u << 6;
    const uint32_t days = (pm >> 6) & 0x7Fu;
    if (days != 0) info->stayAwakeDays = static_cast<uint8_t>(days);
  }
  if (valid(DP::valid5, 6)) {
    info->stayAwakeStart = d.u32(DP::stayAwakeStart);
    info->stayAwakeEnd = d.u32(DP::stayAwakeEnd);
  }
  if (valid(DP::valid5, 7)) {
    info->internalSpinUpLimit = d.u32(DP::spinUpInternal);
    info->externalSpinUpLimit = d.u32(DP::spinUpExternal);
  }
  if (valid(DP::valid6, 0)) info->dynamicWord112 = d.u32(DP::word112);
  if (valid(DP::valid6, 1)) info->dynamicWord116 = d.u32(DP::word116);
  if (valid(DP::valid6, 4)) info->dynamicByte53 = static_cast<uint8_t>(d[DP::byte53]);
  if (valid(DP::valid6, 3)) {
    info->dynamicFlagByte |= 0x80;
    info->dynamicBit48_5 = bit(b48, 5);
  }
  if (valid(DP::valid6, 5)) info->dynamicHalfWord54 = static_cast<int16_t>(d[DP::half54]);
  if (valid(DP::valid6, 7)) info->dynamicByte120 = static_cast<int16_t>(d[DP::byte120]);
  if (valid(DP::valid6, 6)) {
    info->dynamicByte58 = static_cast<uint8_t>(d[DP::byte58]);
    info->dynamicByte59 = static_cast<uint8_t>(d[DP::byte59]);
  }
  if (valid(DP::valid7, 1)) info->functionalMode = functionalModeOf(d[DP::functionalMode]);

  // Backup unit.
  uint16_t bu = 0;
  if (valid(DP::valid7, 3)) {
    bu = 1;
    if (valid(DP::valid7, 4)) {
      bu = valid(DP::valid7, 5) ? 7 : 3;
      if (valid(DP::valid7, 6)) bu += 8;
      if (valid(DP::valid7, 7)) bu += 4;
      if (valid(DP::valid8, 1)) bu += 0x20;
      if (valid(DP::valid10, 0)) bu += 0x40;
      const uint8_t b132 = static_cast<uint8_t>(d[DP::byte132]);
      info->backupUnitStorageStatus = b132 >> 4;
      info->backupUnitStatus = b132 & 0x0F;
      info->backupUnitFuelStatus = static_cast<uint8_t>(d[DP::byte134]) & 0x0F;
      info->backupUnitTemperature = static_cast<int16_t>(d[DP::buTemperature]);
      for (size_t i = 0; i < 10; ++i) {
        info->backupUnitValues[i] = bytes.s16le(138 + 2 * i).value_or(0);
      }
      if (bu & 0x20) {
        info->backupUnitChargeLevel = static_cast<int16_t>(d[DP::buCharge]);
        info->backupUnitTimeEstimate = d.u32(DP::buTimeEstimate);
        std::string serial;
        for (uint8_t c : bytes.within(166, 16)) {
          if (c == 0) break;
          serial.push_back(static_cast<char>(c));
        }
        copyWide(info->backupUnitSerialNumber, 16, widen(serial));
      }
      if (bu & 0x40) {
        info->backupUnitLearnStatus = static_cast<uint8_t>(d[DP::byte83]);
        info->backupUnitCapacitance = static_cast<int16_t>(d[DP::buCapacitance]);
        info->backupUnitLearnTime = static_cast<int16_t>(d[DP::buLearnTime]);
      }
    }
  }
  info->backupUnitFlags = bu;

  if (jbodSupported) info->supportedExtras |= 0x80u;
  if (valid(DP::valid7, 0)) {
    info->dynamicOptionBits |= 1u << 8;
    if (bit(b48, 6)) info->dynamicOptionBits |= 1u << 9;
  }
  if (valid(DP::valid8, 0)) {
    info->dynamicOptionBits |= 1u << 10;
    if (bit(b48, 7)) info->dynamicOptionBits |= 1u << 11;
  }
  if (valid(DP::valid7, 2)) info->bootDeviceWwn = d[DP::bootWwn];
  if (valid(DP::valid8, 2)) info->dynamicHalfWord190 = static_cast<int16_t>(d[DP::half190]);
  if (valid(DP::valid8, 3)) info->cachePreservationEnabled = bit(b49, 0);
  if (valid(DP::valid8, 4)) {
    const uint32_t s = (b49 >> 1) & 3u;
    info->cachePreservationState = s == 1 ? 0 : s == 2 ? 1 : 2;
  }
  if (valid(DP::valid8, 6)) info->driveCount = static_cast<uint16_t>(d[DP::driveCount]);
  if (valid(DP::valid8, 7)) info->historyLogLevel = static_cast<uint8_t>(d[DP::historyLevel]);
  if (valid(DP::valid9, 0)) info->maxSasLinkRate = d[DP::byte184] == 10 ? 6 : 12;
  if (valid(DP::valid9, 1)) info->dynamicBit49_4 = bit(b49, 4);
  if (valid(DP::valid9, 2)) info->dynamicBit49_5 = bit(b49, 5);
  if (valid(DP::valid9, 3)) info->dynamicBit49_6 = bit(b49, 6);
  if (valid(DP::valid9, 4)) info->dynamicBit49_7 = bit(b49, 7);
  if (valid(DP::valid9, 5)) info->backplaneMode = static_cast<uint8_t>(b50 & 3u);
  if (valid(DP::valid9, 6)) {
    info->transitMode = d.u32(DP::nibble204);
    const DP words[4] = {DP::nibble192, DP::nibble196, DP::nibble200, DP::nibble204};
    for (size_t w = 0; w < 4; ++w) {
      const uint32_t value = d.u32(words[w]);
      for (size_t n = 0; n < 8; ++n) info->connectorNibbles[w][n] = (value >> (4 * n)) & 0xFu;
    }
  }
  if (valid(DP::valid9, 7)) {
    info->fairnessValid = 1;
    info->fairnessMode = d.u32(DP::fairnessMode);
    const DP params[4] = {DP::fair212, DP::fair214, DP::fair216, DP::fair218};
    for (size_t i = 0; i < 4; ++i) {
      info->fairnessParameters[i] =
          info->fairnessMode != 0 ? static_cast<uint8_t>(d[params[i]] & 0xFF) : 255;
    }
  } else {
    info->fairnessValid = 0;
  }
  if (valid(DP::valid10, 1)) info->verifyWriteSetting = bit(b50, 2);

  info->customDefaultsSetting = -1;
  if (info->supportedOptions3 & fsa_bits::kSo3CustomDefaults) {
    info->customDefaultsSetting = 2;
    if (valid(DP::valid10, 3)) info->customDefaultsSetting = static_cast<int32_t>(d.u32(DP::word220));
  }
  info->smartPollSetting = -1;
  if ((info->supportedOptions3 & fsa_bits::kSo3SmartPoll) && valid(DP::valid10, 2)) {
    info->smartPollSetting = static_cast<int32_t>((b50 >> 3) & 3u);
  }
  info->dynamicBit50_6 = 0;
  if ((info->supportedOptions3 & fsa_bits::kSo3DynamicBit50_6) && valid(DP::valid10, 5)) {
    info->dynamicBit50_6 = bit(b50, 6);
  }
}

void applyObsiSettings(FSA_GENERAL_INFO2* info, const ObsiSettings& obsi) {
  info->obsiAddress = obsi.address;
  info->obsiSettings = obsi.settings;
  info->obsiFrequency = obsi.settings & 7u;
  info->obsiBit3 = (obsi.settings >> 3) & 1u;
  info->obsiBit5 = (obsi.settings >> 5) & 1u;
}

void applyPcbaSerial(FSA_GENERAL_INFO2* info, const PcbaSerial& serial) {
  if (serial.status == 1) {
    info->serialNumberLow = serial.serial[0];
    info->serialNumberHigh = serial.serial[1];
    info->longSerialNumber = serial.manufacturingWord;
  } else {
    info->featureWord &= ~fsa_bits::kFeatPcbaSerial;
    info->longSerialNumber = 0;
  }
}
