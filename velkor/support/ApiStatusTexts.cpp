#include "velkor/support/ApiStatusTexts.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr ApiStatusText kApiStatusTexts[] = {
#define API_STATUS_TEXT(code, text) {code, text},
#include "velkor/support/ApiStatusTexts.def"
#undef API_STATUS_TEXT
};

}  // namespace

const ApiStatusText* apiStatusTexts() { return kApiStatusTexts; }

size_t apiStatusTextCount() { return std::size(kApiStatusTexts); }

const char* findApiStatusText(uint32_t code) {
  const auto* end = std::end(kApiStatusTexts);
  const auto* it = std::lower_bound(
      std::begin(kApiStatusTexts), end, code,
      [](const ApiStatusText& entry, uint32_t wanted) { return entry.code < wanted; });
  return (it != end && it->code == code) ? it->text : nullptr;
}
