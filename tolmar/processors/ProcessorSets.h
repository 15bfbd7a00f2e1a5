// The RAID and the HBA processor sets: which processor classes serve which
// command ids for which controller kinds, in registration order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tolmar/cli/Registry.h"

namespace tolmar {

struct ProcessorEntry {
  const char* name;
  bool root;                    // registered in the root registry (verbs)
  std::vector<uint16_t> ids;    // command ids (or verbs for the root entry)
  std::vector<uint16_t> kinds;  // accepted kind codes; empty: any kind
  ProcessorFactory factory;     // null while the class is not built
};

const std::vector<ProcessorEntry>& raidProcessorSet();
const std::vector<ProcessorEntry>& itProcessorSet();

// Registers the built processors of each set, once per process.
void registerRaidSet();
void registerItSet();
// Makes the front end register these sets.
void installProcessorSets();

}  // namespace tolmar
