#include "velkor/fsa/containers/ContainerNumbers.h"

#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/transport/AdapterCalls.h"

namespace {

constexpr size_t kPOwner = 32, kPSlice = 40, kPType1 = 48, kPNumber1 = 52, kPPairA = 54, kPPairB = 55,
                 kPMembers1 = 56, kPNumber2 = 72, kPMembers2 = 76, kPHidden = 79, kPHiddenRef = 91,
                 kPShared = 106, kPFurtherA = 58, kPFurtherB = 59;
constexpr FSA_STATUS kNumberNotFound = 11;

uint8_t byteAt(const FSA_PARTITION_CACHE_ELEMENT& e, size_t o) { return e.partition[o]; }

uint32_t highestNumber(FSAAPI_CONTEXT* c) {
  const uint32_t slots = CT_GetLogicalDeviceSlots(c);
  return slots == 0 ? 0 : slots - 1;
}

}  // namespace

int CT_PhantomOrRealExists(FSAAPI_CONTEXT* c, uint32_t number, bool ignoreAbsentDrives, uint32_t uid) {
  if (CT_CheckConflicts(c, number) != 0) return 1;
  CT_UpdateCache(c);
  for (const FSA_PARTITION_CACHE_ELEMENT& e : CT_CachedPartitions(c)) {
    if (e.kind == kPceFree || e.kind == kPceFreeUninitialised) continue;
    if (e.start() == 0 && e.u32(kPType1) != 8) continue;
    if (ignoreAbsentDrives && e.u32(kPSlice) == 0xFFFFFFFF) continue;
    if (uid != 0) {
      uint32_t found = 0;
      if (CT_GetContainerUIDFromPartition(c, e.partition.data(), &found, 0) == 1 && found == uid) return 1;
    }
    if (e.u16(kPNumber1) == number && e.u16(kPMembers1) != 0) return 1;
    if (e.u16(kPNumber2) == number && e.u16(kPMembers2) != 0) return 1;
    if (e.u16(kPPairA) != 0 && (byteAt(e, kPPairA) == number || byteAt(e, kPPairB) == number)) return 1;
  }
  return 0;
}

uint32_t CT_GetNextFreeContainer(FSAAPI_CONTEXT* c, bool fromTheTop, bool ignoreAbsentDrives) {
  const uint32_t highest = highestNumber(c);
  for (uint32_t k = 0; k <= highest; ++k) {
    const uint32_t n = fromTheTop ? highest - k : k;
    if (CT_PhantomOrRealExists(c, n, ignoreAbsentDrives, 0) == 0) return n;
  }
  FsaRaise(kFsaNoFreeContainer);
}

int CT_GetNextFreeAccessibleContainer(FSAAPI_CONTEXT* c, bool fromTheTop, bool ignoreAbsentDrives) {
  uint32_t visible = 0, y = 0;
  CT_GetContainerCount(c, &visible, &y, nullptr, nullptr, 0);
  for (uint32_t k = 0; k < visible; ++k) {
    const uint32_t n = fromTheTop ? visible - 1 - k : k;
    if (CT_PhantomOrRealExists(c, n, ignoreAbsentDrives, 0) == 0) return static_cast<int>(n);
  }
  return -1;
}

int CTGetUid(FSAAPI_CONTEXT* c, uint32_t number, uint32_t* uid) {
  *uid = 0;
  uint32_t serial = 0;
  if (CT_GetContainerSerialNumber(c->handle, number, &serial) == 1) {
    *uid = serial;
    return 1;
  }
  CT_UpdateCache(c);
  for (const FSA_PARTITION_CACHE_ELEMENT& e : CT_CachedPartitions(c)) {
    if (e.u32(kPOwner) != c->adapterSerial) continue;
    uint32_t level = 3;
    if (e.u16(kPNumber1) == number) {
      level = 0;
    } else if (byteAt(e, kPHidden) != byteAt(e, kPHiddenRef) && byteAt(e, kPHidden) == number) {
      level = 2;
    } else if (byteAt(e, kPFurtherA) != byteAt(e, kPFurtherB)) {
      const uint16_t first = e.u16(kPNumber1);
      if ((first == byteAt(e, kPFurtherB) && byteAt(e, kPPairB) == number) ||
          (first == byteAt(e, kPFurtherA) && byteAt(e, kPPairA) == number)) {
        level = 2;
      }
    }
    if (level == 3) continue;
    uint32_t found = 0;
    if (CT_GetContainerUIDFromPartition(c, e.partition.data(), &found, level) != 1) found = 0;
    *uid = found;
    return found != 0 ? 1 : 0;
  }
  return 0;
}

namespace {

constexpr size_t kPOwner2 = 36, kPAge = 20, kPType2 = 68, kPHiddenRef2 = 143;

bool matches(const FSA_PARTITION_CACHE_ELEMENT& e, const common::ByteView& p, bool exact) {
  if (e.u32(kPOwner) != p.u32le(kPOwner).value_or(0) || e.u32(kPOwner2) != p.u32le(kPOwner2).value_or(0)) return false;
  if (exact) return e.u32(kPAge) == p.u32le(kPAge).value_or(0);
  for (size_t o : {kPPairA, kPPairB, kPFurtherA, kPFurtherB}) {
    if (byteAt(e, o) != p.u8(o).value_or(0)) return false;
  }
  return true;
}

uint32_t uidOf(FSAAPI_CONTEXT* c, const FSA_PARTITION_CACHE_ELEMENT& e, uint32_t level) {
  uint32_t uid = 0;
  return CT_GetContainerUIDFromPartition(c, e.partition.data(), &uid, level) == 1 ? uid : 0;
}

uint32_t searchUid(FSAAPI_CONTEXT* c, uint32_t number, const common::ByteView& p, bool exact) {
  const auto& list = CT_CachedPartitions(c);
  for (const auto& e : list) {
    if (e.u32(kPType1) != 0 && e.u16(kPNumber1) == number && matches(e, p, exact)) {
      if (const uint32_t uid = uidOf(c, e, 0)) return uid;
    }
  }
  for (const auto& e : list) {
    if (e.u32(kPType2) != 0 && e.u16(kPNumber2) == number && matches(e, p, exact)) {
      if (const uint32_t uid = uidOf(c, e, 1)) return uid;
    }
  }
  for (const auto& e : list) {
    if (e.u32(kPType1) == 0 || byteAt(e, kPPairA) == byteAt(e, kPPairB) || !matches(e, p, exact)) continue;
    const uint32_t first = e.u16(kPNumber1), second = e.u16(kPNumber2);
    const bool a = (first == byteAt(e, kPFurtherA) || second == byteAt(e, kPFurtherA)) && byteAt(e, kPPairA) == number;
    const bool b = (first == byteAt(e, kPFurtherB) || second == byteAt(e, kPFurtherB)) && byteAt(e, kPPairB) == number;
    if (a || b) {
      if (const uint32_t uid = uidOf(c, e, 2)) return uid;
    }
  }
  for (const auto& e : list) {
    if (e.u32(kPType1) != 0 && byteAt(e, kPHidden) == number && byteAt(e, kPHiddenRef) != byteAt(e, kPHiddenRef2) &&
        matches(e, p, exact)) {
      if (const uint32_t uid = uidOf(c, e, 2)) return uid;
    }
  }
  return 0;
}

}  // namespace

void CT_FindUidForCtrWithPartition(FSAAPI_CONTEXT* c, uint32_t number, const uint8_t* partition420, uint32_t* uid,
                                   bool exact) {
  *uid = 0;
  CT_UpdateCache(c);
  const common::ByteView p(partition420, 420);
  *uid = searchUid(c, number, p, exact);
  if (*uid == 0 && exact) *uid = searchUid(c, number, p, false);
}

void CT_CheckMaxNumberOfPartitions(FSAAPI_CONTEXT* c, uint32_t toAdd) {
  uint32_t x = 0, limit = 0;
  CT_GetContainerCount(c, &x, &limit, nullptr, nullptr, 0);
  CT_UpdateCache(c);
  uint64_t count = 0;
  for (const FSA_PARTITION_CACHE_ELEMENT& e : CT_CachedPartitions(c)) {
    if (e.u32(kPOwner) == c->adapterSerial || e.kind == kPceConfirmed) ++count;
  }
  if (count + toAdd > limit) FsaRaise(kFsaPartitionLimitExceeded);
}

uint32_t CT_GetNumberOfPartitionsAlreadyOnDevice(FSAAPI_CONTEXT* c, int bus, int target, int lun) {
  if (bus < 0 || target < 0 || lun < 0) return 0;
  const auto handle = static_cast<uint32_t>(FsaApiGetDevtFromBLT(c, bus, target, lun));
  CT_UpdateCache(c);
  uint32_t n = 0, shared = 0;
  for (const FSA_PARTITION_CACHE_ELEMENT& e : CT_CachedPartitions(c)) {
    if (e.u32(kPOwner) != c->adapterSerial || e.u32(kPSlice) != handle || e.start() == 0) continue;
    ++n;
    if (byteAt(e, kPShared) == 1) ++shared;
  }
  return shared == 0 ? n : n - shared + 1;
}

FSA_STATUS CT_GetPartitionForContainer(FSAAPI_CONTEXT* c, uint32_t number, bool leafOnly, uint8_t* partition420,
                                       bool returnStatus) {
  auto fail = [&](FSA_STATUS s) -> FSA_STATUS {
    if (!returnStatus) FsaRaise(s);
    return s;
  };
  try {
    cttype record{};
    if (!CT_GetContainer(c, number, &record, nullptr)) return fail(kNumberNotFound);
    const common::ByteView view(record.bytes, sizeof record.bytes);
    uint32_t index = 0;
    for (size_t k = 0; k < 128 && index == 0; ++k) index = view.u32le(20 + 4 * k).value_or(0);
    if (index == 0) return fail(kFsaContainerWithoutPartitions);
    CT_GetPartitionInMemory(c, index, partition420);
    const common::ByteView p(partition420, 420);
    if (p.u64le(256).value_or(0) != 0 || p.u32le(kPType1).value_or(0) == 8) return 1;
    if (leafOnly) return fail(kFsaContainerTooDeep);
    return CT_GetPartitionForContainer(c, p.u32le(kPSlice).value_or(0), true, partition420, returnStatus);
  } catch (const FsaRaised& r) {
    if (!returnStatus) throw;
    return r.status;
  }
}

uint64_t CT_GetContainerSize(FSAAPI_CONTEXT* c, uint32_t number) {
  cttype record{};
  if (!CT_GetContainer(c, number, &record, nullptr)) FsaRaise(kNumberNotFound);
  return common::ByteView(record.bytes, sizeof record.bytes).u64le(4).value_or(0) * 512;
}
