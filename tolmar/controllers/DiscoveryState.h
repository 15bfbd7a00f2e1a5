// The process-wide state that discovery leaves behind, put back to what a
// fresh process has: for programs (tests) that discover many emulated
// machines, one after the other, in one process.
#pragma once

namespace tolmar {

// Forgets the last scan of the RAID driver's nodes, the registered
// management modules, the HBA library's providers and the discovery
// switches; the supported-device list is made anew. Handles of the last scan
// are dropped, not closed (the machine they belonged to is gone).
void resetDiscoveryState();

}  // namespace tolmar
