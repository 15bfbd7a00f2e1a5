// Little-endian fields of firmware records and packets, read and written
// through a bounds-checked view of the bytes the record really holds (a
// std::vector, std::array or frame converts to one; a bare pointer does not).
//
// A number that does not lie wholly inside the view reads as its "absent"
// value, 0; a text field keeps the bytes that lie inside (empty past the
// end), and so never reads beyond the record either. Callers that have a
// failure status to give check the field (view.has(), or ByteView's optional
// reads) and fail instead. A write that does not fit writes nothing and
// returns false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteView.h"

namespace tolmar::bytes {

inline uint8_t get8(common::ByteView v, size_t off) { return v.u8(off).value_or(0); }
inline uint16_t get16(common::ByteView v, size_t off) { return v.u16le(off).value_or(0); }
inline uint32_t get32(common::ByteView v, size_t off) { return v.u32le(off).value_or(0); }
inline uint64_t get64(common::ByteView v, size_t off) { return v.u64le(off).value_or(0); }
inline bool put8(common::ByteWriter w, size_t off, uint8_t value) { return w.u8(off, value); }
inline bool put16(common::ByteWriter w, size_t off, uint16_t value) { return w.u16le(off, value); }
inline bool put32(common::ByteWriter w, size_t off, uint32_t value) { return w.u32le(off, value); }
inline bool put64(common::ByteWriter w, size_t off, uint64_t value) { return w.u64le(off, value); }

// A record held in a fixed array is viewed with its whole size.
template <size_t N>
common::ByteView view(const uint8_t (&record)[N]) {
  return common::ByteView(record, N);
}
template <size_t N>
common::ByteWriter writer(uint8_t (&record)[N]) {
  return common::ByteWriter(record, N);
}
template <size_t N>
uint8_t get8(const uint8_t (&r)[N], size_t off) {
  return get8(view(r), off);
}
template <size_t N>
uint16_t get16(const uint8_t (&r)[N], size_t off) {
  return get16(view(r), off);
}
template <size_t N>
uint32_t get32(const uint8_t (&r)[N], size_t off) {
  return get32(view(r), off);
}
template <size_t N>
uint64_t get64(const uint8_t (&r)[N], size_t off) {
  return get64(view(r), off);
}
template <size_t N>
bool put8(uint8_t (&r)[N], size_t off, uint8_t value) {
  return put8(writer(r), off, value);
}
template <size_t N>
bool put16(uint8_t (&r)[N], size_t off, uint16_t value) {
  return put16(writer(r), off, value);
}
template <size_t N>
bool put32(uint8_t (&r)[N], size_t off, uint32_t value) {
  return put32(writer(r), off, value);
}
template <size_t N>
bool put64(uint8_t (&r)[N], size_t off, uint64_t value) {
  return put64(writer(r), off, value);
}

// The text of a record field of `room` bytes, up to its first NUL; a field
// cut by the record's end keeps the bytes that lie inside (empty past it).
inline std::string text(common::ByteView v, size_t off, size_t room) {
  const common::ByteView held = v.within(off, room);
  return held.text(0, held.size()).value_or(std::string());
}
template <size_t N>
std::string text(const uint8_t (&r)[N], size_t off, size_t room) {
  return text(view(r), off, room);
}

// The bytes [off, off + length) of a record that lie inside it: an entry of a
// list, shorter (its missing fields absent) when the record ends early.
inline common::ByteView entry(common::ByteView v, size_t off, size_t length) {
  return v.within(off, length);
}

// The bytes of a record from `off` to its end (empty past the end): a table
// inside a record, whose entries are then read with their own offsets.
inline common::ByteView from(common::ByteView v, size_t off) { return v.within(off, SIZE_MAX); }

// A copy of the `length` bytes of a record from `off` (an entry kept apart
// from its list); the bytes past the record's end are zero, as absent fields.
inline std::vector<uint8_t> copy(common::ByteView v, size_t off, size_t length) {
  std::vector<uint8_t> out(length, 0);
  const common::ByteView held = v.within(off, length);
  for (size_t k = 0; k < held.size(); ++k) out[k] = held.data()[k];
  return out;
}

// Addresses travel through frames and packets as 64-bit values.
inline uint64_t addressOf(const void* p) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
}
inline uint8_t* pointerAt(uint64_t address) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}

}  // namespace tolmar::bytes
