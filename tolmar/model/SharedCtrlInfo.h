#pragma once

#include <cstdint>
#include <vector>

namespace tolmar {

// The controller information record as last read for one controller, kept
// by the controller's configuration data across snapshots, so that every
// controller-data object made for it reads the record once. The copy is good
// while the controller's change count (Controller::getChangeCount) is the
// one it was read at.
struct SharedCtrlInfo {
  std::vector<uint8_t> record;  // empty until read
  uint64_t changeCount = 0;
};

}  // namespace tolmar
