// Where a device sits on its controller: enclosure and slot, controller
// connector and lane, SATA port multiplier and port, or only the list of
// connectors through which a drive is seen; and the texts of each.
#pragma once

#include <cstdint>
#include <string>

class Adapter;
class HardDrive;
class PhysicalDevice;
class SES2EnclosureDevice;

namespace velkor::cli {

enum LocationKind : int {
  kLocationEnclosureSlot = 1,
  kLocationConnector = 2,
  kLocationPortMultiplier = 4,
  kLocationUnresolved = 6,
};

struct DeviceLocation {
  LocationKind kind = kLocationUnresolved;
  int64_t first = 0x7FFFFFFF;
  int64_t second = 0x7FFFFFFF;
};

// Target in the low 16 bits of a device ID, LUN in bits 16 to 31.
int devID2TL(unsigned long deviceID, int* lun);
// The name of the controller's connector with that number, or "Not
// Available"; buffer holds 64 bytes.
void getReportedLocation(const Adapter* adapter, int connectorNumber, char* buffer);
enum class LocationForm {
  kFull,     // the device sections
  kSummary,  // the one-line summary: connector matched by its own ids
  kMember,   // member tables: as kFull, but a slot needs a known enclosure
};
DeviceLocation resolveDeviceLocation(const PhysicalDevice* device,
                                     LocationForm form = LocationForm::kFull);
// "Enclosure E, Slot S" followed by the drive's connector part.
std::string enclosureSlotText(const HardDrive* drive, int64_t enclosure, int64_t slot);
// "Connector n" for each connector the drive is seen through, joined by ", ".
std::string connectorListText(const PhysicalDevice* device);
// The "Reported Location" line(s) of a device section.
void printLocationLines(const PhysicalDevice* device);
enum class EnclosurePlace { kNone, kNoText, kText };
// The location of an enclosure, from its own connector. kNone: the
// enclosure has no location; kNoText: it has one but nothing to show. The
// enclosure section compares the connector name exactly, the LIST text
// ignores case.
EnclosurePlace enclosureLocation(const SES2EnclosureDevice* enclosure, bool ignoreCase,
                                 std::string& text);
// The location text of the LIST command; null when the device has none.
// buffer holds 512 bytes and is cleared by the caller.
char* getPhysicalDeviceLocationString(const PhysicalDevice* device, char* buffer);

}  // namespace velkor::cli
