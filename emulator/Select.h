// Choosing the emulated machine that EMULATED_MACHINE names, with a given
// list of families (platform::selectOsFromEnvironment uses the built-in ones).
#pragma once

#include <string>

#include "emulator/machine/Family.h"

namespace emulator {

// As platform::selectOsFromEnvironment, with `families` for the machine.
bool selectMachineFromEnvironment(const FamilyList& families, std::string* error);

}  // namespace emulator
