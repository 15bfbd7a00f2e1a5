// Commands that change controller settings kept in the controller's
// records: SET SURFACE ANALYSIS DELAY (0x60) shows in SENSE SURFACE STATUS
// (the storage description's delay, or the 0x70 record's bytes 100-101),
// SET MAINTENANCE (0x16) replaces the 0x17 record that SENSE MAINTENANCE
// answers.
#pragma once

#include "emulator/bmic/Command.h"

namespace emulator::bmic {

Rows settingsRows();

}  // namespace emulator::bmic
