#include "velkor/fsa/devices/PreservedCache.h"

#include <algorithm>
#include <vector>

#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr unsigned kCtPreservedEntries = 259;
constexpr unsigned kCtPreservedSummary = 262;
constexpr unsigned kWorkBuffer = 4096;
constexpr uint32_t kDone = 218;
constexpr uint32_t kNotSupported = 226;

FSA_STATUS commandStatus(uint32_t status) {
  if (status == kDone) return 1;
  return status == kNotSupported ? fsa_status::kGeneralFailure : fsa_status::kBadContainerStatus;
}

}  // namespace

FSA_STATUS FsaGetPreservedLogicalDriveInfo(FsaHandle handle, FSA_PRESERVED_CACHE_INFO* info) {
  return FsaRunPublic("FsaGetPreservedLogicalDriveInfo", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (info == nullptr) return fsa_status::kBadParameter;
    std::vector<uint8_t> work(kWorkBuffer, 0);
    unsigned p1 = 0, p2 = 0, p3 = 0, p4 = 0;
    CT_SendReceiveFIB(&c, kCtPreservedSummary, &p1, &p2, &p3, nullptr, 0, work.data(), kWorkBuffer, 1,
                      kVmContainerConfig, nullptr, &p4);
    const FSA_STATUS summary = commandStatus(p1);
    if (summary != 1) return summary;
    const uint32_t version = p2;
    const uint32_t count = p3;
    if (count > kPreservedCacheMaxEntries) return fsa_status::kGeneralFailure;
    if (version != 1 && version != 2) return fsa_status::kNotSupported;
    info->version = version;
    info->count = count;
    if (version == 2) info->totalPages = p4;
    std::vector<uint8_t> entries(size_t{count} * kPreservedCacheEntrySize, 0);
    unsigned q1 = 0, q2 = 0, q3 = 0;
    CT_SendReceiveFIB(&c, kCtPreservedEntries, &q1, &q2, &q3, nullptr, 0, entries.data(),
                      static_cast<unsigned>(entries.size()), 1);
    const FSA_STATUS listed = commandStatus(q1);
    if (listed != 1) return listed;
    for (uint32_t i = 0; i < count; ++i) {
      std::copy_n(entries.begin() + static_cast<long>(i * kPreservedCacheEntrySize), kPreservedCacheEntrySize,
                  info->entries[i].begin());
    }
    return 1;
  });
}
