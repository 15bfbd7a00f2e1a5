// Phantom containers: a container number the controller no longer lists
// while partitions of it are still on the drives. The search for such
// partitions is built; rebuilding the container's record from them is not
// built yet and says so.
#include <cstring>

#include "velkor/fsa/containers/PartitionConflicts.h"
#include "velkor/fsa/containers/PartitionContainerInfo.h"
#include "velkor/fsa/containers/PartitionList.h"

namespace {

constexpr uint32_t kNoDrive = 0xFFFFFFFF;
constexpr size_t kSlice = 40, kType1 = 48, kNumber1 = 52, kPairA = 54, kPairB = 55, kType2 = 68, kNumber2 = 72,
                 kMembers2 = 76, kMorph = 79, kDestination = 91, kPartner1 = 104, kPartner2 = 108;

bool freeSpace(const FSA_PARTITION_CACHE_ELEMENT& e) { return e.kind == kPceFree || e.kind == kPceFreeUninitialised; }

// The element names container n at one of its levels, as a snapshot pair
// member or as a mirror partner.
bool belongsTo(const FSA_PARTITION_CACHE_ELEMENT& e, uint32_t n) {
  if (e.u16(kPairA) != 0 && (e.partition[kPairB] == n || e.partition[kPairA] == n)) return true;
  if (e.u16(kPartner1) != 0 && e.u16(kPartner1) == n) return true;
  if (e.u16(kPartner2) != 0 && e.u16(kPartner2) == n) return true;
  if (e.u16(kNumber1) == n) return true;
  return e.u16(kNumber2) == n && e.u16(kMembers2) != 0;
}

// n is the morph container of a morph whose destination is the element's
// own first- or second-level container.
bool morphOf(const FSA_PARTITION_CACHE_ELEMENT& e, uint32_t n) {
  const uint8_t destination = e.partition[kDestination];
  if (e.partition[kMorph] != n || destination == n) return false;
  return (destination == e.u16(kNumber1) && e.u32(kType1) != 0) ||
         (destination == e.u16(kNumber2) && e.u32(kType2) != 0);
}

}  // namespace

int CT_GetPhantomContainer2(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_INFO_EXTND* info, uint32_t) {
  CT_UpdateCache(c);
  FsaInitContainerInfo(info);
  info->container.number = kNoDrive;
  for (const FSA_PARTITION_CACHE_ELEMENT& e : CT_CachedPartitions(c)) {
    if (freeSpace(e) || e.u32(kSlice) == kNoDrive || CT_IsConflictingPartition(c, e)) continue;
    if (e.start() == 0 && e.u32(kType1) != 8) break;  // member containers come last
    if (belongsTo(e, number) || morphOf(e, number)) FsaRaise(FSA_STS_NOT_IMPLEMENTED);  // rebuilding: not built yet
  }
  return 0;
}
