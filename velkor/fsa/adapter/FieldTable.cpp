#include "velkor/fsa/adapter/FieldTable.h"

void readFields(common::ByteView bytes, const FieldSpec* table, size_t count, uint64_t* values,
                bool* present) {
  for (size_t i = 0; i < count; ++i) {
    const std::optional<uint64_t> v = bytes.uintLe(table[i].offset, table[i].width);
    values[i] = v.value_or(0);
    present[i] = v.has_value();
  }
}
