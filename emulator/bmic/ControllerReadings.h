// The controller's sensor and surface-scan readings, answered from its
// storage description: SENSE SENSOR INFO (0x78) and SENSE SURFACE STATUS
// (0x70). Without a description the kept records answer.
#pragma once

#include "emulator/bmic/Command.h"

namespace emulator::bmic {

Rows controllerReadingRows();

}  // namespace emulator::bmic
