// What parity-group and mirror-group discovery both read for a logical
// drive: the data drives of its array and the controller's mirror drive
// pair answer for the drive.
#pragma once

#include "velkor/tavor/command/bmic/MirrorDrivePairInfo.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace Operations {

struct MirrorDrivePairs {
  Schema::PhysicalDriveMap dataDrives;          // bit i: physical-drive index i is a data drive
  MirrorDrivePairInfo answer{nullptr, 0};
};

// False when no array lies above the drive or the controller refused the
// command (after the command layer's retries).
bool readMirrorDrivePairs(Schema::LogicalDrive& drive, MirrorDrivePairs& out);

// The logical drive's ATTR_NAME_RAID is one of the values.
bool raidLevelIsOneOf(const Core::Device& drive, std::initializer_list<const char*> levels);

}  // namespace Operations
