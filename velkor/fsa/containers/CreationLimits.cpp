#include "velkor/fsa/containers/CreationLimits.h"

#include <algorithm>
#include <array>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerState.h"

namespace {

constexpr unsigned kGroupBytes = 36;
constexpr uint32_t kBlock = 512;
constexpr size_t kRaid6Flags = 16, kRaid6Table1 = 84, kRaid6Table2 = 212;
constexpr uint32_t kRaid6Entries = 32, kRaid6FirstCount = 4;
constexpr size_t kControllerModeByte = 121;

struct Group {
  int32_t word[9];
  bool absent() const { return word[0] == -1 && word[1] == -1; }
};

Group groupAt(const common::ByteView& v, unsigned g) {
  Group out{};
  for (unsigned w = 0; w < 9; ++w) out.word[w] = v.s32le(kGroupBytes * g + 4 * w).value_or(0);
  return out;
}

uint32_t bytesOf(int32_t blocks) { return static_cast<uint32_t>(blocks) * kBlock; }

FsaCreationLimits readLimits(FSAAPI_CONTEXT* c) {
  std::array<uint8_t, kContainerParamsSize> params{};
  CT_ContainerParams(c, params.data());
  const common::ByteView v(params.data(), params.size());
  const Group volume = groupAt(v, 0), raid0 = groupAt(v, 1), raid5 = groupAt(v, 3);
  FsaCreationLimits l;
  // Volumes, RAID 0 and RAID 5 carry the member limits; an absent group
  // allows none.
  auto members = [](const Group& g) { return g.absent() ? 0u : static_cast<uint32_t>(g.word[1]); };
  l.maxMembers = std::max({members(volume), members(raid0), members(raid5)});
  const Group& stripes = raid0.absent() ? (volume.word[2] >= raid5.word[2] ? volume : raid5) : raid0;
  l.minStripeSize = bytesOf(stripes.word[2]);
  l.maxStripeSize = bytesOf(raid0.absent() ? std::max(volume.word[3], raid5.word[3]) : raid0.word[3]);
  l.stripeGranularity = l.minStripeSize;
  l.minContainerSize = volume.absent() ? 0 : static_cast<uint64_t>(bytesOf(volume.word[5]));
  const uint32_t slots = CT_GetLogicalDeviceSlots(c);
  l.highestContainer = slots == 0 ? 0 : slots - 1;
  uint32_t visible = 0, partitions = 0;
  CT_GetContainerCount(c, &visible, &partitions, nullptr, nullptr, 0);
  l.visibleLimit = visible;
  l.partitionLimit = partitions;
  return l;
}

}  // namespace

const FsaCreationLimits& CT_GetCreationLimits(FSAAPI_CONTEXT* c) {
  FsaContainerState& state = FsaContainerStateOf(*c);
  if (!state.creationLimits) state.creationLimits = readLimits(c);
  return *state.creationLimits;
}

uint32_t FsaControllerModeCode(const FSAAPI_CONTEXT& c) { return c.dynamicAdapterProperties[kControllerModeByte]; }

std::optional<FsaRaid6Geometry> FsaRaid6GeometryFor(const FSAAPI_CONTEXT& c, uint32_t members) {
  if (members < kRaid6FirstCount || members - kRaid6FirstCount >= kRaid6Entries) return std::nullopt;
  const common::ByteView v(c.raid6Options.data(), c.raid6Options.size());
  const size_t table = (v.u32le(kRaid6Flags).value_or(0) & 1u) != 0 ? kRaid6Table2 : kRaid6Table1;
  const size_t at = table + 4 * static_cast<size_t>(members - kRaid6FirstCount);
  return FsaRaid6Geometry{v.u8(at + 1).value_or(0), v.u16le(at + 2).value_or(0)};
}
