// The Quickstow (SSD cache) drive of a controller: its block in the
// configuration listing, its background coherency check, and the queries
// that the Quickstow commands ask before they act.
#pragma once

class Adapter;
class LogicalDrive;

namespace velkor::cli {

// Nothing for a drive in the system state.
void printQuickstow(LogicalDrive* drive);
// The cache drive with the lowest number, or null.
LogicalDrive* GetQuickstow(Adapter* adapter);
// How the first cache drive suits write-back caching: 0 no cache drive;
// 1 redundant (RAID 1, 1E, 5) and optimal without the impacted sub-state;
// 2 redundant otherwise; 3 another RAID level; 4 the controller lacks the
// seventh Quickstow generation.
unsigned int QuickstowWBCValidation(Adapter* adapter);
// "Unknown", "Active always", "Active once" or "Inactive".
const char* getCoherencyCheckStatus(LogicalDrive* drive);

}  // namespace velkor::cli
