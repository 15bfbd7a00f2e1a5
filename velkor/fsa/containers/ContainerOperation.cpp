#include "velkor/fsa/containers/ContainerOperation.h"

#include <array>
#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerClear.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/ContainerReshape.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ControllerSwitches.h"
#include "velkor/fsa/containers/CreationLimits.h"
#include "velkor/fsa/containers/LogicalDriveCreate.h"
#include "velkor/fsa/containers/ParameterChecks.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint64_t kMaskLock = 0x8;
constexpr uint64_t kMaskUnlock = 0x48;
constexpr uint64_t kMaskPromote = 0x4100400C;
constexpr uint64_t kMaskAddLevel = 0x4108400C;
constexpr uint64_t kMaskUserFlags = 0x4008;
constexpr uint64_t kMaskLabel = 0x41000008;
constexpr uint64_t kMaskCheck = 0x41002000;
constexpr uint64_t kMaskRestartMorph = 0x40000000;
constexpr uint64_t kMaskPassThrough = 0x1000000;
constexpr uint64_t kMaskSingleLevel = 0x2;
constexpr uint64_t kMaskNoDeadPartitions = 0x8000000;
constexpr uint64_t kMaskSnapshot = 0x4000;

constexpr uint32_t kMaxMirrorDelay = 100;
constexpr unsigned kSnapshotMapEntries = 24;
constexpr unsigned kSnapshotMapEntrySize = 16;

// Container usages that mean the operating system holds data on it.
bool holdsOsData(int usage) { return usage == 7 || usage == 8 || usage == 9 || usage == 11 || usage == 13; }

void checkMask(FSAAPI_CONTEXT& c, uint32_t number, uint64_t mask) { PCK_ContainerIs(&c, number, mask, 0); }

template <class T>
T* dataAs(void* data) {
  if (data == nullptr) FsaRaise(fsa_status::kBadParameter);
  return static_cast<T*>(data);
}

FSA_STATUS setDelay(FSAAPI_CONTEXT& c, uint32_t n, void* data) {
  const uint32_t delay = *dataAs<uint32_t>(data);
  if (CT_CheckConflicts(&c, n) == 0) return 11;
  if (delay > kMaxMirrorDelay) return 226;
  // The change must be announced; without an event channel nothing is sent.
  if (!FsaHasEventChannel(&c)) return FSA_STS_NOT_IMPLEMENTED;
  CT_SetMirrorDelay(&c, n, delay);
  FsaSendContainerEvent(&c, kFsaEventMirrorDelay, n);
  return 1;
}

// Adapter information options bit: containers are not shown to the
// operating system by this layer.
constexpr uint32_t kOptSkipOsExposure = 0x2000000;
constexpr uint64_t kMaskZeroOsTests = 0xD41800000;
constexpr uint64_t kMaskZeroAlways = 0xD41884058;
constexpr uint64_t kMaskZeroNoOsCheck = 0x41084058;

// Codes 5, 6, 7, 8 and 29: each runs its own checks, then those of the
// next weaker code, then zeroes.
FSA_STATUS zero(FSAAPI_CONTEXT& c, uint32_t n, uint32_t sub) {
  if (sub == FSA_CO_ZERO_IF_NO_DATA) {
    checkMask(c, n, kMaskZeroOsTests);
    FsaContainerOsView* os = FsaContainerStateOf(c).osView;
    if (os == nullptr) return FSA_STS_NOT_IMPLEMENTED;
    if (holdsOsData(os->usage(n))) return 93;
  }
  if (sub == FSA_CO_ZERO_IF_NO_DATA || sub == FSA_CO_ZERO) checkMask(c, n, kMaskZeroOsTests);
  if (sub != FSA_CO_ZERO_NO_OS_CHECK) checkMask(c, n, kMaskZeroAlways);
  checkMask(c, n, kMaskZeroNoOsCheck);
  // Taking the container from the operating system first is not built yet;
  // adapters that leave that to the host need none.
  if ((c.adapterInfoOptions & kOptSkipOsExposure) == 0) return FSA_STS_NOT_IMPLEMENTED;
  CT_Zero(&c, n);
  return 1;
}

FSA_STATUS promote(FSAAPI_CONTEXT& c, uint32_t n) {
  checkMask(c, n, kMaskPromote);
  if (CT_GetNextFreeContainer(&c, true, false) < CT_GetCreationLimits(&c).visibleLimit) return 388;
  CT_Promote(&c, n);
  return 1;
}

FSA_STATUS userFlags(FSAAPI_CONTEXT& c, uint32_t n, void* data, bool set) {
  const uint16_t given = *dataAs<uint16_t>(data);
  checkMask(c, n, kMaskUserFlags);
  uint16_t flags = 0;
  CT_ReadUserFlags(&c, n, &flags);
  flags = set ? static_cast<uint16_t>(flags | given) : static_cast<uint16_t>(flags & ~given);
  CT_WriteUserFlags(&c, n, flags);
  return 1;
}

FSA_STATUS scrub(FSAAPI_CONTEXT& c, uint32_t n) {
  const bool single = PCK_ContainerIs(&c, n, kMaskSingleLevel, 1);
  if (!PCK_ContainerIs(&c, n, kMaskNoDeadPartitions, 1))
    return PCK_ContainerIs(&c, n, kMaskSnapshot, 1) ? 145 : 526;
  checkMask(c, n, kMaskCheck);
  if (single)
    CT_ScrubContainer(&c, n);
  else
    CT_Scrub2Container(&c, n);
  return 1;
}

FSA_STATUS checkContainer(FSAAPI_CONTEXT& c, uint32_t n) {
  const bool single = PCK_ContainerIs(&c, n, kMaskSingleLevel, 1);
  checkMask(c, n, kMaskCheck);
  if (single)
    CT_CheckContainer(&c, n);
  else
    CT_Check2Container(&c, n);
  return 1;
}

FSA_STATUS setLabel(FSAAPI_CONTEXT& c, uint32_t n, void* data) {
  const char* given = dataAs<const char>(data);
  checkMask(c, n, kMaskLabel);
  std::array<char, kContainerNameSize> name{};
  std::memcpy(name.data(), given, name.size());
  return CT_SetName(&c, n, name.data());
}

FSA_STATUS restore(FSAAPI_CONTEXT& c, const tag_FSA_CONTAINER& id) {
  int exists = 0;
  const FSA_STATUS dead = PCK_ContainerIsRet(&c, id.number, kMaskNoDeadPartitions, &exists);
  if (dead != 1) return dead;
  const FSA_STATUS st = CT_EnableRaid5(&c, id.number, id.uid);
  CT_InvalidateCache(&c);
  return st;
}

FSA_STATUS snapshotMap(FSAAPI_CONTEXT& c, void* data) {
  auto* request = dataAs<FSA_SNAPSHOT_MAP_REQUEST>(data);
  request->mask = 0;
  std::array<uint8_t, kSnapshotMapEntries * kSnapshotMapEntrySize> map{};
  const FSA_STATUS st = CT_GetSSMapInfo(&c, request->container, map.data());
  if (st != 1) return st;
  const common::ByteView v(map);
  for (unsigned i = 0; i < kSnapshotMapEntries; ++i)
    if (v.u32le(i * kSnapshotMapEntrySize + 4).value_or(0) != 0) request->mask |= 1ull << i;
  return 1;
}

// Sub-commands 15 to 17, 27 and 28: their checks, then 66.
FSA_STATUS unimplemented(FSAAPI_CONTEXT& c, uint32_t n, uint32_t sub, void* data) {
  if (sub == 15) {
    const uint32_t second = *dataAs<uint32_t>(data);
    checkMask(c, n, kMaskPassThrough);
    FsaContainerOsView* os = FsaContainerStateOf(c).osView;
    if (os == nullptr) return FSA_STS_NOT_IMPLEMENTED;
    if (holdsOsData(os->usage(second))) return 93;
  } else if (sub == 16) {
    checkMask(c, n, kMaskPassThrough);
  }
  return FSA_STS_NOT_IMPLEMENTED;
}

FSA_STATUS runSubCommand(FSAAPI_CONTEXT& c, tag_FSA_CONTAINER* id, uint32_t sub, void* data) {
  if (sub == FSA_CO_GET_SNAPSHOT_MAP) return snapshotMap(c, data);
  if (sub == 24 || sub > FSA_CO_GET_SNAPSHOT_MAP) return 92;
  if (id == nullptr) return fsa_status::kBadParameter;
  const uint32_t n = id->number;
  switch (sub) {
    case FSA_CO_LOCK: checkMask(c, n, kMaskLock); CT_LockContainer(&c, n); return 1;
    case FSA_CO_UNLOCK: checkMask(c, n, kMaskUnlock); CT_UnlockContainer(&c, n); return 1;
    case FSA_CO_SET_DELAY: return setDelay(c, n, data);
    case FSA_CO_PROMOTE: return promote(c, n);
    case 15: case 16: case 17: case 27: case 28: return unimplemented(c, n, sub, data);
    case FSA_CO_ADD_LEVEL: checkMask(c, n, kMaskAddLevel); CT_AddLevel(&c, n); return 1;
    case FSA_CO_SET_USER_FLAGS: return userFlags(c, n, data, true);
    case FSA_CO_CLEAR_USER_FLAGS: return userFlags(c, n, data, false);
    case FSA_CO_SCRUB: return scrub(c, n);
    case FSA_CO_SET_LABEL: return setLabel(c, n, data);
    case FSA_CO_CHECK: return checkContainer(c, n);
    case FSA_CO_RESTART_MORPH: checkMask(c, n, kMaskRestartMorph); CT_RestartMorph(&c, n); return 1;
    case FSA_CO_RESTORE_CONTAINER: return restore(c, *id);
    case FSA_CO_ZERO_IF_NO_DATA: case FSA_CO_ZERO: case FSA_CO_ZERO_ALWAYS: case FSA_CO_CLEAR:
    case FSA_CO_ZERO_NO_OS_CHECK:
      return zero(c, n, sub);
    default:
      // Read-only/read-write, deleting and renumbering need the
      // operating-system side of a container change, which is not built
      // yet: refused before anything is sent.
      return FSA_STS_NOT_IMPLEMENTED;
  }
}

}  // namespace

FSA_STATUS FsaContainer(FsaHandle handle, tag_FSA_CONTAINER* container, uint32_t subCommand, void* data) {
  return FsaRunPublic("FsaContainer", handle, kFsaWriteAccess,
                      [&](FSAAPI_CONTEXT& c) -> FSA_STATUS { return runSubCommand(c, container, subCommand, data); });
}
