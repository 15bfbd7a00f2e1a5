// The drive standby rows of "/cx show ls": spin-down of unconfigured and
// spare drives, the spin-down time, the default power-save policy, the
// power-save exceptions and the enclosure spin-up pacing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolmar {

class Adapter;

struct StandbyRow {
  int32_t status = 0;  // 0: a shown value; otherwise a failure row
  std::string label;
  std::string text;
};

// The default power-save policy as shown; "Unknown" outside the known codes.
std::string powerSavePolicyText(uint8_t policy, bool maxWithoutCachingAvailable);

// The single exceptions row of the manufacturing configuration byte.
std::string powerSaveExceptionText(uint8_t flags, bool spareWordShort);

// Appends the rows in the order shown; ctrlInfo is the controller
// information record (zero when it could not be read). Returns 0 when every
// row was read, -1 when power states are not supported, otherwise the status
// of the first failing read.
int32_t readStandbyRows(Adapter& adapter, const uint8_t* ctrlInfo, bool altWording,
                        std::vector<StandbyRow>* rows);

}  // namespace tolmar
