// Which hot spares stand ready for a logical drive: the dedicated spares
// that name it, and the global spares (and unassigned hot spares) large
// enough to replace one of its members.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class HardDrive;
class LogicalDrive;

namespace velkor::cli {

struct HotSpareCoverage {
  bool covered = false;
  std::vector<const HardDrive*> dedicated;
  std::vector<const HardDrive*> global;
};

// Walks the controller's hard drives; members of the drive never count.
// With solidStateOnly, spinning drives are passed over.
HotSpareCoverage findHotSpares(const LogicalDrive* drive, bool solidStateOnly);
// One "%d,%d" line (channel, device number) per spare under the label.
void printSpareLines(const char* label, const std::vector<const HardDrive*>& spares);
// The channel and device of every member chunk of the drive (chunks with a
// group position).
using MemberSlots = std::set<std::pair<uint64_t, uint64_t>>;
MemberSlots memberSlotsOf(const LogicalDrive* drive);
// True when one of the member chunks lies on the hard drive.
bool holdsChunkOf(const HardDrive* disk, const MemberSlots& members);

}  // namespace velkor::cli
