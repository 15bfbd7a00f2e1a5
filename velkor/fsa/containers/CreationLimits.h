// What an adapter allows a new container to be: the most members per
// container, the stripe sizes, the smallest container, the highest
// container number and the host-visible limit, the partition limits and the
// RAID 6 geometry tables. Read from the controller the first time a
// creation or a check needs them and kept in the context's container state.
//
// Offers:
//   FsaCreationLimits         the values
//   CT_GetCreationLimits      the context's values (container parameters,
//                             command 73, and the container count, command 4,
//                             read once)
//   FsaControllerModeCode     the controller mode of the dynamic properties
//   FsaRaid6Geometry          the RAID 6 table entry for a member count
#pragma once

#include <cstdint>
#include <optional>

#include "velkor/fsa/transport/Context.h"

struct FsaCreationLimits {
  uint32_t maxMembers = 0;          // the largest member count of the level groups
  uint32_t minStripeSize = 0;       // bytes
  uint32_t maxStripeSize = 0;       // bytes
  uint32_t stripeGranularity = 0;   // bytes: stripes go in multiples of the smallest
  uint64_t minContainerSize = 0;    // bytes
  uint32_t highestContainer = 0;    // the container slots minus 1
  uint32_t visibleLimit = 0;        // numbers below it are visible to the host
  uint32_t partitionLimit = 0;      // partition-table entries the adapter keeps
};

const FsaCreationLimits& CT_GetCreationLimits(FSAAPI_CONTEXT* c);

// Byte 121 of the dynamic adapter properties the open read.
uint32_t FsaControllerModeCode(const FSAAPI_CONTEXT& c);

// The entry of the RAID 6 options table for n members: the second table
// when bit 0 of the option flags is set. nullopt when the table has no entry
// for n (fewer than 4 or more than 35 members).
struct FsaRaid6Geometry {
  uint32_t parity = 0;
  uint32_t data = 0;
};
std::optional<FsaRaid6Geometry> FsaRaid6GeometryFor(const FSAAPI_CONTEXT& c, uint32_t members);
