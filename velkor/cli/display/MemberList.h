// The compact member list printed under a logical drive whose controller
// keeps no segment layout of its own.
#pragma once

class LogicalDrive;

namespace velkor::cli {

// Segment count, members as channel,device pairs with spare and failure
// marks, dedicated spares and failed segments; nothing when the drive has
// no controller.
void printOrlikSegmentStatus(const LogicalDrive* drive);

}  // namespace velkor::cli
