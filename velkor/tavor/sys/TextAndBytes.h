// Small helpers of the OS access layer: prefixes, hex digit pairs and
// little-endian words written into byte blocks (reads go through
// common::ByteView).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "velkor/tavor/common/Conversion.h"

namespace Core {
namespace SysMod {

inline bool startsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Up to 8 bytes from pairs of hex digits, in text order; stops at the first
// pair that is not two digits.
inline void hexPairs(const std::string& text, uint8_t* out) {
  for (std::size_t i = 0; i < 8 && 2 * i + 1 < text.size(); ++i) {
    const int high = Conversion::hexDigitValue(text[2 * i]);
    const int low = Conversion::hexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) break;
    out[i] = static_cast<uint8_t>(high << 4 | low);
  }
}

inline void put16le(uint8_t* b, std::size_t o, uint16_t v) {
  b[o] = static_cast<uint8_t>(v);
  b[o + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put32le(uint8_t* b, std::size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace SysMod
}  // namespace Core
