// How the emulated firmware lays its logical drives out as containers and
// partitions, the configuration older adapters report: every drive is a
// slice (its id is the slice number) initialised for containers; each
// logical drive is a container whose members are partitions of the
// in-memory partition table (entry 0 unused), each partition starting at
// sector 128 of its slice and as long as the drive's share of the logical
// drive; a RAID 10 is a stripe of hidden mirror containers, numbered from
// the top of the container slots down, whose member entries stand for the
// mirrors (start sector 0, the mirror's number in the slice word).
//
// Offers:
//   PartitionLayout, partitionLayout      the layout of an adapter
//   hiddenContainerUid                    the unique id of a hidden mirror
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "emulator/fsa/State.h"

namespace emulator::fsa {

inline constexpr std::size_t kPartitionRecord = 420;
inline constexpr std::size_t kContainerRecord = 1160;

struct LaidOutContainer {
  std::uint32_t number = 0;
  std::uint32_t firmwareType = 0;  // 1 volume, 2 mirror, 3 stripe, 4 RAID 5, 18 RAID 6
  std::uint64_t sectors = 0;
  std::uint32_t stripe = 0;        // 512-byte blocks
  std::vector<std::uint32_t> partitions;  // in-memory table indexes, member order
  std::uint32_t uid = 0;
  const LogicalDrive* drive = nullptr;  // the logical drive it is, or is a member of
};

struct PartitionLayout {
  std::vector<LaidOutContainer> containers;
  std::vector<std::array<std::uint8_t, kPartitionRecord>> table;  // entry 0 unused
  // The on-disk table of a slice: its partitions as the table holds them.
  std::vector<std::array<std::uint8_t, kPartitionRecord>> onSlice(std::uint32_t slice) const;
  const LaidOutContainer* container(std::uint32_t number) const;
};

PartitionLayout partitionLayout(const Adapter& a);
// false when `number` is not a hidden mirror of the layout.
bool hiddenContainerUid(const Adapter& a, std::uint32_t number, std::uint32_t* uid);

}  // namespace emulator::fsa
