// The public Quickstow calls: the SSD cache pool of the older generation
// (add, remove, clear), the dirty-data queries, and the Quickstow 7
// features, cache-container list and background coherency check. Each
// checks the second supplement options word (0x40 cache pool, 0x8000 dirty
// data, 0x20000 Quickstow 7; missing: 31, nothing sent) and sends one
// container command.
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/containers/ControllerSwitches.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

// Dirty-data answers: 639 dirty data held, 640 none, 641 the firmware
// refused the container.
inline constexpr FSA_STATUS kFsaDirtyData = 639;
inline constexpr FSA_STATUS kFsaNoDirtyData = 640;

// count: 1 to 256 drives (else 7); add non-zero adds, zero removes. The
// caller's count and drives are not changed.
FSA_STATUS FsaStorageDeviceSetCachePool(FsaHandle handle, const FSA_STORAGE_DEVICE* devices, const uint32_t* count,
                                        int add);
FSA_STATUS FsaClearQuickstowPool(FsaHandle handle);
FSA_STATUS FsaHasDirtyData(FsaHandle handle);
FSA_STATUS FsaHasDirtyDataContainer(FsaHandle handle, const uint32_t* container);
// The record (feature flags u32, a second word u32, the maximum cache size
// u64) is zeroed first and filled only when the command succeeds.
FSA_STATUS FsaGetQuickstowFeatures(FsaHandle handle, QuickstowFeatures* features);
FSA_STATUS FsaGetQuickstowIndexList(FsaHandle handle, int32_t* list, int32_t* count);
FSA_STATUS FsaStartQuickstowBgCheck(FsaHandle handle);
