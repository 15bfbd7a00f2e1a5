// What the firmware says about RAID levels: the container parameters (member
// counts and stripe sizes per level), the supported-RAID-levels mask and the
// limits derived from them, the container options record handed to callers
// and the RAID-6 option tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/ByteView.h"

// One group of nine signed words: minimum and maximum member count, minimum,
// maximum and default stripe size (512-byte blocks), size unit (blocks), two
// words not used here, a limit. A group whose first two words are both -1 is
// absent: the level is not supported.
struct ContainerGroup {
  int32_t word[9];
  bool absent() const { return word[0] == -1 && word[1] == -1; }
};

// Reply of CT_CONTAINER_OPTIONS (73), 288 bytes: 0 simple and spanned
// volumes, 1 RAID 0, 2 RAID 1 and 10, 3 RAID 5 and 50, 4 RAID volume, 5 the
// two-level variants, 6 and 7 not used in the mask.
struct ContainerParametersT {
  ContainerGroup group[8];
};
static_assert(sizeof(ContainerParametersT) == 288);

// Reply of CT_CONTAINER_OPTIONS_500 (217), 216 bytes: 0 RAID 6 and 60,
// 1 RAID 5EE, 2 RAID 1E, 3 to 5 not used in the mask.
struct ExtendedContainerParametersT {
  ContainerGroup group[6];
};
static_assert(sizeof(ExtendedContainerParametersT) == 216);

// Words that the reply did not return read as the cleared buffer would: 0.
ContainerParametersT decodeContainerParameters(common::ByteView data);
ExtendedContainerParametersT decodeExtendedContainerParameters(common::ByteView data);

// Bits of the supported-RAID-levels mask.
enum RaidLevelBit : uint32_t {
  kRaidSimpleVolume = 1u << 0,
  kRaidSpannedVolume = 1u << 1,
  kRaidVolume = 1u << 2,
  kRaid0 = 1u << 3,
  kRaid1 = 1u << 4,
  kRaid10 = 1u << 5,
  kRaid1E = 1u << 6,
  kRaid5 = 1u << 7,
  kRaid50 = 1u << 8,
  kRaid5EE = 1u << 9,
  kRaid6 = 1u << 10,
  kRaid60 = 1u << 11,
};

// The mask and limits of the general-information record.
struct RaidLimits {
  uint32_t supportedRaidLevels = 0;
  uint32_t volumeMemberLimit = 0;
  uint32_t volumeSizeUnit = 0;  // bytes
  uint32_t raid0MemberLimit = 0;
  uint32_t raid5MemberLimit = 0;
  uint32_t minStripeSize = 0;  // bytes
  uint32_t maxStripeSize = 0;
  uint32_t defaultStripeSize = 0;
  uint32_t largestMemberCount = 0;  // compared unsigned: -1 is the largest
  uint32_t containerLimit = 0;      // the smallest (signed) ninth word of the eight groups
};

// extended is null when the adapter lacks the 500-series container options
// (feature bit 4) or they could not be read: RAID 1E, 5EE, 6 and 60 are then
// not supported.
RaidLimits computeRaidLimits(const ContainerParametersT& params,
                             const ExtendedContainerParametersT* extended);

// The most members a container may have for an open to go on.
inline constexpr uint32_t kMaxMemberCount = 128;

// The container options record of FsaGetContainerOptions: 19 slots of
// {minimum members, maximum members, minimum stripe, maximum stripe}.
struct FSA_CONTAINER_OPTIONS_SLOT {
  int32_t minMembers;
  int32_t maxMembers;
  int32_t minStripe;
  int32_t maxStripe;
};
struct FSA_CONTAINER_OPTIONS {
  FSA_CONTAINER_OPTIONS_SLOT slot[19];
};
// Slots 0-3 and 12-15 from the container parameters.
void fillContainerOptions(const ContainerParametersT& params, FSA_CONTAINER_OPTIONS* out);
// Slots 4-6 and 16-18 from the extended parameters.
void fillExtendedContainerOptions(const ExtendedContainerParametersT& params,
                                  FSA_CONTAINER_OPTIONS* out);

// The RAID-6 options (reply of CT_GET_RAID6_OPTIONS_500, 219, 340 bytes).
struct FSA_RAID6_OPTION_ENTRY {
  uint8_t value0;
  uint8_t value1;
  uint16_t value2;
};
struct FSA_RAID6_OPTIONS {
  uint32_t reserved0;
  uint32_t word4;
  uint32_t word8;
  uint32_t count;
  uint32_t flags;  // bit 0: the second table is present
  uint8_t reserved1[64];
  FSA_RAID6_OPTION_ENTRY table1[32];
  FSA_RAID6_OPTION_ENTRY table2[32];
};
static_assert(sizeof(FSA_RAID6_OPTIONS) == 340);
inline constexpr uint32_t kRaid6TableEntries = 32;

// Copies the words at 4, 8, 12 and 16 and the first `count` entries of the
// tables (the second only with flags bit 0) into out, which the caller has
// cleared. A count above the 32 entries a table holds is cut to 32.
void decodeRaid6Options(common::ByteView data, FSA_RAID6_OPTIONS* out);
// The same copy from one record to another (the context's to a caller's).
void copyRaid6Options(const FSA_RAID6_OPTIONS& from, FSA_RAID6_OPTIONS* out);
