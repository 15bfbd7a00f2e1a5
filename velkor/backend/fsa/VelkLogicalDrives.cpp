#include "velkor/backend/fsa/VelkLogicalDrives.h"

#include <algorithm>
#include <cstring>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/VelkChunk.h"
#include "velkor/backend/VelkHardDrive.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/backend/fsa/FsaConversions.h"
#include "velkor/support/StorDebug.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"

namespace {

constexpr uint32_t kPhysicalMember = 3;
constexpr auto kDataChunk = static_cast<EnumChunkType>(0);
constexpr auto kChunkOptimal = static_cast<EnumChunkState>(0);
constexpr auto kWriteCacheUnknown = static_cast<EnumLogicalDriveCacheMode>(0x7FFFFFFF);

}  // namespace

VelkLogicalDriveInfo::VelkLogicalDriveInfo(const FSA_CONTAINER_INFO_EXTND* record,
                                           const tag_FSA_CONTAINER_PARAMS* params,
                                           const tag_FSA_CONTAINER_PARAMS* mode)
    : record_(std::make_unique<FSA_CONTAINER_INFO_EXTND>()) {
  FsaInitContainerInfo(record_.get());
  if (record != nullptr) *record_ = *record;
  if (params != nullptr) params_ = *params;
  if (mode != nullptr) mode_ = *mode;
}

unsigned VelkLogicalDriveInfo::memberCount() const {
  return std::min<unsigned>(record_->numberOfElements, kFsaMaxContainerMembers);
}

uint32_t VelkLogicalDriveInfo::memberContainer() const {
  if (record_->hasDeviceMembers != 0) return kFsaNoContainer;
  for (unsigned i = 0; i < memberCount(); ++i) {
    const FSA_STORAGE_DEVICE& d = record_->members[i].device;
    // A container member names its container in the first word.
    if (d.storageDeviceType != kPhysicalMember && d.storageDeviceType != kFsaNoContainer &&
        d.storageDeviceType != 0xFFFFFFFF)
      return d.storageDeviceType;
  }
  return kFsaNoContainer;
}

VelkBasicLogicalDrive::VelkBasicLogicalDrive(VelkLogicalDriveInfo* info, VelkAdapter* adapter, unsigned long id,
                                             EnumRaidLevel level, unsigned long long size,
                                             unsigned long long paritySpace, EnumLogicalDeviceState state,
                                             bool blockedAccess)
    : BasicLogicalDrive(adapter, nullptr, id, state, level, size, paritySpace, blockedAccess, kWriteCacheUnknown,
                        false, false),
      info_(info) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020, "VelkBasicLogicalDrive::VelkBasicLogicalDrive()");
  setSubState(static_cast<EnumLogicalDeviceSubState>(0x7FFFFFFF));
  if (info_ == nullptr) return;
  const FSA_CONTAINER_INFO_EXTND& r = info_->record();
  char name[sizeof(r.name) + 1] = {};
  std::memcpy(name, r.name, sizeof(r.name));
  name_ = name;
  blockSize_ = info_->sectorSize();
  if (r.hasDeviceMembers != 0) {
    createChunks(info_, 0, 0);
  } else {
    addMembers();
  }
  applyContainerRecord(*info_);
}

void VelkBasicLogicalDrive::applyContainerRecord(const VelkLogicalDriveInfo& record) {
  const FSA_CONTAINER_INFO_EXTND& r = record.record();
  uniqueID_ = r.container.uid;

  // Stripe size in KB; a container built of others takes its members'.
  const auto wideStripe = [](const FSA_CONTAINER_INFO_EXTND& c) {
    return c.extendedContainerType == 26 || c.extendedContainerType == 50;
  };
  uint32_t chunk = r.chunkSize;
  if (!secondLevel_.empty()) {
    const FSA_CONTAINER_INFO_EXTND& first = secondLevel_[0]->record();
    if (r.containerType == 2 && wideStripe(r)) chunk = first.chunkSize;
    if (r.containerType == 5 || r.containerType == 6) {
      chunk = wideStripe(first) && secondLevel_.size() > 1 ? secondLevel_[1]->record().chunkSize : first.chunkSize;
    }
  }
  const uint32_t kb = chunk / 1024;
  const bool known = kb >= 2 && kb <= 1024 && (kb & (kb - 1)) == 0;
  stripeSize_ = static_cast<EnumStripeSize>(known ? kb : 1);
  if (adapter_ == nullptr || adapter_->getFeature(featCacheSupport) == 0) {
    readCacheSetting_ = writeCacheSetting_ = writeCacheMode_ = static_cast<EnumLogicalDriveCacheMode>(0);
    return;
  }
  const uint32_t readFlags = record.cacheParams().readSetting;
  const uint32_t writeFlags = record.cacheParams().writeSetting;
  const uint32_t modeBits = record.cacheMode().writeSetting;
  readCacheSetting_ = static_cast<EnumLogicalDriveCacheMode>(readFlags != 0 ? 2 : 1);
  writeCacheSetting_ = static_cast<EnumLogicalDriveCacheMode>((writeFlags & 0x1) != 0 ? 3 : (writeFlags & 0x2) != 0 ? 2 : 1);
  // Write-back runs only when the cache is protected: a battery that is
  // missing, failed or not known turns a protected-only cache off.
  const int battery = adapter_->getBatStatus();
  const bool batteryUnsafe = battery == 1 || battery == 2 || battery == 3 || battery == 4 || battery == 6;
  const bool off = (modeBits & 0x3) == 0 || ((modeBits & 0x1) != 0 && (modeBits & 0x8) != 0) ||
                   ((modeBits & 0x1) != 0 && batteryUnsafe);
  writeCacheMode_ = static_cast<EnumLogicalDriveCacheMode>(off ? 1 : 2);
}

void VelkBasicLogicalDrive::createChunks(VelkLogicalDriveInfo* record, uint64_t group, uint64_t depth) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkBasicLogicalDrive::createChunks()");
  auto* owner = static_cast<VelkAdapter*>(adapter_);
  auto* line = owner != nullptr ? dynamic_cast<FsaAdapterLine*>(owner->line()) : nullptr;
  FSA_CONTAINER_INFO_EXTND& e = record->record();
  const unsigned n = record->memberCount();
  if (e.hasDeviceMembers == 0) {
    if (depth > kMaxRecursion) {
      VelkErrorPrintf(__FILE__, __LINE__, "recursionLevel > %d", static_cast<int>(kMaxRecursion));
      return;
    }
    for (unsigned m = 0; m < n; ++m) {
      VelkLogicalDriveInfo* member =
          line != nullptr ? line->getLogicalInfoByContainerNum(e.members[m].device.storageDeviceType) : nullptr;
      if (member == nullptr) continue;
      secondLevel_.push_back(member);
      createChunks(member, m, depth + 1);
    }
    return;
  }
  const uint32_t sector = record->sectorSize();
  const int shift = sector == 512 ? 9 : 12;
  unsigned deadCount = 0;
  uint64_t chunkSize = 0;
  for (unsigned m = 0; m < n; ++m) {
    FSA_STORAGE_DEVICE& where = e.members[m].device;
    Addr address;
    address.setAdapterID(adapter_->getAddr().getAdapterID());
    address.setChannelID(where.busNumber);
    address.setDeviceID(fsaDeviceId(where));
    RaidObject* found = adapter_->getChild(address, true);
    HardDrive* drive = nullptr;
    if (found != nullptr && found->isInstanceOf("HardDrive")) {
      auto* candidate = static_cast<HardDrive*>(found);
      const bool sameBlocks = candidate->getBlockSize() == 0 || candidate->getBlockSize() == sector;
      if (sameBlocks) {
        drive = candidate;
      } else {
        // A drive of another block size is not this member: the member is
        // re-addressed to the placeholder position.
        where.busNumber = where.target = where.lun = 0xFFFF;
        address.setChannelID(0xFFFF);
        address.setDeviceID(0xFFFFFFFF);
        RaidObject* again = adapter_->getChild(address, true);
        drive = again != nullptr && again->isInstanceOf("HardDrive") ? static_cast<HardDrive*>(again)
                                                                      : addDeadHardDrive(adapter_, address, false);
      }
    } else {
      drive = addDeadHardDrive(adapter_, address, false);
    }
    if (drive == nullptr) {
      VelkTracePrintf("createChunks():hardDrive object is null");
      continue;
    }
    const uint64_t start = e.members[m].offset >> shift;
    const uint64_t size = e.members[m].length >> shift;
    // The slices' own records are not read: the controller interface does
    // not offer that call, so a slice counts by its drive alone.
    auto own = std::make_unique<VelkChunk>(nullptr, drive, this, start, size, kDataChunk, group, kChunkOptimal, m, n);
    auto mirror = std::make_unique<VelkChunk>(nullptr, drive, this, start, size, kDataChunk, group, kChunkOptimal, m, n);
    addChild(own.release());
    drive->addChild(mirror.release());
    if (chunkSize == 0) chunkSize = size;
    if (drive->getState() == PHYSICAL_DEVICE_FAILED) {
      ++deadCount;
      VelkTracePrintf("hd ad:%d ch:%d id:%d  (state == DRIVE_DEAD)  deadCount:%d",
                      static_cast<int>(adapter_->getAddr().getAdapterID()),
                      static_cast<int>(drive->getAddr().getChannelID()),
                      static_cast<int>(drive->getAddr().getDeviceID()), static_cast<int>(deadCount));
    }
  }
  addToParitySpace(paritySpaceOf(n, chunkSize));
  if (deadCount != 0) mergeDeadMembers(*record, deadCount);
}

uint64_t VelkBasicLogicalDrive::paritySpaceOf(uint64_t n, uint64_t s) const {
  const int level = static_cast<int>(raidLevel_);
  switch (level) {
    case 1: case 9: case 3: case 4: case 5: case 7: case 11:
      return s;
    case 2:
      return n * s / 2;
    case 16: case 17: case 18: case 19: {
      auto* owner = static_cast<VelkAdapter*>(adapter_);
      auto* line = owner != nullptr ? dynamic_cast<FsaAdapterLine*>(owner->line()) : nullptr;
      if (line == nullptr) return 0;
      const FSA_RAID6_OPTIONS& options = line->raid6Options();
      const uint64_t k = n > 4 ? n - 4 : 0;
      if (k >= kRaid6TableEntries) return 0;
      const FSA_RAID6_OPTION_ENTRY& entry = level <= 17 ? options.table1[k] : options.table2[k];
      const uint64_t p = entry.value1, d = entry.value2;
      if (p + d == 0) {
        VelkErrorPrintf(__FILE__, __LINE__,
                        level <= 17 ? "Raid6 parity and data count error." : "Raid6RS parity and data count error.");
        return 0;
      }
      return p * s * std::max<uint64_t>(n, 4) / (p + d);
    }
    default:
      return 0;
  }
}

void VelkBasicLogicalDrive::mergeDeadMembers(const VelkLogicalDriveInfo& record, unsigned deadCount) {
  const int level = static_cast<int>(getRaidLevelFromFsa(&record.record()));
  bool rebuilding = false;
  for (HardDrive* d : hardDrives_) {
    if (d->getState() == PHYSICAL_DEVICE_REBUILDING) rebuilding = true;
    if (d->getState() == PHYSICAL_DEVICE_FAILED) rebuilding = false;
  }
  const auto merge = [&](int s) { mergeStateProperty(static_cast<EnumLogicalDeviceState>(s)); };
  if ((level >= 1 && level <= 7) || (level >= 9 && level <= 12)) {
    if (deadCount == 1) {
      merge(rebuilding ? 11 : 3);
    } else {
      merge(1);
    }
  } else if (level >= 16 && level <= 19) {
    if (deadCount == 1) {
      merge(rebuilding ? 13 : 8);
    } else if (deadCount == 2) {
      merge(rebuilding ? 11 : 3);
    } else {
      merge(1);
    }
  } else {
    merge(1);
  }
}

void VelkBasicLogicalDrive::addMembers() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkBasicLogicalDrive::addMembers()");
  auto* owner = static_cast<VelkAdapter*>(adapter_);
  auto* line = owner != nullptr ? dynamic_cast<FsaAdapterLine*>(owner->line()) : nullptr;
  if (line == nullptr) return;
  FSA_CONTAINER_INFO_EXTND& e = info_->record();
  const unsigned n = info_->memberCount();
  for (unsigned g = 0; g < n; ++g) {
    VelkLogicalDriveInfo* member = line->getLogicalInfoByContainerNum(e.members[g].device.storageDeviceType);
    if (member == nullptr) continue;
    if (static_cast<int>(raidLevel_) != 14) {
      secondLevel_.push_back(member);
      createChunks(member, secondLevel_.size() - 1, 0);
    } else if (e.containerType == 5 || e.containerType == 6) {
      const FSA_CONTAINER_INFO_EXTND& inner = member->record();
      const unsigned count = member->memberCount();
      for (unsigned i = 0; i < count; ++i) {
        VelkLogicalDriveInfo* leaf = line->getLogicalInfoByContainerNum(inner.members[i].device.storageDeviceType);
        if (leaf != nullptr) addHiddenMember(leaf, g, i, count);
      }
    } else {
      addHiddenMember(member, g, g, n);
    }
  }
}

void VelkBasicLogicalDrive::addHiddenMember(VelkLogicalDriveInfo* member, uint64_t group, uint64_t position,
                                            uint64_t groupSize) {
  const uint64_t size = member->record().sizeInBytes >> 9;
  auto hidden = std::make_unique<VelkBasicLogicalDrive>(member, static_cast<VelkAdapter*>(adapter_),
                                                        member->containerNumber(),
                                                        getRaidLevelFromFsa(&member->record()), size, 0,
                                                        static_cast<EnumLogicalDeviceState>(2), false);
  for (Chunk* c : hidden->enumerateChunks()) c->setGroup(group);
  VelkBasicLogicalDrive* made = hidden.get();
  addChild(hidden.release());
  auto below = std::make_unique<VelkChunk>(nullptr, made, this, 0, size, kDataChunk, group, kChunkOptimal, position,
                                           groupSize);
  auto own = std::make_unique<VelkChunk>(nullptr, made, this, 0, size, kDataChunk, group, kChunkOptimal, position,
                                         groupSize);
  made->addChild(below.release());
  addChild(own.release());
  addToParitySpace(made->getParitySpace());
  mergeStateProperty(made->getState());
}

bool VelkBasicLogicalDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkBasicLogicalDrive") == 0) return true;
  return BasicLogicalDrive::isInstanceOf(className);
}

VelkPreservedLogicalDrive::VelkPreservedLogicalDrive(common::ByteView entry, VelkAdapter* adapter)
    : PreservedLogicalDrive(entry.u16le(0).value_or(0), entry.u16le(2).value_or(0), entry.u32le(4).value_or(0),
                            entry.u64le(8).value_or(0)),
      adapter_(adapter) {}

bool VelkPreservedLogicalDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkPreservedLogicalDrive") == 0) return true;
  return PreservedLogicalDrive::isInstanceOf(className);
}
