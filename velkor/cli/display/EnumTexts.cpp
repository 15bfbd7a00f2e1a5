#include "velkor/cli/display/EnumTexts.h"

namespace velkor::cli {

namespace {

template <int N>
const char* pick(const char* const (&table)[N], int index, const char* fallback) {
  return index >= 0 && index < N ? table[index] : fallback;
}

const char* const kErrorTunableProfiles[] = {nullptr, "Aggressive", "Normal", "Relaxed",
                                             "User Defined"};
const char* const kErrorTunableParams[] = {
    "MAX_ALLOWED_CRC_ERROR_COUNT",    "CRC_ERROR_DURATION_SEC",
    "MAX_ALLOWED_NOT_READY_COUNT",    "MAX_ALLOWED_SEL_TIMEOUT_COUNT",
    "MAX_ALLOWED_ASYNC_FREEZE_COUNT", "ASYNC_FREEZE_DURATION_SEC",
    "NEXUS_BUSY_DURATION_SEC",        "MAX_IO_TIMEOUT_SEC",
    "PER_ITERATION_IO_TIMEOUT_SEC",   "MAX_RETRY_COUNT",
    "ALLOW_BBR_ON_WRITE_FAILURE",     "MAX_ALLOWED_MEDIUM_ERROR_COUNT",
    "MEDIUM_ERROR_DURATION_SEC"};

}  // namespace

const char* getErrorTunableProfileString(int profile) {
  const char* text = pick(kErrorTunableProfiles, profile, "Unknown");
  return text ? text : "Unknown";
}

const char* getErrorTunableParamString(int parameter) {
  return pick(kErrorTunableParams, parameter, "Unknown");
}

}  // namespace velkor::cli
