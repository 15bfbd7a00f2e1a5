// The BMIC command traits: per command, its opcode, the default size of its
// transfer buffer, the offset of the length field by which the controller
// tells how much data it has (reads only), and the layout its byte order is
// converted by. Direction and addressing come from the command template the
// trait is used with, not from the trait.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velkor/tavor/command/bmic/BmicLayouts.h"

inline constexpr uint32_t kNoLengthField = 0xFFFFFFFFu;

template <uint8_t Op, uint32_t Size, uint32_t LengthOffset = kNoLengthField,
          const BufferLayout& Layout = bmic_layout::kNone>
struct BmicTrait {
  static constexpr uint8_t opcode = Op;
  static constexpr uint32_t size = Size;
  static constexpr uint32_t lengthOffset = LengthOffset;
  static constexpr bool hasLengthField = LengthOffset != kNoLengthField;
  static_assert(!hasLengthField || LengthOffset + 4 <= Size, "length field outside the buffer");
  static void ProcessBuffer(uint8_t* buffer, std::size_t capacity,
                            Interface::SysMod::Command::EnTransferType direction) {
    convertBuffer(buffer, capacity, Layout, direction);
  }
};

// X(trait, opcode, size, length offset, layout)
#define TAVOR_BMIC_TRAITS(X)                                                           \
  X(IdentifyLogicalDriveTrait, 0x10, 512, kNoLengthField, kIdentifyLogicalDrive)                 \
  X(IdentifyControllerTrait, 0x11, 1024, 196, kIdentifyController)                     \
  X(SenseLogicalDriveStatusTrait, 0x12, 3584, 1020, kLogicalDriveStatus)               \
  X(IdentifyPhysicalDriveTrait, 0x15, 3072, kNoLengthField, kPhysicalDriveStatus)                \
  X(SetMaintenanceTrait, 0x16, 512, 268, kTwoWords)                                    \
  X(SenseMaintenanceTrait, 0x17, 512, 268, kTwoWords)                                  \
  X(SenseEncryptionLocalKEKCacheAttributesTrait, 0x1E, 512, kNoLengthField, kNone)               \
  X(SenseEncryptionRoleAttributesTrait, 0x1E, 512, kNoLengthField, kNone)                        \
  X(SetEncryptionRecoveryParamsTrait, 0x1E, 512, kNoLengthField, kNone)                          \
  X(SenseEncryptionGetKeyTrait, 0x1E, 512, kNoLengthField, kNone)                                \
  X(SenseEncryptionGetServerNameTrait, 0x1E, 512, kNoLengthField, kNone)                         \
  X(SenseEncryptionBootPasswordStatusTrait, 0x1E, 512, kNoLengthField, kNone)                    \
  X(SenseEncryptionIKEKStatusTrait, 0x1E, 512, kNoLengthField, kNone)                            \
  X(SenseEncryptionBootStatusTrait, 0x1E, 512, kNoLengthField, kNone)                            \
  X(SenseEncryptionPasswordStatusTrait, 0x1E, 512, kNoLengthField, kNone)                        \
  X(SenseEncryptionKeyManagerStatusTrait, 0x1E, 512, kNoLengthField, kNone)                      \
  X(SenseEncryptionFeaturesAttributesTrait, 0x1E, 512, kNoLengthField, kNone)                    \
  X(SetEncryptionBootPasswordTrait, 0x1E, 512, kNoLengthField, kNone)                            \
  X(SetEncryptionDriveSpecificFeaturesTrait, 0x1E, 512, kNoLengthField, kNone)                   \
  X(SetEncryptionForeignLocalKeyTrait, 0x1E, 512, kNoLengthField, kNone)                         \
  X(SetEncryptionIKEKTrait, 0x1E, 512, kNoLengthField, kNone)                                    \
  X(SetEncryptionLocalKEKCacheTrait, 0x1E, 512, kNoLengthField, kNone)                           \
  X(SetEncryptionLocalKEKTrait, 0x1E, 512, kNoLengthField, kNone)                                \
  X(SetEncryptionLockFirmwareTrait, 0x1E, 512, kNoLengthField, kNone)                            \
  X(SetEncryptionModeTrait, 0x1E, 512, kNoLengthField, kNone)                                    \
  X(SetEncryptionPasswordTrait, 0x1E, 512, kNoLengthField, kNone)                                \
  X(SetEncryptionRecoveryTrait, 0x1E, 512, kNoLengthField, kNone)                                \
  X(SetEncryptionRekeyTrait, 0x1E, 512, kNoLengthField, kNone)                                   \
  X(SetEncryptionRescanKeysTrait, 0x1E, 512, kNoLengthField, kNone)                              \
  X(SetEncryptionReturnToFactoryTrait, 0x1E, 512, kNoLengthField, kNone)                         \
  X(SetEncryptionRoleServicesResetTrait, 0x1E, 512, kNoLengthField, kNone)                       \
  X(SetEncryptionRoleServicesTrait, 0x1E, 512, kNoLengthField, kNone)                            \
  X(SetEncryptionServerNameTrait, 0x1E, 512, kNoLengthField, kNone)                              \
  X(VerifyEncryptionPasswordTrait, 0x1E, 512, kNoLengthField, kNone)                             \
  X(SetEncryptionUnlockVolumesTrait, 0x1E, 4096, kNoLengthField, kNone)                          \
  X(SenseDeferredUpdateStatusTrait, 0x27, 156, kNoLengthField, kNone)                            \
  X(WriteDeferredUpdateTrait, 0x36, 204, kNoLengthField, kNone)                                  \
  X(SetDeferredUpdateStatusTrait, 0x37, 4, kNoLengthField, kNone)                                \
  X(SoftResetControllerTrait, 0x40, 512, kNoLengthField, kNone)                                  \
  X(KalmoLocalNVRAMTrait, 0x43, 1024, kNoLengthField, kNone)                                     \
  X(PyxenLocalNVRAMTrait, 0x43, 4096, kNoLengthField, kNone)                                     \
  X(DessikLocalNVRAMTrait, 0x43, 8192, kNoLengthField, kNone)                                    \
  X(NVRAMPassThroughTrait, 0x46, 256, kNoLengthField, kNone)                                     \
  X(SenseLogicalDriveConfigurationTrait, 0x50, 1024, 256, kLogicalDriveConfig)         \
  X(SetLogicalDriveConfigurationTrait, 0x51, 1024, 256, kLogicalDriveConfig)           \
  X(BypassVolumeStateTrait, 0x52, 512, kNoLengthField, kNone)                                    \
  X(ChangeLogicalDriveConfigurationTrait, 0x54, 1024, 256, kLogicalDriveConfig)        \
  X(SenseOriginalLogicalDriveConfigurationTrait, 0x55, 1024, 256, kLogicalDriveConfig) \
  X(ReorderLogicalDriveTrait, 0x56, 512, 36, kNone)                                    \
  X(LabelLogicalDriveTrait, 0x57, 512, kNoLengthField, kNone)                                    \
  X(SenseExpansionAbilityTrait, 0x59, 512, 44, kTwoWords)                              \
  X(MirrorDrivePairInfoTrait, 0x5D, 1536, 516, kNone)                                  \
  X(JoinSplitLogicalDriveTrait, 0x5E, 1024, 256, kLogicalDriveConfig)                  \
  X(SetSurfaceAnalysisDelayTrait, 0x60, 512, kNoLengthField, kFirstWord)                         \
  X(SenseFeaturePagesTrait, 0x61, 512, kNoLengthField, kNone)                                    \
  X(SetMNPDelayTrait, 0x62, 512, kNoLengthField, kFirstWord)                                     \
  X(SetControllerParametersTrait, 0x63, 512, kNoLengthField, kControllerParameters)              \
  X(SenseControllerParametersTrait, 0x64, 512, kNoLengthField, kControllerParameters)            \
  X(SenseBusParametersTrait, 0x65, 1536, 412, kBusParameters)                          \
  X(SenseSubsystemInformationTrait, 0x66, 2048, 704, kNone)                            \
  X(CLIPassThroughTrait, 0x6A, 512, kNoLengthField, kNone)                                       \
  X(FlashHollinBackplaneTrait, 0x6C, 512, kNoLengthField, kNone)                                 \
  X(FlashDriveVantleCarrierTrait, 0x6C, 32768, kNoLengthField, kNone)                            \
  X(FlashFBCMTrait, 0x6C, 49152, kNoLengthField, kNone)                                          \
  X(ClearControllerConfigTrait, 0x6E, 512, kNoLengthField, kNone)                                \
  X(SenseSurfaceStatusTrait, 0x70, 7168, 1422, kSurfaceStatus)                         \
  X(SenseMNPStatusTrait, 0x72, 16, kNoLengthField, kMnpStatus)                                   \
  X(SenseKeyRecordsTrait, 0x73, 1044, kNoLengthField, kNone)                                     \
  X(SetKeyRecordTrait, 0x74, 128, kNoLengthField, kNone)                                         \
  X(DebugLogParametersTrait, 0x77, 512, kNoLengthField, kNone)                                   \
  X(SenseSensorInfoTrait, 0x78, 1516, kNoLengthField, kNone)                                     \
  X(SenseI2CInfoTrait, 0x80, 256, kNoLengthField, kNone)                                         \
  X(SenseMCTPInfoTrait, 0x80, 256, kNoLengthField, kNone)                                        \
  X(SenseOOBMessageInterfaceTrait, 0x80, 256, kNoLengthField, kNone)                             \
  X(SetI2CInfoTrait, 0x80, 256, kNoLengthField, kNone)                                           \
  X(SetMCTPInfoTrait, 0x80, 256, kNoLengthField, kNone)                                          \
  X(SetOOBMessageInterfaceTrait, 0x80, 256, kNoLengthField, kNone)                               \
  X(ManufacturingDataTrait, 0x82, 256, kNoLengthField, kNone)                                    \
  X(SenseBPDiscoveryProtocolGetCurrentTrait, 0x83, 98, kNoLengthField, kNone)                    \
  X(SetBPDiscoveryProtocolTrait, 0x83, 98, kNoLengthField, kNone)                                \
  X(ExtendedDriveDataTrait, 0x84, 26, kNoLengthField, kNone)                                     \
  X(PassThroughSpecialInquiryTrait, 0x92, 802, kNoLengthField, kSpecialInquiry)                  \
  X(PauseBackgroundActivityTrait, 0x98, 512, kNoLengthField, kNone)                              \
  X(ResumeBackgroundActivityTrait, 0x99, 512, kNoLengthField, kNone)                             \
  X(PerformDeviceManagementTrait, 0x9A, 8, kNoLengthField, kNone)                                \
  X(SenseMNPStatisticsTrait, 0xA0, 512, kNoLengthField, kMnpStatistics)                          \
  X(ResetMNPStatisticsTrait, 0xA0, 512, kNoLengthField, kNone)                                   \
  X(GetSerialSCSIPhysicalDriveErrorLogTrait, 0xA6, 1536, kNoLengthField, kDriveErrorLog)         \
  X(StartControllerPerformanceMonitoringTrait, 0xA7, 512, kNoLengthField, kNone)                 \
  X(SamplePMSDataTrait, 0xA8, 5464, 72, kNone)                                         \
  X(StopControllerPerformanceMonitoringTrait, 0xA9, 512, kNoLengthField, kNone)                  \
  X(SetControllerCacheConfigStatusTrait, 0xC0, 512, 16, kCacheConfigStatus)            \
  X(SetSSDCacheLUNTrait, 0xC0, 512, kNoLengthField, kNone)                                       \
  X(SenseControllerCacheConfigStatusTrait, 0xC1, 512, 16, kCacheConfigStatus)          \
  X(SenseSSDCacheLUNTrait, 0xC1, 512, kNoLengthField, kNone)                                     \
  X(FlushDisableCacheTrait, 0xC2, 512, kNoLengthField, kFirstWord)                               \
  X(RecoverCacheModuleTrait, 0xC3, 512, kNoLengthField, kNone)                                   \
  X(NotifyOnEventTrait, 0xD0, 512, kNoLengthField, kNone)                                        \
  X(CancelEventNotifyTrait, 0xD1, 512, kNoLengthField, kNone)                                    \
  X(CollectBufferTrait, 0xD2, 16384, kNoLengthField, kNone)                                      \
  X(FreeCollectedBufferTrait, 0xD3, 512, kNoLengthField, kNone)                                  \
  X(SenseOFAValidateTrait, 0xD4, 16, kNoLengthField, kNone)                                      \
  X(SenseOFAInitiateStatusTrait, 0xD4, 16, kNoLengthField, kNone)                                \
  X(SetOFAInitiateTrait, 0xD4, 16, kNoLengthField, kNone)                                        \
  X(SetOFAAbortTrait, 0xD4, 16, kNoLengthField, kNone)                                           \
  X(SetOFASoftResetTrait, 0xD4, 16, kNoLengthField, kNone)                                       \
  X(AcceptMediaExchangeTrait, 0xE0, 512, kNoLengthField, kNone)                                  \
  X(EraseDriveTrait, 0xE4, 1024, 12, kNone)                                            \
  X(SenseDriveEraseProgressTrait, 0xE5, 1024, 12, kNone)                               \
  X(GetTotalBoardPowerTrait, 0xED, 4, kNoLengthField, kNone)                                     \
  X(GetPowerModeTrait, 0xEE, 17, kNoLengthField, kNone)                                          \
  X(GetDefaultPowerModeTrait, 0xEE, 1, kNoLengthField, kNone)                                    \
  X(SetPowerModeTrait, 0xEE, 4, kNoLengthField, kNone)                                           \
  X(SetSurvivalModeTrait, 0xEE, 1, kNoLengthField, kNone)                                        \
  X(FailPhysicalDriveTrait, 0xF1, 512, kNoLengthField, kFirstWord)                               \
  X(SetMNPStatisticsTrait, 0xF3, 512, kNoLengthField, kMnpStatistics)                            \
  X(FlashControllerFirmwareTrait, 0xF7, 512, kNoLengthField, kNone)                              \
  X(InjectFaultTrait, 0xFA, 512, kNoLengthField, kNone)                                          \
  X(ToggleActiveRomTrait, 0xFC, 512, kNoLengthField, kNone)

#define TAVOR_DECLARE_BMIC_TRAIT(name, op, size, length, layout) \
  struct name : BmicTrait<op, size, length, bmic_layout::layout> {};
TAVOR_BMIC_TRAITS(TAVOR_DECLARE_BMIC_TRAIT)
#undef TAVOR_DECLARE_BMIC_TRAIT

// One logical block of a logical drive: 512 or 4096 bytes, block 0 only.
template <uint32_t BlockSize>
struct ReadLogicalDriveTrait : BmicTrait<0x20, BlockSize> {};
template <uint32_t BlockSize>
struct WriteLogicalDriveTrait : BmicTrait<0x30, BlockSize> {};

// The whole table as data, for the code that lists or checks traits.
struct BmicTraitRow {
  const char* name;
  uint8_t opcode;
  uint32_t size;
  uint32_t lengthOffset;  // kNoLengthField when the trait has none
};
extern const BmicTraitRow kBmicTraitTable[];
extern const std::size_t kBmicTraitCount;
