// Where the drive resolution of a command finds a controller's enclosures
// (RAID) and the HBA library's drive and enclosure lists. The services that
// answer them are installed by the program; without them the resolution
// says that it cannot tell.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tolmar/cli/DriveSelection.h"

namespace tolmar {

class Controller;

struct EnclosureLists {
  std::vector<uint16_t> full;       // every enclosure of the controller
  std::vector<uint16_t> extracted;  // without the partner enclosures
};

struct DriveSources {
  // RAID: the controller's enclosures; 0 on success.
  std::function<int32_t(Controller*, EnclosureLists*)> raidEnclosures;
  // HBA (controller type, library controller id): the drive list, the
  // enclosure list and one enclosure's information; 0 on success.
  std::function<int32_t(uint8_t, uint32_t, std::vector<DriveEntry>*)> hbaDrives;
  std::function<int32_t(uint8_t, uint32_t, std::vector<uint16_t>*)> hbaEnclosures;
  std::function<int32_t(uint8_t, uint32_t, uint16_t)> hbaEnclosureInfo;
};

DriveSources& driveSources();

}  // namespace tolmar
