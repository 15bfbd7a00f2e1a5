// Whether write-back caching could be used right now: a battery that needs
// no replacement, has enough capacity and is not learning, and no virtual
// drive under reconstruction.
#pragma once

#include <cstdint>
#include <string>

#include "common/ByteView.h"

namespace tolmar {

class Controller;

struct WriteBackCheck {
  int32_t result = 0;  // 0: write-back is possible now; -1 otherwise
  int32_t status = 0;  // the row's code: 0, -1, or the failing read's status
  std::string reason;  // the last failing test's text, empty when none
  // Set when the check could not run at all (no model or no adapter); the
  // text is the command's outcome and no row is made.
  const char* earlyMessage = nullptr;
};

// The battery tests on a 64-byte battery status record; returns -1 and sets
// reason to the last failing test, or returns 0.
int32_t judgeBattery(common::ByteView record, std::string* reason);

// Reads the battery status and the progress of every virtual drive. On a
// failed battery read, status is the read's and reason is left empty for the
// caller to describe.
WriteBackCheck checkImmediateWriteBack(Controller* controller, bool altWording);

}  // namespace tolmar
