// One section of the preserved-cache listing: the cache data a controller
// kept for a logical drive that went away.
#pragma once

class PreservedLogicalDrive;

namespace velkor::cli {

// A negative section number shows the record's logical drive number.
void printPreservedCacheSection(const PreservedLogicalDrive* record, int section);

}  // namespace velkor::cli
