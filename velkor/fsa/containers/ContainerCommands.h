// One-command container operations: each wrapper fills the parameter words,
// sends the command and turns the firmware's command status into an
// FSA_STATUS through its row of one table (kCtCommandTable).
//
// Offers:
//   CtStatusCheck / CtCommandRow   a command's success statuses, its mapped
//                                  failures and its default failure
//   CtCommandRowFor                the table row of a command code
//   CtCheckStatus                  a command status through a row (1 = ok)
//   CT_... wrappers                one per command (see the .cpp table)
//   CT_InvalidateCache             marks the container cache stale
//   CT_GetFsaCtrType / CT_ConvertVelkIoLogDevType   type conversions
//   FSAAPI_SW_METADATA, MiscAdapterStatus sizes, candidate-spare calls
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint32_t kCtNoStatus = 0xFFFFFFFF;

struct CtStatusMap {
  uint32_t firmware;
  FSA_STATUS status;
};

// How a wrapper reads its command status.
struct CtCommandRow {
  const char* name;
  unsigned code;
  uint32_t ok;          // kCtNoStatus: the status is not checked
  uint32_t alsoOk;      // a second success status, or kCtNoStatus
  std::array<CtStatusMap, 11> maps;
  FSA_STATUS otherwise;
  bool returns;         // sent without raising; the mapped status is returned
  bool invalidates;     // the container cache is stale after success
};

// The row of a wrapper by its name (nullptr when the table has none).
const CtCommandRow* CtCommandRowFor(const char* name);
// 1 for a success status, else the mapped failure.
FSA_STATUS CtCheckStatus(const CtCommandRow& row, uint32_t status);

void CT_InvalidateCache(FSAAPI_CONTEXT* context);

// Software metadata sector, stored by the firmware per drive.
inline constexpr unsigned kSwMetadataSize = 384;
inline constexpr char kSwMetadataSignature[12] = "FsAaPiFuN:)";
struct FSAAPI_SW_METADATA {
  std::array<uint8_t, kSwMetadataSize> bytes{};
};
inline constexpr unsigned kMiscStatusSize = 48;
inline constexpr unsigned kMiscStatusOldSize = 40;
inline constexpr unsigned kContainerParamsSize = 288;
inline constexpr unsigned kContainerParams500Size = 216;
inline constexpr unsigned kRaid6OptionsSize = 340;
inline constexpr unsigned kAlarmStateSize = 8;
inline constexpr unsigned kFailoverSlicesSize = 260;
inline constexpr unsigned kSnapshotInfoSize = 96;
inline constexpr unsigned kCacheSetCommandSize = 28;
inline constexpr unsigned kContainerNameSize = 16;
inline constexpr unsigned kPhyDevOperationSize = 1032;
inline constexpr uint32_t kAllContainers = 0x80000000;
inline constexpr uint32_t kAllContainersOld = 99;
inline constexpr uint32_t kFakeSimSignature = 0x12346789;
// Supplement feature bits this layer tests.
inline constexpr uint32_t kFsaFeatureCandidateSpares = 0x8;
inline constexpr uint32_t kFsaFeatureGlobalSpares = 0x10;
inline constexpr uint32_t kFsaFeatureLogicalDevices = 0x200;

uint32_t CT_GetFakeSimSignature();

void CT_SetDeviceCachePolicy(FSAAPI_CONTEXT* c, uint32_t drive, int enable);
void CT_GetDeviceCachePolicy(FSAAPI_CONTEXT* c, uint32_t drive, int* enabled);
void CT_SetControllerDeviceCachePolicy(FSAAPI_CONTEXT* c, int a, int b);
void CT_GetControllerDeviceCachePolicy(FSAAPI_CONTEXT* c, int* a, int* b);
void CT_ReadSWSector(FSAAPI_CONTEXT* c, uint32_t drive, FSAAPI_SW_METADATA* sector);
void CT_WriteSWSector(FSAAPI_CONTEXT* c, uint32_t drive, const FSAAPI_SW_METADATA* sector);
void CT_CommitConfig(FSAAPI_CONTEXT* c);
void CT_UpdateEvents(FSAAPI_CONTEXT* c);
void CT_ContainerParams(FSAAPI_CONTEXT* c, void* params288);
void CT_GetMiscStatus(FSAAPI_CONTEXT* c, void* status48);
// The extended container parameters (216 bytes) and the RAID-6 options (340
// bytes): the send's status (1 on success), never raised.
FSA_STATUS CT_ContainerParams500(FSAAPI_CONTEXT* c, void* params216);
FSA_STATUS CT_GetRaid6Options500(FSAAPI_CONTEXT* c, void* options340);
// The first byte of the alarm state; raises 7 (status 2), 604 (status 4) or 6.
uint8_t CT_AlarmGetState(FSAAPI_CONTEXT* c);
inline constexpr unsigned kCtAlarmSetStateCode = 191;
inline constexpr unsigned kCtAlarmOnOffCode = 192;
// Sends the 8-byte alarm record (flags, value) with 191 or 192; raises on
// a refusal (2: 7, 3: 605, 4: 604, other: 6).
void CT_AlarmCmdIn(FSAAPI_CONTEXT* c, unsigned code, const uint8_t* info8);
void CT_GetSerialNumber(FSAAPI_CONTEXT* c, void* serial8);
uint32_t CT_GetConfigAge(FSAAPI_CONTEXT* c);
void CT_ReConfig(FSAAPI_CONTEXT* c, uint32_t value);
uint32_t CT_CheckConflicts(FSAAPI_CONTEXT* c, uint32_t value);
uint32_t CT_GetScsiMethod(FSAAPI_CONTEXT* c);
uint32_t CT_GetContainerCount(FSAAPI_CONTEXT* c, uint32_t* x, uint32_t* y, uint32_t* z, void* data,
                              unsigned length);
void CT_GetOemId(FSAAPI_CONTEXT* c, uint32_t* id);
void CT_ReadUserFlags(FSAAPI_CONTEXT* c, uint32_t container, uint16_t* flags);
void CT_WriteUserFlags(FSAAPI_CONTEXT* c, uint32_t container, uint16_t flags);
void CT_RemoveSnapshot(FSAAPI_CONTEXT* c, uint32_t container);
void CT_GetSnapshotInfo(FSAAPI_CONTEXT* c, uint32_t container, void* info96);
void CT_MoveContainer(FSAAPI_CONTEXT* c, uint32_t container, uint32_t target);
void CT_DestroyContainer(FSAAPI_CONTEXT* c, uint32_t container, uint32_t value, bool flag);
void CT_SetMirrorDelay(FSAAPI_CONTEXT* c, uint32_t container, uint32_t delay);
void CT_GetContainerDelay(FSAAPI_CONTEXT* c, uint32_t container, uint32_t* delay);
void CT_AssignFailover(FSAAPI_CONTEXT* c, uint32_t container, uint32_t slice);
void CT_ClearFailover(FSAAPI_CONTEXT* c, uint32_t container, uint32_t slice);
void CT_GetFailover(FSAAPI_CONTEXT* c, uint32_t container, void* slices260);
bool CT_ReadData(FSAAPI_CONTEXT* c, void* buffer, unsigned length, uint32_t slice, uint32_t block);
void CT_UnMirror(FSAAPI_CONTEXT* c, uint32_t container);
void CT_Split(FSAAPI_CONTEXT* c, uint32_t container, uint32_t value);
void CT_SplitTwo(FSAAPI_CONTEXT* c, uint32_t container, uint32_t value);
void CT_MakeReadOnly(FSAAPI_CONTEXT* c, uint32_t container);
void CT_MakeReadWrite(FSAAPI_CONTEXT* c, uint32_t container);
void CT_ScrubContainer(FSAAPI_CONTEXT* c, uint32_t container);
void CT_Scrub2Container(FSAAPI_CONTEXT* c, uint32_t container);
void CT_CheckContainer(FSAAPI_CONTEXT* c, uint32_t container);
void CT_Check2Container(FSAAPI_CONTEXT* c, uint32_t container);
void CT_FlushContainer(FSAAPI_CONTEXT* c, uint32_t container);
void CT_RestartMorph(FSAAPI_CONTEXT* c, uint32_t container);
void CT_LockDrainContainer(FSAAPI_CONTEXT* c, uint32_t container);
void CT_OfflineContainer(FSAAPI_CONTEXT* c, uint32_t container);
void CT_Copy(FSAAPI_CONTEXT* c, uint32_t source, uint32_t target);
void CT_LockContainer(FSAAPI_CONTEXT* c, uint32_t container);
void CT_UnlockContainer(FSAAPI_CONTEXT* c, uint32_t container);
FSA_STATUS CT_UpdateCacheParms(FSAAPI_CONTEXT* c, uint32_t container, const void* command28);
FSA_STATUS CT_GetGlobalCacheStats(FSAAPI_CONTEXT* c, uint32_t value, unsigned length, void* stats);
FSA_STATUS CT_CacheToss(FSAAPI_CONTEXT* c, uint32_t container, uint32_t* value);
FSA_STATUS CT_SetName(FSAAPI_CONTEXT* c, uint32_t container, const char* name16);
FSA_STATUS CT_GetName(FSAAPI_CONTEXT* c, uint32_t container, char* name16);
FSA_STATUS CT_EnableRaid5(FSAAPI_CONTEXT* c, uint32_t a, uint32_t b);

// Candidate-spare mark in the drive's software metadata sector.
void CT_SetCandidateSpare(FSAAPI_CONTEXT* c, uint32_t drive);
void CT_ClrCandidateSpare(FSAAPI_CONTEXT* c, uint32_t drive);
int CT_IsCandidateSpare(FSAAPI_CONTEXT* c, uint32_t drive);
void CT_SetDumpContainerFlag(FSAAPI_CONTEXT* c, uint32_t container);
// Physical-device operation (command 251) over the caller's handles.
FSA_STATUS CT_VelkIoPhyDevOp(FSAAPI_CONTEXT* c, uint8_t operation, uint32_t* handles,
                             uint32_t* count, bool all);
// Spare entries of a slice (block 2: 64 entries of 8 bytes).
int CT_GetSliceFailoverCount(FSAAPI_CONTEXT* c, uint32_t slice);

// Firmware container type (0..18) to the FSA container type; 22 above.
int CT_GetFsaCtrType(uint32_t firmwareType);
// Logical-device RAID type (0..15) to the FSA container type; 22 above.
int CT_ConvertVelkIoLogDevType(uint32_t raidType);
