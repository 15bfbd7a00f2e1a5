// Cache data the controller preserved for logical drives it could not
// write back to.
//
// Offers:
//   FSA_PRESERVED_CACHE_INFO          the caller's 1040-byte record
//   FsaGetPreservedLogicalDriveInfo   the public read
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kPreservedCacheMaxEntries = 64;
inline constexpr unsigned kPreservedCacheEntrySize = 16;

struct FSA_PRESERVED_CACHE_INFO {
  uint32_t version = 0;
  uint32_t count = 0;
  uint32_t totalPages = 0;  // version 2
  uint32_t reserved = 0;
  std::array<std::array<uint8_t, kPreservedCacheEntrySize>, kPreservedCacheMaxEntries> entries{};
};
static_assert(sizeof(FSA_PRESERVED_CACHE_INFO) == 1040);

FSA_STATUS FsaGetPreservedLogicalDriveInfo(FsaHandle handle, FSA_PRESERVED_CACHE_INFO* info);
