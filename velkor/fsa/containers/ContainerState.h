// What the container layer keeps per adapter context between calls: the
// online and offline logical-device lists with their UIDs and records, the
// container cache's valid flag, and whether the events command was sent.
//
// Offers:
//   FsaContainerState        the record (owned by the context), with the
//                            configuration cache and OS view lent to it
//   FsaContainerStateOf      the context's record, made on first use
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "velkor/fsa/containers/ConfigCache.h"
#include "velkor/fsa/containers/CreationLimits.h"
#include "velkor/fsa/containers/TaskView.h"
#include "velkor/fsa/containers/PartitionElement.h"
#include "velkor/fsa/transport/Context.h"

inline constexpr unsigned kLogDevInfoSize = 432;

// One entry of the physical-presence table, as the firmware gives it.
struct FSA_PPI_ENTRY {
  uint32_t word0 = 0;
  uint32_t word1 = 0;
  uint32_t driveHandle = 0xFFFF;  // 0xFFFF: no drive
  uint8_t bundleCount = 0;
  uint8_t flags = 0;  // bit 7 missing; low four bits the entry's kind
  uint16_t word3 = 0;
};
static_assert(sizeof(FSA_PPI_ENTRY) == 16);

class FsaContainerState : public FsaAdapterState {
 public:
  // Lists: u32 configuration age, u32 entry count, then the entries.
  std::vector<uint32_t> onlineList;   // container numbers
  std::vector<uint32_t> offlineList;  // 32-bit UIDs (logical-device handles)
  uint32_t onlineAge = 0;
  uint32_t offlineAge = 0;
  std::vector<uint32_t> onlineUids;                  // one per online entry
  std::vector<std::vector<uint8_t>> offlineRecords;  // 432 bytes each
  bool eventsSent = false;
  bool cacheValid = false;
  // The container cache: the last sorted partition list and the UIDs of
  // its containers.
  std::vector<FSA_PARTITION_CACHE_ELEMENT> partitionList;
  std::vector<FsaUidItem> uidTable;
  // Where a walk of the partitions stands: the list position and the
  // drive, offset and length of the partition reported last.
  int32_t partitionWalkIndex = -1;
  uint32_t partitionWalkBus = 0, partitionWalkTarget = 0, partitionWalkLun = 0;
  uint64_t partitionWalkOffset = 0, partitionWalkLength = 0;
  // Lent by the adapter layer (which owns them for the context's life);
  // absent: the adapter has no configuration cache / no OS view yet.
  ConfigCacheView* configCache = nullptr;
  FsaContainerOsView* osView = nullptr;
  // The physical-presence table (none is made when an adapter is opened:
  // an empty table) and the missing-drive list built from it.
  std::vector<FSA_PPI_ENTRY> ppiTable;
  std::vector<FSA_PPI_ENTRY> missingDrives;
  // What the adapter allows a new container to be (read on first use).
  std::optional<FsaCreationLimits> creationLimits;
  // The task lists of containers and drives, lent by the adapter layer
  // (absent: the checks that need them answer "not built").
  const FsaContainerTaskView* taskView = nullptr;
  // Sends an adapter event (code, the container's 12-byte standard
  // identifier: number, UID, adapter serial) to every client; lent by the
  // adapter layer (absent: calls that must announce a change refuse first).
  void (*sendEvent)(FSAAPI_CONTEXT* context, uint32_t code, const uint8_t* details) = nullptr;
};

FsaContainerState& FsaContainerStateOf(FSAAPI_CONTEXT& context);
