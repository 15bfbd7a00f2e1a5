// The drive rows shared by the controller views, in enclosure and slot
// order: every drive, the drives the host sees directly (firmware state
// JBOD), or the volumes of JBOD and emulated drives.
#pragma once

#include <cstdint>

#include "tolmar/infra/Json.h"

namespace tolmar {

class PhysicalDevice;
class SnapShotVuruZivager;

enum class DriveTable {
  kAllDrives,     // one drive row per drive
  kSystemDrives,  // drive rows of the drives in firmware state JBOD
  kJbodVolumes,   // JBOD rows of the drives behind a JBOD or emulated-drive volume
};

struct DriveRows {
  json::Array rows;
  int count = 0;                    // drives listed
  int32_t firstFailure = 0;         // first drive that could not be read (0: none)
  PhysicalDevice* first = nullptr;  // first drive of the sorted list (for the legend)
};

// Enclosure first, then slot; a drive whose place cannot be read sorts first
// (the first of the two that cannot be read).
int comparePdByEnclSlot(const void* left, const void* right);

// Fills `out` from the manager's drive list. Returns the list read's status
// (nothing is filled then). A drive or volume that cannot be read fails the
// table through `firstFailure`, while the drives that could be read are
// still listed; a gone array member is no failure.
int32_t collectDriveRows(SnapShotVuruZivager* manager, DriveTable which, DriveRows* out);

// The legend a drive table takes from its first drive.
enum class DriveLegend { kDrives, kJbod };

// Writes a table that has rows into `response`: the count, the list and the
// legend of its first drive; a table without rows writes nothing.
void putDriveTable(json::Object& response, const DriveRows& drives, const char* countName,
                   long count, const char* listName, DriveLegend legend);

}  // namespace tolmar
