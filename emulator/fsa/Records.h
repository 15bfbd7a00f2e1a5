// How the emulated firmware names and sizes its configuration: device and
// logical-device handles, unique ids, RAID type codes and member extents.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/ByteView.h"
#include "emulator/fsa/State.h"

namespace emulator::fsa {

inline constexpr std::size_t kPhyDevRecord = 440;
inline constexpr std::size_t kLogDevRecord = 432;

// A device handle: with feature bit 21 (wide handles) target in bits 0-15,
// LUN in 16-23 and bus in 24-31; else target in 0-3, LUN in 4-6, bus in 7-12.
inline std::uint32_t driveHandle(const Adapter& a, const Drive& d) {
  if ((a.generalInfo.supportedOptions & 0x200000u) != 0)
    return (d.target & 0xFFFFu) | (d.lun & 0xFFu) << 16 | (d.bus & 0xFFu) << 24;
  return (d.target & 0xFu) | (d.lun & 0x7u) << 4 | (d.bus & 0x3Fu) << 7;
}
inline std::uint32_t logicalHandle(const LogicalDrive& l) { return 0x100u + l.id; }
inline std::uint32_t logicalUid(const LogicalDrive& l) { return 0xA00000u + l.id; }

// Text in a field of `room` bytes, padded with blanks as inquiry data is.
inline void putBlankPadded(common::ByteWriter out, std::size_t at, const std::string& text, std::size_t room) {
  if (!out.fill(at, room, ' ')) return;
  out.bytes(at, common::ByteView::of(text).within(0, room));
}

// The logical-device record's RAID type of a RAID level (100: a volume).
inline std::uint32_t raidTypeOf(std::uint32_t level) {
  switch (level) {
    case 0: return 2;
    case 1: return 3;
    case 10: return 4;
    case 5: return 7;
    case 50: return 8;
    case 6: return 11;
    case 60: return 12;
    case 101: return 5;   // RAID 1E
    case 105: return 9;   // RAID 5EE
    default: return 1;
  }
}

// Blocks each member gives: the size over the data members.
inline std::uint64_t memberBlocks(const LogicalDrive& l) {
  const std::uint64_t n = l.members.size();
  if (n == 0) return 0;
  std::uint64_t data = n;
  switch (l.level) {
    case 1:
    case 10: data = n / 2 == 0 ? 1 : n / 2; break;
    case 5: data = n > 1 ? n - 1 : 1; break;
    case 6: data = n > 2 ? n - 2 : 1; break;
    case 101: data = n / 2 == 0 ? 1 : n / 2; break;
    case 105: data = n > 2 ? n - 2 : 1; break;
    default: break;
  }
  return (l.blocks + data - 1) / data;
}

}  // namespace emulator::fsa
