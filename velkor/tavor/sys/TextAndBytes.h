// Small helpers of the OS access layer: prefixes, hex digit pairs and
// little-endian words written into byte blocks (reads go through
// common::ByteView).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/ByteView.h"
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

// Little-endian fields of a request block; a field past the block's end is
// not written.
inline void put16le(common::ByteWriter b, std::size_t o, uint16_t v) { b.u16le(o, v); }
inline void put32le(common::ByteWriter b, std::size_t o, uint32_t v) { b.u32le(o, v); }

}  // namespace SysMod
}  // namespace Core
