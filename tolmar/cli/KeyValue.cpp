#include "tolmar/cli/KeyValue.h"

#include <cstdint>
#include <limits>

#include "tolmar/infra/Numbers.h"

namespace tolmar {

KeyValue::~KeyValue() = default;

int32_t KeyValue::textToInt(const std::string& text) { return parseLeadingInt(text); }

int32_t KeyValue::getValueAsInt() const { return textToInt(value_); }

bool KeyValue::getUShortValue(uint16_t* out) const {
  int32_t v = getValueAsInt();
  if (v < 0 || v > UINT16_MAX) return false;
  *out = static_cast<uint16_t>(v);
  return true;
}

}  // namespace tolmar
