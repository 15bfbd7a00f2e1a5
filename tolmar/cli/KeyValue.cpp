#include "tolmar/cli/KeyValue.h"

#include <cstdint>
#include <limits>

namespace tolmar {

KeyValue::~KeyValue() = default;

int32_t KeyValue::textToInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) break;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t KeyValue::getValueAsInt() const { return textToInt(value_); }

bool KeyValue::getUShortValue(uint16_t* out) const {
  int32_t v = getValueAsInt();
  if (v < 0 || v > UINT16_MAX) return false;
  *out = static_cast<uint16_t>(v);
  return true;
}

}  // namespace tolmar
