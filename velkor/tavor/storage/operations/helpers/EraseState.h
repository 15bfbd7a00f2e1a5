// The controller's erase-state buffer (BMIC E5h reads it, E4h writes it):
// the offset of the physical-drive word array at 0 and of the logical-drive
// word array at 4, their word counts at 8 and 10, the fixed length at 16
// (zero: no arrays). One 16-bit erase word per drive number. Every access
// is checked against the bytes the controller returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace erase_state {

inline constexpr std::size_t kSize = 1024;

// The physical drive's word; false when the buffer holds no such word.
bool physicalWord(const std::vector<uint8_t>& buffer, uint16_t drive, uint16_t& word);

// Turns a sensed buffer into the request that starts one drive's erase:
// every word of both arrays 0 (no request, so another drive's running erase
// is left alone), the drive's word the erase word with the start bit. False,
// and the buffer unchanged, when the physical array is absent or too short.
bool startRequest(std::vector<uint8_t>& buffer, uint16_t drive, uint16_t eraseWord);

}  // namespace erase_state
