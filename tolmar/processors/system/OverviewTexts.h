// The short texts of the system overview's RAID row, each from the values
// the controller reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolmar::overview {

// "BBU" from the battery state (1 optimal, 0 missing, 2 failed, 3 and 5-7
// degraded, 4 needs attention, 255 unknown); none for any other state.
std::optional<std::string> batteryStateText(uint32_t state);
// "BBU" in the alternative wording, from the battery status word (bits 0
// missing, 3 charging, 9 and 10 failed, 19 cable missing).
std::string batteryStatusWordText(uint32_t statusWord);
// "LS": spin-down of unconfigured drives allowed, of hot spares refused,
// power saving on virtual drives supported.
std::string lullShiftText(bool unconfiguredSpinDown, bool hotSpareSpinDownDisabled,
                          bool vdPowerSaving);
// "Hlth" from the controller status byte.
std::string healthText(int32_t controllerStatus);
// The product name without its blanks.
std::string modelText(const std::string& productName);

}  // namespace tolmar::overview
