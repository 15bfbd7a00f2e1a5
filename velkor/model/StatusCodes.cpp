// The map from the device-management library's status, unavailable-reason and
// failure-reason texts to first-family status codes, so that one message table
// serves both controller lines.
#include <initializer_list>
#include <map>
#include <string>

#include "velkor/model/AttributeTranslation.h"

namespace {

const int32_t kUnknownStatusCode = 6;

// Texts sharing one prefix that take consecutive codes from `first`.
void assignRun(std::map<std::string, int32_t>& map, int32_t first, const char* prefix,
               std::initializer_list<const char*> parts) {
  int32_t code = first;
  for (const char* part : parts) map[std::string(prefix) + part] = code++;
}

std::map<std::string, int32_t> buildStatusCodeMap() {
  std::map<std::string, int32_t> map;
#define STATUS_CODE(text, code) map[text] = code;
#define STATUS_CODE_RUN(first, prefix, ...) assignRun(map, first, prefix, {__VA_ARGS__});
#include "velkor/model/StatusCodes.def"
#undef STATUS_CODE_RUN
#undef STATUS_CODE
  return map;
}

}  // namespace

int32_t getFsaReturnCode(const char* text) {
  static const std::map<std::string, int32_t> kStatusCodes = buildStatusCodeMap();
  if (text == nullptr) return kUnknownStatusCode;
  auto it = kStatusCodes.find(text);
  return it == kStatusCodes.end() ? kUnknownStatusCode : it->second;
}
