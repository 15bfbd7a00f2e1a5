// Line forms and small pieces shared by the device, tape and enclosure
// blocks of the configuration listing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PhysicalDevice;
class RaidObject;

namespace velkor::cli {

// printf into a string (the text is cut at 1023 characters).
std::string deviceText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The label alone, laid out at level 3 in the 46-character field, then a
// line break (trailing blanks kept).
void printDeviceField(const char* label);
// Six blanks and 64 dashes, the title laid out at level 2, the dash line.
void printDeviceSubSectionHeader(const char* title);
// "%d,%d(%d:%d)": channel number, device id, target and LUN of the device.
std::string reportedChannelDevice(const PhysicalDevice* device);
// The "Serial number" and "World-wide name" lines of a device. On a
// controller of the second line, or with both WWN words zero, the stored WWN
// text is shown as it is; otherwise it is rebuilt from the words and shown
// only when it begins with "5".
void printSerialAndWwn(PhysicalDevice* device, bool vantleArray);
// The objects of the class below root (root included), breadth first, in
// the display order of the class: devices by channel and device id, phys by
// phy id, arrays by array id, logical drives by logical-drive id; other
// classes keep tree order.
std::vector<RaidObject*> sortedDescendants(RaidObject* root, const char* className);
// The device's SAS phys (its descendants), in phy id order.
std::vector<RaidObject*> sortedDevicePhys(PhysicalDevice* device);
// The numbers of the list in decimal, joined by "," without blanks.
std::string joinNumbers(const std::vector<uint32_t>& numbers);
// True when the text begins with a number other than zero; the number is
// stored in value.
bool leadingNumber(const std::string& text, int& value);

}  // namespace velkor::cli
