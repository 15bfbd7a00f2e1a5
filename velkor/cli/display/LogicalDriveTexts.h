// The short texts of a logical drive's block: cache settings and their
// state, interface kind, fault tolerance and power state.
#pragma once

class LogicalDrive;

namespace velkor::cli {

// Write-cache state: from the drive's own mode, or, when the controller
// leaves it to the member disks, from their write-cache setting.
const char* getWriteCacheMode(const LogicalDrive* drive);
const char* getWriteCacheSetting(const LogicalDrive* drive);
const char* getReadCacheMode(const LogicalDrive* drive);
const char* getReadCacheSetting(const LogicalDrive* drive);
const char* getInterfaceTypeString(const LogicalDrive* drive);
// Whether a drive of this RAID level survives a member failure; a RAID
// volume (level 14) does when it carries parity space.
bool hasFaultTolerance(int raidLevel, unsigned long long paritySpace);
// States 1 to 5 name themselves; any other is taken from the members.
const char* getPMStateDisplayString(const LogicalDrive* drive, int state);

}  // namespace velkor::cli
