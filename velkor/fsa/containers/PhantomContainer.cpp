// Phantom containers: a container number the controller no longer lists
// while partitions of it are still on the drives. Its record is rebuilt from
// the sorted partition list of the container cache alone: the partitions of
// the newest creation that name the number at one of their levels, as a
// snapshot of a pair or as a participant of a morph.
#include <cstring>
#include <iterator>
#include <memory>

#include "velkor/fsa/containers/ContainerLists.h"
#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/PartitionConflicts.h"
#include "velkor/fsa/containers/PartitionContainerInfo.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/transport/AdapterCalls.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr size_t kYear = 7, kTime = 8, kWordC = 12, kWordD = 16, kAge = 20, kHandle = 40, kType1 = 48,
                 kNumber1 = 52, kPairA = 54, kPairB = 55, kMembers1 = 56, kFurtherA = 58, kFurtherB = 59,
                 kIndex1 = 60, kType2 = 68, kNumber2 = 72, kMembers2 = 76, kSnapStripe = 78, kMorph = 79,
                 kIndex2 = 80, kSource = 90, kDestination = 91, kStripe1 = 92, kStripe2 = 96, kMirrorState = 100,
                 kPartner1 = 104, kPartner2 = 108, kRole7 = 106, kReadOnly = 128, kRole4 = 142, kRole5 = 143,
                 kPresenceKey = 164;
constexpr uint32_t kPassThrough = 8;
constexpr int kMaxMorphDepth = 4;  // a chain of destinations that comes back is cut here

// Firmware type code to container type.
int32_t typeMap(uint32_t t) {
  switch (t) {
    case 1: return 3;
    case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    case 15: return 34;
    case 17: return 40;
    case 18: return 45;
    default: return 22;
  }
}

int32_t mirrorStatusOf(uint32_t code) {
  switch (code) {
    case 1: return 4;
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    default: return 0;
  }
}

// The extended type of a second-level match: member kind across, container
// type down.
int32_t extendedOf(int32_t containerType, int32_t memberKind) {
  static constexpr int32_t kinds[] = {1, 2, 3, 4, 34, 40, 45};
  static constexpr int32_t stripe[] = {13, 14, 22, 26, 22, 22, 50};
  static constexpr int32_t volume[] = {15, 17, 20, 19, 39, 44, 49};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    if (kinds[i] != memberKind) continue;
    if (containerType == 2) return stripe[i];
    if (containerType == 3) return volume[i];
  }
  return 22;
}

uint8_t b(const FSA_PARTITION_CACHE_ELEMENT& e, size_t at) { return e.partition[at]; }
bool freeSpace(const FSA_PARTITION_CACHE_ELEMENT& e) { return e.kind == kPceFree || e.kind == kPceFreeUninitialised; }
bool pairSet(const FSA_PARTITION_CACHE_ELEMENT& e) { return e.u16(kPairA) != 0; }

// The usable sectors of a RAID 6 of n members of `length` bytes, from the
// adapter's RAID 6 tables; 0 when the tables have no usable entry for n.
uint64_t raid6Sectors(const FSAAPI_CONTEXT& c, uint64_t n, uint64_t length, uint32_t blockSize) {
  if (n < 4 || n - 4 >= 32 || blockSize == 0) return 0;
  uint32_t flags = 0;
  flags = common::ByteView(c.raid6Options).u32le(16).value_or(0);
  const size_t at = ((flags & 1) != 0 ? 212 : 84) + 4 * (n - 4);
  const uint64_t p = c.raid6Options[at + 1];
  uint16_t d16 = 0;
  d16 = common::ByteView(c.raid6Options).u16le(at + 2).value_or(0);
  const uint64_t d = d16, e = d + p;
  const uint64_t k = e / n;
  if (e == 0 || k == 0) return 0;
  const uint64_t unit = k * 2048;
  const uint64_t m = length / blockSize;
  return n * d * unit * (m / unit) / e;
}

class Phantom {
 public:
  Phantom(FSAAPI_CONTEXT& c, uint32_t n, FSA_CONTAINER_INFO_EXTND* info, uint32_t size, int depth)
      : c_(c), n_(n), r_(info), depth_(depth),
        capacity_(size > kFsaContainerInfoHeaderSize
                      ? static_cast<uint32_t>((size - kFsaContainerInfoHeaderSize) / sizeof(FSA_PARTITION))
                      : 0),
        list_(CT_CachedPartitions(&c)) {}

  int build() {
    prepare();
    if (list_.empty()) {
      r_->container.number = kNone;
      return 0;
    }
    choose();
    for (const FSA_PARTITION_CACHE_ELEMENT& e : list_) {
      if (freeSpace(e) || e.u32(kHandle) == kNone) continue;
      if (e.start() == 0 && e.u32(kType1) != kPassThrough) continue;
      if (e.u32(kWordC) != chosenC_ || e.u32(kWordD) != chosenD_) continue;
      morphRoles(e);
      snapshot(e);
      if (e.u16(kNumber1) == n_) {
        if (e.u16(kMembers1) == 0) continue;
        firstLevel(e);
      }
      if (e.u16(kNumber2) == n_ && e.u16(kMembers2) != 0) secondLevel(e);
    }
    return finish();
  }

 private:
  void prepare() {
    std::memset(static_cast<void*>(r_), 0, kFsaContainerInfoHeaderSize + sizeof(FSA_PARTITION) * capacity_);
    r_->containerUsage = 3;
    r_->notConfigured = 1;
    r_->diskNumber = -1;
    r_->containerIsUnconfig = 1;
    r_->blockSize = 512;
    for (tag_FSA_CONTAINER* t : {&r_->parentContainer, &r_->mirrorPartner, &r_->snapshotOriginal, &r_->morphContainer,
                                 &r_->morphSource, &r_->morphDestination, &r_->morphPeer4, &r_->morphPeer7,
                                 &r_->morphPeer5})
      t->number = kNone;
  }

  bool belongs(const FSA_PARTITION_CACHE_ELEMENT& e) const {
    if (pairSet(e) && (b(e, kPairB) == n_ || b(e, kPairA) == n_)) return true;
    if (e.u16(kPartner1) != 0 && e.u16(kPartner1) == n_) return true;
    if (e.u16(kPartner2) != 0 && e.u16(kPartner2) == n_) return true;
    if (e.u16(kNumber1) == n_) return true;
    return e.u16(kNumber2) == n_ && e.u16(kMembers2) != 0;
  }
  bool morphCase(const FSA_PARTITION_CACHE_ELEMENT& e) const {
    const uint8_t destination = b(e, kDestination);
    if (b(e, kMorph) != n_ || destination == n_) return false;
    return (destination == e.u16(kNumber1) && e.u32(kType1) != 0) ||
           (destination == e.u16(kNumber2) && e.u32(kType2) != 0);
  }

  // Pass 1: the creation generation of the newest partitions of N.
  void choose() {
    const FSA_PARTITION_CACHE_ELEMENT* chosen = nullptr;
    for (const FSA_PARTITION_CACHE_ELEMENT& e : list_) {
      if (freeSpace(e) || e.u32(kHandle) == kNone || CT_IsConflictingPartition(&c_, e)) continue;
      if (e.start() == 0 && e.u32(kType1) != kPassThrough) break;  // member containers come last
      const bool morph = morphCase(e);
      if (morph) {
        identify();
        r_->container.uid = uidAt(e, 2);
        morph_ = true;
        match_ = 3;
      }
      if (!morph && !belongs(e)) continue;
      if (chosen == nullptr || chosen->u32(kTime) == 0) {
        chosen = &e;
        continue;
      }
      if (e.u32(kAge) == chosen->u32(kAge) && e.u32(kWordC) == chosen->u32(kWordC) &&
          e.u32(kWordD) == chosen->u32(kWordD))
        continue;
      if (b(e, kYear) > b(*chosen, kYear) || (b(e, kYear) == b(*chosen, kYear) && e.u32(kTime) > chosen->u32(kTime)))
        chosen = &e;
    }
    if (chosen != nullptr) {
      chosenC_ = chosen->u32(kWordC);
      chosenD_ = chosen->u32(kWordD);
    }
  }

  void identify() {
    if (identified_) return;
    identified_ = true;
    r_->container.number = n_;
    CTGetUid(&c_, n_, &r_->container.uid);
    r_->container.adapterSerial = c_.adapterList[0].serial0;
  }
  uint32_t uidAt(const FSA_PARTITION_CACHE_ELEMENT& e, uint32_t level) {
    uint32_t uid = 0;
    if (CT_GetContainerUIDFromPartition(&c_, e.partition.data(), &uid, level) != 1) uid = 0;
    return uid;
  }
  tag_FSA_CONTAINER identifier(uint32_t x, const FSA_PARTITION_CACHE_ELEMENT& e) {
    tag_FSA_CONTAINER t;
    t.number = x;
    CT_FindUidForCtrWithPartition(&c_, x, e.partition.data(), &t.uid, true);
    t.adapterSerial = c_.adapterList[0].serial0;
    return t;
  }
  tag_FSA_CONTAINER participant(uint32_t x, const FSA_PARTITION_CACHE_ELEMENT& e, uint32_t level) {
    tag_FSA_CONTAINER t;
    t.number = x;
    t.uid = uidAt(e, level);
    t.adapterSerial = c_.adapterList[0].serial0;
    return t;
  }
  void extension(const FSA_PARTITION_CACHE_ELEMENT& e) {
    std::memset(r_->partitionExtension, 0, sizeof r_->partitionExtension);
    std::memcpy(r_->partitionExtension, e.reserved.data(), e.reserved.size());
  }
  void creation(const FSA_PARTITION_CACHE_ELEMENT& e) {
    const uint32_t time = e.u32(kTime);
    r_->creationSerialNumber0 = e.u32(kWordC);
    r_->creationSerialNumber1 = e.u32(kWordD);
    r_->creationMonth = static_cast<uint8_t>(time & 0xF);
    r_->creationDay = static_cast<uint8_t>((time >> 4) & 0x1F);
    r_->creationHour = static_cast<uint8_t>((time >> 10) & 0x3F);
    r_->creationMinute = static_cast<uint8_t>((time >> 16) & 0x3F);
    r_->creationSecond = static_cast<uint8_t>((time >> 22) & 0x3F);
    r_->creationYear = static_cast<uint16_t>(1900 + b(e, kYear));
    r_->creationMethod = b(e, 6);
    r_->creationBuildNumber = b(e, 4);
  }
  void setParentFromPair(const FSA_PARTITION_CACHE_ELEMENT& e) {
    r_->parentContainer = identifier(b(e, kFurtherB) == n_ ? b(e, kPairB) : b(e, kPairA), e);
  }
  // A member written only where the caller's buffer has room for it.
  FSA_PARTITION* member(uint32_t index) { return index < capacity_ ? &r_->members[index] : nullptr; }
  void containerMember(FSA_PARTITION* m, const tag_FSA_CONTAINER& t) {
    if (m == nullptr) return;
    *m = FSA_PARTITION{};
    m->device.storageDeviceType = t.number;
    m->device.locationFlag = t.uid;
    m->device.busNumber = t.adapterSerial;
  }

  void morphRoles(const FSA_PARTITION_CACHE_ELEMENT& e) {
    const uint8_t m79 = b(e, kMorph), m142 = b(e, kRole4), m91 = b(e, kDestination), m106 = b(e, kRole7),
                  m90 = b(e, kSource), m143 = b(e, kRole5);
    if (n_ != m79 && n_ != m142 && n_ != m91 && n_ != m106 && n_ != m90 && n_ != m143) return;
    if (m142 != 0) {
      r_->morphPeer4 = participant(m142, e, 0);
      if (n_ == m142) r_->morphStatus = 4;
    }
    if (m91 != 0) {
      r_->morphDestination = participant(m91, e, 0);
      r_->morphContainer = participant(m79, e, 0);
      if (n_ == m91) r_->morphStatus = 3;
    }
    if (m106 != 0) {
      r_->morphPeer7 = participant(m106, e, 0);
      if (n_ == m106) r_->morphStatus = 7;
    }
    if (m79 != m90) {
      r_->morphContainer = participant(m79, e, 2);
      if (n_ == m79) r_->morphStatus = 1;
    }
    if (m90 != 0) {
      r_->morphSource = participant(m90, e, 0);
      if (n_ == m90) r_->morphStatus = 2;
    }
    if (m143 != 0) {
      r_->morphPeer5 = participant(m143, e, 0);
      if (n_ == m143) r_->morphStatus = 5;
    }
  }

  void snapshot(const FSA_PARTITION_CACHE_ELEMENT& e) {
    if (!pairSet(e) || (b(e, kPairB) != n_ && b(e, kPairA) != n_)) return;
    extension(e);
    r_->numberOfElements = 1;
    if (capacity_ == 0) FsaRaise(fsa_status::kBufferTooSmall);
    memberLength_ = e.count();
    r_->sizeInBytes += memberLength_ * 512;
    r_->chunkSize = b(e, kSnapStripe);
    creation(e);
    snapshotKind_ = typeMap(e.u32(kType2));
    if (b(e, kPairB) == n_) {
      r_->readOnly = 1;
      r_->containerType = 6;
      r_->snapshotOriginal = identifier(b(e, kPairA), e);
      containerMember(member(0), identifier(b(e, kFurtherB), e));
    } else {
      r_->readOnly = 0;
      r_->containerType = 5;
      r_->snapshotOriginal = identifier(b(e, kPairB), e);
      containerMember(member(0), identifier(b(e, kFurtherA), e));
    }
    match_ = 3;
  }

  void mirrorPair(uint32_t code, uint16_t partner, uint32_t own, const FSA_PARTITION_CACHE_ELEMENT& e) {
    r_->mirrorStatus = mirrorStatusOf(code);
    if (code != 3 && code != 4) return;
    if (partner == n_) {
      r_->slaveHalfOfMirror = 1;
      r_->mirrorPartner = identifier(own, e);
    } else {
      r_->slaveHalfOfMirror = 0;
      r_->mirrorPartner = identifier(partner, e);
    }
  }

  void firstLevel(const FSA_PARTITION_CACHE_ELEMENT& e) {
    if (match_ == 0) match_ = 1;
    identify();
    r_->container.uid = uidAt(e, 0);
    extension(e);
    r_->containerType = typeMap(e.u32(kType1));
    r_->hasDeviceMembers = 1;
    r_->readOnly = e.u32(kReadOnly) != 0 ? 1 : 0;
    memberLength_ = e.count();
    r_->sizeInBytes += memberLength_ * 512;
    creation(e);
    r_->chunkSize = e.u32(kStripe1) * 512;
    if (r_->containerType == 1) mirrorPair(b(e, kMirrorState), e.u16(kPartner1), e.u16(kNumber1), e);
    if (r_->numberOfElements == 0) r_->numberOfElements = e.u16(kMembers1);
    if (capacity_ < r_->numberOfElements) FsaRaise(fsa_status::kBufferTooSmall);
    if (FSA_PARTITION* m = member(e.u16(kIndex1))) {
      *m = FSA_PARTITION{};
      const int h = static_cast<int>(e.u32(kHandle));
      m->device.busNumber = FsaApiGetBusFromDeviceHandle(&c_, h);
      m->device.target = FsaApiGetTargetFromDeviceHandle(&c_, h);
      m->device.lun = FsaApiGetLunFromDeviceHandle(&c_, h);
      m->device.adapterSerial = c_.adapterSerial;
      m->offset = e.start() * r_->blockSize;
      m->length = e.count() * r_->blockSize;
    }
    presenceKey_ = e.u32(kPresenceKey);
    secondIndex_ = e.u16(kIndex2);
    if (e.u16(kMembers2) != 0) {
      r_->parentContainer = identifier(e.u16(kNumber2), e);
    } else if (pairSet(e)) {
      setParentFromPair(e);
    } else {
      r_->parentContainer.number = kNone;
    }
  }

  void secondLevel(const FSA_PARTITION_CACHE_ELEMENT& e) {
    if (match_ == 0) match_ = 2;
    identify();
    r_->container.uid = uidAt(e, 1);
    extension(e);
    r_->containerType = typeMap(e.u32(kType2));
    memberKind_ = typeMap(e.u32(kType1));
    r_->extendedContainerType = extendedOf(r_->containerType, memberKind_);
    r_->hasDeviceMembers = 0;
    r_->readOnly = e.u32(kReadOnly) != 0 ? 1 : 0;
    memberLength_ = e.count();
    creation(e);
    r_->chunkSize = r_->blockSize * e.u32(kStripe2);
    if (memberKind_ == 1) mirrorPair(b(e, kMirrorState), e.u16(kPartner2), e.u16(kNumber2), e);
    if (r_->numberOfElements == 0) r_->numberOfElements = e.u16(kMembers2);
    if (capacity_ < r_->numberOfElements) FsaRaise(fsa_status::kBufferTooSmall);
    containerMember(member(e.u16(kIndex2)), identifier(e.u16(kNumber1), e));
    if (pairSet(e)) setParentFromPair(e);
    FSA_PARTITION* at = member(position_);
    if (at != nullptr && at->device.storageDeviceType == e.u16(kNumber1) && r_->containerType == 2) {
      const uint64_t length = r_->blockSize * memberLength_;
      if (memberKind_ == 4) {
        r_->sizeInBytes += length * (e.u16(kMembers1) - 1u);
      } else if (memberKind_ == 1) {
        r_->sizeInBytes += length;
      } else if (memberKind_ == 45) {
        const uint64_t sectors = raid6Sectors(c_, e.u16(kMembers1), length, r_->blockSize);
        if (sectors == 0) FsaRaise(6);  // the RAID 6 size rule's failure
        r_->sizeInBytes += r_->blockSize * sectors;
      }
      ++position_;
    }
  }

  // The destination of a morph, rebuilt the same way for its size.
  void destinationSize() {
    const uint32_t destination = r_->morphDestination.number;
    if (destination == kNone || destination == n_ || depth_ >= kMaxMorphDepth) return;
    auto temp = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
    Phantom inner(c_, destination, temp.get(), sizeof(FSA_CONTAINER_INFO_EXTND), depth_ + 1);
    if (inner.build() == 1) r_->sizeInBytes = temp->sizeInBytes;
  }

  void missingDrives() {
    const auto& table = FsaContainerStateOf(c_).ppiTable;
    size_t t = 0;
    bool known = false;
    if (!table.empty()) {
      for (const FSA_PPI_ENTRY& p : table) known = known || p.word1 == presenceKey_;
      t = known ? static_cast<size_t>(r_->numberOfElements) * secondIndex_ + 1 : 0;
    }
    const uint64_t length = r_->blockSize * memberLength_;
    for (uint32_t k = 0; k < r_->numberOfElements && k < capacity_; ++k) {
      FSA_PARTITION& m = r_->members[k];
      if (m.offset != 0) continue;
      m = FSA_PARTITION{};
      m.device.storageDeviceType = 1;
      m.device.busNumber = m.device.target = m.device.lun = 255;
      if (!table.empty() && t + k < table.size()) {
        const uint32_t handle = table[t + k].driveHandle & 0xFFFF;
        if (handle != 0xFFFF) {
          const int h = static_cast<int>(handle);
          m.device.busNumber = FsaApiGetBusFromDeviceHandle(&c_, h);
          m.device.target = FsaApiGetTargetFromDeviceHandle(&c_, h);
          m.device.lun = FsaApiGetLunFromDeviceHandle(&c_, h);
        }
      }
      const int32_t type = r_->containerType;
      if (type == 1 || type == 2 || type == 4 || type == 34 || type == 40) m.length = length;
      if (type == 2 || type == 4) r_->sizeInBytes += length;
    }
  }

  int finish() {
    if (match_ == 0) {
      r_->container.number = kNone;
      return 0;
    }
    identify();
    const uint64_t length = r_->blockSize * memberLength_;
    if (morph_) {
      r_->containerType = r_->extendedContainerType = 16;
      r_->mirrorStatus = 0;
      r_->containerUsage = 3;
      r_->notConfigured = 1;
      r_->readOnly = 0;
      r_->driveLetter = '?';
      r_->hasDeviceMembers = 0;
      r_->parentContainer.number = kNone;
      r_->morphStatus = 1;
      destinationSize();
      for (const tag_FSA_CONTAINER* t : {&r_->morphPeer4, &r_->morphDestination, &r_->morphContainer,
                                         &r_->morphSource, &r_->morphPeer5, &r_->morphPeer7}) {
        if (t->number == kNone) continue;
        if (r_->numberOfElements >= capacity_) FsaRaise(fsa_status::kBufferTooSmall);
        FSA_PARTITION& m = r_->members[r_->numberOfElements++];
        m = FSA_PARTITION{};
        m.device.storageDeviceType = t->number;
        m.device.locationFlag = t->uid;
        m.device.busNumber = c_.adapterList[0].serial0;
      }
    } else if (match_ == 1) {
      missingDrives();
    } else if (match_ == 2) {
      for (uint32_t k = 0; k < r_->numberOfElements && k < capacity_; ++k) {
        if (r_->members[k].device.storageDeviceType != 0) continue;
        r_->members[k].device.storageDeviceType = kNone;
        if (r_->containerType == 2 || r_->containerType == 4) r_->sizeInBytes += length;
      }
    }
    if (match_ != 2) {
      if (r_->containerType == 4 || snapshotKind_ == 4) {
        r_->sizeInBytes -= length;
      } else if (r_->containerType == 1 || snapshotKind_ == 1) {
        r_->sizeInBytes = length;
      }
    }
    if (r_->containerType == 45 || snapshotKind_ == 45) {
      r_->sizeInBytes = r_->blockSize * raid6Sectors(c_, r_->numberOfElements, memberLength_ * 512, r_->blockSize);
    }
    for (const FSA_PARTITION_CACHE_ELEMENT& e : list_) {
      if (freeSpace(e) || (e.start() == 0 && e.u32(kType1) != kPassThrough)) continue;
      if (match_ == 2 && e.u16(kNumber2) != n_) {
        for (uint32_t k = 0; k < r_->numberOfElements && k < capacity_; ++k) {
          if (r_->members[k].device.storageDeviceType != e.u16(kNumber1)) continue;
          r_->members[k].device.storageDeviceType = kNone;
          break;
        }
      }
      if (match_ == 1 && e.u16(kNumber1) == r_->parentContainer.number) {
        std::memset(static_cast<void*>(r_), 0, kFsaContainerInfoHeaderSize);
        return 0;
      }
    }
    return 1;
  }

  FSAAPI_CONTEXT& c_;
  uint32_t n_;
  FSA_CONTAINER_INFO_EXTND* r_;
  int depth_;
  uint32_t capacity_;
  // A copy: the cache may be rebuilt by the event thread meanwhile.
  const std::vector<FSA_PARTITION_CACHE_ELEMENT> list_;
  uint32_t chosenC_ = 0, chosenD_ = 0;
  int match_ = 0;
  bool morph_ = false;
  bool identified_ = false;
  uint64_t memberLength_ = 0;
  int32_t memberKind_ = 0;
  int32_t snapshotKind_ = 22;
  uint32_t presenceKey_ = 0;
  uint32_t secondIndex_ = 0;
  uint32_t position_ = 0;
};

}  // namespace

int CT_GetPhantomContainer2(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_INFO_EXTND* info, uint32_t size) {
  CT_UpdateCache(c);
  Phantom phantom(*c, number, info, size, 0);
  return phantom.build();
}
