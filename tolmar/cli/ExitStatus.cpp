#include "tolmar/cli/ExitStatus.h"

namespace tolmar {

namespace {

constexpr int kLow8Bits = -1;

struct ExitRule {
  RunEnd end;
  int exitStatus;  // kLow8Bits: the status's own low 8 bits
};

constexpr ExitRule kExitRules[] = {
    {RunEnd::kSuccess, 0},
    {RunEnd::kRefusedBeforeAccept, 1},
    {RunEnd::kUnsupported, 255},
    {RunEnd::kNegativeStatus, 255},
    {RunEnd::kNoController, 0},
    {RunEnd::kStatus, kLow8Bits},
};

}  // namespace

RunEnd runEndOf(int32_t status, bool objectPathAccepted) {
  if (status == 0) return RunEnd::kSuccess;
  if (status == kUnsupportedStatus) return RunEnd::kUnsupported;
  if (status == -1 && !objectPathAccepted) return RunEnd::kRefusedBeforeAccept;
  if (status < 0) return RunEnd::kNegativeStatus;
  return RunEnd::kStatus;
}

int exitStatusFor(RunEnd end, int32_t status) {
  for (const ExitRule& rule : kExitRules) {
    if (rule.end != end) continue;
    if (rule.exitStatus != kLow8Bits) return rule.exitStatus;
    const int low = status & 0xFF;
    return status != 0 && low == 0 ? 1 : low;
  }
  return 255;
}

int exitStatusOf(int32_t status, bool objectPathAccepted) {
  return exitStatusFor(runEndOf(status, objectPathAccepted), status);
}

}  // namespace tolmar
