// The block of one logical drive in the configuration listing.
#pragma once

#include <string>

class LogicalDrive;

namespace velkor::cli {

// Writes the block, or nothing for a system drive or a drive numbered past
// the controller's limit. The drive's running tasks are asked once (twice on
// the second line while a task runs); their answer stays with the block and
// never becomes the command's result.
void printLogicalDrive(LogicalDrive* drive);

// The kinds of the member drives of a logical drive on a first-family
// controller: the interface ("SAS/SATA", "Serial Attached SCSI", "Serial
// ATA" or "Not Applicable") and the media ("HDD", "SSD", "SMR HDD" joined by
// "/", or "Not Applicable").
struct MemberKinds {
  std::string interfaceText;
  std::string mediaText;
};
MemberKinds memberKindsOf(const LogicalDrive* drive);
// The data space of a first-family drive in megabytes: converted by block
// size (512 and 4096 bytes); any other block size is shown as stored.
unsigned long long logicalSpaceMb(const LogicalDrive* drive, unsigned long long blocks);

}  // namespace velkor::cli
