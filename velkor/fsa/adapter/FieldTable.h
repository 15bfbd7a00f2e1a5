// Field-by-field decoding of firmware records: a record's layout is a table
// of (offset, width, name) read by one routine. A field that does not lie
// wholly inside the bytes the firmware returned is absent and reads 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/ByteView.h"

struct FieldSpec {
  uint32_t offset;
  uint8_t width;  // 1 to 8 bytes, little-endian
  const char* name;
};

// Reads count fields of table from bytes into values; present[i] tells
// whether field i lay inside bytes.
void readFields(common::ByteView bytes, const FieldSpec* table, size_t count, uint64_t* values,
                bool* present);

// A decoded record whose fields are named by the enumeration Id (0..N-1, in
// the order of the table).
template <class Id, size_t N>
class FieldRecord {
 public:
  FieldRecord() = default;
  FieldRecord(common::ByteView bytes, const std::array<FieldSpec, N>& table) {
    readFields(bytes, table.data(), N, values_.data(), present_.data());
  }
  uint64_t operator[](Id id) const { return values_[static_cast<size_t>(id)]; }
  uint32_t u32(Id id) const { return static_cast<uint32_t>(values_[static_cast<size_t>(id)]); }
  bool has(Id id) const { return present_[static_cast<size_t>(id)]; }

 private:
  std::array<uint64_t, N> values_{};
  std::array<bool, N> present_{};
};
