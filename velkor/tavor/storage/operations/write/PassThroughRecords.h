// Checks of the request records that clients hand to the pass-through
// operations: a record is sent only when its sense buffer exists and is long
// enough for the sense the command layer reads, and its data buffer exists
// for the length it names.
#pragma once

#include <cstdint>

#include "velkor/tavor/sys/BMICRequest.h"
#include "velkor/tavor/sys/Requests.h"
#include "velkor/tavor/sys/SCSIRequest.h"

namespace pass_through {

inline constexpr uint32_t kBmicSenseMinimum = 14;
inline constexpr uint32_t kScsiSenseMinimum = 18;

bool usable(const Interface::SysMod::Command::BMICRequest& r);
bool usable(const Interface::SysMod::Command::SCSIRequest& r);
bool usable(const Interface::SysMod::Command::ATARequest& r);

}  // namespace pass_through
