// One element of the sorted partition list (a partition record with its
// kind) and one item of the container cache's UID table.
//
// Offers: FSA_PARTITION_CACHE_ELEMENT, FsaUidItem, the kinds kPce...
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr unsigned kPartitionSize = 420;
inline constexpr unsigned kPartitionSize196 = 196;
inline constexpr unsigned kPartitionSize160 = 160;
inline constexpr uint32_t kSliceCookie = 0x21956;
inline constexpr uint64_t kSliceDataStart = 128;
inline constexpr uint32_t kSliceUsable = 6;

inline constexpr uint32_t kPceInMemory = 1;
inline constexpr uint32_t kPceOnDisk = 2;
inline constexpr uint32_t kPceConfirmed = 3;
inline constexpr uint32_t kPceNotPlaced = 4;
inline constexpr uint32_t kPceFree = 5;
inline constexpr uint32_t kPceDone = 6;
inline constexpr uint32_t kPceUninitialised = 7;
inline constexpr uint32_t kPceFreeUninitialised = 8;

struct FSA_PARTITION_CACHE_ELEMENT {
  std::array<uint8_t, kPartitionSize> partition{};
  uint32_t kind = 0;
  std::array<uint8_t, 16> reserved{};
  int32_t index = -1;
  std::array<uint8_t, 16> tail{};

  uint64_t start() const;
  uint64_t count() const;
  uint32_t u32(size_t offset) const;
  uint16_t u16(size_t offset) const;
  void setU32(size_t offset, uint32_t v);
  void setU64(size_t offset, uint64_t v);
};

struct FsaUidItem {
  uint32_t number;
  uint32_t uid;
  uint32_t owner;
};

