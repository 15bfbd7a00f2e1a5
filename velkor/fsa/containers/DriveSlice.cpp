#include "velkor/fsa/containers/DriveSlice.h"

#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ContainerTransport.h"

namespace {

constexpr unsigned kCtSliceFromHandle = 154;
constexpr unsigned kSliceAnswer = 32;
constexpr uint32_t kOptions2WidePartitions = 0x10;

uint32_t recordWord(const std::vector<uint8_t>& r, size_t at) { return common::ByteView(r).u32le(at).value_or(0); }

int32_t noSlice(int raise) {
  if (raise != 0) FsaRaise(fsa_status::kDeviceNotFound);
  return -1;
}

}  // namespace

int32_t CT_GetSliceFromDriveHandle(FSAAPI_CONTEXT* c, uint32_t handle, int raise) {
  if ((c->supplementOptions2 & kOptions2WidePartitions) != 0) {
    ConfigCacheView* cache = FsaContainerStateOf(*c).configCache;
    if (cache != nullptr) {
      for (const CachedPhyDevView& phy : cache->physicalDevices()) {
        if (recordWord(phy.record, 8) == handle) return static_cast<int32_t>(recordWord(phy.record, 20));
      }
    }
    return noSlice(raise);
  }
  uint8_t answer[kSliceAnswer] = {};
  unsigned p1 = handle, p2 = 0, p3 = 0;
  const FSA_STATUS st = CT_SendReceiveFIB(c, kCtSliceFromHandle, &p1, &p2, &p3, nullptr, 0, answer, kSliceAnswer, 0);
  if (st != 1) {
    if (raise != 0) FsaRaise(st);
    return -1;
  }
  const int32_t slice = static_cast<int32_t>(p1);
  return slice == -1 ? noSlice(raise) : slice;
}
