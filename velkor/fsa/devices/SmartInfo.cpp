#include "velkor/fsa/devices/SmartInfo.h"

#include <array>
#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/DriveSlice.h"
#include "velkor/fsa/devices/Channels.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

uint8_t byteAt(const std::vector<uint8_t>& r, size_t at) { return common::ByteView(r).u8(at).value_or(0); }
uint32_t wordAt(const std::vector<uint8_t>& r, size_t at) { return common::ByteView(r).u32le(at).value_or(0); }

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

// ---- older adapters: the device-probe answer and the drive's own
// informational-exceptions mode page ----

constexpr unsigned kModePageRequest = 140;
constexpr uint8_t kCurrentValues = 0x1C;
constexpr uint8_t kChangeableValues = 0x5C;
constexpr uint8_t kPageLengthWanted = 12;

// Device command 17 for the current or the changeable values; raises.
std::array<uint8_t, kModePageRequest> modePage(FSAAPI_CONTEXT& c, uint32_t handle, uint8_t which) {
  std::array<uint8_t, kModePageRequest> page{};
  page[0] = which;
  page[8] = kPageLengthWanted;
  SCSI_sendfib(&c, handle, kDcReadModePage, page.data(), kModePageRequest, 1);
  return page;
}

void deviceFromProbe(FSAAPI_CONTEXT& c, const EnhancedGetDeviceProbeInfo_CSS& probe, FSA_STORAGE_DEVICE* d) {
  *d = FSA_STORAGE_DEVICE{};
  d->storageDeviceType =
      SCSI_GetDeviceProbeInfoIsSupported(&probe, 120) ? TranslateFwDevTypeToFsaDevType(probe.u32(120)) : 0;
  d->busNumber = probe.u8(92);
  d->target = probe.u8(96);
  d->lun = probe.u8(100);
  (void)c;
}

// One device of an adapter asked through device commands; *handleOut
// receives its drive handle.
FSA_STATUS probedSmart(FSAAPI_CONTEXT& c, bool next, const FSA_STORAGE_DEVICE* device, FSA_SMART_DATA* record) {
  uint32_t handle = 0;
  if (next) {
    uint32_t after = 0;
    if (device != nullptr) {
      const int32_t h = SCSI_GetInternalID(&c, device);
      if (h == -1) return FSA_STS_NO_MORE_DEVICES;
      after = static_cast<uint32_t>(h);
    }
    if (SCSI_GetNextDeviceHandle(&c, device != nullptr ? &after : nullptr, &handle) != 1) {
      return FSA_STS_NO_MORE_DEVICES;
    }
  } else {
    if (device == nullptr) return fsa_status::kBadParameter;
    const int32_t h = SCSI_GetInternalID(&c, device);
    if (h == -1) return FSA_STS_NO_MORE_DEVICES;
    handle = static_cast<uint32_t>(h);
  }
  EnhancedGetDeviceProbeInfo_CSS probe;
  const FSA_STATUS probed = SCSI_GetDeviceProbeInfo(&c, handle, &probe);
  if (probed != 1) {
    if (next) return probed;
    record->device = *device;
    return fsa_status::kDeviceNotFound;
  }
  *record = FSA_SMART_DATA{};
  deviceFromProbe(c, probe, &record->device);
  auto withoutSmart = [&] {
    *record = FSA_SMART_DATA{};
    deviceFromProbe(c, probe, &record->device);
    return FSA_STATUS{1};
  };
  if ((probe.u8(80) & 0x1) == 0) return 1;
  if (CT_GetSliceFromDriveHandle(&c, handle, 0) == -1) return 1;
  std::array<uint8_t, kModePageRequest> current{};
  try {
    current = modePage(c, handle, kCurrentValues);
  } catch (const FsaRaised&) {
    return 1;
  }
  if ((probe.u8(36) & 0x1F) != 0 || (probe.u8(80) & 0x2) == 0) return 1;
  record->smartEnabled = 1;
  const uint8_t flags = current[11];
  record->smartPerf = (flags >> 7) & 1;
  record->smartDisableException = (flags >> 3) & 1;
  record->smartTestError = (flags >> 2) & 1;
  record->smartLogError = flags & 1;
  record->smartMRIE = current[12] & 0x0F;
  record->smartIntervalTimer = common::ByteView(current).u32be(13).value_or(0);
  record->smartRCount = common::ByteView(current).u32be(17).value_or(0);
  std::array<uint8_t, 8> status{};
  if (SCSI_sendfib(&c, handle, kDcGetDeviceStatus, status.data(), 8, 0) != 1) return withoutSmart();
  std::memcpy(&record->smartErrorCount, status.data(), 4);
  const std::array<uint8_t, kModePageRequest> changeable = modePage(c, handle, kChangeableValues);
  record->mrieChangeable = (changeable[12] & 0x0F) != 0;
  record->disableExceptionChangeable = (changeable[11] >> 3) & 1;
  record->logErrorChangeable = changeable[11] & 1;
  record->perfChangeable = (changeable[11] >> 7) & 1;
  record->testErrorChangeable = (changeable[11] >> 2) & 1;
  record->rCountChangeable = changeable[17] != 0;
  record->intervalTimerChangeable = changeable[13] != 0;
  return 1;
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
      // Devices on other than RAID channels are passed over; the walk is
      // bounded by the adapter's addresses.
      const FSA_STORAGE_DEVICE* from = device;
      FSA_STORAGE_DEVICE last;
      for (uint32_t step = 0; step < 64u * 256u * 8u; ++step) {
        const FSA_STATUS st = probedSmart(c, next != 0, from, record);
        if (st != 1 || next == 0 || FsaChannelModeOf(c, record->device.busNumber) == 1) return st;
        last = record->device;
        from = &last;
      }
      return FSA_STS_NO_MORE_DEVICES;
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
