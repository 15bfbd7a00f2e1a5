// The firmware's own container type numbers (the first word of a creation
// record, the command status of the container record).
#pragma once

#include <cstdint>

namespace fsa_fw {
enum ContainerType : uint32_t {
  kVolume = 1,
  kMirror = 2,
  kStripe = 3,
  kRaid5 = 4,
  kSnapshotRw = 5,
  kSnapshotRo = 6,
  kReconfiguring = 7,
  kPassThrough = 8,
  kRaid10 = 10,
  kVolumeOfMirrors = 12,
  kRaid50 = 14,
  kRaid5EE = 15,
  kRaid1E = 17,
  kRaid6 = 18,
  kRaid60 = 19,
};
}  // namespace fsa_fw
