// Resolution of the drives a command names (/cX/eY/sZ, /cX/sZ, eall, sall)
// against a controller's drives and enclosures. The rules are kept apart
// from the model and the HBA library so that they can be checked on their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tolmar {

class KeyValueListRef;

inline constexpr uint16_t kNoEnclosure = 65535;
inline constexpr int32_t kAllObjects = 706;

struct DriveEntry {
  uint16_t enclosure = kNoEnclosure;  // enclosure device id; 65535 without one
  uint16_t slot = 0;
  uint16_t deviceId = 0;
};

// The enclosure and slot values of a command's object path.
struct DrivePath {
  std::vector<int32_t> enclosures;  // 65535 no enclosure, 706 all
  std::vector<int32_t> slots;       // 706 all
  bool errorCounters = false;       // missing drives are handed back, not reported
  bool allEnclosures() const { return !enclosures.empty() && enclosures[0] == kAllObjects; }
  bool allSlots() const { return !slots.empty() && slots[0] == kAllObjects; }
  bool noEnclosure() const { return !enclosures.empty() && enclosures[0] == kNoEnclosure; }
};
DrivePath drivePathOf(const KeyValueListRef& options);

struct SelectionRow {
  std::string drive;
  std::string message;
};

struct DriveSelection {
  int32_t status = 0;
  std::vector<DriveEntry> selected;
  std::vector<DriveEntry> missing;  // error-counter commands only
  std::vector<SelectionRow> rows;   // detailed status rows of what was not found
  // Nothing was selected: the command fails with this text ("No drive found!").
  std::string failure;
};

// RAID controllers. drives: the controller's drives; full and extracted:
// the device ids of all its enclosures and of those without the partner
// enclosures.
DriveSelection selectRaidDrives(std::vector<DriveEntry> drives, const std::vector<uint16_t>& full,
                                const std::vector<uint16_t>& extracted, const DrivePath& path,
                                int ctrlNum);

// HBA controllers. enclosureExists asks the library about one enclosure.
DriveSelection selectHbaDrives(std::vector<DriveEntry> drives,
                               const std::vector<uint16_t>& enclosures,
                               const std::function<int32_t(uint16_t)>& enclosureExists,
                               const DrivePath& path, int ctrlNum);

// Order of the drive lists: enclosure, then slot.
void sortByEnclosureAndSlot(std::vector<DriveEntry>* drives);

}  // namespace tolmar
