// The compact member list printed under a logical drive whose controller
// keeps no segment layout of its own.
#pragma once

class LogicalDrive;
class RaidObject;

namespace velkor::cli {

// Segment count, members as channel,device pairs with spare and failure
// marks, dedicated spares and failed segments; nothing when the drive has
// no controller.
void printOrlikSegmentStatus(const LogicalDrive* drive);
// The segment table of a first-line logical drive or array: one row per
// member segment with its state, size, interface, media, location and
// serial number (and, on the second line, the array's assigned spares).
void printVelkSegmentStatus(const RaidObject* object);

}  // namespace velkor::cli
