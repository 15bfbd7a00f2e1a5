// The answer of the mirror drive pair command (BMIC 0x5D, a read addressed
// to one logical drive): a little-endian 16-bit entry per physical-drive
// index, the index of the drive's mirror partner (RAID 1 and RAID 10) or
// the number of the group the drive belongs to (RAID 50, RAID 60 and the
// three-way mirrors); the 32-bit word at byte 516 is the transfer length the
// controller needs for the whole answer. Entries are read only inside the
// bytes the controller returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MirrorDrivePairInfo {
 public:
  static constexpr uint8_t kOpcode = 0x5D;
  static constexpr std::size_t kDefaultLength = 1536;
  static constexpr std::size_t kLengthOffset = 516;

  MirrorDrivePairInfo(const uint8_t* data, std::size_t length) : bytes_(data, data + length) {}

  // How many whole entries the answer holds.
  std::size_t entryCount() const { return bytes_.size() / 2; }
  bool hasEntry(std::size_t index) const { return index < entryCount(); }
  // Entry of the physical-drive index; 0 for an index past the answer.
  uint16_t entry(std::size_t index) const {
    if (!hasEntry(index)) return 0;
    return static_cast<uint16_t>(bytes_[2 * index] | bytes_[2 * index + 1] << 8);
  }

 private:
  std::vector<uint8_t> bytes_;
};
