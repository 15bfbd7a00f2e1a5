#include "velkor/fsa/adapter/RaidLevels.h"

#include <algorithm>

namespace {

template <size_t Groups>
void decodeGroups(common::ByteView data, ContainerGroup (&groups)[Groups]) {
  for (size_t g = 0; g < Groups; ++g) {
    for (size_t w = 0; w < 9; ++w) groups[g].word[w] = data.s32le(36 * g + 4 * w).value_or(0);
  }
}

uint32_t blocksToBytes(int32_t blocks) { return static_cast<uint32_t>(blocks) * 512u; }

void copySlot(const ContainerGroup& g, FSA_CONTAINER_OPTIONS_SLOT* slot) {
  slot->minMembers = g.word[0];
  slot->maxMembers = g.word[1];
  slot->minStripe = g.word[2];
  slot->maxStripe = g.word[3];
}

}  // namespace

ContainerParametersT decodeContainerParameters(common::ByteView data) {
  ContainerParametersT p{};
  decodeGroups(data, p.group);
  return p;
}

ExtendedContainerParametersT decodeExtendedContainerParameters(common::ByteView data) {
  ExtendedContainerParametersT p{};
  decodeGroups(data, p.group);
  return p;
}

RaidLimits computeRaidLimits(const ContainerParametersT& params,
                             const ExtendedContainerParametersT* extended) {
  const ContainerGroup* g = params.group;
  RaidLimits r;
  uint32_t mask = 0xFFF;
  const bool twoLevel = g[5].word[0] != -1 && g[5].word[1] != -1;

  if (g[0].absent()) {
    mask = 0xFFC;
    r.volumeMemberLimit = 0;
    r.volumeSizeUnit = 0;
  } else {
    r.volumeMemberLimit = static_cast<uint32_t>(g[0].word[1]);
    r.volumeSizeUnit = blocksToBytes(g[0].word[5]);
    if (g[0].word[0] == 1 && g[0].word[1] == 1) mask = 0xFFD;
  }

  if (g[4].absent()) mask &= ~kRaidVolume;

  if (!g[1].absent()) {
    r.raid0MemberLimit = static_cast<uint32_t>(g[1].word[1]);  // -1 stays -1
    r.minStripeSize = blocksToBytes(g[1].word[2]);
    r.maxStripeSize = blocksToBytes(g[1].word[3]);
    r.defaultStripeSize = blocksToBytes(g[1].word[4]);
  } else {
    mask &= ~kRaid0;
    r.raid0MemberLimit = 0;
    r.minStripeSize = blocksToBytes(std::max(g[0].word[2], g[3].word[2]));
    r.maxStripeSize = blocksToBytes(std::max(g[0].word[3], g[3].word[3]));
    r.defaultStripeSize = blocksToBytes(std::max(g[0].word[4], g[3].word[4]));
  }

  if (g[2].absent()) {
    mask &= ~(kRaid1 | kRaid10);
  } else if (!twoLevel) {
    mask &= ~kRaid10;
  }

  if (g[3].absent()) {
    mask &= ~(kRaid5 | kRaid50);
    r.raid5MemberLimit = 0;
  } else {
    r.raid5MemberLimit = static_cast<uint32_t>(g[3].word[1]);
    if (!twoLevel) mask &= ~kRaid50;
  }

  r.largestMemberCount = std::max({r.volumeMemberLimit, r.raid0MemberLimit, r.raid5MemberLimit});
  int32_t limit = g[0].word[8];
  for (const ContainerGroup& group : params.group) limit = std::min(limit, group.word[8]);
  r.containerLimit = static_cast<uint32_t>(limit);

  if (extended != nullptr) {
    const ContainerGroup* h = extended->group;
    if (h[2].absent()) mask &= ~kRaid1E;
    if (h[1].absent()) mask &= ~kRaid5EE;
    if (h[0].absent()) {
      mask &= ~(kRaid6 | kRaid60);
    } else if (!twoLevel) {
      mask &= ~kRaid60;
    }
  } else {
    mask &= ~(kRaid1E | kRaid5EE | kRaid6 | kRaid60);
  }
  r.supportedRaidLevels = mask;
  return r;
}

void fillContainerOptions(const ContainerParametersT& params, FSA_CONTAINER_OPTIONS* out) {
  static constexpr int kSlots[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3},
                                      {12, 4}, {13, 6}, {14, 5}, {15, 7}};
  for (const auto& s : kSlots) copySlot(params.group[s[1]], &out->slot[s[0]]);
}

void fillExtendedContainerOptions(const ExtendedContainerParametersT& params,
                                  FSA_CONTAINER_OPTIONS* out) {
  static constexpr int kSlots[][2] = {{4, 0}, {5, 1}, {6, 2}, {16, 3}, {17, 4}, {18, 5}};
  for (const auto& s : kSlots) copySlot(params.group[s[1]], &out->slot[s[0]]);
}

namespace {

constexpr size_t kRaid6Table1 = 84;
constexpr size_t kRaid6Table2 = 212;

FSA_RAID6_OPTION_ENTRY entryAt(common::ByteView data, size_t offset) {
  FSA_RAID6_OPTION_ENTRY e{};
  e.value0 = data.u8(offset).value_or(0);
  e.value1 = data.u8(offset + 1).value_or(0);
  e.value2 = data.u16le(offset + 2).value_or(0);
  return e;
}

}  // namespace

void decodeRaid6Options(common::ByteView data, FSA_RAID6_OPTIONS* out) {
  out->word4 = data.u32le(4).value_or(0);
  out->word8 = data.u32le(8).value_or(0);
  out->count = data.u32le(12).value_or(0);
  out->flags = data.u32le(16).value_or(0);
  const uint32_t n = std::min(out->count, kRaid6TableEntries);
  for (uint32_t i = 0; i < n; ++i) {
    out->table1[i] = entryAt(data, kRaid6Table1 + 4 * i);
    if (out->flags & 1u) out->table2[i] = entryAt(data, kRaid6Table2 + 4 * i);
  }
}

void copyRaid6Options(const FSA_RAID6_OPTIONS& from, FSA_RAID6_OPTIONS* out) {
  out->word4 = from.word4;
  out->word8 = from.word8;
  out->count = from.count;
  out->flags = from.flags;
  const uint32_t n = std::min(from.count, kRaid6TableEntries);
  for (uint32_t i = 0; i < n; ++i) {
    out->table1[i] = from.table1[i];
    if (from.flags & 1u) out->table2[i] = from.table2[i];
  }
}
