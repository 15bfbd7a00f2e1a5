#include "velkor/fsa/containers/ContainerCommands.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ContainerTransport.h"

namespace {

constexpr uint32_t N = kCtNoStatus;
using M = std::array<CtStatusMap, 11>;

// One row per one-command wrapper: name, code, success statuses, mapped
// failures (in order), the default failure, sent without raising, drops the
// container cache on success.
const CtCommandRow kCtCommandTable[] = {
    {"CT_SetDeviceCachePolicy", 203, 218, N, M{{{219, 12}, {226, 31}, {350, 701}, {351, 701}}}, 37, false, false},
    {"CT_GetDeviceCachePolicy", 204, 218, N, M{{{219, 12}, {226, 31}}}, 37, false, false},
    {"CT_SetControllerDeviceCachePolicy", 238, 218, N, M{{{219, 12}, {226, 31}, {350, 6}, {351, 6}}}, 37, false, false},
    {"CT_GetControllerDeviceCachePolicy", 239, 218, N, M{{{219, 12}, {226, 31}}}, 37, false, false},
    {"CT_ReadSWSector", 208, 218, N, M{{{219, 12}, {226, 31}, {350, 6}, {351, 6}}}, 37, false, false},
    {"CT_WriteSWSector", 209, 218, N, M{{{219, 12}, {226, 31}, {350, 6}, {351, 6}}}, 37, false, false},
    {"CT_CommitConfig", 152, 218, N, M{}, 37, false, false},
    {"CT_UpdateEvents", 155, N, N, M{}, 1, false, false},
    {"CT_ContainerParams", 73, 192, N, M{}, 117, false, false},
    {"CT_GetMiscStatus", 87, 205, N, M{}, 118, false, false},
    {"CT_ContainerParams500", 217, N, N, M{}, 1, true, false},
    {"CT_GetRaid6Options500", 219, N, N, M{}, 1, true, false},
    {"CT_AlarmGetState", 190, 1, N, M{{{2, 7}, {4, 604}}}, 6, false, false},
    {"CT_AlarmSetState", 191, 1, N, M{{{2, 7}, {3, 605}, {4, 604}}}, 6, false, false},
    {"CT_AlarmOnOff", 192, 1, N, M{{{2, 7}, {3, 605}, {4, 604}}}, 6, false, false},
    {"CT_GetSerialNumber", 13, N, N, M{}, 1, false, false},
    {"CT_GetConfigAge", 11, N, N, M{}, 1, false, false},
    {"CT_ReConfig", 34, N, N, M{}, 1, false, true},
    {"CT_CheckConflicts", 153, N, N, M{}, 1, false, false},
    {"CT_GetScsiMethod", 64, N, N, M{}, 1, false, false},
    {"CT_GetContainerCount", 4, N, N, M{}, 1, false, false},
    {"CT_GetOemId", 193, N, N, M{}, 1, true, false},
    {"CT_ReadUserFlags", 107, 237, N, M{}, 181, false, false},
    {"CT_WriteUserFlags", 106, 236, N, M{}, 182, false, false},
    {"CT_RemoveSnapshot", 105, 234, N, M{{{3, 42}}}, 184, false, true},
    {"CT_GetSnapshotInfo", 110, 262, N, M{}, 219, false, false},
    {"CT_MoveContainer", 21, 64, N, M{{{3, 42}, {60, 11}, {62, 11}, {61, 41}, {63, 41}}}, 43, false, true},
    {"CT_DestroyContainer", 17, 59, N, M{{{3, 42}}}, 44, false, true},
    {"CT_SetMirrorDelay", 25, 0, N, M{{{1, 41}}}, 44, false, false},
    {"CT_GetContainerDelay", 58, N, N, M{}, 1, false, false},
    {"CT_AssignFailover", 41, 82, N, M{{{389, 610}}}, 49, false, false},
    {"CT_ClearFailover", 42, 82, N, M{}, 49, false, false},
    {"CT_GetFailover", 43, 86, N, M{}, 50, false, false},
    {"CT_ReadData", 90, 208, N, M{}, 0, true, false},
    {"CT_UnMirror", 24, 89, N, M{{{3, 42}}}, 51, false, true},
    {"CT_Split", 30, 134, N, M{{{3, 42}}}, 54, false, true},
    {"CT_SplitTwo", 31, 134, N, M{{{3, 42}}}, 54, false, true},
    {"CT_MakeReadOnly", 51, 141, N, M{}, 104, false, false},
    {"CT_MakeReadWrite", 52, 141, N, M{}, 105, false, false},
    {"CT_ScrubContainer", 61, 163, N, M{{{166, 96}, {168, 41}, {176, 97}}}, 98, false, false},
    {"CT_Scrub2Container", 67, 163, N, M{{{166, 96}, {168, 41}, {176, 97}}}, 98, false, false},
    {"CT_CheckContainer", 141, 163, N, M{{{166, 364}, {168, 41}, {176, 365}}}, 366, false, false},
    {"CT_Check2Container", 142, 163, N, M{{{166, 364}, {168, 41}, {176, 365}}}, 366, false, false},
    {"CT_FlushContainer", 143, 314, N, M{}, 41, false, false},
    {"CT_RestartMorph", 149, 253, N,
     M{{{251, 323}, {252, 323}, {255, 324}, {256, 41}, {257, 325}, {258, 326}, {259, 327}, {260, 91},
        {261, 31}, {331, 496}, {332, 497}}},
     323, false, false},
    {"CT_LockDrainContainer", 133, 308, N, M{}, 41, false, false},
    {"CT_OfflineContainer", 134, 309, N, M{}, 365, false, false},
    {"CT_Copy", 48, 24, N, M{{{16, 101}, {17, 101}}}, 102, false, false},
    {"CT_LockContainer", 50, 11, N, M{}, 56, false, false},
    {"CT_UnlockContainer", 49, 13, N, M{}, 57, false, false},
    {"CT_PauseIo", 65, 173, N, M{{{432, 669}}}, 115, false, false},
    {"CT_ReleaseIo", 66, 174, 175, M{}, 116, false, false},
    {"CT_UpdateCacheParms", 111, 264, N, M{}, 321, true, false},
    {"CT_GetGlobalCacheStats", 112, 218, N, M{}, 329, true, false},
    {"CT_CacheToss", 132, 218, N, M{}, 328, true, false},
    {"CT_SetName", 131, 218, N, M{}, 348, true, false},
    {"CT_GetName", 130, 218, N, M{}, 349, true, false},
    {"CT_EnableRaid5", 120, 287, N, M{}, 404, true, false},
};

const CtCommandRow& rowOf(const char* name) {
  const CtCommandRow* row = CtCommandRowFor(name);
  if (row == nullptr) FsaRaise(FSA_STS_NOT_IMPLEMENTED);
  return *row;
}

struct Words {
  unsigned p1 = 0, p2 = 0, p3 = 0;
};

// Sends a row's command. A row sent with raising raises every failure; a
// row that returns gives back the transport failure or the mapped status.
FSA_STATUS run(FSAAPI_CONTEXT* c, const char* name, Words& w, const void* payload = nullptr,
               unsigned length = 0, void* answer = nullptr, unsigned answerLength = 0) {
  const CtCommandRow& row = rowOf(name);
  const FSA_STATUS sent = CT_SendReceiveFIB(c, row.code, &w.p1, &w.p2, &w.p3, payload, length,
                                            answer, answerLength, row.returns ? 0 : 1);
  if (sent != 1) return sent;
  const FSA_STATUS result = row.ok == kCtNoStatus ? 1 : CtCheckStatus(row, w.p1);
  if (result == 1 && row.invalidates) CT_InvalidateCache(c);
  if (result != 1 && !row.returns) FsaRaise(result);
  return result;
}

uint32_t failoverSelector(const FSAAPI_CONTEXT* c, uint32_t container) {
  if (container == kAllContainers && (c->supplementFeatureBits & kFsaFeatureGlobalSpares) == 0) {
    return kAllContainersOld;
  }
  return container;
}

}  // namespace

const CtCommandRow* CtCommandRowFor(const char* name) {
  for (const CtCommandRow& row : kCtCommandTable) {
    if (std::string_view(row.name) == name) return &row;
  }
  return nullptr;
}

FSA_STATUS CtCheckStatus(const CtCommandRow& row, uint32_t status) {
  if (row.ok == kCtNoStatus || status == row.ok || (row.alsoOk != kCtNoStatus && status == row.alsoOk)) {
    return 1;
  }
  for (const CtStatusMap& m : row.maps) {
    if (m.status != 0 && m.firmware == status) return m.status;
  }
  return row.otherwise;
}

void CT_InvalidateCache(FSAAPI_CONTEXT* context) {
  const std::lock_guard<std::recursive_mutex> lock(context->containerCacheMutex);
  context->containerCacheStale = true;
  FsaContainerStateOf(*context).cacheValid = false;
}

uint32_t CT_GetFakeSimSignature() { return kFakeSimSignature; }

void CT_SetDeviceCachePolicy(FSAAPI_CONTEXT* c, uint32_t drive, int enable) {
  Words w{drive, enable != 0 ? 1u : 0u, 0};
  run(c, "CT_SetDeviceCachePolicy", w);
}

void CT_GetDeviceCachePolicy(FSAAPI_CONTEXT* c, uint32_t drive, int* enabled) {
  Words w{drive, 0, 0};
  run(c, "CT_GetDeviceCachePolicy", w);
  if (w.p2 > 2) FsaRaise(fsa_status::kBadContainerStatus);
  if (enabled != nullptr) *enabled = w.p2 != 0 ? 1 : 0;
}

void CT_SetControllerDeviceCachePolicy(FSAAPI_CONTEXT* c, int a, int b) {
  Words w{0, (a != 0 ? 2u : 0u) + (b != 0 ? 1u : 0u), 0};
  run(c, "CT_SetControllerDeviceCachePolicy", w);
}

void CT_GetControllerDeviceCachePolicy(FSAAPI_CONTEXT* c, int* a, int* b) {
  Words w;
  run(c, "CT_GetControllerDeviceCachePolicy", w);
  if (a != nullptr) *a = (w.p2 >> 1) & 1;
  if (b != nullptr) *b = w.p2 & 1;
}

void CT_ReadSWSector(FSAAPI_CONTEXT* c, uint32_t drive, FSAAPI_SW_METADATA* sector) {
  if ((c->supplementFeatureBits & kFsaFeatureCandidateSpares) == 0) FsaRaise(fsa_status::kNotSupported);
  Words w{drive, kSwMetadataSize, 0};
  run(c, "CT_ReadSWSector", w, nullptr, 0, sector->bytes.data(), kSwMetadataSize);
}

void CT_WriteSWSector(FSAAPI_CONTEXT* c, uint32_t drive, const FSAAPI_SW_METADATA* sector) {
  if ((c->supplementFeatureBits & kFsaFeatureCandidateSpares) == 0) FsaRaise(fsa_status::kNotSupported);
  Words w{drive, kSwMetadataSize, 0};
  run(c, "CT_WriteSWSector", w, sector->bytes.data(), kSwMetadataSize);
}

void CT_CommitConfig(FSAAPI_CONTEXT* c) {
  Words w;
  run(c, "CT_CommitConfig", w);
}

void CT_UpdateEvents(FSAAPI_CONTEXT* c) {
  FsaContainerState& state = FsaContainerStateOf(*c);
  if (state.eventsSent) return;
  if (c->accessMode != FSA_ACC_READ_WRITE && c->accessMode != FSA_ACC_LL_READ_WRITE) return;
  Words w;
  run(c, "CT_UpdateEvents", w);
  state.eventsSent = true;
}

void CT_ContainerParams(FSAAPI_CONTEXT* c, void* params288) {
  Words w;
  run(c, "CT_ContainerParams", w, nullptr, 0, params288, kContainerParamsSize);
}

void CT_GetMiscStatus(FSAAPI_CONTEXT* c, void* status48) {
  Words w;
  if ((c->supplementFeatureBits & kFsaFeatureGlobalSpares) != 0) {
    run(c, "CT_GetMiscStatus", w, nullptr, 0, status48, kMiscStatusSize);
    return;
  }
  uint8_t old[kMiscStatusOldSize] = {};
  run(c, "CT_GetMiscStatus", w, nullptr, 0, old, kMiscStatusOldSize);
  // Old layout: 0 u32, 4..11, 12 u32, 16 u64, 24/28/32/36 u32.
  uint8_t out[kMiscStatusSize] = {};
  std::memcpy(out + 0, old + 0, 4);
  std::memcpy(out + 4, old + 4, 8);
  std::memcpy(out + 20, old + 12, 4);
  std::memcpy(out + 24, old + 16, 8);
  std::memcpy(out + 32, old + 24, 16);
  std::memcpy(status48, out, kMiscStatusSize);
}

FSA_STATUS CT_ContainerParams500(FSAAPI_CONTEXT* c, void* params216) {
  Words w;
  return run(c, "CT_ContainerParams500", w, nullptr, 0, params216, kContainerParams500Size);
}

FSA_STATUS CT_GetRaid6Options500(FSAAPI_CONTEXT* c, void* options340) {
  Words w;
  return run(c, "CT_GetRaid6Options500", w, nullptr, 0, options340, kRaid6OptionsSize);
}

uint8_t CT_AlarmGetState(FSAAPI_CONTEXT* c) {
  uint8_t state[kAlarmStateSize] = {};
  Words w{1, 0, 0};
  run(c, "CT_AlarmGetState", w, nullptr, 0, state, kAlarmStateSize);
  return state[0];
}

void CT_AlarmCmdIn(FSAAPI_CONTEXT* c, unsigned code, const uint8_t* info8) {
  Words w{1, 0, 0};
  run(c, code == kCtAlarmSetStateCode ? "CT_AlarmSetState" : "CT_AlarmOnOff", w, info8, kAlarmStateSize);
}

void CT_GetSerialNumber(FSAAPI_CONTEXT* c, void* serial8) {
  Words w;
  run(c, "CT_GetSerialNumber", w, nullptr, 0, serial8, 8);
}

uint32_t CT_GetConfigAge(FSAAPI_CONTEXT* c) {
  Words w;
  run(c, "CT_GetConfigAge", w);
  return w.p1;
}

void CT_ReConfig(FSAAPI_CONTEXT* c, uint32_t value) {
  Words w{value, 0, 0};
  run(c, "CT_ReConfig", w);
}

uint32_t CT_CheckConflicts(FSAAPI_CONTEXT* c, uint32_t value) {
  Words w{value, 0, 0};
  run(c, "CT_CheckConflicts", w);
  return w.p1;
}

uint32_t CT_GetScsiMethod(FSAAPI_CONTEXT* c) {
  Words w;
  run(c, "CT_GetScsiMethod", w);
  return w.p1;
}

uint32_t CT_GetContainerCount(FSAAPI_CONTEXT* c, uint32_t* x, uint32_t* y, uint32_t* z, void* data,
                              unsigned length) {
  Words w{0, x != nullptr ? *x : 0u, y != nullptr ? *y : 0u};
  unsigned w3 = 0;
  const CtCommandRow& row = rowOf("CT_GetContainerCount");
  CT_SendReceiveFIB(c, row.code, &w.p1, &w.p2, &w.p3, nullptr, 0, data, data != nullptr ? length : 0, 1,
                    kVmContainerConfig, nullptr, &w3);
  if (x != nullptr) *x = w.p2;
  if (y != nullptr) *y = w.p3;
  if (z != nullptr) *z = w3;
  return w.p1;
}

void CT_GetOemId(FSAAPI_CONTEXT* c, uint32_t* id) {
  Words w{id != nullptr ? *id : 0u, 0, 0};
  const FSA_STATUS status = run(c, "CT_GetOemId", w);
  if (status != 1) {
    if (id != nullptr) *id = 0;
    FsaRaise(status);
  }
  if (id != nullptr) *id = w.p1;
}

void CT_ReadUserFlags(FSAAPI_CONTEXT* c, uint32_t container, uint16_t* flags) {
  Words w{container, 0, 0};
  run(c, "CT_ReadUserFlags", w);
  if (flags != nullptr) *flags = static_cast<uint16_t>(w.p2 & 0xFFFF);
}

void CT_WriteUserFlags(FSAAPI_CONTEXT* c, uint32_t container, uint16_t flags) {
  Words w{container, flags, 0};
  run(c, "CT_WriteUserFlags", w);
}

void CT_RemoveSnapshot(FSAAPI_CONTEXT* c, uint32_t container) {
  Words w{container, 0, 0};
  run(c, "CT_RemoveSnapshot", w);
}

void CT_GetSnapshotInfo(FSAAPI_CONTEXT* c, uint32_t container, void* info96) {
  Words w{container, 0, 0};
  run(c, "CT_GetSnapshotInfo", w, nullptr, 0, info96, kSnapshotInfoSize);
}

void CT_MoveContainer(FSAAPI_CONTEXT* c, uint32_t container, uint32_t target) {
  Words w{container, target, 0};
  run(c, "CT_MoveContainer", w);
}

void CT_DestroyContainer(FSAAPI_CONTEXT* c, uint32_t container, uint32_t value, bool flag) {
  Words w{container, value, flag ? 2u : 0u};
  run(c, "CT_DestroyContainer", w);
}

void CT_SetMirrorDelay(FSAAPI_CONTEXT* c, uint32_t container, uint32_t delay) {
  Words w{container, delay, 0};
  run(c, "CT_SetMirrorDelay", w);
}

void CT_GetContainerDelay(FSAAPI_CONTEXT* c, uint32_t container, uint32_t* delay) {
  Words w{container, 0, 0};
  run(c, "CT_GetContainerDelay", w);
  if (delay != nullptr) *delay = w.p2;
}

void CT_AssignFailover(FSAAPI_CONTEXT* c, uint32_t container, uint32_t slice) {
  Words w{failoverSelector(c, container), slice, container == kAllContainers ? 0u : 2u};
  run(c, "CT_AssignFailover", w);
}

void CT_ClearFailover(FSAAPI_CONTEXT* c, uint32_t container, uint32_t slice) {
  if (container == 100) return;
  Words w{failoverSelector(c, container), slice, container == kAllContainers ? 0u : 2u};
  run(c, "CT_ClearFailover", w);
}

void CT_GetFailover(FSAAPI_CONTEXT* c, uint32_t container, void* slices260) {
  Words w{failoverSelector(c, container), container == kAllContainers ? 0u : 2u, 0};
  run(c, "CT_GetFailover", w, nullptr, 0, slices260, kFailoverSlicesSize);
}

bool CT_ReadData(FSAAPI_CONTEXT* c, void* buffer, unsigned length, uint32_t slice, uint32_t block) {
  Words w{slice, block, 0};
  return run(c, "CT_ReadData", w, nullptr, 0, buffer, length) == 1;
}

void CT_UnMirror(FSAAPI_CONTEXT* c, uint32_t container) {
  Words w{container, 0, 0};
  run(c, "CT_UnMirror", w);
}

void CT_Split(FSAAPI_CONTEXT* c, uint32_t container, uint32_t value) {
  Words w{container, value, CT_GetFakeSimSignature()};
  run(c, "CT_Split", w);
}

void CT_SplitTwo(FSAAPI_CONTEXT* c, uint32_t container, uint32_t value) {
  Words w{container, value, CT_GetFakeSimSignature()};
  run(c, "CT_SplitTwo", w);
}

#define FSA_CT_ONE_CONTAINER(fn)                          \
  void fn(FSAAPI_CONTEXT* c, uint32_t container) {        \
    Words w{container, 0, 0};                             \
    run(c, #fn, w);                                       \
  }
FSA_CT_ONE_CONTAINER(CT_MakeReadOnly)
FSA_CT_ONE_CONTAINER(CT_MakeReadWrite)
FSA_CT_ONE_CONTAINER(CT_ScrubContainer)
FSA_CT_ONE_CONTAINER(CT_Scrub2Container)
FSA_CT_ONE_CONTAINER(CT_CheckContainer)
FSA_CT_ONE_CONTAINER(CT_Check2Container)
FSA_CT_ONE_CONTAINER(CT_FlushContainer)
FSA_CT_ONE_CONTAINER(CT_RestartMorph)
FSA_CT_ONE_CONTAINER(CT_LockDrainContainer)
FSA_CT_ONE_CONTAINER(CT_OfflineContainer)
FSA_CT_ONE_CONTAINER(CT_LockContainer)
FSA_CT_ONE_CONTAINER(CT_UnlockContainer)
#undef FSA_CT_ONE_CONTAINER

void CT_Copy(FSAAPI_CONTEXT* c, uint32_t source, uint32_t target) {
  Words w{source, target, 0};
  run(c, "CT_Copy", w);
}

FSA_STATUS CT_UpdateCacheParms(FSAAPI_CONTEXT* c, uint32_t, const void* command28) {
  Words w;
  return run(c, "CT_UpdateCacheParms", w, command28, kCacheSetCommandSize);
}

FSA_STATUS CT_GetGlobalCacheStats(FSAAPI_CONTEXT* c, uint32_t value, unsigned length, void* stats) {
  Words w{0, value, 0};
  return run(c, "CT_GetGlobalCacheStats", w, nullptr, 0, stats, length);
}

FSA_STATUS CT_CacheToss(FSAAPI_CONTEXT* c, uint32_t container, uint32_t* value) {
  Words w{container, value != nullptr ? *value : 0u, 0};
  const FSA_STATUS status = run(c, "CT_CacheToss", w);
  if (value != nullptr) *value = w.p2;
  return status;
}

FSA_STATUS CT_SetName(FSAAPI_CONTEXT* c, uint32_t container, const char* name16) {
  Words w{container, 0, 0};
  char name[kContainerNameSize] = {};
  if (name16 != nullptr) std::memcpy(name, name16, strnlen(name16, kContainerNameSize));
  return run(c, "CT_SetName", w, name, kContainerNameSize);
}

FSA_STATUS CT_GetName(FSAAPI_CONTEXT* c, uint32_t container, char* name16) {
  Words w{container, 0, 0};
  return run(c, "CT_GetName", w, nullptr, 0, name16, kContainerNameSize);
}

FSA_STATUS CT_EnableRaid5(FSAAPI_CONTEXT* c, uint32_t a, uint32_t b) {
  Words w{a, b, 0};
  return run(c, "CT_EnableRaid5", w);
}

namespace {

void initialiseSector(FSAAPI_SW_METADATA& sector) {
  sector.bytes.fill(0);
  std::memcpy(sector.bytes.data(), kSwMetadataSignature, sizeof kSwMetadataSignature);
  const uint32_t one = 1, four = 4;
  std::memcpy(sector.bytes.data() + 12, &one, 4);
  std::memcpy(sector.bytes.data() + 16, &four, 4);
}

bool hasSignature(const FSAAPI_SW_METADATA& sector) {
  return std::memcmp(sector.bytes.data(), kSwMetadataSignature, sizeof kSwMetadataSignature) == 0;
}

void markCandidate(FSAAPI_CONTEXT* c, uint32_t drive, uint32_t mark) {
  FSAAPI_SW_METADATA sector;
  CT_ReadSWSector(c, drive, &sector);
  if (!hasSignature(sector)) initialiseSector(sector);
  std::memcpy(sector.bytes.data() + 20, &mark, 4);
  CT_WriteSWSector(c, drive, &sector);
}

}  // namespace

void CT_SetCandidateSpare(FSAAPI_CONTEXT* c, uint32_t drive) { markCandidate(c, drive, 1); }
void CT_ClrCandidateSpare(FSAAPI_CONTEXT* c, uint32_t drive) { markCandidate(c, drive, 0); }

int CT_IsCandidateSpare(FSAAPI_CONTEXT* c, uint32_t drive) {
  if ((c->supplementFeatureBits & kFsaFeatureCandidateSpares) == 0) return 0;
  FSAAPI_SW_METADATA sector;
  try {
    CT_ReadSWSector(c, drive, &sector);
  } catch (const FsaRaised&) {
    return 0;
  }
  if (!hasSignature(sector)) return 0;
  uint32_t mark = 0;
  mark = common::ByteView(sector.bytes).u32le(20).value_or(0);
  return static_cast<int>(mark);
}

void CT_SetDumpContainerFlag(FSAAPI_CONTEXT* c, uint32_t container) {
  uint16_t flags = 0;
  CT_ReadUserFlags(c, container, &flags);
  CT_WriteUserFlags(c, container, static_cast<uint16_t>(flags | 0x2));
}

FSA_STATUS CT_VelkIoPhyDevOp(FSAAPI_CONTEXT* c, uint8_t operation, uint32_t* handles, uint32_t* count,
                             bool all) {
  constexpr uint32_t kRoom = (kPhyDevOperationSize - 8) / 4;  // 256 handles
  std::vector<uint8_t> buffer(kPhyDevOperationSize, 0);
  buffer[0] = 1;
  buffer[1] = operation;
  const uint32_t callerCount = count != nullptr ? *count : 0;
  if (all) {
    const uint32_t everything = 0xFFFFFFFF;
    std::memcpy(buffer.data() + 4, &everything, 4);
  } else {
    const uint32_t n = std::min(callerCount, kRoom);
    std::memcpy(buffer.data() + 4, &n, 4);
    if (handles != nullptr && n != 0) std::memcpy(buffer.data() + 8, handles, n * 4u);
  }
  unsigned p1 = 0, p2 = 0, p3 = 0;
  FSA_STATUS status = CT_SendReceiveFIB(c, 251, &p1, &p2, &p3, buffer.data(), kPhyDevOperationSize,
                                        buffer.data(), kPhyDevOperationSize, 0);
  if (status != 1 && status != fsa_status::kGeneralFailure) return status;
  if (status == 1) {
    if (p1 == 226) {
      status = fsa_status::kGeneralFailure;
    } else if (p1 != 218) {
      return fsa_status::kBadContainerStatus;
    }
  }
  uint32_t answered = 0;
  answered = common::ByteView(buffer).u32le(4).value_or(0);
  if (answered > callerCount || answered > kRoom) return 5;
  if (count != nullptr) *count = answered;
  if (handles != nullptr && answered != 0) std::memcpy(handles, buffer.data() + 8, answered * 4u);
  return status;
}

int CT_GetSliceFailoverCount(FSAAPI_CONTEXT* c, uint32_t slice) {
  uint8_t block[512] = {};
  if (!CT_ReadData(c, block, sizeof block, slice, 2)) return 0;
  int count = 0;
  for (size_t e = 0; e < 64; ++e) {
    const uint32_t word = common::ByteView(block, sizeof block).u32le(e * 8).value_or(0);
    if (word == 0x1FA11FA1 || word == 0x92755) ++count;
  }
  return count;
}

int CT_GetFsaCtrType(uint32_t firmwareType) {
  static constexpr int kTypes[] = {0, 3, 1, 2, 4, 22, 22, 22, 21, 22, 22, 22, 22, 22, 22, 34, 22, 40, 45};
  return firmwareType < std::size(kTypes) ? kTypes[firmwareType] : 22;
}

int CT_ConvertVelkIoLogDevType(uint32_t raidType) {
  static constexpr int kTypes[] = {3, 3, 2, 1, 13, 40, 22, 4, 26, 34, 35, 45, 50, 45, 50, 55};
  return raidType < std::size(kTypes) ? kTypes[raidType] : 22;
}
