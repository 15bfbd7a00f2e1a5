// The links between a drive and the logical drives it is a spare for. Both
// sides (the drive's assigned logical drives and spare list, the logical
// drive's spares, and the spare chunks below both) are written by these two
// functions and nowhere else.
#pragma once

class Adapter;
class HardDrive;
class LogicalDrive;

// Makes the drive a dedicated spare of the logical drive, once per pair: the
// volume lists the drive, the drive lists the volume and its id, turns hot
// spare (unless failed, rebuilding or partitioned), and a spare chunk is
// placed below both unless a configuration read back already carries it.
void linkDedicatedSpare(HardDrive& drive, LogicalDrive& ld);

// Once for each controller read back from its configuration: a dedicated
// spare is linked to the controller's logical drives that its saved ids name
// (ids that name none are dropped); a first-family drive of another spare
// kind keeps its saved ids as placeholder logical drives (the id only, not in
// the tree) for a replay to match.
void linkSparesOfController(Adapter& adapter);
