#include "velkor/fsa/containers/ContainerCache.h"

#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/PartitionCacheWords.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

uint32_t word(const std::vector<uint8_t>& r, size_t at) { return common::ByteView(r).u32le(at).value_or(0); }

// The cached logical device of container number, top level first.
const CachedLogDevView* cachedContainer(ConfigCacheView& cache, uint32_t number) {
  for (auto* list : {&cache.topLevelLogicalDevices(), &cache.secondLevelLogicalDevices()}) {
    for (const CachedLogDevView& d : *list) {
      if (word(d.record, 20) == number) return &d;
    }
  }
  return nullptr;
}

// Runs the read of one container's cache words: from the configuration
// cache when the adapter lent one (1 whether found or not, words 0 when
// not), else from the container's partitions or the cache statistics.
template <class FromCache, class FromPartitions>
FSA_STATUS readCacheWords(const char* name, FsaHandle handle, const FSA_CONTAINER_INFO_EXTND* container,
                          tag_FSA_CONTAINER_PARAMS* out, FromCache fromCache, FromPartitions fromPartitions) {
  return FsaRunPublic(name, handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (container == nullptr || out == nullptr) return fsa_status::kBadParameter;
    *out = tag_FSA_CONTAINER_PARAMS{};
    ConfigCacheView* cache = FsaContainerStateOf(c).configCache;
    if (cache == nullptr) return fromPartitions(c, container->container.number, out);
    if (const CachedLogDevView* d = cachedContainer(*cache, container->container.number)) fromCache(d->record, out);
    return 1;
  });
}

}  // namespace

FSA_STATUS FsaContainerGetCacheParams(FsaHandle handle, const FSA_CONTAINER_INFO_EXTND* container,
                                      tag_FSA_CONTAINER_PARAMS* params, uint32_t) {
  return readCacheWords("FsaContainerGetCacheParams", handle, container, params,
                        [](const std::vector<uint8_t>& r, tag_FSA_CONTAINER_PARAMS* out) {
                          out->readSetting = word(r, 144);
                          out->writeSetting = word(r, 148);
                        },
                        CT_PartitionCacheParams);
}

FSA_STATUS FsaContainerGetCacheMode(FsaHandle handle, const FSA_CONTAINER_INFO_EXTND* container,
                                    tag_FSA_CONTAINER_PARAMS* mode) {
  return readCacheWords("FsaContainerGetCacheMode", handle, container, mode,
                        [](const std::vector<uint8_t>& r, tag_FSA_CONTAINER_PARAMS* out) {
                          const uint32_t flags = word(r, 152);
                          out->readSetting = word(r, 144);
                          out->writeSetting = ((flags & 1u) != 0 ? 8u : 0u) | ((flags & 2u) != 0 ? 4u : 0u) |
                                              (word(r, 156) == 1 ? 2u : 0u);
                        },
                        CT_PartitionCacheMode);
}
