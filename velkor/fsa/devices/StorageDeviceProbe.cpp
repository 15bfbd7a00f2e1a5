#include "velkor/fsa/devices/StorageDeviceProbe.h"
#include "common/ByteView.h"

#include <array>
#include <cstring>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/TaskView.h"
#include "velkor/fsa/containers/DriveSlice.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/devices/Enclosure.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint32_t kDcCapacity = 6;
constexpr uint32_t kDcFingerprint = 88;
constexpr uint32_t kFeatureDeviceCachePolicy = 0x4;
constexpr uint32_t kFeatureCandidateSpares = 0x8;
constexpr uint32_t kFeatureRawDevices = 0x8000000;
constexpr FSA_STATUS kNoSlice = 12;
constexpr unsigned kLastLun = 7;
// Each pass moves one device on; a firmware that kept naming devices
// would otherwise walk for ever.
constexpr unsigned kMaxSkips = 4096;

using Probe = EnhancedGetDeviceProbeInfo_CSS;

bool bit(uint8_t byte, unsigned n) { return ((byte >> n) & 1u) != 0; }

template <size_t N, typename T>
void copyBytes(const Probe& p, size_t at, std::array<T, N>& out) {
  for (size_t i = 0; i < N; ++i) out[i] = static_cast<T>(p.u8(at + i));
}

uint32_t speedOf(const Probe& p, bool disk, uint8_t* flags104) {
  *flags104 = p.u8(104);
  if (disk && (!bit(p.u8(104), 5) || p.u8(107) == 0)) {
    *flags104 = static_cast<uint8_t>(*flags104 & ~0x5u);
    return 1;
  }
  if (SCSI_GetDeviceProbeInfoIsSupported(&p, 112)) return p.u32(112);
  const uint32_t s = p.u8(106);
  return bit(p.u8(105), 0) ? 2 * s : s;
}

uint32_t channelOf(const Probe& p, uint32_t speed, uint8_t flags104) {
  if (SCSI_GetDeviceProbeInfoIsSupported(&p, 116)) return TranslateFwBusTypeToFsaChannel(p.u32(116));
  const bool wide = bit(p.u8(105), 0);
  if (speed > 300) return 10;
  if (speed > 150) return 9;
  if (speed > 60) return 7;
  if (bit(flags104, 0)) return wide ? 6 : 5;
  return 1 + 2 * (bit(flags104, 2) ? 1 : 0) + (wide ? 1 : 0);
}

// Not an adapter-managed disk: no blocks, no slice.
void notADisk(FSA_STORAGE_DEVICE_INFO* info, uint32_t diskCache) {
  info->numBlocks = info->numBlocksHigh = 0;
  info->maxUsableBlocks = info->maxUsableBlocksHigh = 0;
  info->numUsableBlocks = info->numUsableBlocksHigh = 0;
  info->failoverSpaceUsage = 0;
  info->taskInProgress = 0;
  info->isBlinking = 0;
  info->bytesPerBlock = 0;
  info->storageDeviceClass = 2;
  info->diskCacheSetting = diskCache;
}

void askSlot(FSAAPI_CONTEXT& c, uint32_t handle, FSA_STORAGE_DEVICE_INFO* info) {
  FSA_ENCLOSURE_MGT request;
  request.functionCode = kEcmDriveSlot;
  request.parameters[0] = handle;
  if (FsaEnclosureMgt(c.handle, &request) != 1) return;
  uint32_t slot = 0, enclosure = 0;
  slot = common::ByteView(request.inlineData).u32le(8).value_or(0);
  enclosure = common::ByteView(request.inlineData).u32le(16).value_or(0);
  info->rawSlotNumber = static_cast<uint8_t>(slot);
  info->enclNvsramIndex = static_cast<uint8_t>(enclosure);
}

enum class Step { Done, NextAfter };

struct Result {
  Step step = Step::Done;
  FSA_STATUS status = 1;
};

Result readOne(FSAAPI_CONTEXT& c, bool next, uint32_t handle, FSA_STORAGE_DEVICE_INFO* info) {
  Probe p;
  const FSA_STATUS probed = SCSI_GetDeviceProbeInfo(&c, handle, &p);
  if (probed != 1) return {Step::Done, probed};
  *info = FSA_STORAGE_DEVICE_INFO{};
  info->device.adapterSerial = c.adapterSerial;
  info->device.storageDeviceType =
      SCSI_GetDeviceProbeInfoIsSupported(&p, 120) ? TranslateFwDevTypeToFsaDevType(p.u32(120)) : 0;
  info->device.busNumber = p.u32(92) & 0xFF;
  info->device.target = p.u32(96) & 0xFF;
  info->device.lun = p.u32(100) & 0xFF;
  info->adapterManaged = bit(p.u8(80), 1) ? 1 : 0;
  info->stdDevType = p.u8(36) & 0x1F;
  info->removableMedia = bit(p.u8(44), 7) ? 1 : 0;
  copyBytes(p, 0, info->vendorId);
  copyBytes(p, 8, info->productId);
  copyBytes(p, 24, info->productRevision);
  copyBytes(p, 60, info->inquiryExtra);
  copyBytes(p, 148, info->revisionExtension);
  info->passThrough1 = p.u32(76);
  if ((c.supplementFeatureBits & kFeatureRawDevices) != 0 && (p.u8(36) & 0xE0) == 0) info->rawCapable = 1;
  const uint32_t version = p.version();
  info->slotInfoVersion = static_cast<uint16_t>(version);
  info->enclNvsramIndex = p.u8(32);
  if (version > 4) info->unsupportedDeviceReason = p.u32(152);
  uint8_t flags104 = 0;
  const bool disk = info->device.storageDeviceType == 0;
  info->negotiatedSpeedInMbps = speedOf(p, disk, &flags104);
  info->negotiatedBusType = channelOf(p, info->negotiatedSpeedInMbps, flags104);
  if (info->adapterManaged != 0) {
    if (info->device.storageDeviceType == 3) {
      uint64_t f = 0;
      for (size_t i = 0; i < 8; ++i) f = f << 8 | p.u8(124 + i);
      info->fingerprint = f;
    } else {
      uint32_t answer[2] = {};
      if (SCSI_sendfib(&c, handle, kDcFingerprint, answer, sizeof answer, 0) == 1) info->fingerprint = answer[0];
    }
  }
  if (version > 3) {
    info->rawSlotNumber = 255;
  } else if (info->stdDevType == 0) {
    askSlot(c, handle, info);
  }

  if (info->adapterManaged == 0 || info->stdDevType != 0) {
    notADisk(info, 1);
    const uint8_t type = info->stdDevType;
    const bool safte = std::memcmp(info->inquiryExtra.data() + 8, "SAF-TE", 6) == 0;
    const bool ppcmgr = std::memcmp(info->inquiryExtra.data() + 8, "PPCMGR", 6) == 0;
    if (type == 14 || type == 3) {
      info->devSubType = 1;
      if (type == 3 && safte) info->devSubType = 2;
      info->stdDevType = 3;
      if (type == 14 || (type == 3 && ppcmgr)) {
        info->devSubType = 3;
        if (next && info->device.lun != 0) return {Step::NextAfter, 1};
      }
    }
    return {};
  }

  std::array<uint32_t, 6> capacity{};
  const FSA_STATUS cap = SCSI_sendfib(&c, handle, kDcCapacity, capacity.data(), sizeof capacity, 0);
  if (cap != 1 || capacity[0] == 0) {
    notADisk(info, 0);
    info->storageDeviceUsage = 3;
    return {};
  }
  info->numBlocks = capacity[0];
  info->bytesPerBlock = capacity[1];
  const int32_t slice = CT_GetSliceFromDriveHandle(&c, handle, 0);
  if (slice < 0) return next ? Result{Step::NextAfter, 1} : Result{Step::Done, kNoSlice};
  uint64_t size = 0, maxSize = 0, word1 = 0;
  uint32_t sliceHandle = 0, word2 = 0, sliceType = 0;
  CT_GetSliceInfo(&c, static_cast<uint32_t>(slice), &size, &maxSize, &word1, &sliceHandle, &word2, &sliceType);
  info->numUsableBlocks = static_cast<uint32_t>(size);
  info->numUsableBlocksHigh = static_cast<uint32_t>(size >> 32);
  info->maxUsableBlocks = static_cast<uint32_t>(maxSize);
  info->maxUsableBlocksHigh = static_cast<uint32_t>(maxSize >> 32);
  if ((c.supplementFeatureBits & kFeatureDeviceCachePolicy) == 0) {
    info->diskCacheSetting = 2;
  } else {
    int enabled = 0;
    info->diskCacheSetting = FsaCatch([&] {
                               CT_GetDeviceCachePolicy(&c, handle, &enabled);
                               return FSA_STATUS{1};
                             }) != 1
                                 ? 0
                                 : (enabled != 0 ? 3 : 4);
  }
  if ((c.supplementFeatureBits & kFeatureCandidateSpares) != 0) {
    info->isCandidateSpare = CT_IsCandidateSpare(&c, handle) != 0 ? 1 : 0;
  }
  if (sliceType == 7) {
    info->storageDeviceUsage = 5;
    info->storageDeviceClass = 3;
    return {};
  }
  info->storageDeviceClass = 0;
  const int mbr = CT_MbrExists(&c, static_cast<uint32_t>(slice));
  if (mbr == 1) {
    info->storageDeviceUsage = 1;
  } else if (mbr == 2) {
    notADisk(info, info->diskCacheSetting);
    info->storageDeviceUsage = 3;
    return {};
  } else {
    info->storageDeviceUsage = sliceType == 3 ? 2 : 0;
  }
  info->failoverSpaceUsage = static_cast<uint32_t>(CT_GetSliceFailoverCount(&c, static_cast<uint32_t>(slice)));
  FsaContainerState& state = FsaContainerStateOf(c);
  if (state.taskView == nullptr) FsaRaise(FSA_STS_NOT_IMPLEMENTED);  // no task list lent
  info->taskInProgress = state.taskView->driveTasks(&c, handle).empty() ? 0 : 1;
  return {};
}

}  // namespace

FSA_STATUS FsaProbeGetStorageDeviceInfo(FSAAPI_CONTEXT& c, bool next, const FSA_STORAGE_DEVICE* device,
                                        FSA_STORAGE_DEVICE_INFO* info) {
  uint32_t handle = 0;
  bool haveHandle = false;
  if (device != nullptr) {
    const int32_t id = SCSI_GetInternalID(&c, device);
    if (id == -1) return FSA_STS_NO_MORE_DEVICES;
    handle = static_cast<uint32_t>(id);
    haveHandle = true;
  } else if (!next) {
    return fsa_status::kBadParameter;
  }
  if (!next) return readOne(c, false, handle, info).status;
  for (unsigned skip = 0; skip < kMaxSkips; ++skip) {
    uint32_t following = 0;
    if (SCSI_GetNextDeviceHandle(&c, haveHandle ? &handle : nullptr, &following) != 1) return FSA_STS_NO_MORE_DEVICES;
    handle = following;
    haveHandle = true;
    const Result r = readOne(c, true, handle, info);
    if (r.step == Step::Done) return r.status;
    if (info->device.lun != 0 && info->stdDevType == 3) {
      // The remaining LUNs of an enclosure processor are passed over.
      FSA_STORAGE_DEVICE last = info->device;
      last.lun = kLastLun;
      const int32_t id = SCSI_GetInternalID(&c, &last);
      if (id != -1) handle = static_cast<uint32_t>(id);
    }
  }
  return FSA_STS_NO_MORE_DEVICES;
}
