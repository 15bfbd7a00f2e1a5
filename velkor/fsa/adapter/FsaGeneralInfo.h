// The general-information record of an open adapter: everything the
// interface knows about the controller as a whole. The open fills it, the
// refresh updates its changeable parts, and callers receive copies. Texts are
// wide strings (32-bit characters); fields not named are reserved and zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velkor/fsa/adapter/FsaRevision.h"

struct FSA_GENERAL_INFO2 {
  uint32_t legacyWord;
  uint8_t reserved0[1024];
  wchar_t hostName[257];
  wchar_t adapterName[16];
  FSA_REVISION apiRevision;
  FSA_REVISION reservedRevisions[2];
  FSA_REVISION fileSystemDriverRevision;
  FSA_REVISION miniportDriverRevision;
  FSA_REVISION firmwareRevision;
  FSA_REVISION monitorRevision;
  FSA_REVISION hardwareRevision;
  uint32_t supplementVersion;
  uint32_t adapterType;
  uint32_t processorType;
  uint32_t processorClock;
  uint32_t totalMemory;
  uint32_t executableMemory;
  uint32_t bufferMemory;
  uint32_t channelCount;
  uint32_t maxTargetId;
  uint32_t largestMemberCount;
  uint32_t volumeMemberLimit;
  uint32_t raid0MemberLimit;
  uint32_t raid5MemberLimit;
  uint32_t containerLimitA;
  uint32_t containerLimitB;
  uint32_t miscStatus;
  uint32_t miscStatusValid;
  uint32_t minStripeSize;
  uint32_t defaultStripeSize;
  uint32_t maxStripeSize;
  uint32_t volumeSizeUnit;
  uint32_t maxTransfer;
  uint32_t highestContainerNumber;
  uint32_t maxContainers;
  uint32_t reserved1;
  uint32_t fixedValue;
  uint32_t serialNumberLow;
  uint32_t serialNumberHigh;
  uint32_t osType;
  uint32_t reserved2;
  int16_t pciBus;
  int16_t pciSlot;
  uint32_t onlineExpansion;
  uint32_t oemClass;
  wchar_t adapterTypeText[20];
  uint32_t reserved3;
  FSA_REVISION biosRevision;
  uint32_t cluster;
  uint32_t clusterChannelMask;
  uint32_t accessMode;
  uint32_t battery;
  uint32_t optionsWord;
  uint32_t alarmState;
  uint32_t oemId;
  uint32_t maxPorts;
  uint32_t featureWord;
  uint16_t slotNumber;
  uint8_t maxSnapshots;
  uint32_t currentPorts;
  wchar_t productData[4][8];
  FSA_REVISION flashFirmwareRevision;
  // The older, shorter record ends here.
  uint32_t migrationOptions;
  uint32_t reserved4;
  uint32_t grantedFeatures;
  int16_t heatSinkTemperature;
  int16_t heatSinkLowThreshold;
  int16_t heatSinkHighThreshold;
  FSA_REVISION bootFirmwareRevision;
  uint32_t longSerialNumber;
  uint64_t expander0Wwn;
  uint64_t expander1Wwn;
  uint32_t supportedRaidLevels;
  uint32_t cachePolicy;
  uint32_t supportedExtras;
  uint32_t defaultTaskPriority;
  uint32_t performanceMode;
  uint32_t functionalMode;
  uint32_t supportedPerformanceModes;
  uint32_t powerManagementFlags;
  uint32_t stayAwakeStart;
  uint32_t stayAwakeEnd;
  uint32_t internalSpinUpLimit;
  uint32_t externalSpinUpLimit;
  uint32_t dynamicWord112;
  uint8_t hostBusType;
  uint8_t hostBusWidth;
  uint16_t hostBusSpeed;
  uint32_t supportedOptions2;
  uint32_t dynamicWord116;
  uint8_t stayAwakeDays;
  uint8_t maxCacheDrives;
  uint8_t dynamicByte53;
  int16_t dynamicHalfWord54;
  int16_t dynamicByte120;
  uint8_t dynamicFlagByte;
  uint32_t dynamicBit48_5;
  uint32_t dynamicBit48_4;
  uint8_t dynamicByte58;
  uint8_t dynamicByte59;
  uint64_t maxCacheCapacity;
  uint8_t maxDiskTasks;
  uint32_t dynamicOptionBits;
  uint16_t backupUnitFlags;
  uint32_t backupUnitStorageStatus;
  uint32_t backupUnitFuelStatus;
  uint32_t backupUnitStatus;
  int16_t backupUnitTemperature;
  int16_t backupUnitValues[10];
  int16_t backupUnitChargeLevel;
  uint32_t backupUnitTimeEstimate;
  wchar_t backupUnitSerialNumber[16];
  uint8_t backupUnitLearnStatus;
  int16_t backupUnitCapacitance;
  int16_t backupUnitLearnTime;
  int16_t dynamicHalfWord190;
  uint8_t cpldLoadedVersion;
  uint8_t cpldFlashVersion;
  uint8_t seepromLoadedVersion;
  uint8_t seepromFlashVersion;
  uint32_t cpldVersionsValid;
  uint32_t cachePreservationEnabled;
  uint32_t cachePreservationState;
  uint64_t manufacturingWwn;
  uint8_t historyLogLevel;
  uint32_t compiledMaxHistoryLogLevel;
  uint8_t maxSasLinkRate;
  uint32_t maxSimpleVolumes;
  uint32_t dynamicBit49_4;
  uint32_t transitMode;
  uint32_t dynamicBit49_5;
  uint32_t dynamicBit49_6;
  uint32_t dynamicBit49_7;
  uint8_t backplaneMode;
  uint16_t driveCount;
  uint64_t bootDeviceWwn;
  uint8_t connectorNibbles[4][8];
  uint8_t extendedLimits[46];
  uint32_t maxFibSize;
  uint32_t maxFibData;
  uint32_t maxContainerCommandData;
  uint32_t maxContainerCommandReplyData;
  uint16_t supportedControllerModes;
  uint32_t supportedOptions3;
  uint32_t maxFibSizeReported;
  uint32_t maxPassThroughBuffer;
  uint8_t obsiAddress;
  uint32_t obsiBit3;
  uint32_t obsiBit5;
  uint32_t obsiFrequency;
  uint8_t obsiSettings;
  uint32_t fairnessValid;
  uint32_t fairnessMode;
  uint8_t fairnessParameters[4];
  uint32_t verifyWriteSetting;
  uint16_t pciIds[4];  // vendor, device, subsystem vendor, subsystem device
  uint8_t customisationVersion;
  int32_t customDefaultsSetting;
  int32_t smartPollSetting;
  uint32_t dynamicBit50_6;
};
static_assert(sizeof(FSA_GENERAL_INFO2) == 3112, "the record callers copy whole");

// The older record is the leading part of FSA_GENERAL_INFO2, up to and
// including the flash firmware revision.
inline constexpr size_t kFsaGeneralInfoSize =
    offsetof(FSA_GENERAL_INFO2, flashFirmwareRevision) + sizeof(FSA_REVISION);
struct FSA_GENERAL_INFO {
  uint8_t bytes[kFsaGeneralInfoSize];
};

// Words of the record the other parts test.
namespace fsa_bits {
// Options word (RequestAdapterInfo, byte 80).
inline constexpr uint32_t kOptAlarm = 1u << 11;
inline constexpr uint32_t kOptSecondChannelScsiA = 1u << 13;
inline constexpr uint32_t kOptSecondChannelScsiB = 1u << 14;
inline constexpr uint32_t kOptLargeFibs = 1u << 15;
inline constexpr uint32_t kOptSupplement = 1u << 16;
inline constexpr uint32_t kOpt64BitLba = 1u << 18;
inline constexpr uint32_t kOptEnvironment = 1u << 19;
inline constexpr uint32_t kOptDynamicProperties = 1u << 26;
// Feature word (RequestSupplementAdapterInfo, byte 36).
inline constexpr uint32_t kFeatSnapshots = 1u << 0;
inline constexpr uint32_t kFeatContainerOptions500 = 1u << 4;
inline constexpr uint32_t kFeatOnBoardExpanders = 1u << 7;
inline constexpr uint32_t kFeatConnectorMap = 1u << 8;
inline constexpr uint32_t kFeatContainerLists = 1u << 9;
inline constexpr uint32_t kFeatCachePolicyCommand = 1u << 15;
inline constexpr uint32_t kFeatDynamicProperties = 1u << 16;
inline constexpr uint32_t kFeatLargeTransfer = 1u << 17;
inline constexpr uint32_t kFeatWideDeviceHandles = 1u << 21;
inline constexpr uint32_t kFeatPcbaSerial = 1u << 25;
inline constexpr uint32_t kFeatPerformanceMode = 1u << 29;
// Supported options 2 (byte 144).
inline constexpr uint32_t kSo2VelkIo = 1u << 3;
inline constexpr uint32_t kSo2HistoryLog = 1u << 25;
inline constexpr uint32_t kSo2SimpleVolumeMode = 1u << 28;
// Supported options 3 (byte 196).
inline constexpr uint32_t kSo3Obsi = 1u << 5;
inline constexpr uint32_t kSo3SmartPoll = 1u << 16;
inline constexpr uint32_t kSo3CustomDefaults = 1u << 17;
inline constexpr uint32_t kSo3DynamicBit50_6 = 1u << 19;
}  // namespace fsa_bits
