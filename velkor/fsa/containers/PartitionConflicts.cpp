#include "velkor/fsa/containers/PartitionConflicts.h"

#include "velkor/fsa/containers/PartitionList.h"

namespace {

constexpr size_t kType1 = 48, kNumber1 = 52, kType2 = 68, kNumber2 = 72, kFlags = 112;

bool notConsidered(uint32_t kind) { return kind == kPceFree || kind == kPceUninitialised || kind == kPceFreeUninitialised; }
bool active(const FSA_PARTITION_CACHE_ELEMENT& e) { return (e.u32(kFlags) & 1u) != 0; }

// A level's number counts only when its type is a container type (1 to 20).
bool levelUsed(const FSA_PARTITION_CACHE_ELEMENT& e, size_t typeAt) {
  const uint32_t t = e.u32(typeAt);
  return t >= 1 && t <= 20;
}

bool numberIn(uint32_t number, const FSA_PARTITION_CACHE_ELEMENT& other) {
  return (levelUsed(other, kType1) && other.u16(kNumber1) == number) ||
         (levelUsed(other, kType2) && other.u16(kNumber2) == number);
}

}  // namespace

bool DoPartitionContainerNumbersMatch(const FSA_PARTITION_CACHE_ELEMENT& a, const FSA_PARTITION_CACHE_ELEMENT& b) {
  if (levelUsed(a, kType1) && numberIn(a.u16(kNumber1), b)) return true;
  return levelUsed(a, kType2) && numberIn(a.u16(kNumber2), b);
}

bool CT_IsConflictingPartition(FSAAPI_CONTEXT* c, const FSA_PARTITION_CACHE_ELEMENT& e) {
  if (notConsidered(e.kind) || active(e)) return false;
  for (const FSA_PARTITION_CACHE_ELEMENT& other : CT_CachedPartitions(c)) {
    if (notConsidered(other.kind) || !active(other)) continue;
    if (DoPartitionContainerNumbersMatch(e, other) && other.u16(kNumber1) == e.u16(kNumber1)) return true;
  }
  return false;
}
