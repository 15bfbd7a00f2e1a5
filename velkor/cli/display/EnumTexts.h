// Display texts of the model's enumerations: one function per enumeration,
// each mapping every known value to its text and every other value to the
// function's fallback text. The texts are static; callers never free them.
#pragma once

#include <cstddef>
#include <cstdint>

class Adapter;
class Addr;

namespace velkor::cli {

#define ENUM_TEXTS(function, width, fallback, ...) const char* function(long value);
#include "velkor/cli/display/EnumTexts.def"
#undef ENUM_TEXTS

// The same five texts as getOOBI2CClockSpeed, with "Unknown" for the rest.
const char* geti2cClockSpeed(long value);
// The state text; the sub-state refines states 1 and 2 only.
const char* getLogicalState(long state, long subState);
// "Not Applicable" for 1, else "%d KB" in a static buffer that the next call
// overwrites.
const char* getStripeSize(long sizeKb);
// Task 4 is "Background consistency check" for an address that names no
// logical drive, else "Build/Verify with fix".
const char* getTaskType(long type, const Addr& addr);
// The negotiated link rate of a tape drive's PHY, written into buffer (at
// least 25 bytes); returns buffer.
char* getNegotiatedTapePhyLinkRateString(long rate, char* buffer);
// Whether the controller supports drive erase in the connector mode
// (1 HBA, 2 RAID with RAW hidden, 3 Mixed).
bool isDriveSecureEraseSupportedOnControllerMode(const Adapter* adapter, long mode);

}  // namespace velkor::cli
