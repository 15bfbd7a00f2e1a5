#include "velkor/fsa/devices/SmartInfo.h"

#include <cstring>

#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/devices/Channels.h"
#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

uint8_t byteAt(const std::vector<uint8_t>& r, size_t at) { return at < r.size() ? r[at] : 0; }
uint32_t wordAt(const std::vector<uint8_t>& r, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= r.size()) std::memcpy(&v, r.data() + at, 4);
  return v;
}

// The record of the cached physical device at position.
void fillFromCache(const CachedPhyDevView& phy, FSA_SMART_DATA* record) {
  const auto& r = phy.record;
  record->smartEnabled = 0;
  if (byteAt(r, 272) == 0 || byteAt(r, 273) == 0) return;
  record->smartEnabled = 1;
  FsaSetDeviceLocation(phy, &record->device);
  const uint8_t flags = byteAt(r, 274);
  record->smartPerf = (flags >> 7) & 1;
  record->smartDisableException = (flags >> 3) & 1;
  record->smartTestError = (flags >> 2) & 1;
  record->smartLogError = flags & 1;
  record->smartMRIE = byteAt(r, 275) & 0x0F;
  record->smartIntervalTimer = wordAt(r, 276);
  record->smartRCount = wordAt(r, 280);
  record->smartErrorCount = wordAt(r, 284);
  record->logErrorChangeable = 0;
  record->perfChangeable = 0;
  record->rCountChangeable = 0;
  record->intervalTimerChangeable = 0;
  record->testErrorChangeable = 0;
}

}  // namespace

FSA_STATUS FsaGetSmartDeviceInfo(FsaHandle handle, int32_t next, const FSA_STORAGE_DEVICE* device,
                                 FSA_SMART_DATA* record) {
  return FsaRunPublic("FsaGetSmartDeviceInfo", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (record == nullptr) return fsa_status::kBadParameter;
    if (next == 0) {
      if (device == nullptr) return fsa_status::kBadParameter;
      if (device->busNumber >= c.busCount) return fsa_status::kChannelNotFound;
      if (FsaChannelModeOf(c, device->busNumber) != 1) return kFsaWrongChannelMode;
    }
    if ((c.supplementOptions2 & kFsaOptions2LogicalPhysical) == 0) {
      return FSA_STS_NOT_IMPLEMENTED;  // device-command path: not built
    }
    ConfigCacheView* cache = FsaContainerStateOf(c).configCache;
    if (cache == nullptr) return FSA_STS_NO_MORE_DEVICES;
    const auto& devices = cache->physicalDevices();
    int32_t index = FsaDeviceIndexIn(c, device, next != 0);
    // With next, devices on other than RAID channels are passed over; the
    // walk goes by position, so a device without SMART data (whose record
    // names no device) does not restart it.
    while (index >= 0 && static_cast<size_t>(index) < devices.size()) {
      const CachedPhyDevView& phy = devices[static_cast<size_t>(index)];
      FSA_STORAGE_DEVICE where;
      FsaSetDeviceLocation(phy, &where);
      if (next == 0 || FsaChannelModeOf(c, where.busNumber) == 1) {
        fillFromCache(phy, record);
        return 1;
      }
      ++index;
    }
    return FSA_STS_NO_MORE_DEVICES;
  });
}
