#include "velkor/tavor/storage/operations/helpers/Numbers.h"

namespace numbers {

bool parseDecimal(const std::string& text, uint64_t maximum, uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (v > (UINT64_MAX - digit) / 10) return false;
    v = v * 10 + digit;
  }
  if (v > maximum) return false;
  value = v;
  return true;
}

}  // namespace numbers
