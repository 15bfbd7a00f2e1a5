// The command rows of what the controller keeps (emulator/bmic/Kept.h): the
// BMIC writes that change it and the reads that answer only from it.
#pragma once

#include "emulator/bmic/Command.h"

namespace emulator::bmic {

Rows keptRows();

}  // namespace emulator::bmic
