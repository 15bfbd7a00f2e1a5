// Small byte helpers of the second line's firmware and nodes.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteView.h"

namespace emulator::bmic {

inline int fail(int error) {
  errno = error;
  return -1;
}

// A little-endian field, read bounds-checked: a field that does not lie
// wholly inside the bytes reads as 0.
inline std::uint32_t le32(common::ByteView bytes, std::size_t at) { return bytes.u32le(at).value_or(0); }
inline std::uint16_t le16(common::ByteView bytes, std::size_t at) { return bytes.u16le(at).value_or(0); }

inline void putLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A text in a fixed-width field padded with spaces, not terminated.
inline void padText(std::vector<std::uint8_t>& b, std::size_t at, std::size_t width,
                    const std::string& t) {
  for (std::size_t i = 0; i < width; ++i)
    b[at + i] = i < t.size() ? static_cast<std::uint8_t>(t[i]) : ' ';
}

}  // namespace emulator::bmic
