// The third family on an emulated machine (controllers with "family":
// "zorvath"): its factory, and the runner of its command table that each
// machine's instance keeps (frame log and fault counters of the run).
#pragma once

#include <memory>

#include "emulator/core/Runner.h"
#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/FrameLog.h"
#include "emulator/machine/Family.h"

namespace emulator::zorvath {

class FirmwareRunner : public core::Runner<Command, ReceivedFrame> {
 public:
  FirmwareRunner() : core::Runner<Command, ReceivedFrame>(commandTable(), familySpec()) {}
};

std::unique_ptr<Family> makeFamily();

// The runner of this machine's zorvath family, or nullptr when it has none.
FirmwareRunner* runnerOf(Machine& m);

struct FamilyState;
// The family's typed state of the description as it is now: read once per
// description generation while nothing is being changed, read afresh while
// a change is under way. Throws std::runtime_error on a field it cannot read.
std::shared_ptr<const FamilyState> familyState(Machine& m);

}  // namespace emulator::zorvath
