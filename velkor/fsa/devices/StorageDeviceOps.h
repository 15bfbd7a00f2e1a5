// Operations on one drive: verify, force down and enable, nexus control,
// device cache policy, secure erase and ATA passwords through the public
// storage-device call; JBOD creation and deletion; the SSD wear-out
// parameters.
//
// Offers:
//   FSA_STORAGE_DEVICE_PARAMS   the parameter record
//   FSA_SDO_...                 the sub-commands
//   FsaStorageDevice2, FsaStorageDevice, FsaCreateJBOD, FsaDeleteJBOD,
//   FSASetWearOutParams
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"  // FSA_STORAGE_DEVICE, FSA_PARTITION
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

struct FSA_STORAGE_DEVICE_PARAMS {
  uint32_t blinkValue = 0;
  uint32_t cacheEnable = 0;
  FSA_PARTITION deadPartition;
  const char* password = nullptr;  // zero-terminated, or none
};

inline constexpr int32_t FSA_SDO_VERIFY = 0;
inline constexpr int32_t FSA_SDO_VERIFY_REPLACE = 1;
inline constexpr int32_t FSA_SDO_BLINK_DRIVE = 7;
inline constexpr int32_t FSA_SDO_DEVICE_CACHE = 8;
inline constexpr int32_t FSA_SDO_FORCE_DOWN_DEVICE = 10;
inline constexpr int32_t FSA_SDO_ENABLE_DEVICE = 11;
inline constexpr int32_t FSA_SDO_NEXUS_ON = 100;
inline constexpr int32_t FSA_SDO_NEXUS_OFF = 101;
inline constexpr int32_t FSA_SDO_NEXUS_STATE = 102;
inline constexpr int32_t FSA_SDO_NOTHING = 103;
inline constexpr int32_t FSA_SDO_SECURE_ERASE = 104;
inline constexpr int32_t FSA_SDO_ATA_PASSWORD = 105;

FSA_STATUS FsaStorageDevice2(FsaHandle handle, const FSA_STORAGE_DEVICE* device, int32_t subCommand,
                             const FSA_STORAGE_DEVICE_PARAMS* params, int* value);
// Sub-commands of 100 and above give 31.
FSA_STATUS FsaStorageDevice(FsaHandle handle, const FSA_STORAGE_DEVICE* device, int32_t subCommand,
                            const FSA_STORAGE_DEVICE_PARAMS* params);
FSA_STATUS FsaCreateJBOD(FsaHandle handle, const FSA_STORAGE_DEVICE* device);
FSA_STATUS FsaDeleteJBOD(FsaHandle handle, const FSA_STORAGE_DEVICE* device);
FSA_STATUS FSASetWearOutParams(FsaHandle handle, int a, int b, int c);
