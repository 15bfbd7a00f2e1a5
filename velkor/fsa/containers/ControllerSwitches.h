// Controller-wide and per-container switches sent as one container command
// each: automatic fail-over, a container's bad stripes, snapshot map and
// power management, the ITP and Quickstow write caches, the SSD cache pool,
// the dirty-data query, the Quickstow 7 features, cache-container list and
// background coherency check.
//
// Capability bits come from the second supplement options word: 0x4 power
// management, 0x40 SSD cache pool, 0x8000 dirty data and Quickstow write
// cache, 0x20000 Quickstow 7. A missing bit gives 31 and sends nothing.
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kCtSetFailoverOption = 168;
inline constexpr unsigned kCtGetFailoverOption = 169;
inline constexpr unsigned kCtGetSsMapInfo = 220;
inline constexpr unsigned kCtGetBstInfo = 227;
inline constexpr unsigned kCtPmConfiguration = 246;
inline constexpr unsigned kCtItpSupportRrcPool = 254;
inline constexpr unsigned kPoolListSize = 1032;
inline constexpr unsigned kPoolMaxDrives = 256;
inline constexpr unsigned kPmConfigSize = 448;
inline constexpr unsigned kSnapshotMapSize = 384;
inline constexpr uint32_t kAllContainersWord = 0xFFFFFFFF;

struct FSA_BAD_STRIPE_ENTRY {
  uint32_t word0 = 0;
  uint32_t badStripes = 0;
};
struct QuickstowFeatures {
  std::array<uint8_t, 16> bytes{};
};

// Raise 470 / 469 on a failed send or a status other than 218.
void CT_GetAutoFailover(FSAAPI_CONTEXT* c, uint32_t* value);
void CT_UseAutoFailover(FSAAPI_CONTEXT* c, uint32_t value);
FSA_STATUS CT_GetBadStripeInfo(FSAAPI_CONTEXT* c, uint32_t container, FSA_BAD_STRIPE_ENTRY* entry);
FSA_STATUS CT_GetSSMapInfo(FSAAPI_CONTEXT* c, uint32_t container, uint8_t* map384);
FSA_STATUS CT_SetPowerManagement(FSAAPI_CONTEXT* c, uint32_t container, const uint8_t* config448);
FSA_STATUS CT_UpdateITPCacheSettings(FSAAPI_CONTEXT* c, uint32_t container, int on);
FSA_STATUS CT_UpdateQuickstowWriteCacheSettings(FSAAPI_CONTEXT* c, uint32_t container, uint32_t readCache,
                                                uint32_t writeCache);
// count drives (at most 256) by slice number; the caller's list is not changed.
FSA_STATUS CT_AddDriveToCachePool(FSAAPI_CONTEXT* c, const uint32_t* slices, uint32_t count);
FSA_STATUS CT_RemoveDriveFromCachePool(FSAAPI_CONTEXT* c, const uint32_t* slices, uint32_t count);
FSA_STATUS CT_ClearQuickstowPool(FSAAPI_CONTEXT* c);
// The adapter form (container absent) and the container form.
FSA_STATUS CT_HasDirtyData(FSAAPI_CONTEXT* c);
FSA_STATUS CT_HasDirtyData(FSAAPI_CONTEXT* c, uint32_t container);
FSA_STATUS CT_GetQuickstowFeatures(FSAAPI_CONTEXT* c, QuickstowFeatures* features);
// list holds `*length` entries; length receives the entries before the
// first 0. 642 an empty list, 643 a list without its end in the room.
FSA_STATUS CT_GetQuickstowContainerList(FSAAPI_CONTEXT* c, int32_t* list, int32_t* length);
FSA_STATUS CT_StartQuickstowBgCheck(FSAAPI_CONTEXT* c);
