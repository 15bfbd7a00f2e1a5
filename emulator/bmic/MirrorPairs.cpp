// BMIC 0x5D, the mirror drive pair answer of one logical drive (CDB bytes
// 1 and 9: its number): a 16-bit entry per physical-drive index from the
// logical drive's "mirrorPairs", and at byte 516 the transfer length the
// whole answer needs (only while no entry lies there). A logical drive the
// storage does not list, or lists without "mirrorPairs", is refused.
#include <algorithm>

#include "emulator/bmic/Command.h"
#include "emulator/bmic/Medium.h"

namespace emulator::bmic {

namespace {

constexpr std::size_t kMirrorAnswer = 1536, kMirrorLengthWord = 516;

void mirrorDrivePairs(Command& c, core::Reply& r) {
  if (c.cdbLength < 10 || !c.controller.storage) {
    r.status = kInvalidField;
    return;
  }
  const std::uint16_t number = static_cast<std::uint16_t>(c.cdb[9] << 8 | c.cdb[1]);
  const StorageLogicalDrive* drive = nullptr;
  for (const StorageLogicalDrive& l : c.controller.storage->logicalDrives)
    if (l.number == number) drive = &l;
  if (drive == nullptr || !drive->mirrorPairs) {
    r.status = kInvalidField;
    return;
  }
  const std::vector<std::uint16_t>& entries = *drive->mirrorPairs;
  const std::size_t needed = std::max(kMirrorAnswer, 2 * entries.size());
  r.data.assign(needed, 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    r.data[2 * i] = static_cast<std::uint8_t>(entries[i]);
    r.data[2 * i + 1] = static_cast<std::uint8_t>(entries[i] >> 8);
  }
  if (2 * entries.size() <= kMirrorLengthWord)
    for (int b = 0; b < 4; ++b) r.data[kMirrorLengthWord + b] = static_cast<std::uint8_t>(needed >> (8 * b));
  const std::size_t allocation = std::size_t{c.cdb[7]} << 8 | c.cdb[8];
  if (r.data.size() > allocation) r.data.resize(allocation);
}

}  // namespace

std::vector<core::Row<Command>> mirrorPairRows() {
  return {{{kController, 0x26, 0x5D}, "mirror drive pair", core::Effect::reads(), mirrorDrivePairs}};
}

}  // namespace emulator::bmic
