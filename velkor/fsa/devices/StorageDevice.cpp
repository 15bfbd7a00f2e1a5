#include "velkor/fsa/devices/StorageDevice.h"

#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/devices/Channels.h"
#include "velkor/fsa/devices/Enclosure.h"
#include "velkor/fsa/devices/StorageDeviceProbe.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Trace.h"

namespace {

// Devices an adapter asked device by device may name: every target and LUN
// of its buses.
constexpr size_t kProbeWalkBound = 16 * 256 * 8;

// Offsets past the end of a short record read as 0.
uint8_t b8(const std::vector<uint8_t>& r, size_t off) { return common::ByteView(r).u8(off).value_or(0); }
uint32_t w32(const std::vector<uint8_t>& r, size_t off) { return common::ByteView(r).u32le(off).value_or(0); }
uint64_t w64(const std::vector<uint8_t>& r, size_t off) { return common::ByteView(r).u64le(off).value_or(0); }
bool bit(const std::vector<uint8_t>& r, size_t off, unsigned n) { return ((b8(r, off) >> n) & 1u) != 0; }
template <size_t N, typename T>
void copyBytes(const std::vector<uint8_t>& r, size_t off, std::array<T, N>& out) {
  for (size_t i = 0; i < N; ++i) out[i] = static_cast<T>(b8(r, off + i));
}

uint32_t diskCacheOf(uint8_t setting) { return setting >= 1 && setting <= 3 ? setting + 1u : 0u; }

ConfigCacheView* configCacheOf(FSAAPI_CONTEXT& c) { return FsaContainerStateOf(c).configCache; }

// The slot of a disk from the enclosure manager: the device handle in word 2
// of the request, the slot and enclosure index in words 12 and 14 of the
// answered record, which are bytes 8 and 16 of its inline area (word 10 on).
void askEnclosureForSlot(FSAAPI_CONTEXT& c, uint32_t deviceHandle, FSA_STORAGE_DEVICE_INFO* info) {
  FSA_ENCLOSURE_MGT request;
  request.functionCode = kEcmDriveSlot;
  request.parameters[0] = deviceHandle;
  if (FsaEnclosureMgt(c.handle, &request) != 1) return;
  uint32_t slot = 0;
  uint32_t enclosure = 0;
  slot = common::ByteView(request.inlineData).u32le(8).value_or(0);        // word 12
  enclosure = common::ByteView(request.inlineData).u32le(16).value_or(0);  // word 14
  info->rawSlotNumber = static_cast<uint8_t>(slot);
  info->enclNvsramIndex = static_cast<uint8_t>(enclosure);
}

void askTemperature(FSAAPI_CONTEXT& c, uint32_t deviceHandle, FSA_STORAGE_DEVICE_INFO* info) {
  unsigned p1 = deviceHandle;
  unsigned p2 = 1;
  unsigned p3 = 0;
  if (CT_SendReceiveFIB(&c, kCtDeviceTemperature, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0) != 1) return;
  if (p1 != kCtStatusOk) return;
  info->temperatureIsSupported = p2;
  info->recentTemperature = p3;
}

}  // namespace

void FsaSetDeviceLocation(const CachedPhyDevView& phy, FSA_STORAGE_DEVICE* d) {
  const auto& r = phy.record;
  d->storageDeviceType = TranslateFwDevTypeToFsaDevType(phy.deviceType);
  d->locationFlag = (!bit(r, 68, 6) && bit(r, 69, 7) && bit(r, 70, 0)) ? 1 : 0;
  d->busNumber = w32(r, 12);
  d->target = w32(r, 16);
  d->lun = static_cast<uint32_t>(w64(r, 24));
  d->location0 = w32(r, 376);
  d->location1 = w32(r, 380);
  d->location2 = w32(r, 384);
}

void FsaFillDeviceInfoFromPhy(const FSAAPI_CONTEXT& c, const CachedPhyDevView& phy, FSA_STORAGE_DEVICE_INFO* info) {
  const auto& r = phy.record;  // read only: the cached record stays as it is
  *info = FSA_STORAGE_DEVICE_INFO{};
  FsaSetDeviceLocation(phy, &info->device);
  info->device.adapterSerial = c.adapterSerial;
  const bool spare = bit(r, 68, 0);
  info->storageDeviceClass = spare ? 2 : 0;
  info->storageDeviceUsage = spare ? 3 : (bit(r, 68, 4) && bit(r, 68, 6)) ? 1 : 0;
  info->taskInProgress = w32(r, 336) != 0 ? 1 : 0;
  info->adapterManaged = bit(r, 68, 4);
  info->stdDevType = b8(r, 80) & 0x1F;
  info->removableMedia = bit(r, 81, 7);
  copyBytes(r, 88, info->vendorId);
  copyBytes(r, 96, info->productId);
  copyBytes(r, 112, info->productRevision);
  copyBytes(r, 116, info->inquiryExtra);
  info->passThrough1 = w32(r, 132);
  const uint64_t blocks = w64(r, 40);
  info->numBlocks = static_cast<uint32_t>(blocks);
  info->numBlocksHigh = static_cast<uint32_t>(blocks >> 32);
  info->bytesPerBlock = w32(r, 64);
  info->isBlinking = bit(r, 68, 1);
  info->negotiatedBusType = b8(r, 36);
  info->negotiatedSpeedInMbps = w32(r, 32);
  const uint64_t maxUsable = w64(r, 56);
  const uint64_t usable = w64(r, 48);
  info->maxUsableBlocks = static_cast<uint32_t>(maxUsable);
  info->maxUsableBlocksHigh = static_cast<uint32_t>(maxUsable >> 32);
  info->numUsableBlocks = static_cast<uint32_t>(usable);
  info->numUsableBlocksHigh = static_cast<uint32_t>(usable >> 32);
  info->diskCacheSetting = diskCacheOf(b8(r, 38));
  if (info->device.storageDeviceType == 3 || b8(r, 288) == 0x50) {
    uint64_t wwn = 0;
    for (size_t i = 0; i < 8; ++i) wwn = (wwn << 8) | b8(r, 288 + i);
    info->fingerprint = wwn;
  } else {
    info->fingerprint = w64(r, 72);
  }
  copyBytes(r, 324, info->revisionExtension);
  const bool raw = ((c.supplementOptions2 & 0x10000) != 0 && info->storageDeviceUsage == 0) ||
                   ((c.supplementFeatureBits & 0x8000000) != 0 && (b8(r, 80) & 0xE0) == 0);
  info->rawCapable = raw ? 1 : 0;
  info->passThrough2 = w32(r, 404);
  const uint8_t slotVersion = b8(r, 82);
  info->slotInfoVersion = slotVersion;
  info->enclNvsramIndex = b8(r, 39);
  if (slotVersion > 3) info->rawSlotNumber = 255;
  info->unsupportedDeviceReason = w32(r, 332);
  if ((c.supplementOptions2 & 0x4) != 0) {
    info->pmState = w32(r, 352);
    info->pmSupportedStates = w32(r, 356);
  }
  info->passThrough3 = w64(r, 304);
  info->passThrough4 = w64(r, 312);
  info->passThrough5 = w32(r, 320);
  info->physicalHandle = w32(r, 8);
  info->nonSpinning = bit(r, 68, 7);
  if ((c.supplementOptions2 & (0x20000 | 0x40)) != 0) {
    info->quickstowCapable = bit(r, 69, 0);
    info->quickstowAssigned = bit(r, 69, 1);
  }
  info->sataNcqEnabled = bit(r, 68, 5);
  const uint32_t word0 = w32(r, 0);
  info->passThroughFlag1 = (word0 & 1u) != 0 ? bit(r, 69, 3) : 0;
  info->ataSecuritySupport = (word0 & 2u) != 0 ? bit(r, 69, 4) : 0;
  info->osPartitionPresent = bit(r, 69, 6);
  info->passThroughFlag2 = bit(r, 68, 6);
  info->passThroughFlag3 = bit(r, 69, 7);
  info->passThroughFlag4 = bit(r, 70, 0);
  info->beginMDBlockCount = w32(r, 368);
  info->passThrough6 = w32(r, 372);
  info->passThrough7 = w32(r, 64);
  const uint32_t connectors = w32(r, 400);
  for (size_t i = 0; i < 8; ++i) info->connectorIds[i] = static_cast<uint8_t>((connectors >> (4 * i)) & 0xF);
  info->connectorWord = connectors;
  if ((c.supplementOptions3 & 0x100) != 0) {
    for (size_t i = 0; i < 6; ++i) info->extraWords[i] = w32(r, 408 + 4 * i);
  }
  info->passThroughFlag5 = (b8(r, 70) >> 1) & 0x3;
}

int32_t FsaDeviceIndexIn(FSAAPI_CONTEXT& c, const FSA_STORAGE_DEVICE* device, bool next) {
  if (device == nullptr) return next ? 0 : -1;
  ConfigCacheView* cache = configCacheOf(c);
  if (cache == nullptr) return -1;
  const auto& devices = cache->physicalDevices();
  for (size_t i = 0; i < devices.size(); ++i) {
    const auto& r = devices[i].record;
    if (w32(r, 12) == device->busNumber && static_cast<uint32_t>(w64(r, 24)) == device->lun &&
        w32(r, 16) == device->target) {
      return static_cast<int32_t>(i) + (next ? 1 : 0);
    }
  }
  return -1;
}

int32_t FsaGetDeviceIndex(FsaHandle handle, const FSA_STORAGE_DEVICE* device, bool next) {
  int32_t index = -1;
  const FSA_STATUS st = FsaRunPublic("FsaGetDeviceIndex", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    index = FsaDeviceIndexIn(c, device, next);
    return 1;
  });
  return st == 1 ? index : -1;
}

FSA_STATUS FsaApiInternalGetStorageDeviceInfo(FSAAPI_CONTEXT& c, bool next, const FSA_STORAGE_DEVICE* device,
                                              FSA_STORAGE_DEVICE_INFO* info) {
  if ((c.supplementOptions2 & kFsaOptions2LogicalPhysical) == 0) {
    return FsaProbeGetStorageDeviceInfo(c, next, device, info);
  }
  ConfigCacheView* cache = configCacheOf(c);
  if (cache == nullptr) return FSA_STS_NO_MORE_DEVICES;
  const auto& devices = cache->physicalDevices();
  const int32_t index = FsaDeviceIndexIn(c, device, next);
  if (index < 0 || static_cast<size_t>(index) >= devices.size()) return FSA_STS_NO_MORE_DEVICES;
  const CachedPhyDevView& phy = devices[static_cast<size_t>(index)];
  FsaFillDeviceInfoFromPhy(c, phy, info);
  const uint32_t handle = w32(phy.record, 8);
  if (info->slotInfoVersion <= 3 && info->stdDevType == 0) askEnclosureForSlot(c, handle, info);
  if ((c.supplementOptions3 & 0x8) != 0 && handle != 0xFFFFFFFF && info->device.busNumber != 2) {
    askTemperature(c, handle, info);
  }
  return 1;
}

FSA_STATUS FsaApiInternalGetStorageDeviceInfoForChanMode(FsaHandle handle, bool next,
                                                         const FSA_STORAGE_DEVICE* device,
                                                         FSA_STORAGE_DEVICE_INFO* info, uint32_t mode) {
  return FsaRunPublic("FsaApiInternalGetStorageDeviceInfoForChanMode", handle, kFsaReadAccess,
                      [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
                        if (info == nullptr) return fsa_status::kBadParameter;
                        if (!next) {
                          if (device == nullptr) return fsa_status::kBadParameter;
                          if (device->busNumber >= c.busCount) return fsa_status::kChannelNotFound;
                          if (FsaChannelModeOf(c, device->busNumber) != mode) return kFsaWrongChannelMode;
                        }
                        // Each step moves one position on, so the walk ends
                        // within the cache's device count; the bound keeps it
                        // finite should the cache answer otherwise.
                        ConfigCacheView* cache = configCacheOf(c);
                        const size_t bound =
                            (cache != nullptr ? cache->physicalDevices().size() : kProbeWalkBound) + 1;
                        const FSA_STORAGE_DEVICE* from = device;
                        FSA_STORAGE_DEVICE last;
                        for (size_t step = 0; step < bound; ++step) {
                          const FSA_STATUS st = FsaApiInternalGetStorageDeviceInfo(c, next, from, info);
                          if (st != 1 || !next || FsaChannelModeOf(c, info->device.busNumber) == mode) return st;
                          last = info->device;
                          from = &last;
                        }
                        return FSA_STS_NO_MORE_DEVICES;
                      });
}

FSA_STATUS FsaGetStorageDeviceInfo(FsaHandle handle, bool next, const FSA_STORAGE_DEVICE* device,
                                   FSA_STORAGE_DEVICE_INFO* info) {
  return FsaApiInternalGetStorageDeviceInfoForChanMode(handle, next, device, info, 1);
}

FSA_STATUS FsaGetScsiStorageDeviceInfo(FsaHandle handle, bool next, const FSA_STORAGE_DEVICE* device,
                                       FSA_STORAGE_DEVICE_INFO* info) {
  return FsaApiInternalGetStorageDeviceInfoForChanMode(handle, next, device, info, 2);
}
