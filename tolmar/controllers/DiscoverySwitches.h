// Process-wide switches that the front end sets and discovery reads or raises.
// They live here, below both, so that discovery needs nothing of the front end.
#pragma once

namespace tolmar {

// Raised when a controller answered its controller-information request busy.
extern bool controllerBusySeen;
// Raised by particular command keywords; while any is raised, HBA adapters in
// the recoverable invalid state count as usable.
extern bool recoveryFlags[4];
// Set by the option that serves RAID controllers only: no HBA library.
extern bool hbaLibraryOff;
// Set once a controller with OEM id 3 was seen; never cleared in a run. It
// selects the alternative wording of status texts and several rows.
extern bool oem3Wording;

bool anyRecoveryFlag();

}  // namespace tolmar
