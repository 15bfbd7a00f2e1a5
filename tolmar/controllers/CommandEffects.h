// What a command does to the controller's records: the table behind the
// per-controller record cache (Controller::processCommand).
//
// Within one run a record is read from the firmware once, unless a command
// that may change it was sent since. A command either
//   - may change the controller (a write, an action, a pass-through frame
//     that is not known to only read, anything the table does not know):
//     every record read before it is read again;
//   - only reads a record that one run shows in one state (the controller's
//     information and settings, the drive and configuration records, the
//     energy pack's status): a second read is answered from the cache;
//   - only reads something that moves while the run looks at it (progress,
//     clock, events, a drive's data): sent every time, changing nothing.
#pragma once

#include <cstdint>

namespace tolmar {

class DpParams;

enum class CommandEffect : uint8_t {
  kMayChange,
  kReadsRecord,    // cacheable
  kReadsVolatile,  // sent every time
};

CommandEffect commandEffect(const DpParams* params);

}  // namespace tolmar
