// The firmware's lists of online and offline logical devices, their UIDs
// and records, the container record, and the configuration generation.
//
// Offers:
//   CT_GetContainerList           one list (0 online, 1 offline) into the
//                                 context; returns its entry count
//   CT_UpdateContainerLists       both lists, the online UIDs, the offline
//                                 records and their renumbering
//   onlineContainerList / offlineContainerRecords
//                                 what the last update left in the context
//   CT_GetLogicalDeviceSlots      the container slots the lists are sized by
//   CT_FindCtrNumFromHandle       container number of a UID, or -1
//   CT_GetContainer               the 1160-byte container record (old
//                                 firmware's 708 bytes converted)
//   CT_GetContainerUIDFromPartition, CT_GetContainerSerialNumber
//   CT_GetGenerationId / CT_IsGenerationEqual / CT_IsGenerationCurrent
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

enum VELKIO_COMMANDS_T : uint32_t {
  VELKIO_CMD_GET_LOGDEV_LIST = 0,
  VELKIO_CMD_GET_OFFLINE_LOGDEV_LIST = 1,
};

inline constexpr unsigned kCtGetContainerCount = 4;
inline constexpr unsigned kCtGetContainerInfoOld = 5;
inline constexpr unsigned kCtReadConfigAge = 11;
inline constexpr unsigned kCtCidTo32BitsUid = 165;
inline constexpr unsigned kCtParTo32BitsUid = 167;
inline constexpr unsigned kCtGetContainerInfo = 178;
inline constexpr unsigned kCtGetContainerList = 229;
inline constexpr unsigned kCtGetLogDevInfo = 234;

inline constexpr unsigned kContainerRecordSize = 1160;
inline constexpr unsigned kContainerRecordOldSize = 708;
inline constexpr unsigned kPartitionRecordSize = 420;

struct cttype {
  uint8_t bytes[kContainerRecordSize];
};

struct tag_FSA_GENERATION {
  uint32_t age = 0;
};

uint32_t CT_GetContainerList(FSAAPI_CONTEXT* context, uint32_t listType);
// The context's logical-device count (container slots, command 4), read
// once when it is still 0.
uint32_t CT_GetLogicalDeviceSlots(FSAAPI_CONTEXT* context);
FSA_STATUS CT_UpdateContainerLists(FSAAPI_CONTEXT* context);
// The online list's entries and the offline list's 432-byte records as the
// last CT_UpdateContainerLists left them (empty before the first).
const std::vector<uint32_t>& onlineContainerList(FSAAPI_CONTEXT& context);
const std::vector<std::vector<uint8_t>>& offlineContainerRecords(FSAAPI_CONTEXT& context);
int CT_FindCtrNumFromHandle(FSAAPI_CONTEXT* context, uint32_t uid);
bool CT_GetContainer(FSAAPI_CONTEXT* context, uint32_t number, cttype* record, uint32_t* status);
// partition: the 420-byte partition record.
FSA_STATUS CT_GetContainerUIDFromPartition(FSAAPI_CONTEXT* context, const uint8_t* partition,
                                           uint32_t* uid, uint32_t level);
FSA_STATUS CT_GetContainerSerialNumber(FsaHandle handle, uint32_t number, uint32_t* serial);

void CT_GetGenerationId(FSAAPI_CONTEXT* context, tag_FSA_GENERATION* generation);
bool CT_IsGenerationEqual(const tag_FSA_GENERATION& a, const tag_FSA_GENERATION& b);
bool CT_IsGenerationCurrent(FSAAPI_CONTEXT* context, const tag_FSA_GENERATION& generation);
