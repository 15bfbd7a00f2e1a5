#include "velkor/fsa/containers/ContainerInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/PartitionContainerInfo.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint32_t kNoHandle = 0xFFFFFFFF;
constexpr unsigned kCtGetLogDevSegment64List = 249;
constexpr unsigned kSegmentSize = 32;
constexpr uint32_t kSecondOptionsLogicalDevices = 0x8;
constexpr uint32_t kSecondOptionsPowerManagement = 0x4;
constexpr uint32_t kFeatureDriveSetInit = 0x400;

// The fields of a logical-device record this layer reads.
struct LogDev {
  uint64_t hLogDev, containerNum, uid, raidType, hParentLogDev, numChildren, numBlocks, blockSize, stripeSize,
      flags1, faultState, onlineState, performanceFlags, forceOnlineFlags, taskType, taskState, taskPriority,
      ssFlags, ssHOriginal, hMorphSource, hMorphDestination, creationTime, creationYear, creationMethod,
      badUnitCount, pm0, pm1, pm2, pm3, pm4;
  char name[16];
};

struct Field {
  size_t offset;
  uint8_t width;  // bytes
  uint64_t LogDev::*member;
};

constexpr Field kLogDevFields[] = {
    {16, 4, &LogDev::hLogDev},          {20, 4, &LogDev::containerNum},     {24, 4, &LogDev::uid},
    {48, 4, &LogDev::raidType},         {52, 4, &LogDev::hParentLogDev},    {56, 4, &LogDev::numChildren},
    {64, 8, &LogDev::numBlocks},        {80, 4, &LogDev::blockSize},        {84, 4, &LogDev::stripeSize},
    {88, 4, &LogDev::flags1},           {96, 4, &LogDev::faultState},       {100, 4, &LogDev::onlineState},
    {104, 4, &LogDev::performanceFlags}, {108, 4, &LogDev::forceOnlineFlags}, {120, 4, &LogDev::taskType},
    {128, 4, &LogDev::taskState},       {132, 4, &LogDev::taskPriority},    {192, 4, &LogDev::ssFlags},
    {196, 4, &LogDev::ssHOriginal},     {224, 4, &LogDev::hMorphSource},    {228, 4, &LogDev::hMorphDestination},
    {240, 4, &LogDev::creationTime},    {244, 2, &LogDev::creationYear},    {248, 1, &LogDev::creationMethod},
    {264, 4, &LogDev::badUnitCount},    {328, 4, &LogDev::pm0},             {332, 4, &LogDev::pm1},
    {336, 4, &LogDev::pm2},             {340, 4, &LogDev::pm3},             {344, 4, &LogDev::pm4},
};
constexpr size_t kLogDevName = 296;

// Reads every field of the table; a field outside the bytes given stays 0.
LogDev decodeLogDev(common::ByteView bytes) {
  LogDev d{};
  for (const Field& f : kLogDevFields) {
    std::optional<uint64_t> v;
    switch (f.width) {
      case 1: v = bytes.u8(f.offset); break;
      case 2: v = bytes.u16le(f.offset); break;
      case 4: v = bytes.u32le(f.offset); break;
      default: v = bytes.u64le(f.offset); break;
    }
    d.*(f.member) = v.value_or(0);
  }
  if (bytes.has(kLogDevName, sizeof d.name)) std::memcpy(d.name, bytes.data() + kLogDevName, sizeof d.name);
  return d;
}

bool bit(uint64_t word, unsigned n) { return ((word >> n) & 1u) != 0; }

uint32_t serialOf(const FSAAPI_CONTEXT* c) { return c->adapterList[0].serial0; }

uint32_t numberFor(FSAAPI_CONTEXT* c, uint64_t handle) {
  const int n = CT_FindCtrNumFromHandle(c, static_cast<uint32_t>(handle));
  return n < 0 ? kNoHandle : static_cast<uint32_t>(n);
}

void none(tag_FSA_CONTAINER& t) { t.number = kNoHandle; }

void fillMembersWithOnes(FSA_CONTAINER_INFO_EXTND* info, uint64_t count, unsigned room) {
  const size_t n = static_cast<size_t>(std::min<uint64_t>(count, room));
  std::memset(static_cast<void*>(info->members), 0xFF, n * sizeof(FSA_PARTITION));
}

void deviceFromHandle(FSA_STORAGE_DEVICE& d, uint32_t handle) {
  d.busNumber = (handle >> 24) & 0xFF;
  d.target = handle & 0xFFFF;
  d.lun = (handle >> 16) & 0xFF;
}

// What both conversions set alike.
void convertCommon(FSAAPI_CONTEXT* c, const LogDev& d, FSA_CONTAINER_INFO_EXTND* info) {
  const uint32_t serial = serialOf(c);
  FsaContainerState& state = FsaContainerStateOf(*c);
  info->container = {static_cast<uint32_t>(d.containerNum), static_cast<uint32_t>(d.hLogDev), serial};
  info->blockSize = static_cast<uint32_t>(d.blockSize);
  std::memcpy(info->name, d.name, sizeof info->name);
  info->mirrorStatus = 0;
  if (d.faultState == 3) {
    info->containerUsage = 3;
  } else if (state.osView != nullptr) {
    info->containerUsage = state.osView->usage(static_cast<uint32_t>(d.containerNum));
  }
  info->notConfigured = bit(d.flags1, 2);
  info->readOnly = bit(d.flags1, 0);
  info->locked = bit(d.flags1, 1);
  info->ldFlag13 = bit(d.flags1, 13);
  info->ldFlag14 = bit(d.flags1, 14);
  info->ldFlag15 = bit(d.flags1, 15);
  info->ldFlag16 = bit(d.flags1, 16);
  info->ldFlag23 = bit(d.flags1, 23);
  info->ldFlag24 = bit(d.flags1, 24);
  info->ldFlag25 = bit(d.flags1, 25);
  info->ldFlag22 = bit(d.flags1, 22);
  if (bit(d.flags1, 17)) {
    info->cacheWritePolicy = 1;
  } else if (bit(d.flags1, 19)) {
    info->cacheWritePolicy = 2;
  } else if (bit(d.flags1, 18)) {
    info->cacheWritePolicy = 3;
  } else if (bit(d.flags1, 20)) {
    info->cacheWritePolicy = 4;
  }
  info->sizeInBytes = d.blockSize * d.numBlocks;
  info->containerDelay = static_cast<uint32_t>(d.taskPriority);
  info->creationSerialNumber0 = serial;
  const uint64_t t = d.creationTime;
  info->creationMonth = static_cast<uint8_t>(t & 0xF);
  info->creationDay = static_cast<uint8_t>((t >> 4) & 0x1F);
  info->creationHour = static_cast<uint8_t>((t >> 10) & 0x3F);
  info->creationMinute = static_cast<uint8_t>((t >> 16) & 0x3F);
  info->creationSecond = static_cast<uint8_t>((t >> 22) & 0x3F);
  info->creationYear = static_cast<uint16_t>(d.creationYear + 1900);
  info->creationMethod = static_cast<uint8_t>(d.creationMethod);
  info->chunkSize = static_cast<uint32_t>(d.stripeSize * (d.blockSize == 512 ? 512 : 4096));
  none(info->morphPeer4);
  none(info->morphPeer7);
  none(info->morphPeer5);
  none(info->mirrorPartner);
  info->slaveHalfOfMirror = 0;
  info->creationBuildNumber = 0;
  info->maxFileSystemExtension = 0;
  info->usedAsBootContainer = 0;
  info->fileSysCanBeExpanded = 0;
  info->partitionNotTakeUpFullDisk = 0;
  info->raid5InitiallyRedundant = 0;
  info->orphanMorph = 0;
  info->usedAsSystemContainer = 0;
  info->pmExtra = 0;
  info->taskInProgress = d.taskType != 0;
  none(info->parentContainer);
  info->snapshotOriginal.number = numberFor(c, d.ssHOriginal);
  info->snapshotOriginal.uid = static_cast<uint32_t>(d.ssHOriginal);
  info->raid5IsNotRedundant = d.faultState != 0;
  std::memset(info->specialFileName, 0, sizeof info->specialFileName);
  info->numberOfElements = static_cast<uint32_t>(d.numChildren);
  info->containerIsQuickInit = bit(d.performanceFlags, 2);
  info->containerIsSkipInit = bit(d.flags1, 7);
  info->containerIsUnconfig = bit(d.flags1, 2);
  info->forceOnlineFlags = static_cast<uint32_t>(d.forceOnlineFlags);
  info->badStripeCount = static_cast<uint32_t>(d.badUnitCount);
  if ((c->supplementOptions2 & kSecondOptionsPowerManagement) != 0) {
    info->pmState = static_cast<uint32_t>(d.pm0);
    info->pmStandbyTimer = static_cast<uint32_t>(d.pm1);
    info->pmOffTimer = static_cast<uint32_t>(d.pm2);
    info->pmVerifyTimer = static_cast<uint32_t>(d.pm3);
    info->pmExtra = static_cast<uint32_t>(d.pm4);
  }
  uint32_t flags = 0;
  if (d.taskState != 0) {
    if (d.taskType == 8) flags |= 0x4;
    if (d.taskType == 9) flags |= 0x1;
    if (d.taskType == 7) flags |= 0x8;
  }
  if (bit(d.flags1, 9)) flags |= 0x2;
  if (bit(d.ssFlags, 0)) flags |= 0x10;
  if (bit(d.ssFlags, 1)) flags |= 0x20;
  if (bit(d.flags1, 8)) flags |= 0x40;
  if (bit(d.flags1, 7)) flags |= 0x80;
  if (bit(d.flags1, 4)) flags |= 0x2000;
  if ((c->supplementFeatureBits & kFeatureDriveSetInit) != 0) {
    flags |= 0x200;
    if (bit(d.flags1, 11)) flags |= 0x400;
    if (bit(d.flags1, 12)) flags |= 0x800;
  }
  if (bit(d.performanceFlags, 0)) flags |= 0x1000;
  info->containerFlags = flags;
}

// Container types of the converted (offline) form, by raidType.
int32_t offlineType(uint64_t raidType) {
  static constexpr int32_t kTypes[] = {22, 3, 1, 2, 4, 5, 6, 16, 21, 9, 13, 14, 15, 11, 26, 34, 35, 40, 45, 50, 55};
  return raidType < std::size(kTypes) ? kTypes[raidType] : 22;
}

bool offlineTypeHasContainerMembers(uint64_t raidType) {
  switch (raidType) {
    case 5: case 6: case 10: case 11: case 12: case 14: case 16: case 19: return true;
    default: return false;
  }
}

const CachedLogDevView* findByContainer(std::vector<CachedLogDevView>& list, uint32_t number) {
  for (const CachedLogDevView& d : list) {
    if (common::ByteView(d.record).u32le(20).value_or(kNoHandle) == number) return &d;
  }
  return nullptr;
}

}  // namespace

void FsaInitContainerInfo(FSA_CONTAINER_INFO_EXTND* info) {
  for (tag_FSA_CONTAINER* t : {&info->morphContainer, &info->morphSource, &info->morphDestination, &info->morphPeer4,
                               &info->morphPeer7, &info->morphPeer5, &info->mirrorPartner, &info->parentContainer,
                               &info->snapshotOriginal}) {
    t->number = kNoHandle;
  }
  info->mirrorStatus = 0;
  info->chunkSize = 0;
  info->slaveHalfOfMirror = 0;
  info->raid5IsNotRedundant = 0;
  info->maxFileSystemExtension = 0;
  info->hasDeviceMembers = 0;
  info->specialFlagMask = 0;
  info->morphStatus = 0;
  info->usedAsBootContainer = 0;
  info->notConfigured = 0;
  info->fileSysCanBeExpanded = 0;
  info->partitionNotTakeUpFullDisk = 0;
  info->raid5InitiallyRedundant = 0;
  info->orphanMorph = 0;
  info->usedAsSystemContainer = 0;
  info->containerIsQuickInit = 0;
  info->containerIsUnconfig = 0;
  info->containerFlags = 0;
  info->pmState = info->pmStandbyTimer = info->pmOffTimer = info->pmVerifyTimer = 0;
  info->containerUsage = 3;
}

void CT_ConvertCtrInfo(FSAAPI_CONTEXT* c, const uint8_t* record, FSA_CONTAINER_INFO_EXTND* info, unsigned room) {
  const LogDev d = decodeLogDev(common::ByteView(record, kLogDevInfoSize));
  const uint32_t serial = serialOf(c);
  convertCommon(c, d, info);
  info->hasDeviceMembers = 1;
  info->containerType = offlineType(d.raidType);
  if (offlineTypeHasContainerMembers(d.raidType)) info->hasDeviceMembers = 0;
  if (bit(d.flags1, 10)) info->containerFlags |= 0x100;
  info->extendedContainerType = info->containerType;
  info->driveLetter = 0;
  info->diskNumber = -1;
  info->specialFlagMask = 0;
  if (d.taskType == 3) {
    info->morphStatus = 1;
    info->extendedContainerType = info->containerType;
    info->containerType = 16;
    info->morphContainer = {static_cast<uint32_t>(d.containerNum), static_cast<uint32_t>(d.uid), serial};
  } else {
    info->morphStatus = 0;
    none(info->morphContainer);
  }
  info->morphSource.number = numberFor(c, d.hMorphSource);
  info->morphSource.uid = static_cast<uint32_t>(d.hMorphSource);
  info->morphDestination.number = numberFor(c, d.hMorphDestination);
  info->morphDestination.uid = static_cast<uint32_t>(d.hMorphDestination);
  const uint32_t third = info->morphStatus == 1 ? serial : 0;
  for (tag_FSA_CONTAINER* t : {&info->morphSource, &info->morphDestination, &info->morphPeer4, &info->morphPeer7,
                               &info->morphPeer5, &info->parentContainer}) {
    t->adapterSerial = third;
  }
  info->snapshotOriginal.adapterSerial = (info->containerType == 5 || info->containerType == 6) ? serial : 0;

  if (d.numChildren == 0) return;
  std::vector<uint8_t> area(static_cast<size_t>(d.numChildren) * kSegmentSize + 8, 0);
  unsigned p1 = static_cast<unsigned>(d.hLogDev), p2 = 0, p3 = 0;
  const FSA_STATUS status = CT_SendReceiveFIB(c, kCtGetLogDevSegment64List, &p1, &p2, &p3, nullptr, 0, area.data(),
                                              static_cast<unsigned>(area.size()), 0);
  if (status != 1 || p1 != kCtStatusOk) return;
  const common::ByteView view(area);
  fillMembersWithOnes(info, d.numChildren, room);
  const uint64_t segments = std::min<uint64_t>(view.u32le(4).value_or(0), d.numChildren);
  for (uint64_t s = 0; s < segments; ++s) {
    const size_t at = 8 + static_cast<size_t>(s) * kSegmentSize;
    const uint32_t hPhyDev = view.u32le(at).value_or(kNoHandle);
    const uint32_t hLogDev = view.u32le(at + 4).value_or(kNoHandle);
    const uint16_t elem = view.u16le(at + 10).value_or(0xFFFF);
    const uint64_t start = view.u64le(at + 16).value_or(0);
    const uint64_t count = view.u64le(at + 24).value_or(0);
    if (elem >= d.numChildren || elem >= room) continue;
    FSA_PARTITION& m = info->members[elem];
    if (hPhyDev == kNoHandle) {
      m.device.storageDeviceType = numberFor(c, hLogDev);
      m.device.locationFlag = hLogDev;
      m.device.busNumber = serial;
    } else {
      m.device.storageDeviceType = 3;
      deviceFromHandle(m.device, hPhyDev);
      m.device.adapterSerial = serial;
    }
    m.offset = d.blockSize * start;
    m.length = d.blockSize * count;
  }
}

void CT_ConvertOnlineCtrInfo(FSAAPI_CONTEXT* c, CachedLogDevView* device, FSA_CONTAINER_INFO_EXTND* info,
                             unsigned room) {
  FsaContainerState& state = FsaContainerStateOf(*c);
  const uint32_t serial = serialOf(c);
  LogDev d = decodeLogDev(common::ByteView(device->record));
  convertCommon(c, d, info);
  info->hasDeviceMembers = 0;
  info->containerType = CT_ConvertVelkIoLogDevType(static_cast<uint32_t>(d.raidType));
  if (d.raidType == 13 || d.raidType == 14) info->containerFlags |= 0x100;
  if (d.raidType == 14) {
    info->containerType = 2;
    info->extendedContainerType = 50;
  } else {
    info->extendedContainerType = info->containerType;
  }
  info->driveLetter = state.osView != nullptr ? state.osView->driveLetter(static_cast<uint32_t>(d.containerNum)) : 0;
  info->diskNumber = state.osView != nullptr ? state.osView->diskNumber(static_cast<uint32_t>(d.containerNum)) : -1;
  info->specialFlagMask = static_cast<uint32_t>(d.flags1);

  // A device that another top-level device is morphing takes that morph.
  const CachedLogDevView* morpher = nullptr;
  if (d.hParentLogDev == kNoHandle && state.configCache != nullptr) {
    for (const CachedLogDevView& other : state.configCache->topLevelLogicalDevices()) {
      if (&other == device) continue;
      const LogDev o = decodeLogDev(common::ByteView(other.record));
      // A participant that learnt its morph earlier carries the same task
      // and handles: only the morphing device itself is taken.
      const bool participant = o.hLogDev == o.hMorphSource || o.hLogDev == o.hMorphDestination;
      if (o.taskType == 3 && !participant && (o.hMorphSource == d.hLogDev || o.hMorphDestination == d.hLogDev)) {
        morpher = &other;
        const uint32_t three = 3, src = static_cast<uint32_t>(o.hMorphSource),
                       dst = static_cast<uint32_t>(o.hMorphDestination);
        if (device->record.size() >= kLogDevInfoSize) {
          std::memcpy(device->record.data() + 120, &three, 4);
          std::memcpy(device->record.data() + 224, &src, 4);
          std::memcpy(device->record.data() + 228, &dst, 4);
        }
        d.taskType = 3;
        d.hMorphSource = src;
        d.hMorphDestination = dst;
        break;
      }
    }
  }
  if (d.taskType != 3) {
    info->morphStatus = 0;
    none(info->morphContainer);
    none(info->morphSource);
    none(info->morphDestination);
  } else {
    if (d.hLogDev == d.hMorphSource) {
      info->morphStatus = 2;
    } else if (d.hLogDev == d.hMorphDestination) {
      info->morphStatus = 3;
    } else {
      info->morphStatus = d.hParentLogDev == kNoHandle ? 1 : 0;
    }
    if (info->morphStatus == 1) {
      info->morphContainer = {static_cast<uint32_t>(d.containerNum), static_cast<uint32_t>(d.hLogDev), serial};
    } else {
      const uint64_t h = morpher != nullptr ? decodeLogDev(common::ByteView(morpher->record)).hLogDev : d.hParentLogDev;
      info->morphContainer = {numberFor(c, h), static_cast<uint32_t>(h), serial};
    }
    info->extendedContainerType = info->containerType;
    info->containerType = 16;
    info->morphSource = {numberFor(c, d.hMorphSource), static_cast<uint32_t>(d.hMorphSource), serial};
    info->morphDestination = {numberFor(c, d.hMorphDestination), static_cast<uint32_t>(d.hMorphDestination), serial};
  }
  info->parentContainer.adapterSerial = info->morphStatus != 0 ? serial : 0;
  info->snapshotOriginal.adapterSerial = (d.ssFlags != 0 || d.ssHOriginal != 0) ? serial : 0;

  fillMembersWithOnes(info, d.numChildren, room);
  for (const CachedSegmentView& s : device->segments) {
    if (s.stripeOrder >= d.numChildren || s.stripeOrder >= room) continue;
    FSA_PARTITION& m = info->members[s.stripeOrder];
    if (s.hPhyDev == kNoHandle && s.hLogDev == kNoHandle) {
      m.offset = d.blockSize * s.startBlock;
      m.length = d.blockSize * s.numBlocks;
    } else if (s.hPhyDev == kNoHandle) {
      const CachedLogDevView* child = nullptr;
      if (state.configCache != nullptr) {
        for (const CachedLogDevView& second : state.configCache->secondLevelLogicalDevices()) {
          if (common::ByteView(second.record).u32le(16).value_or(kNoHandle) == s.hLogDev) child = &second;
        }
      }
      if (child != nullptr) {
        const LogDev cd = decodeLogDev(common::ByteView(child->record));
        m.device.storageDeviceType = static_cast<uint32_t>(cd.containerNum);
        m.device.locationFlag = static_cast<uint32_t>(cd.uid);
        m.device.busNumber = serial;
        if (info->extendedContainerType == 3) {
          switch (cd.raidType) {
            case 1: info->extendedContainerType = 20; break;
            case 2: info->extendedContainerType = 17; break;
            case 5: info->extendedContainerType = 44; break;
            case 7: info->extendedContainerType = 19; break;
            case 9: info->extendedContainerType = 39; break;
            default: info->extendedContainerType = 15; break;
          }
        }
      }
    } else {
      info->hasDeviceMembers = 1;
      if (s.phyDev != nullptr) {
        const common::ByteView phy(s.phyDev->record);
        switch (s.phyDev->deviceType) {
          case 1: m.device.storageDeviceType = 0; break;
          case 2: case 3: case 4: m.device.storageDeviceType = s.phyDev->deviceType; break;
          default: m.device.storageDeviceType = 1; break;
        }
        m.device.busNumber = phy.u32le(12).value_or(0);
        m.device.target = phy.u32le(16).value_or(0);
        m.device.lun = static_cast<uint32_t>(phy.u64le(24).value_or(0));
      } else {
        deviceFromHandle(m.device, s.hPhyDev);
      }
      m.device.adapterSerial = serial;
      m.offset = d.blockSize * s.startBlock;
      m.length = d.blockSize * s.numBlocks;
    }
  }
}

FSA_STATUS FsaNewGetMostContainerInfo2(FsaHandle handle, int32_t next, const tag_FSA_CONTAINER* container,
                                       FSA_CONTAINER_INFO_EXTND* info, uint32_t size) {
  return FsaRunPublic("FsaNewGetMostContainerInfo2", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    FsaInitContainerInfo(info);
    FsaContainerState& state = FsaContainerStateOf(c);
    if (state.configCache == nullptr) return FSA_STS_NOT_IMPLEMENTED;  // the adapter lent no configuration cache
    uint64_t n = 0;
    if (container != nullptr) {
      n = uint64_t{container->number} + (next != 0 ? 1 : 0);
      if (container->number == kNoHandle && next != 0) n = 0;
    } else if (next == 0) {
      return fsa_status::kBadParameter;
    }
    const unsigned room = static_cast<unsigned>((size - kFsaContainerInfoHeaderSize) / sizeof(FSA_PARTITION));
    const uint64_t slots = CT_GetLogicalDeviceSlots(&c);
    for (; n < slots; ++n) {
      const auto number = static_cast<uint32_t>(n);
      const CachedLogDevView* found = findByContainer(state.configCache->topLevelLogicalDevices(), number);
      if (found == nullptr) found = findByContainer(state.configCache->secondLevelLogicalDevices(), number);
      if (found == nullptr) {
        if (next == 0) break;
        continue;
      }
      const common::ByteView rec(found->record);
      if (rec.u32le(56).value_or(0) > room) return fsa_status::kBufferTooSmall;
      if (rec.u32le(100).value_or(0) == 1 || rec.u32le(96).value_or(0) == 3) {
        std::vector<uint8_t> copy(found->record);
        copy.resize(kLogDevInfoSize, 0);
        CT_ConvertCtrInfo(&c, copy.data(), info, room);
      } else {
        CT_ConvertOnlineCtrInfo(&c, const_cast<CachedLogDevView*>(found), info, room);
      }
      return 1;
    }
    return kFsaNoMoreContainers;
  });
}

FSA_STATUS FsaGetMostContainerInfo2(FsaHandle handle, int32_t next, const tag_FSA_CONTAINER* container,
                                    FSA_CONTAINER_INFO_EXTND* info, uint32_t size) {
  return FsaRunPublic("FsaGetMostContainerInfo2", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (info == nullptr || size < kFsaContainerInfoHeaderSize + sizeof(FSA_PARTITION)) {
      return fsa_status::kBufferTooSmall;
    }
    if ((c.supplementOptions2 & kSecondOptionsLogicalDevices) != 0) {
      return FsaNewGetMostContainerInfo2(handle, next, container, info, size);
    }
    return FsaPartitionGetMostContainerInfo2(c, next, container, info, size);
  });
}

FSA_STATUS FsaGetContainerInfo2(FsaHandle handle, int32_t next, const tag_FSA_CONTAINER* container,
                                FSA_CONTAINER_INFO_EXTND* info, uint32_t size) {
  return FsaRunPublic("FsaGetContainerInfo2", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT&) -> FSA_STATUS {
    const FSA_STATUS status = FsaGetMostContainerInfo2(handle, next, container, info, size);
    // The host device file of the container: the OS layer leaves it empty
    // while it is not built.
    if (status == 1) std::memset(info->specialFileName, 0, sizeof info->specialFileName);
    return status;
  });
}
