// The 32-bit enumerations of the controller's properties and operations. The
// values are owned by the back end and the display code that fill and print
// them; the model only carries them.
#pragma once

#include <cstdint>

#include "velkor/support/Enums.h"

enum EnumAdapterType : int32_t {};
enum EnumAlarmState : int32_t {};
enum EnumCacheStatus : int32_t {};
enum EnumConsistencyCheckMode : int32_t {};
enum EnumControllerState : int32_t {};
enum EnumControllerStatus : int32_t {};
enum EnumDriveWCPolicyStatus : int32_t {};
enum EnumEncryptionKeyManagementMode : int32_t {};
enum EnumEncryptionMixedVolumesSetting : int32_t {};
enum EnumErrorTunableProfile : int32_t {};
enum EnumFairnessMode : int32_t {};
enum EnumFunctionalMode : int32_t {};
enum EnumGlobalMaxSASPhyLinkRate : int32_t {};
enum EnumGlobalPhysicalDevicesWriteCachePolicy : int32_t {};
enum EnumHardDriveCacheMode : int32_t {};
enum EnumHistoryBufferLogSevLevel : int32_t {};
enum EnumLatencySetting : int32_t {};
enum EnumPerformanceMode : int32_t {};
enum EnumPowerMode : int32_t {};
enum EnumQueueDepth : int32_t {};
enum EnumSanitizeLockSetting : int32_t {};
enum EnumSmartPollSetting : int32_t {};
enum EnumSurvivalMode : int32_t {};
enum EnumVerifyWriteSetting : int32_t {};

// The controller limits that getLimit and setLimit address by number.
enum Limit : int32_t {
  kLimitMaxLogicalDrives = 1,
  kLimitMaxArrays = 2,
  kLimitMaxSpannedArrays = 3,
  kLimitMaxChannels = 4,
  kLimitMaxTargetID = 5,
  kLimitMaxDevicesPerArray = 6,
  kLimitMaxControllers = 7,
  kLimitMaxGlobalSpares = 10,
  kLimitMaxSimpleVolumes = 12,
  kLimitFirstExtended = 13,  // 13 to 29: the extended limits
  kLimitMaxArraysPerDrive = 29,
  kLimitMaxParallelConsistencyChecks = 30,
};
