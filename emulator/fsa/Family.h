// The first family on an emulated machine (controllers with "family":
// "fsa"): its factory, and the runner of its command table that each
// machine's instance keeps (frame log and fault counters of the run).
#pragma once

#include <memory>

#include "emulator/fsa/Command.h"
#include "emulator/machine/Family.h"

namespace emulator::fsa {

std::unique_ptr<emulator::Family> makeFamily();

// The runner of this machine's fsa family, or nullptr when it has none.
FirmwareRunner* runnerOf(Machine& m);

}  // namespace emulator::fsa
