// Small byte helpers of the second line's firmware and nodes.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace emulator::bmic {

inline int fail(int error) {
  errno = error;
  return -1;
}

inline std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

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
