// The drive rows shared by the controller views: every drive, or only the
// drives the host sees directly (JBOD), in enclosure and slot order.
#pragma once

#include <cstdint>

#include "tolmar/infra/Json.h"

namespace tolmar {

class SnapShotVuruZivager;

struct DriveRows {
  json::Array rows;
  int count = 0;              // drives listed
  int32_t firstFailure = 0;   // first drive that could not be read (0: none)
};

// Fills `out` from the manager's drive list. Returns the list read's status
// (nothing is filled then). A drive whose record cannot be read fails the
// table through `firstFailure`, while the drives that could be read are still
// listed; a gone array member is no failure.
int32_t collectDriveRows(SnapShotVuruZivager* manager, bool jbodOnly, DriveRows* out);

}  // namespace tolmar
