// The second line on an emulated machine (controllers with "family":
// "bmic"): its factory, and the runner of its command table that each
// machine's instance keeps (frame log and fault counters of the run).
#pragma once

#include <memory>

#include "emulator/bmic/Command.h"
#include "emulator/machine/Family.h"

namespace emulator::bmic {

std::unique_ptr<emulator::Family> makeFamily();

// The runner of this machine's bmic family, or nullptr when it has none.
FirmwareRunner* runnerOf(Machine& m);

}  // namespace emulator::bmic
