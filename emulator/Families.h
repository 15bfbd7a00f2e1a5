// The controller families this build emulates, named in one list.
#pragma once

#include "emulator/machine/Family.h"

namespace emulator {

// Every family in name order: fsa and bmic are named but not emulated yet
// (no factory), zorvath (emulator/dcmd) and hba are.
FamilyList builtInFamilies();

}  // namespace emulator
