// BMIC reads whose address word selects what the controller reports (the
// out-of-band management senses of opcode 80h): answered from the
// controller's addressed records.
#pragma once

#include "emulator/bmic/Command.h"

namespace emulator::bmic {

Rows addressedRecordRows();

}  // namespace emulator::bmic
