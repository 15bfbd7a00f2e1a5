// The one mapping from how a run ended to the process's exit status. Every
// processor returns a status; the root processor, the controller selection
// and the entry turn it into the exit status here, so that like failures
// exit alike.
#pragma once

#include <cstdint>

namespace tolmar {

// How a command (or a whole run) ended, as the exit status sees it.
enum class RunEnd : uint8_t {
  kSuccess,               // status 0
  kRefusedBeforeAccept,   // -1 before an object-path command was accepted (legacy lines)
  kUnsupported,           // no processor for the command, or a property the controller lacks
  kNegativeStatus,        // any other status below 0
  kNoController,          // "No Controller found": nothing to run on
  kStatus,                // a positive status (a firmware status, a count of failures)
};

// The status a processor returns for a command or property the controller
// does not support; it ends the run as kUnsupported.
inline constexpr int32_t kUnsupportedStatus = -9;

// The kind of end of a status: 0 success, kUnsupportedStatus unsupported,
// -1 before an object-path command was accepted a refusal, other negative
// statuses negative, positive statuses kStatus.
RunEnd runEndOf(int32_t status, bool objectPathAccepted);

// The exit status of an end from the table; kStatus takes the status's low
// 8 bits, and a failure whose low 8 bits are 0 exits 1 (never 0).
int exitStatusFor(RunEnd end, int32_t status);

// runEndOf and exitStatusFor in one.
int exitStatusOf(int32_t status, bool objectPathAccepted = true);

}  // namespace tolmar
