// Texts of the firmware's command statuses, in two wordings: table A
// (adapter / logical drive / array words, used while the OEM-3 wording is on)
// and table B (controller / virtual disk / disk group words, the default).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolmar {

struct FwStatusEntry {
  int32_t code;
  const char* text;
};

// Entries ordered by code, except 255 "Invalid error status" between 88 and 89.
extern const FwStatusEntry FwStatusTable[];     // table A
extern const FwStatusEntry OemFwStatusTable[];  // table B
// Number of entries of each table.
size_t getFwStatusTableSize();
size_t getOemFwStatusTableSize();

// The text of the first entry with the code, or nullptr.
const char* findFwStatusText(int32_t code, bool oem3Wording);

}  // namespace tolmar
