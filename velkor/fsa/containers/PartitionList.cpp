#include "velkor/fsa/containers/PartitionList.h"

#include <algorithm>
#include <mutex>
#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/HandleTable.h"
#include "velkor/fsa/transport/OsServices.h"
#include "velkor/fsa/transport/Trace.h"

namespace {

constexpr size_t kStart32 = 24, kCount32 = 28, kOwner = 32, kOwner2 = 36, kSlice = 40, kSlice2 = 44, kType1 = 48,
                 kNumber1 = 52, kType2 = 68, kNumber2 = 72, kKeepByte = 90, kWordE = 100, kFlags = 112,
                 kWordF = 128, kStart = 256, kCount = 264, kAge = 20;
constexpr uint32_t kSecondOptions64BitPartitions = 0x10;
constexpr FSA_STATUS kPartitionReadFailed = 39;

struct TableCommands {
  unsigned current, older, oldest;
  uint32_t ok;
};
constexpr TableCommands kInMemoryTable{212, 198, 85, 202};
constexpr TableCommands kDiskTable{214, 200, 86, 204};

// Fills offsets 256/264 from the 32-bit forms when the firmware does not.
void complete64(const FSAAPI_CONTEXT* c, FSA_PARTITION_CACHE_ELEMENT& e) {
  if ((c->supplementOptions2 & kSecondOptions64BitPartitions) != 0) return;
  e.setU64(kStart, e.u32(kStart32));
  e.setU64(kCount, e.u32(kCount32));
}

void readTable(FSAAPI_CONTEXT* c, const TableCommands& cmd, uint32_t slice,
               std::vector<FSA_PARTITION_CACHE_ELEMENT>& table, uint32_t count) {
  table.assign(count, FSA_PARTITION_CACHE_ELEMENT{});
  const unsigned sizes[3] = {kPartitionSize, kPartitionSize196, kPartitionSize160};
  const unsigned codes[3] = {cmd.current, cmd.older, cmd.oldest};
  for (int g = 0; g < 3; ++g) {
    std::vector<uint8_t> area(static_cast<size_t>(count) * sizes[g], 0);
    unsigned p1 = slice, p2 = 0, p3 = 0;
    const FSA_STATUS st = CT_SendReceiveFIB(c, codes[g], &p1, &p2, &p3, nullptr, 0, area.data(),
                                            static_cast<unsigned>(area.size()), 0);
    if (st == fsa_status::kBadContainerStatus) continue;
    if (st != 1 || p1 != cmd.ok) FsaRaise(kPartitionReadFailed);
    for (uint32_t i = 0; i < count; ++i) {
      std::memcpy(table[i].partition.data(), area.data() + static_cast<size_t>(i) * sizes[g], sizes[g]);
      complete64(c, table[i]);
    }
    return;
  }
  FsaRaise(kPartitionReadFailed);
}

bool keepsDuplicate(const FSA_PARTITION_CACHE_ELEMENT& e) {
  return e.partition[kKeepByte] != 0 || (e.u32(kFlags) & 0x80) != 0;
}

FSA_PARTITION_CACHE_ELEMENT freeSpace(uint64_t start, uint64_t count, uint32_t handle, bool initialised) {
  FSA_PARTITION_CACHE_ELEMENT e;
  e.setU64(kStart, start);
  e.setU64(kCount, count);
  e.setU32(kSlice, handle);
  e.kind = initialised ? kPceFree : kPceFreeUninitialised;
  return e;
}

bool isFree(const FSA_PARTITION_CACHE_ELEMENT& e) { return e.kind == kPceFree || e.kind == kPceFreeUninitialised; }

struct Slice {
  uint64_t size = 0;
  uint32_t handle = 0xFFFFFFFF;
  uint32_t type = 0;
};

Slice sliceOf(FSAAPI_CONTEXT* c, uint32_t s) {
  Slice out;
  uint64_t max = 0, w1 = 0;
  uint32_t w2 = 0;
  CT_GetSliceInfo(c, s, &out.size, &max, &w1, &out.handle, &w2, &out.type);
  return out;
}

bool sliceInitialised(FSAAPI_CONTEXT* c, uint32_t s, uint32_t* entries) {
  std::array<uint8_t, 48> mbr{};
  if (!CT_ReadMBR(c, s, mbr)) return false;
  uint32_t cookie = 0;
  cookie = common::ByteView(mbr).u32le(0).value_or(0);
  if (entries != nullptr) std::memcpy(entries, mbr.data() + 4, 4);
  return cookie == kSliceCookie;
}

}  // namespace

uint64_t FSA_PARTITION_CACHE_ELEMENT::start() const { return common::ByteView(partition).u64le(kStart).value_or(0); }
uint64_t FSA_PARTITION_CACHE_ELEMENT::count() const { return common::ByteView(partition).u64le(kCount).value_or(0); }
uint32_t FSA_PARTITION_CACHE_ELEMENT::u32(size_t o) const { return common::ByteView(partition).u32le(o).value_or(0); }
uint16_t FSA_PARTITION_CACHE_ELEMENT::u16(size_t o) const { return common::ByteView(partition).u16le(o).value_or(0); }
void FSA_PARTITION_CACHE_ELEMENT::setU32(size_t o, uint32_t v) {
  if (o + 4 <= partition.size()) std::memcpy(partition.data() + o, &v, 4);
}
void FSA_PARTITION_CACHE_ELEMENT::setU64(size_t o, uint64_t v) {
  if (o + 8 <= partition.size()) std::memcpy(partition.data() + o, &v, 8);
}

uint32_t CT_GetPartitionTableSize(FSAAPI_CONTEXT* c) {
  unsigned p1 = 0, p2 = 0, p3 = 0;
  CT_SendReceiveFIB(c, 2, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 1);
  return p1;
}

void CT_GetPartitionInMemory(FSAAPI_CONTEXT* c, uint32_t index, uint8_t* partition420) {
  const unsigned sizes[3] = {kPartitionSize, kPartitionSize196, kPartitionSize160};
  const unsigned codes[3] = {213, 199, 3};
  for (int g = 0; g < 3; ++g) {
    std::array<uint8_t, kPartitionSize> zero{}, answer{};
    unsigned p1 = index, p2 = 0, p3 = 0;
    const FSA_STATUS st =
        CT_SendReceiveFIB(c, codes[g], &p1, &p2, &p3, zero.data(), sizes[g], answer.data(), sizes[g], 0);
    if (st == fsa_status::kBadContainerStatus && g < 2) continue;
    if (st != 1) FsaRaise(st);
    if (p1 != 68) FsaRaise(kPartitionReadFailed);
    FSA_PARTITION_CACHE_ELEMENT e;
    std::memcpy(e.partition.data(), answer.data(), sizes[g]);
    complete64(c, e);
    std::memcpy(partition420, e.partition.data(), kPartitionSize);
    return;
  }
}

void CT_GetPartitionsInMemory(FSAAPI_CONTEXT* c, std::vector<FSA_PARTITION_CACHE_ELEMENT>& table, uint32_t count) {
  readTable(c, kInMemoryTable, 0, table, count);
}

void CT_GetDiskPartitions(FSAAPI_CONTEXT* c, uint32_t slice, std::vector<FSA_PARTITION_CACHE_ELEMENT>& table,
                          uint32_t count) {
  readTable(c, kDiskTable, slice, table, count);
}

bool CT_ReadMBR(FSAAPI_CONTEXT* c, uint32_t slice, std::array<uint8_t, 48>& mbr) {
  mbr.fill(0);
  const unsigned length = (c->supplementOptions2 & kSecondOptions64BitPartitions) != 0 ? 48 : 40;
  unsigned p1 = slice, p2 = 0, p3 = 0;
  CT_SendReceiveFIB(c, 15, &p1, &p2, &p3, nullptr, 0, mbr.data(), length, 1);
  return p1 == 132;
}

int CT_MbrExists(FSAAPI_CONTEXT* c, uint32_t slice) {
  std::array<uint8_t, 48> mbr{};
  try {
    if (!CT_ReadMBR(c, slice, mbr)) return 2;
  } catch (const FsaRaised&) {
    return 2;
  }
  uint32_t cookie = 0;
  cookie = common::ByteView(mbr).u32le(0).value_or(0);
  return cookie == kSliceCookie ? 1 : 0;
}

uint32_t CT_GetSliceCount(FSAAPI_CONTEXT* c) {
  unsigned p1 = 0, p2 = 0, p3 = 0;
  CT_SendReceiveFIB(c, 1, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 1);
  return p1;
}

void CT_GetSliceInfo(FSAAPI_CONTEXT* c, uint32_t slice, uint64_t* size, uint64_t* maxSize, uint64_t* word1,
                     uint32_t* handle, uint32_t* word2, uint32_t* type) {
  std::array<uint8_t, 32> info{};
  unsigned p1 = slice, p2 = 0, p3 = 0;
  CT_SendReceiveFIB(c, 63, &p1, &p2, &p3, nullptr, 0, info.data(), 32, 1);
  const common::ByteView v(info);
  if (word1 != nullptr) *word1 = v.u32le(4).value_or(0);
  if (word2 != nullptr) *word2 = v.u32le(8).value_or(0);
  if (handle != nullptr) *handle = v.u32le(12).value_or(0);
  if (type != nullptr) *type = v.u32le(20).value_or(0);
  if (size != nullptr) *size = v.u32le(24).value_or(0);
  if (maxSize != nullptr) *maxSize = v.u32le(28).value_or(0);
  if ((c->supplementOptions2 & kSecondOptions64BitPartitions) == 0) return;
  // With 64-bit partition records the sizes are the cached physical
  // device's usable and largest usable blocks (none cached: 0 and 0).
  uint64_t size64 = 0, max64 = 0;
  CT_GetSliceInfoNew64(c, slice, &size64, &max64, v.u32le(12).value_or(0));
  if (size != nullptr) *size = size64;
  if (maxSize != nullptr) *maxSize = max64;
  if (word1 != nullptr) *word1 = 0;
}

void CT_GetSliceInfoNew64(FSAAPI_CONTEXT* c, uint32_t slice, uint64_t* size, uint64_t* maxSize, uint32_t handle) {
  *size = 0;
  *maxSize = 0;
  ConfigCacheView* cache = FsaContainerStateOf(*c).configCache;
  if (cache == nullptr) return;
  for (const CachedPhyDevView& phy : cache->physicalDevices()) {
    const common::ByteView r(phy.record);
    if (r.u32le(8).value_or(0) != handle) continue;
    *size = r.u64le(48).value_or(0);
    *maxSize = r.u64le(56).value_or(0);
    FsaDebugPrintf("for Slice:%u, handle:%#x SliceSize:%llu MaxSliceSize:%llu\n", slice, handle,
                   static_cast<unsigned long long>(*size), static_cast<unsigned long long>(*maxSize));
    return;
  }
}

uint32_t CT_GetMaxNumberOfCtrPartitions(FSAAPI_CONTEXT*, uint32_t partitionLimit) { return partitionLimit / 3; }

std::vector<FSA_PARTITION_CACHE_ELEMENT> CT_GetSortedPartitionList(FSAAPI_CONTEXT* c, int retry) {
  using Elem = FSA_PARTITION_CACHE_ELEMENT;
  const uint32_t age = CT_GetConfigAge(c);
  const uint32_t n = CT_GetPartitionTableSize(c);
  std::vector<Elem> memory, w;
  if (n != 0) CT_GetPartitionsInMemory(c, memory, n);
  for (uint32_t j = 1; j < n; ++j) {
    Elem e = memory[j];
    if (e.u32(kOwner) == 0) continue;
    e.kind = e.start() == 0 ? kPceNotPlaced : kPceInMemory;
    e.setU32(0, j);
    w.push_back(e);
  }
  const uint32_t slices = CT_GetSliceCount(c);
  for (uint32_t s = 0; s < slices; ++s) {
    uint32_t entries = 0;
    if (!sliceInitialised(c, s, &entries) || entries == 0) continue;
    std::vector<Elem> disk;
    CT_GetDiskPartitions(c, s, disk, entries);
    for (Elem& e : disk) {
      if (e.u32(kOwner) == 0 || e.u32(kAge) > age || e.count() == 0) continue;
      e.setU32(kSlice, s);
      e.setU32(kSlice2, s);
      e.kind = kPceOnDisk;
      w.push_back(e);
    }
  }

  std::vector<Elem> r;
  std::vector<Slice> sliceInfo(slices);
  for (uint32_t s = 0; s < slices; ++s) {
    const Slice info = sliceOf(c, s);
    sliceInfo[s] = info;
    const uint64_t end = info.size + kSliceDataStart;
    if (info.type != kSliceUsable) continue;
    const bool initialised = sliceInitialised(c, s, nullptr);
    uint64_t next = kSliceDataStart;
    bool firstPass = true;
    while (!w.empty()) {
      bool any = false, acted = false, placedThisPass = false;
      size_t cand = w.size();
      for (size_t i = 0; i < w.size(); ++i) {
        Elem& e = w[i];
        if (e.u32(kSlice) != s || e.kind == kPceNotPlaced || e.kind == kPceDone) continue;
        any = true;
        if (e.start() == next) {
          const bool place = !placedThisPass || keepsDuplicate(e) || (!r.empty() && keepsDuplicate(r.back()));
          if (place) {
            Elem p = e;
            p.setU32(kSlice, info.handle);
            p.index = -1;
            if (!initialised) p.kind = kPceUninitialised;
            r.push_back(p);
            placedThisPass = true;
          } else {
            Elem& last = r.back();
            if (last.count() == e.count()) {
              if (last.kind == kPceInMemory && e.kind == kPceOnDisk) {
                last.kind = kPceConfirmed;
              } else if (last.kind == kPceInMemory && e.kind == kPceInMemory) {
                if (retry <= 4) {
                  faos_Sleep(200);
                  return CT_GetSortedPartitionList(c, retry + 1);
                }
                last.kind = kPceConfirmed;
              }
            } else {
              last.setU64(kCount, std::min(last.count(), e.count()));
            }
          }
          e.kind = kPceDone;
          acted = true;
        } else if (cand == w.size() || e.start() < w[cand].start()) {
          cand = i;
        }
      }
      if (!any) break;
      const uint64_t candStart = cand < w.size() ? w[cand].start() : end;
      if (!acted) {
        if (next < end && next < candStart) {
          r.push_back(freeSpace(next, candStart - next, info.handle, initialised));
        } else {
          // An entry that starts below the next free sector (an overlap):
          // it can never be reached, so it is dropped and the walk goes on.
          w[cand].kind = kPceDone;
          continue;
        }
      }
      const uint64_t before = next;
      next = r.back().start() + r.back().count();
      if (next <= before && !acted) break;
      if (next > end || (!initialised && firstPass)) break;
      firstPass = false;
    }
    if (!(next == kSliceDataStart && !initialised) && next < end) {
      r.push_back(freeSpace(next, end - next, info.handle, initialised));
    }
  }
  for (Elem& e : w) {
    if (e.kind != kPceNotPlaced) continue;
    if (e.u32(kType1) == 8) {
      const uint32_t s = e.u32(kSlice);
      if (s < sliceInfo.size()) e.setU32(kSlice, sliceInfo[s].handle);
    }
    e.reserved.fill(0);
    e.index = -1;
    r.push_back(e);
  }
  for (Elem& f : r) {
    if (!isFree(f)) continue;
    uint64_t x = 0;
    for (const Elem& p : r) {
      if (p.kind != kPceInMemory && p.kind != kPceOnDisk && p.kind != kPceConfirmed) continue;
      if (p.u32(kSlice) != f.u32(kSlice) || p.start() > f.start() || p.start() + p.count() <= f.start()) continue;
      x = std::max(x, p.start() + p.count() - f.start());
    }
    if (x != 0 && x <= f.count()) {
      f.setU64(kStart, f.start() + x);
      f.setU64(kCount, f.count() - x);
    }
  }
  std::erase_if(r, [](const Elem& e) { return isFree(e) && e.count() == 0; });
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i].kind != kPceInMemory) continue;
    for (size_t k = 0; k < r.size(); ++k) {
      const Elem& d = r[k];
      if (d.kind != kPceOnDisk || d.u32(kSlice) != r[i].u32(kSlice) || d.start() != r[i].start() ||
          d.u16(kNumber1) != r[i].u16(kNumber1) || d.count() != r[i].count()) {
        continue;
      }
      r[i].kind = kPceConfirmed;
      r.erase(r.begin() + static_cast<std::ptrdiff_t>(k));
      if (k < i) --i;
      break;
    }
  }
  return r;
}

FSA_STATUS CT_UpdateCache(FSAAPI_CONTEXT* c) {
  const std::lock_guard<std::recursive_mutex> lock(c->containerCacheMutex);
  FsaContainerState& state = FsaContainerStateOf(*c);
  if (state.cacheValid && !c->containerCacheStale) return 1;
  state.partitionList = CT_GetSortedPartitionList(c, 0);
  state.uidTable.clear();
  for (const FSA_PARTITION_CACHE_ELEMENT& e : state.partitionList) {
    if ((e.u32(kFlags) & 1u) == 0) continue;
    const uint32_t owner = e.u32(kOwner);
    const struct {
      bool used;
      uint32_t number;
      uint32_t level;
    } levels[2] = {{e.u32(kType1) != 0, e.u16(kNumber1), 0}, {e.u32(kType2) != 0, e.u16(kNumber2), 1}};
    for (const auto& l : levels) {
      if (!l.used) continue;
      const bool known = std::any_of(state.uidTable.begin(), state.uidTable.end(), [&](const FsaUidItem& item) {
        return item.number == l.number && item.owner == owner;
      });
      if (known) continue;
      uint32_t uid = 0;
      if (CT_GetContainerUIDFromPartition(c, e.partition.data(), &uid, l.level) != 1) uid = 0;
      state.uidTable.push_back({l.number, uid, owner});
    }
  }
  state.cacheValid = true;
  c->containerCacheStale = false;
  return 1;
}

std::vector<FSA_PARTITION_CACHE_ELEMENT> CT_CachedPartitions(FSAAPI_CONTEXT* c) {
  const std::lock_guard<std::recursive_mutex> lock(c->containerCacheMutex);
  return FsaContainerStateOf(*c).partitionList;
}

std::vector<FsaUidItem> CT_CachedUids(FSAAPI_CONTEXT* c) {
  const std::lock_guard<std::recursive_mutex> lock(c->containerCacheMutex);
  return FsaContainerStateOf(*c).uidTable;
}

FSA_STATUS FsaGetSortedPartitionList(FsaHandle handle, uint32_t* count, std::vector<FSA_PARTITION_CACHE_ELEMENT>* list) {
  // No busy flag is taken: the list is built from reads only.
  FsaApiEntryExit trace("FsaGetSortedPartitionList");
  FSAAPI_CONTEXT* c = UtilGetContextFromHandle(handle);
  if (c == nullptr) return fsa_status::kInvalidHandle;
  if (!kFsaReadAccess.allows(c->accessMode)) return kFsaReadAccess.refusal;
  if (count == nullptr || list == nullptr) return fsa_status::kBadParameter;
  return FsaCatch([&] {
    *list = CT_GetSortedPartitionList(c, 0);
    *count = static_cast<uint32_t>(list->size());
    return FSA_STATUS{1};
  });
}
