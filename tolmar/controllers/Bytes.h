// Little-endian access to packed firmware records and packets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/ByteView.h"

namespace tolmar::bytes {

// These take a bare pointer: the caller vouches that the field lies inside
// its record. The byte order itself is common::ByteView's.
inline uint8_t get8(const uint8_t* p, size_t off) { return p[off]; }
inline uint16_t get16(const uint8_t* p, size_t off) {
  return common::ByteView(p + off, 2).u16le(0).value_or(0);
}
inline uint32_t get32(const uint8_t* p, size_t off) {
  return common::ByteView(p + off, 4).u32le(0).value_or(0);
}
inline uint64_t get64(const uint8_t* p, size_t off) {
  return common::ByteView(p + off, 8).u64le(0).value_or(0);
}
inline void put8(uint8_t* p, size_t off, uint8_t v) { p[off] = v; }
inline void put16(uint8_t* p, size_t off, uint16_t v) { common::ByteWriter(p + off, 2).u16le(0, v); }
inline void put32(uint8_t* p, size_t off, uint32_t v) { common::ByteWriter(p + off, 4).u32le(0, v); }
inline void put64(uint8_t* p, size_t off, uint64_t v) { common::ByteWriter(p + off, 8).u64le(0, v); }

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
