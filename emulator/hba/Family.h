// The HBA family on an emulated machine: controllers described as
// "family": "hba", served through the emulated controller library
// (HbaLibrary.h). The instance keeps the library's session for its machine.
#pragma once

#include <memory>

#include "emulator/machine/Family.h"

namespace emulator::hba {

std::unique_ptr<Family> makeFamily();

}  // namespace emulator::hba
