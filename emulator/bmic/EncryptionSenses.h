// The controller's encryption senses (BMIC read 1Eh, the sub-command in the
// address word): answered from the controller's addressed records.
#pragma once

#include "emulator/bmic/Command.h"

namespace emulator::bmic {

Rows encryptionSenseRows();

}  // namespace emulator::bmic
