#include "velkor/fsa/containers/PartitionCacheWords.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCache.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/PartitionContainerInfo.h"
#include "velkor/fsa/containers/PartitionElement.h"
#include "velkor/fsa/containers/PartitionList.h"

namespace {

constexpr FSA_STATUS kNoSuchContainer = 11;
constexpr uint32_t kFeatureLogicalDeviceSet = 0x200;
constexpr unsigned kCacheStatsLength = 23724;
constexpr size_t kCacheStatsHeader = 88, kCacheStatsEntry = 92;
constexpr int kMorphDepth = 8;  // a chain of reconfigurations that returns to itself ends here

uint32_t word(common::ByteView b, size_t at) { return b.u32le(at).value_or(0); }
common::ByteView cacheRecordBytes(const cttype& r) { return common::ByteView(r.bytes, sizeof r.bytes); }

// 1 when number is an offline logical device or a phantom, else 11; the
// output stays 0 either way.
FSA_STATUS unreadable(FSAAPI_CONTEXT& c, uint32_t number) {
  if ((c.supplementFeatureBits & kFeatureLogicalDeviceSet) != 0 && !offlineContainerRecords(c).empty()) {
    for (const auto& r : offlineContainerRecords(c))
      if (r.size() >= 24 && word(r, 20) == number) return 1;
    return kNoSuchContainer;
  }
  auto record = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  return CT_GetPhantomContainer2(&c, number, record.get(), sizeof(FSA_CONTAINER_INFO_EXTND)) == 1 ? 1
                                                                                                  : kNoSuchContainer;
}

FSA_STATUS params(FSAAPI_CONTEXT& c, uint32_t number, tag_FSA_CONTAINER_PARAMS* out, int depth) {
  cttype record{};
  uint32_t type = 0;
  if (!CT_GetContainer(&c, number, &record, &type)) return unreadable(c, number);
  if (type == 5 || type == 6) {
    const uint32_t other = word(cacheRecordBytes(record), type == 5 ? 540 : 544);
    if (!CT_GetContainer(&c, other, &record, &type)) return 1;
  } else if (type == 7) {
    if (depth >= kMorphDepth) return 1;
    return params(c, word(cacheRecordBytes(record), 544), out, depth + 1);
  } else if (!(type >= 1 && type <= 4) && type != 15 && type != 17 && type != 18) {
    return 1;
  }
  const uint32_t first = word(cacheRecordBytes(record), 20);
  if (first == 0) return 1;
  std::array<uint8_t, kPartitionSize> p{};
  CT_GetPartitionInMemory(&c, first, p.data());
  out->readSetting = p[137];
  out->writeSetting = p[136];
  return 1;
}

}  // namespace

FSA_STATUS CT_PartitionCacheParams(FSAAPI_CONTEXT& c, uint32_t number, tag_FSA_CONTAINER_PARAMS* out) {
  return params(c, number, out, 0);
}

FSA_STATUS CT_PartitionCacheMode(FSAAPI_CONTEXT& c, uint32_t number, tag_FSA_CONTAINER_PARAMS* out) {
  cttype record{};
  if (!CT_GetContainer(&c, number, &record, nullptr)) return unreadable(c, number);
  std::vector<uint8_t> stats(kCacheStatsLength, 0);
  const FSA_STATUS st = CT_GetGlobalCacheStats(&c, 0, kCacheStatsLength, stats.data());
  if (st != 1) return st;
  const size_t at = kCacheStatsHeader + kCacheStatsEntry * static_cast<size_t>(number);
  if (at + 16 > stats.size()) return 1;  // beyond the statistics' containers: no modes
  out->readSetting = word(stats, at + 8);
  out->writeSetting = word(stats, at + 12);
  return 1;
}
