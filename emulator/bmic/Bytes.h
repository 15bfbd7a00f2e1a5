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

// A little-endian field written bounds-checked: a field that does not fit
// inside the bytes is not written.
inline void putLe32(common::ByteWriter out, std::size_t at, std::uint32_t v) { out.u32le(at, v); }

// A text in a fixed-width field padded with spaces, not terminated.
inline void padText(std::vector<std::uint8_t>& b, std::size_t at, std::size_t width,
                    const std::string& t) {
  for (std::size_t i = 0; i < width; ++i)
    b[at + i] = i < t.size() ? static_cast<std::uint8_t>(t[i]) : ' ';
}

}  // namespace emulator::bmic
