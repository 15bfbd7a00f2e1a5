// Little-endian access to packed firmware records and packets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tolmar::bytes {

inline uint8_t get8(const uint8_t* p, size_t off) { return p[off]; }
inline uint16_t get16(const uint8_t* p, size_t off) {
  return static_cast<uint16_t>(p[off] | (p[off + 1] << 8));
}
inline uint32_t get32(const uint8_t* p, size_t off) {
  return uint32_t{p[off]} | (uint32_t{p[off + 1]} << 8) | (uint32_t{p[off + 2]} << 16) |
         (uint32_t{p[off + 3]} << 24);
}
inline uint64_t get64(const uint8_t* p, size_t off) {
  return uint64_t{get32(p, off)} | (uint64_t{get32(p, off + 4)} << 32);
}
inline void put8(uint8_t* p, size_t off, uint8_t v) { p[off] = v; }
inline void put16(uint8_t* p, size_t off, uint16_t v) {
  p[off] = static_cast<uint8_t>(v);
  p[off + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(uint8_t* p, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[off + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void put64(uint8_t* p, size_t off, uint64_t v) {
  put32(p, off, static_cast<uint32_t>(v));
  put32(p, off + 4, static_cast<uint32_t>(v >> 32));
}

// The text of a record field: up to its first NUL, at most `room` bytes.
inline std::string text(const uint8_t* p, size_t off, size_t room) {
  const char* t = reinterpret_cast<const char*>(p + off);
  return std::string(t, strnlen(t, room));
}

// Addresses travel through frames and packets as 64-bit values.
inline uint64_t addressOf(const void* p) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
}
inline uint8_t* pointerAt(uint64_t address) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}

}  // namespace tolmar::bytes
