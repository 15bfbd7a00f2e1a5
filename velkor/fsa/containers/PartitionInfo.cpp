#include "velkor/fsa/containers/PartitionInfo.h"

#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFF;
constexpr uint32_t kOptionsLogicalDevices = 0x8;
constexpr size_t kHandle = 40, kType1 = 48, kNumber1 = 52, kMemberIndex = 60, kDeadMask = 64, kType2 = 68,
                 kNumber2 = 72, kFlags = 112, kReadOnly = 128, kBadBlocks = 176, kRaid6Byte = 224;
constexpr uint32_t kPassThrough = 8;

uint32_t serialOf(const FSAAPI_CONTEXT& c) { return c.adapterList[0].serial0; }

tag_FSA_CONTAINER noContainer() {
  tag_FSA_CONTAINER t;
  t.number = kAllOnes;
  t.uid = 0;
  t.adapterSerial = 0;
  return t;
}

tag_FSA_CONTAINER standardId(FSAAPI_CONTEXT& c, uint32_t number) {
  tag_FSA_CONTAINER t;
  t.number = number;
  CTGetUid(&c, number, &t.uid);
  t.adapterSerial = serialOf(c);
  return t;
}

int32_t partitionTypeOf(const FSA_PARTITION_CACHE_ELEMENT& e) {
  if (e.kind == kPceOnDisk) return 6;
  if (e.kind == kPceFree || e.kind == kPceFreeUninitialised) return 0;
  const uint32_t flags = e.u32(kFlags);
  if ((flags & 0x1000) != 0 || e.partition[kRaid6Byte] == 2) return 3;
  if (((e.u32(kDeadMask) >> (e.u16(kMemberIndex) % 32)) & 1) != 0 || e.kind == kPceUninitialised) return 4;
  if ((flags & 0x40000000) != 0) return 5;
  if ((flags & 1) != 0) return 1;
  return 2;
}

void deviceFromHandle(FSAAPI_CONTEXT& c, uint32_t handle, FSA_STORAGE_DEVICE* d) {
  *d = FSA_STORAGE_DEVICE{};
  const int h = static_cast<int>(handle);
  d->busNumber = FsaApiGetBusFromDeviceHandle(&c, h);
  d->target = FsaApiGetTargetFromDeviceHandle(&c, h);
  d->lun = FsaApiGetLunFromDeviceHandle(&c, h);
  d->adapterSerial = c.adapterSerial;
}

// -1 when the device is beyond the adapter's targets or its handle cannot
// carry its bus and LUN.
int64_t handleOf(FSAAPI_CONTEXT& c, const FSA_STORAGE_DEVICE& d) {
  if (d.target > c.highestTarget) return -1;
  const int h = FsaApiGetDevtFromBLT(&c, static_cast<int>(d.busNumber), static_cast<int>(d.target),
                                     static_cast<int>(d.lun));
  if (FsaApiGetLunFromDeviceHandle(&c, h) != d.lun || FsaApiGetBusFromDeviceHandle(&c, h) != d.busNumber) return -1;
  return static_cast<uint32_t>(h);
}

bool sameAsKept(const FsaContainerState& s, const FSA_PARTITION& p) {
  return s.partitionWalkBus == p.device.busNumber && s.partitionWalkTarget == p.device.target &&
         s.partitionWalkLun == p.device.lun && s.partitionWalkOffset == p.offset && s.partitionWalkLength == p.length;
}

FSA_STATUS fromList(FSAAPI_CONTEXT& c, bool next, const FSA_PARTITION* partition, FSA_PARTITION_INFO* info) {
  FsaContainerState& state = FsaContainerStateOf(c);
  int64_t position = -1;
  if (partition == nullptr) {
    if (!next) return fsa_status::kBadParameter;
    CT_InvalidateCache(&c);
    CT_UpdateCache(&c);
    const auto& list = CT_CachedPartitions(&c);
    for (size_t i = 0; i < list.size() && position < 0; ++i)
      if (list[i].u32(kHandle) != kAllOnes) position = static_cast<int64_t>(i);
    if (position < 0) return kFsaNoMorePartitions;
  } else {
    CT_UpdateCache(&c);
    const auto& list = CT_CachedPartitions(&c);
    if (state.partitionWalkIndex != -1 && next && sameAsKept(state, *partition)) {
      position = state.partitionWalkIndex + 1;
      while (position < static_cast<int64_t>(list.size()) && list[static_cast<size_t>(position)].u32(kHandle) == kAllOnes)
        ++position;
    } else {
      state.partitionWalkIndex = -1;
      const int64_t handle = handleOf(c, partition->device);
      if (list.empty() || handle < 0) return kFsaNoMorePartitions;
      for (size_t i = 0; i < list.size(); ++i) {
        const FSA_PARTITION_CACHE_ELEMENT& e = list[i];
        if (e.u32(kHandle) != static_cast<uint32_t>(handle)) continue;
        if (partition->offset != 0 && (e.start() * 512 != partition->offset || e.count() * 512 != partition->length))
          continue;
        position = static_cast<int64_t>(i) + (next && partition->offset != 0 ? 1 : 0);
        break;
      }
      if (position < 0) return kFsaNoMorePartitions;
    }
  }
  const auto& list = CT_CachedPartitions(&c);
  state.partitionWalkIndex = static_cast<int32_t>(position);
  if (position >= static_cast<int64_t>(list.size())) return kFsaNoMorePartitions;
  const FSA_PARTITION_CACHE_ELEMENT& e = list[static_cast<size_t>(position)];
  if (e.kind == kPceNotPlaced && e.u32(kType1) != kPassThrough) return kFsaNoMorePartitions;

  deviceFromHandle(c, e.u32(kHandle), &info->device);
  info->offset = e.start() * 512;
  info->length = e.count() * 512;
  info->partitionType = partitionTypeOf(e);
  const int32_t t = info->partitionType;
  info->primaryContainerType = CT_GetFsaCtrType(e.u32(kType1));
  info->primaryContainer =
      (t >= 1 && t <= 4) || t == 6 ? standardId(c, e.u16(kNumber1)) : noContainer();
  info->secondaryContainerType = CT_GetFsaCtrType(e.u32(kType2));
  info->secondaryContainer = t == 1 ? standardId(c, e.u16(kNumber2)) : noContainer();
  info->readOnly = e.u32(kReadOnly) != 0 ? 1 : 0;
  info->mirrorSlaveSpace = e.u16(kMemberIndex) != 0 ? 1 : 0;
  info->badBlockCount = e.u32(kBadBlocks);
  state.partitionWalkBus = info->device.busNumber;
  state.partitionWalkTarget = info->device.target;
  state.partitionWalkLun = info->device.lun;
  state.partitionWalkOffset = info->offset;
  state.partitionWalkLength = info->length;
  return 1;
}

uint32_t word(const std::vector<uint8_t>& r, size_t at) { return common::ByteView(r).u32le(at).value_or(0); }

uint64_t word64(const std::vector<uint8_t>& r, size_t at) { return common::ByteView(r).u64le(at).value_or(0); }

}  // namespace

FSA_STATUS FsaNewGetFsaPartitionInfo(FsaHandle handle, int32_t next, const FSA_PARTITION* partition,
                                     FSA_PARTITION_INFO* info) {
  return FsaRunPublic("FsaNewGetFsaPartitionInfo", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (next != 0) return kFsaNoMorePartitions;
    if (partition == nullptr || info == nullptr) return fsa_status::kBadParameter;
    ConfigCacheView* cache = FsaContainerStateOf(c).configCache;
    const CachedPhyDevView* phy = nullptr;
    if (cache != nullptr) {
      for (const CachedPhyDevView& d : cache->physicalDevices()) {
        if (word(d.record, 12) == partition->device.busNumber && word(d.record, 16) == partition->device.target &&
            static_cast<uint32_t>(word64(d.record, 24)) == partition->device.lun) {
          phy = &d;
          break;
        }
      }
    }
    const uint32_t blockSize = phy != nullptr ? word(phy->record, 64) : 0;
    if (phy != nullptr && blockSize != 0) {
      const uint32_t phyHandle = word(phy->record, 8);
      for (auto* list : {&cache->topLevelLogicalDevices(), &cache->secondLevelLogicalDevices()}) {
        for (const CachedLogDevView& ld : *list) {
          for (const CachedSegmentView& s : ld.segments) {
            if (s.hPhyDev != phyHandle || s.startBlock != partition->offset / blockSize ||
                s.numBlocks != partition->length / blockSize)
              continue;
            info->device = partition->device;
            info->offset = partition->offset;
            info->length = partition->length;
            info->partitionType = (s.flags & 0x2) != 0 ? 3 : (s.flags & 0x4) != 0 ? 4 : 1;
            if (s.hLogDev != kAllOnes && word(ld.record, 16) == s.hLogDev) {
              info->primaryContainerType = CT_ConvertVelkIoLogDevType(word(ld.record, 48));
              info->primaryContainer = {word(ld.record, 20), word(ld.record, 24), serialOf(c)};
            } else {
              info->primaryContainerType = 22;
              info->primaryContainer = {kAllOnes, kAllOnes, serialOf(c)};
            }
            info->readOnly = 0;
            info->mirrorSlaveSpace = s.stripeOrder == 0 ? 1 : 0;
            info->badBlockCount = 0;
            return 1;
          }
        }
      }
    }
    info->partitionType = 4;
    info->primaryContainerType = 22;
    info->primaryContainer.number = kAllOnes;
    info->primaryContainer.uid = kAllOnes;
    info->readOnly = 0;
    info->mirrorSlaveSpace = 0;
    info->badBlockCount = 0;
    return kFsaNoMorePartitions;
  });
}

FSA_STATUS FsaGetFsaPartitionInfo(FsaHandle handle, int32_t next, const FSA_PARTITION* partition,
                                  FSA_PARTITION_INFO* info) {
  return FsaRunPublic("FsaGetFsaPartitionInfo", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (info == nullptr) return fsa_status::kBadParameter;
    if ((c.supplementOptions2 & kOptionsLogicalDevices) != 0) {
      return FsaNewGetFsaPartitionInfo(handle, next, partition, info);
    }
    return fromList(c, next != 0, partition, info);
  });
}
