// Enclosures of the emulated third-family firmware, for the rows that answer
// the enclosure lists, the drive list and the drive-information record.
#pragma once

#include <cstdint>
#include <vector>

namespace emulator::zorvath {

struct Controller;

// The basic list (selector 0, 32 entries of 144 bytes) or the extended list
// (selector 1, 32-byte entries) of the controller's enclosures.
std::vector<uint8_t> enclosureList(const Controller& ctrl, uint8_t selector);
// The drive-information record of the enclosure device `deviceId`; false
// when a drive has that id or no enclosure does.
bool enclosureDeviceInfo(const Controller& ctrl, uint16_t deviceId, std::vector<uint8_t>* out);
// The drive list with the listed enclosure devices after the drives; false
// when no enclosure is listed.
bool driveListWithListedEnclosures(const Controller& ctrl, std::vector<uint8_t>* out);

}  // namespace emulator::zorvath
