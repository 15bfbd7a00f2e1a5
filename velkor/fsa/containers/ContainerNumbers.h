// Container numbers in use (by real containers or by phantoms whose
// partitions are still on drives), free numbers, UIDs of container numbers,
// partition limits, the first drive partition and the size of a container.
//
// Offers:
//   CT_PhantomOrRealExists, CT_GetNextFreeContainer,
//   CT_GetNextFreeAccessibleContainer, CTGetUid, CT_FindUidForCtrWithPartition,
//   CT_CheckMaxNumberOfPartitions, CT_GetNumberOfPartitionsAlreadyOnDevice,
//   CT_GetPartitionForContainer, CT_GetContainerSize
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr FSA_STATUS kFsaPartitionLimitExceeded = 528;
inline constexpr FSA_STATUS kFsaNoFreeContainer = 17;
inline constexpr FSA_STATUS kFsaContainerTooDeep = 107;
inline constexpr FSA_STATUS kFsaContainerWithoutPartitions = 128;

int CT_PhantomOrRealExists(FSAAPI_CONTEXT* c, uint32_t number, bool ignoreAbsentDrives, uint32_t uid);
uint32_t CT_GetNextFreeContainer(FSAAPI_CONTEXT* c, bool fromTheTop, bool ignoreAbsentDrives);
int CT_GetNextFreeAccessibleContainer(FSAAPI_CONTEXT* c, bool fromTheTop, bool ignoreAbsentDrives);
int CTGetUid(FSAAPI_CONTEXT* c, uint32_t number, uint32_t* uid);
// uid stays 0 when no container of that number owns a matching partition;
// an exact search that finds nothing is run once more loosely.
void CT_FindUidForCtrWithPartition(FSAAPI_CONTEXT* c, uint32_t number, const uint8_t* partition420, uint32_t* uid,
                                   bool exact);
void CT_CheckMaxNumberOfPartitions(FSAAPI_CONTEXT* c, uint32_t toAdd);
uint32_t CT_GetNumberOfPartitionsAlreadyOnDevice(FSAAPI_CONTEXT* c, int bus, int target, int lun);
// partition420 receives the record; returnStatus: failures are returned
// instead of raised.
FSA_STATUS CT_GetPartitionForContainer(FSAAPI_CONTEXT* c, uint32_t number, bool leafOnly, uint8_t* partition420,
                                       bool returnStatus);
uint64_t CT_GetContainerSize(FSAAPI_CONTEXT* c, uint32_t number);
