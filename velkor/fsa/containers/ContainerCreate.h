// A new container from pieces of drives: the firmware's creation record
// (1068 bytes, one layout per firmware type), its creation stamp, the
// RAID 6 usable size, the spanned types with the caller's legs and the
// logical-drive creation request of the logical-device command set.
//
// Offers:
//   FSA_STORAGE_DEVICE_SPACE      one member: drive, start and length (bytes)
//   FSA_CONTAINER_TYPE values     the kinds this layer creates
//   CT_CreateNewContainer         a single-level container (and RAID 50 with
//                                 the legs it finds itself); raises
//   CT_CreateRAID50 / 60          spanned containers with the caller's legs
//   CT_ContainerCreate            sends a filled record (old-form fallback)
//   CT_GenCreateInfo / CT_SetDateTimeInfo   the creation stamp and time
//   CT_FindDiskOffset, CT_GetRaid6Size
//   CT_VelkIoCreateLogicalDrive   sends a logical-drive creation header
//   CT_FirmwareContainerType, CT_CreationRoom
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"  // FSA_STORAGE_DEVICE
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

struct FSA_STORAGE_DEVICE_SPACE {
  FSA_STORAGE_DEVICE device;
  uint64_t offset = 0;  // bytes; all ones: no start given
  uint64_t length = 0;  // bytes
};

using FSA_CONTAINER_TYPE = int32_t;
inline constexpr FSA_CONTAINER_TYPE FSA_CT_MIRROR = 1;
inline constexpr FSA_CONTAINER_TYPE FSA_CT_STRIPE = 2;
inline constexpr FSA_CONTAINER_TYPE FSA_CT_VOLUME = 3;
inline constexpr FSA_CONTAINER_TYPE FSA_CT_RAID5 = 4;
inline constexpr FSA_CONTAINER_TYPE FSA_CT_RAID10 = 13;
inline constexpr FSA_CONTAINER_TYPE FSA_CT_VOLUME_OF_MIRRORS = 15;
inline constexpr FSA_CONTAINER_TYPE FSA_CT_RAID50 = 26;
inline constexpr FSA_CONTAINER_TYPE FSA_CT_RAID5EE = 34;
inline constexpr FSA_CONTAINER_TYPE FSA_CT_RAID1E = 40;
inline constexpr FSA_CONTAINER_TYPE FSA_CT_RAID6 = 45;

inline constexpr unsigned kCreateRecordSize = 1068;
inline constexpr unsigned kCreateOldFormSize = 432;
inline constexpr unsigned kCreationStampSize = 16;
inline constexpr uint32_t kFirmwareRaid60 = 19;

inline constexpr FSA_STATUS kFsaTooManyMembers = 24;
inline constexpr FSA_STATUS kFsaBadMemberCount = 521;
inline constexpr FSA_STATUS kFsaCreateRefused = 522;
inline constexpr FSA_STATUS kFsaRaid10Odd = 523;
inline constexpr FSA_STATUS kFsaVolumeOfMirrorsOdd = 524;
inline constexpr FSA_STATUS kFsaRaid50Legs = 543;
inline constexpr FSA_STATUS kFsaRaid60Legs = 608;
inline constexpr FSA_STATUS kFsaObsoleteMetadata = 610;

// The firmware type of an FSA type this layer creates; 0 for any other.
uint32_t CT_FirmwareContainerType(FSA_CONTAINER_TYPE type);
// The members a creation record of the firmware type has room for (RAID 10
// by its form); 0 for an unknown type.
uint32_t CT_CreationRoom(uint32_t firmwareType, bool wideRaid10);

void CT_CreateNewContainer(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_TYPE type,
                           const FSA_STORAGE_DEVICE_SPACE* members, uint32_t count, uint32_t stripeBytes,
                           int quick, uint32_t blockSize, int noBuild);
void CT_CreateRAID50(FSAAPI_CONTEXT* c, uint32_t number, uint32_t perLeg, const FSA_STORAGE_DEVICE_SPACE* members,
                     uint32_t count, uint32_t stripeBytes, int quick, uint32_t blockSize, int noBuild);
void CT_CreateRAID60(FSAAPI_CONTEXT* c, uint32_t number, uint32_t perLeg, const FSA_STORAGE_DEVICE_SPACE* members,
                     uint32_t count, uint32_t stripeBytes, int quick, uint32_t blockSize, int noBuild);
// record: kCreateRecordSize bytes, of which length go out.
void CT_ContainerCreate(FSAAPI_CONTEXT* c, const uint8_t* record, unsigned length);
// stamp: kCreationStampSize bytes.
void CT_GenCreateInfo(FSAAPI_CONTEXT* c, uint8_t* stamp);
// header: the 64-byte logical-drive creation header (time at 20, year at 24).
void CT_SetDateTimeInfo(uint8_t* header);
uint32_t CT_FindDiskOffset(uint64_t offset, uint32_t blockSize);
// 1 and the size, or 6 and 0 when the adapter's table has no usable entry.
FSA_STATUS CT_GetRaid6Size(FsaHandle handle, uint32_t members, uint64_t memberBytes, uint64_t* size,
                           uint32_t blockSize);
// header: 64 bytes and the member entries after them, in a buffer of
// at least the request length (128 + 20 or 12 per member). 1 or 522.
FSA_STATUS CT_VelkIoCreateLogicalDrive(FSAAPI_CONTEXT* c, const uint8_t* header, unsigned bufferSize);
// The request length of a logical-drive creation header.
unsigned CT_LogicalDriveRequestLength(const uint8_t* header);
