// The one-line summary of a hard drive (state, size, interface, media,
// location and serial number), and the small texts it shares with the
// member segment tables.
#pragma once

#include <string>

class HardDrive;
class RaidObject;

namespace velkor::cli {

// "%lluMB" of the drive's capacity.
std::string driveSizeText(const HardDrive* drive);
// "SAS", "SATA" or empty.
const char* driveInterfaceText(const HardDrive* drive);
// "SSD" or "HDD".
const char* driveMediaText(const HardDrive* drive);
// The state text with the hot-spare kinds named.
std::string driveSpareStateText(const HardDrive* drive);
void printHardDriveInfo(const RaidObject* object);

}  // namespace velkor::cli
