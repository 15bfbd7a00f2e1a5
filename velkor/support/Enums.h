// Enumerations shared by the support types and the object model. All are
// 32-bit; values without a name here are given meaning by the back ends.
#pragma once

#include <cstdint>

// Storage-library type, 0 to 14; 0 means not set, 9 is this program's back end.
enum EnumKestlibType : int32_t {
  KESTLIB_TYPE_NONE = 0,
  KESTLIB_TYPE_VELK = 9,
};

// RAID level; indexes the per-level tables (0 to 23). 0x7FFFFFFF is unset.
enum EnumRaidLevel : int32_t {
  RAID_0 = 0,
  RAID_1 = 1,
  RAID_1E = 2,
  RAID_3 = 3,
  RAID_4 = 4,
  RAID_5 = 5,
  RAID_5E = 6,
  RAID_5EE = 7,
  RAID_00 = 8,
  RAID_10 = 9,
  RAID_1E0 = 10,
  RAID_50 = 11,
  RAID_5E0 = 12,
  RAID_SPANNED_VOLUME = 13,
  RAID_RAID_VOLUME = 14,
  RAID_SIMPLE_VOLUME = 15,
  RAID_6 = 16,
  RAID_60 = 17,
  RAID_6_REED_SOLOMON = 18,
  RAID_60_REED_SOLOMON = 19,
  RAID_1_TRIPLE = 20,
  RAID_10_TRIPLE = 21,
  RAID_51 = 22,
  RAID_61 = 23,
  RAID_LEVEL_UNSET = 0x7FFFFFFF,
};

// Strip size in KB; 1 means not applicable.
enum EnumStripeSize : int32_t {
  STRIPE_SIZE_NOT_APPLICABLE = 1,
};

enum EnumPriorityLevel : int32_t {
  PRIORITY_LOW = 0,
  PRIORITY_MEDIUM = 1,
  PRIORITY_HIGH = 2,
  PRIORITY_MEDIUM_HIGH = 3,
};

enum EnumChunkType : int32_t {};
enum EnumTaskType : int32_t {};
enum EnumTaskState : int32_t {};

// Marker of the code path reported to time-out observers.
enum EnumCodeCovered : int32_t {};

// The value of an id that is not set.
inline constexpr uint64_t kUnsetId = 0x7FFFFFFF;
inline constexpr uint64_t kUnsetChunkId = 0x7FFFFFFFFFFFFFFFull;
