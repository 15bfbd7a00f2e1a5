// Drives that the controller's configuration still counts as array members
// but that are gone: read from the array records of the configuration data.
#pragma once

#include <cstdint>
#include <vector>

namespace tolmar {

class PhysicalDevice;

// A member of an array whose drive is gone (device id 0xFFFF): its records
// cannot be read, and that is no failure of the table that lists drives.
bool isMissingMember(PhysicalDevice* pd);

struct MissingDrive {
  uint8_t arrayPosition;  // index of the array record in the configuration
  uint8_t row;            // index of the drive entry in its array
  uint64_t arrayBlocks;   // the array's size in 512-byte blocks
};

// Walks the array records (288 bytes each, or 544 with extended arrays).
// Counts from the record are bounded by what the record and the data hold.
std::vector<MissingDrive> findMissingDrives(const std::vector<uint8_t>& configuration,
                                            bool extendedArrays);

}  // namespace tolmar
