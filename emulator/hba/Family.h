// The HBA family on an emulated machine: controllers described as
// "family": "hba", served through the emulated controller library
// (HbaLibrary.h). The instance keeps the machine's run state: the library's
// session and the runner of its command table.
#pragma once

#include <memory>

#include "emulator/hba/Command.h"
#include "emulator/machine/Family.h"

namespace emulator::hba {

std::unique_ptr<Family> makeFamily();

// The runner of the library's command table on machine `m` (its frame log
// and counts), or null when the machine has no HBA family.
const LibraryRunner* runnerOf(Machine& m);

}  // namespace emulator::hba
