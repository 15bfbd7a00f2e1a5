// The map from the device-management library's status, unavailable-reason and
// failure-reason texts to first-family status codes, so that one message table
// serves both controller lines.
#include <map>
#include <string>

#include "velkor/model/AttributeTranslation.h"

namespace {

struct StatusCodePair {
  const char* text;
  int32_t code;
};

// A run of texts sharing one prefix that take consecutive codes from `first`.
struct StatusCodeRun {
  int32_t first;
  const char* prefix;
  const char* const* parts;
  size_t count;
};

#include "velkor/model/StatusCodes.inc"

const int32_t kUnknownStatusCode = 6;

std::map<std::string, int32_t> buildStatusCodeMap() {
  std::map<std::string, int32_t> map;
  for (const StatusCodePair& pair : kOwnStatusCodes) map[pair.text] = pair.code;
  for (const StatusCodeRun& run : kStatusCodeRuns) {
    for (size_t i = 0; i < run.count; ++i) {
      map[std::string(run.prefix) + run.parts[i]] = run.first + static_cast<int32_t>(i);
    }
  }
  return map;
}

}  // namespace

int32_t getFsaReturnCode(const char* text) {
  static const std::map<std::string, int32_t> kStatusCodes = buildStatusCodeMap();
  if (text == nullptr) return kUnknownStatusCode;
  auto it = kStatusCodes.find(text);
  return it == kStatusCodes.end() ? kUnknownStatusCode : it->second;
}
