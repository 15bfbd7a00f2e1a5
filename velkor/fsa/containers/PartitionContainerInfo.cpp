#include "velkor/fsa/containers/PartitionContainerInfo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/TaskView.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kFeatureLogicalDeviceSet = 0x200;
constexpr uint32_t kFeatureBadStripes = 0x1000000;
constexpr uint32_t kSecondOptionsPowerManagement = 0x4;
constexpr FSA_STATUS kNoSuchContainer = 11;
constexpr FSA_STATUS kUnknownType = 61;
constexpr FSA_STATUS kMemberUnreadable = 6;

// Container checks this path asks (answer mode: true when the container
// exists and the condition holds).
constexpr uint64_t kIsSingleLevel = 0x2;
constexpr uint64_t kIsInSecondLevel = 0x8;
constexpr uint64_t kHasTasks = 0x40;
constexpr uint64_t kHasClearTask = 0x40000;
constexpr uint32_t kClearFunction = 3;

using Partition = std::array<uint8_t, kPartitionSize>;

// Little-endian fields of the firmware records; a field past a record's end reads 0.
uint8_t field8(common::ByteView b, size_t at) { return b.u8(at).value_or(0); }
uint16_t field16(common::ByteView b, size_t at) { return b.u16le(at).value_or(0); }
uint32_t field32(common::ByteView b, size_t at) { return b.u32le(at).value_or(0); }
uint64_t field64(common::ByteView b, size_t at) { return b.u64le(at).value_or(0); }
common::ByteView infoRecordBytes(const cttype& r) { return common::ByteView(r.bytes, sizeof r.bytes); }

uint64_t start(const Partition& p) { return field64(p, 256); }
uint64_t count(const Partition& p) { return field64(p, 264); }
bool onDrive(const Partition& p) { return start(p) != 0 || field32(p, 48) == 8; }

uint32_t memberCount(const cttype& r) { return field32(infoRecordBytes(r), 0); }
uint32_t memberIndex(const cttype& r, uint32_t i) { return i < kFsaMaxContainerMembers ? field32(infoRecordBytes(r), 20 + 4 * i) : 0; }
uint32_t flags(const cttype& r) { return field32(infoRecordBytes(r), 12); }

uint32_t serialOf(const FSAAPI_CONTEXT& c) { return c.adapterList[0].serial0; }

// The standard identifier of a container number: the number, its UID and
// the adapter's serial number.
tag_FSA_CONTAINER standardId(FSAAPI_CONTEXT& c, uint32_t number) {
  tag_FSA_CONTAINER t;
  t.number = number;
  CTGetUid(&c, number, &t.uid);
  t.adapterSerial = serialOf(c);
  return t;
}

int mirrorStatusOf(uint32_t code) {
  switch (code & 0x7F) {
    case 1: return 4;
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    default: return 0;
  }
}

// What one call reads, each record once: container records and in-memory
// partition entries by their numbers. The checks that the firmware's state
// is asked again for (the container checks, the morph roles) do not use it.
class Reads {
 public:
  explicit Reads(FSAAPI_CONTEXT& c) : c_(c) {}
  const Partition& partition(uint32_t index) {
    auto it = partitions_.find(index);
    if (it != partitions_.end()) return it->second;
    Partition p{};
    CT_GetPartitionInMemory(&c_, index, p.data());
    return partitions_.emplace(index, p).first->second;
  }
  // false when the container cannot be read.
  bool container(uint32_t number, cttype* record, uint32_t* type) {
    auto it = containers_.find(number);
    if (it == containers_.end()) {
      Entry e;
      e.read = CT_GetContainer(&c_, number, &e.record, &e.type);
      it = containers_.emplace(number, e).first;
    }
    if (record != nullptr) *record = it->second.record;
    if (type != nullptr) *type = it->second.type;
    return it->second.read;
  }

 private:
  struct Entry {
    bool read = false;
    uint32_t type = 0;
    cttype record{};
  };
  FSAAPI_CONTEXT& c_;
  std::map<uint32_t, Partition> partitions_;
  std::map<uint32_t, Entry> containers_;
};

// The container checks this path asks, in answer mode; they read the
// container record and its partitions from the controller again.
bool containerIs(FSAAPI_CONTEXT& c, uint32_t number, uint64_t mask) {
  if (number >= CT_GetLogicalDeviceSlots(&c)) return true;  // above the highest number: fails, exists
  FsaContainerState& state = FsaContainerStateOf(c);
  if ((mask & (kHasTasks | kHasClearTask)) != 0) {
    if (state.taskView == nullptr) FsaRaise(FSA_STS_NOT_IMPLEMENTED);  // no task list lent
    const std::vector<uint32_t> tasks = state.taskView->containerTasks(&c, number);
    if ((mask & kHasTasks) != 0 && !tasks.empty()) return true;
    if ((mask & kHasClearTask) != 0) {
      for (uint32_t f : tasks)
        if (f == kClearFunction) return true;
    }
  }
  cttype record{};
  uint32_t type = 0;
  if (!CT_GetContainer(&c, number, &record, &type)) return false;  // 11: does not exist
  if ((mask & (kIsSingleLevel | kIsInSecondLevel)) == 0) return false;
  if (type == 5 || type == 6 || type == 7) return false;
  bool multilevel = false;
  Partition ended{};
  bool endedOnDrive = false;
  uint32_t memberType = 0;
  bool haveMember = false;
  cttype member{};
  for (uint32_t i = 0; i < memberCount(record) && i < kFsaMaxContainerMembers; ++i) {
    const uint32_t index = memberIndex(record, i);
    if (index == 0) continue;
    Partition p{};
    CT_GetPartitionInMemory(&c, index, p.data());
    if (onDrive(p)) {
      if (multilevel) return true;  // 11 with the container existing
      ended = p;
      endedOnDrive = true;
      break;
    }
    multilevel = true;
    cttype m{};
    uint32_t t = 0;
    if (!CT_GetContainer(&c, field32(p, 40), &m, &t)) continue;
    if (!haveMember || memberType == 2 || memberType == 4 || memberType == 15 || memberType == 17 ||
        memberType == 18) {
      member = m;
      memberType = t;
      haveMember = true;
    }
  }
  if ((mask & kIsSingleLevel) != 0 && !multilevel) return true;  // 141
  if ((mask & kIsInSecondLevel) != 0) {
    if (multilevel) {
      if (!haveMember) return false;  // 128: exists-flag 0
      return false;
    }
    if (endedOnDrive && field16(ended, 76) != 0) return true;  // 142
  }
  return false;
}

// The extended type of a container built of others: the type t of the
// container its first member stands for, when every member is one of type t.
int32_t extendedFromMembers(Reads& reads, const cttype& record, bool stripe) {
  const uint32_t firstIndex = memberIndex(record, 0);
  if (memberCount(record) == 0 || firstIndex == 0) return stripe ? 2 : 3;
  const Partition& first = reads.partition(firstIndex);
  if (start(first) != 0) return stripe ? 2 : 3;
  uint32_t t = 0;
  if (!reads.container(field32(first, 40), nullptr, &t)) return stripe ? 2 : 3;
  const bool allowed = stripe ? (t >= 2 && t <= 4) || t == 15 || t == 18
                              : (t >= 1 && t <= 4) || t == 13 || t == 15 || t == 17 || t == 18;
  if (!allowed) return 22;
  for (uint32_t i = 0; i < memberCount(record) && i < kFsaMaxContainerMembers; ++i) {
    const uint32_t index = memberIndex(record, i);
    if (index == 0) continue;
    uint32_t mt = 0;
    if (!reads.container(field32(reads.partition(index), 40), nullptr, &mt)) break;
    if (mt != t) return 22;
  }
  if (stripe) {
    switch (t) {
      case 2: return 13;
      case 3: return 14;
      case 4: return 26;
      case 15: return 37;
      default: return 50;
    }
  }
  switch (t) {
    case 1: return 20;
    case 2: return 15;
    case 3: return 17;
    case 4: return 19;
    case 13: return 18;
    case 15: return 39;
    case 17: return 44;
    default: return 49;
  }
}

int32_t extendedType(FSAAPI_CONTEXT& c, Reads& reads, uint32_t type, const cttype& record, int depth = 0) {
  switch (type) {
    case 1: return extendedFromMembers(reads, record, false);
    case 2: return 1;
    case 3: return extendedFromMembers(reads, record, true);
    case 4: return 4;
    case 5:
    case 6: {
      cttype other{};
      uint32_t t = 0;
      if (depth > 4 || !reads.container(field32(infoRecordBytes(record), type == 5 ? 540 : 544), &other, &t)) return 6;
      return extendedType(c, reads, t, other, depth + 1);
    }
    case 7: return 16;
    case 8: return 21;
    case 9: return 9;
    case 10: return 13;
    case 11: return 14;
    case 12: return 15;
    case 13: return 11;
    case 15: return 34;
    case 17: return 40;
    case 18: return 45;
    default: return 22;
  }
}

// The RAID 10 and quick-initialisation checks of a stripe of containers.
void stripeChecks(Reads& reads, const cttype& record, FSA_CONTAINER_INFO_EXTND* info) {
  const int32_t ext = info->extendedContainerType;
  if (ext != 13 && ext != 26 && ext != 50) return;
  bool done = false;
  for (uint32_t i = 0; i < memberCount(record) && !done; ++i) {
    const uint32_t index = memberIndex(record, i);
    if (index == 0) continue;
    cttype member{};
    if (!reads.container(field32(reads.partition(index), 40), &member, nullptr)) continue;
    for (uint32_t j = 0; j < memberCount(member); ++j) {
      const uint32_t mi = memberIndex(member, j);
      if (mi == 0) continue;
      const Partition& p = reads.partition(mi);
      if ((field8(p, 100) & 0x80) != 0 || (field32(p, 84) & 0x80) != 0) {
        info->containerIsQuickInit = 1;
        done = true;
        break;
      }
    }
  }
  if (ext != 13) return;
  for (uint32_t i = 0; i < memberCount(record); ++i) {
    const uint32_t index = memberIndex(record, i);
    cttype mirror{};
    uint32_t t = 0;
    if (index == 0 || !reads.container(field32(reads.partition(index), 40), &mirror, &t) || t != 2 ||
        memberIndex(mirror, 0) == 0) {
      info->raid5IsNotRedundant = 1;
      return;
    }
    for (uint32_t j = 0; j < memberCount(mirror); ++j) {
      const uint32_t mi = memberIndex(mirror, j);
      if (mi == 0 || field32(reads.partition(mi), 84) != 0) {
        info->raid5IsNotRedundant = 1;
        return;
      }
    }
  }
}

void creationFrom(const Partition& p, FSA_CONTAINER_INFO_EXTND* info) {
  const uint32_t time = field32(p, 8);
  info->creationSerialNumber0 = field32(p, 12);
  info->creationSerialNumber1 = field32(p, 16);
  info->creationMonth = static_cast<uint8_t>(time & 0xF);
  info->creationDay = static_cast<uint8_t>((time >> 4) & 0x1F);
  info->creationHour = static_cast<uint8_t>((time >> 10) & 0x3F);
  info->creationMinute = static_cast<uint8_t>((time >> 16) & 0x3F);
  info->creationSecond = static_cast<uint8_t>((time >> 22) & 0x3F);
  info->creationYear = static_cast<uint16_t>(1900 + field8(p, 7));
  info->creationMethod = field8(p, 6);
  info->creationBuildNumber = field8(p, 4);
}

enum class Outcome { Filled, PassedOver, MirrorPassedOver };

// A member entry that names a container: its identifier in the first three
// words of the device.
void containerMember(FSA_PARTITION& m, const tag_FSA_CONTAINER& t) {
  m = FSA_PARTITION{};
  m.device.storageDeviceType = t.number;
  m.device.locationFlag = t.uid;
  m.device.busNumber = t.adapterSerial;
}

struct Raid6Entry {
  uint32_t parity = 0, data = 0;
};

// The adapter's RAID 6 geometry for n members (none below 4 or beyond the
// table's 32 entries).
Raid6Entry raid6Entry(const FSAAPI_CONTEXT& c, uint64_t n) {
  Raid6Entry g;
  if (n < 4 || n - 4 >= 32) return g;
  const uint32_t flags = field32(c.raid6Options, 16);
  const size_t at = ((flags & 1) != 0 ? 212 : 84) + 4 * (n - 4);
  g.parity = c.raid6Options[at + 1];
  g.data = static_cast<uint32_t>(c.raid6Options[at + 2] | c.raid6Options[at + 3] << 8);
  return g;
}

// A missing member's drive from the physical-presence table: each entry
// whose word 1 is the key of the partition held before the member's gives
// the entry at (second-level index x first-level count + member index + 1
// + its own place); the last such entry wins.
void presenceLookup(FSAAPI_CONTEXT& c, const Partition* held, const Partition* p, FSA_STORAGE_DEVICE& d) {
  const auto& table = FsaContainerStateOf(c).ppiTable;
  if (table.empty() || held == nullptr || p == nullptr) return;
  const uint32_t key = field32(*held, 164);
  for (size_t j = 0; j < table.size(); ++j) {
    if (table[j].word1 != key) continue;
    const size_t at = static_cast<size_t>(field16(*p, 80)) * field16(*p, 56) + field16(*p, 60) + 1 + j;
    if (at >= table.size()) continue;
    const int h = static_cast<int>(table[at].driveHandle);
    d.busNumber = FsaApiGetBusFromDeviceHandle(&c, h);
    d.target = FsaApiGetTargetFromDeviceHandle(&c, h);
    d.lun = FsaApiGetLunFromDeviceHandle(&c, h);
  }
}

struct Filled {
  Outcome outcome = Outcome::Filled;
  FSA_STATUS status = 1;
};

// A reconfiguration in progress (type 7): its participants, from the
// record's related numbers, become its member entries.
Filled morphRecord(FSAAPI_CONTEXT& c, uint32_t n, const cttype& record, FSA_CONTAINER_INFO_EXTND* info,
                   uint32_t size) {
  info->containerType = 16;
  info->morphStatus = 1;
  info->taskInProgress = 1;
  FsaContainerState& state = FsaContainerStateOf(c);
  if (state.osView != nullptr) {
    info->containerUsage = state.osView->usage(n);
    info->driveLetter = state.osView->driveLetter(n);
    info->diskNumber = state.osView->diskNumber(n);
  }
  CT_GetContainerDelay(&c, n, &info->containerDelay);
  info->morphContainer = standardId(c, n);
  const struct {
    size_t at;
    tag_FSA_CONTAINER FSA_CONTAINER_INFO_EXTND::*field;
  } peers[] = {{556, &FSA_CONTAINER_INFO_EXTND::morphPeer5},
               {552, &FSA_CONTAINER_INFO_EXTND::morphPeer7},
               {548, &FSA_CONTAINER_INFO_EXTND::morphPeer4},
               {544, &FSA_CONTAINER_INFO_EXTND::morphDestination},
               {540, &FSA_CONTAINER_INFO_EXTND::morphSource}};
  uint32_t count = 0;
  for (const auto& peer : peers) {
    const uint32_t number = field32(infoRecordBytes(record), peer.at);
    if (number == 0) continue;
    const tag_FSA_CONTAINER id = standardId(c, number);
    info->*(peer.field) = id;
    if (size < kFsaContainerInfoHeaderSize + sizeof(FSA_PARTITION) * (count + 1)) {
      return {Outcome::Filled, fsa_status::kBufferTooSmall};
    }
    containerMember(info->members[count++], id);
  }
  info->numberOfElements = count;
  if (CT_GetName(&c, n, info->name) != 1) std::memset(info->name, 0, 2);
  return {};
}

// Fills the record of container N (type T, record R).
Filled fill(FSAAPI_CONTEXT& c, Reads& reads, uint32_t n, uint32_t type, const cttype& record,
            FSA_CONTAINER_INFO_EXTND* info, uint32_t size) {
  FsaInitContainerInfo(info);
  info->container = standardId(c, n);
  info->containerFlags = 0;
  info->blockSize = 512;
  const uint32_t f = flags(record);
  uint32_t elements = memberCount(record);
  uint32_t firstIndex = memberIndex(record, 0);
  if ((type == 2 || type == 17) && firstIndex == 0) firstIndex = memberIndex(record, 1);
  Partition first{};
  if (firstIndex != 0) first = reads.partition(firstIndex);
  if ((field16(first, 238) & 1) != 0) info->containerFlags |= 0x40;
  if ((field16(first, 238) & 2) != 0) info->containerFlags |= 0x80;
  info->readOnly = (f >> 28) & 1;
  info->locked = (f >> 31) & 1;
  info->orphanMorph = (f >> 7) & 1;
  info->sizeInBytes = field64(infoRecordBytes(record), 4) * 512;
  info->chunkSize = field32(infoRecordBytes(record), 532) * 512;
  info->extendedContainerType = extendedType(c, reads, type, record);
  Filled result;
  bool mirrorPassOver = false;
  auto common = [&]() {
    info->raid5InitiallyRedundant = (field32(first, 84) & 0x40) == 0 ? 1 : 0;
    info->containerIsQuickInit = (field8(first, 100) & 0x80) != 0 ? 1 : 0;
  };
  switch (type) {
    case 1:
      info->containerType = 3;
      info->chunkSize = 0;
      if (elements == 1 && (field32(first, 84) & 0x100) != 0) {
        type = 2;
        elements = 2;
        info->containerType = 1;
        info->mirrorStatus = 5;
      }
      break;
    case 2:
    case 17: {
      info->containerType = type == 2 ? 1 : 40;
      if (type == 2) info->chunkSize = 0;
      info->mirrorStatus = type == 17 ? 4 : mirrorStatusOf(field8(first, 100));
      const bool healthyInit = (field32(first, 84) & 0x40) != 0 && field32(first, 64) == 0 && (field32(first, 84) & 0x80) == 0;
      info->raid5InitiallyRedundant = healthyInit ? 0 : 1;
      info->containerIsQuickInit = (field32(first, 84) & 0x80) != 0 ? 1 : 0;
      if (info->mirrorStatus == 2 || info->mirrorStatus == 3) {
        if (start(first) == 0) {
        } else if (field16(first, 52) == n) {
          info->slaveHalfOfMirror = 0;
          info->mirrorPartner = standardId(c, field16(first, 104));
        } else if (field16(first, 104) == n) {
          info->slaveHalfOfMirror = 1;
          info->mirrorPartner = standardId(c, field16(first, 52));
        } else {
          info->mirrorStatus = 0;
        }
      }
      if (info->mirrorStatus == 0) mirrorPassOver = true;
      break;
    }
    case 3:
      info->containerType = 2;
      stripeChecks(reads, record, info);
      break;
    case 4:
    case 15:
      info->containerType = type == 4 ? 4 : 34;
      if (type == 15 && (f & (1u << 21)) != 0) {
        info->containerFlags |= 2;
      } else if ((f & (1u << 20)) != 0) {
        info->containerFlags |= 1;
      } else if ((f & (1u << 22)) != 0) {
        info->containerFlags |= 4;
      }
      common();
      break;
    case 18:
      if (field8(first, 227) == 2) info->containerFlags |= 0x100;
      info->containerType = 45;
      common();
      break;
    case 8:
      info->containerType = 21;
      info->chunkSize = 0;
      info->orphanMorph = 0;
      break;
    case 5:
    case 6:
      info->containerType = static_cast<int32_t>(type);
      info->snapshotOriginal = standardId(c, field32(infoRecordBytes(record), type == 5 ? 552 : 548));
      containerMember(info->members[0], standardId(c, field32(infoRecordBytes(record), type == 5 ? 540 : 544)));
      if (record.bytes[559] != 0) info->containerFlags |= 0x10;
      if (record.bytes[558] != 0) info->containerFlags |= 0x20;
      elements = 1;
      break;
    case 7:
      return morphRecord(c, n, record, info, size);
    default:
      info->containerType = 22;
      return {Outcome::Filled, kUnknownType};
  }
  // G1-G3.
  if ((c.supplementOptions2 & kSecondOptionsPowerManagement) != 0) {
    info->pmState = field32(first, 240);
    info->pmStandbyTimer = field32(first, 244) / 60;
    info->pmOffTimer = field32(first, 248) / 60;
    info->pmVerifyTimer = field32(first, 252) / 60;
  }
  if ((record.bytes[17] & 0x2) != 0) {
    info->containerFlags |= 0x8;
    if (containerIs(c, n, kIsSingleLevel)) ++elements;
  }
  CT_GetContainerDelay(&c, n, &info->containerDelay);
  info->taskInProgress = containerIs(c, n, kHasTasks) ? 1 : 0;
  // G4: the morph roles, from the first partition read again.
  if (info->orphanMorph == 0 && firstIndex != 0) {
    Partition q{};
    CT_GetPartitionInMemory(&c, firstIndex, q.data());
    if (field8(q, 90) != 0 || field8(q, 91) != 0 || field8(q, 106) != 0) {
      info->taskInProgress = 1;
      info->morphContainer = standardId(c, field8(q, 79));
      if (field8(q, 106) != 0) info->morphPeer7 = standardId(c, field8(q, 106));
      if (field8(q, 142) != 0) info->morphPeer4 = standardId(c, field8(q, 142));
      if (field8(q, 91) != 0) info->morphDestination = standardId(c, field8(q, 91));
      if (field8(q, 90) != 0) info->morphSource = standardId(c, field8(q, 90));
      if (field8(q, 143) != 0) info->morphPeer5 = standardId(c, field8(q, 143));
      if (field8(q, 90) != 0) {
        const uint16_t own = field16(q, 52);
        info->morphStatus = own == field8(q, 106) ? 7 : own == field8(q, 143) ? 5 : own == field8(q, 142) ? 4
                            : own == field8(q, 91)  ? 3
                                                : 2;
      }
    }
  }
  // G5.
  FsaContainerState& state = FsaContainerStateOf(c);
  info->containerUsage = state.osView != nullptr ? state.osView->usage(n) : 0;
  info->numberOfElements = elements;
  if (size < kFsaContainerInfoHeaderSize + sizeof(FSA_PARTITION) * static_cast<size_t>(elements)) {
    return {Outcome::Filled, fsa_status::kBufferTooSmall};
  }
  // G6: a snapshot has no member entries beyond its first and no name.
  if (type == 5 || type == 6) {
    if (state.osView != nullptr) {
      info->driveLetter = state.osView->driveLetter(n);
      info->diskNumber = state.osView->diskNumber(n);
    }
    return result;
  }
  // Member entries.
  bool firstMember = true;
  uint32_t dead = 0;
  const Partition* last = nullptr;
  for (uint32_t i = 0; i < elements; ++i) {
    FSA_PARTITION& m = info->members[i];
    const uint32_t index = memberIndex(record, i);
    const Partition* p = index != 0 ? &reads.partition(index) : nullptr;
    const Partition* held = last;
    if (p != nullptr) last = p;
    if (last != nullptr && i < 32 && ((field32(*last, 64) >> i) & 1) != 0) ++dead;
    if (p != nullptr && field32(*p, 40) != kNone && onDrive(*p)) {
      if (firstMember) {
        info->hasDeviceMembers = 1;
        if (containerIs(c, n, kIsInSecondLevel)) {
          info->containerUsage = 0;
          info->parentContainer = standardId(c, info->slaveHalfOfMirror != 0 ? field16(*p, 108) : field16(*p, 72));
        }
        info->specialFlagMask = field16(*p, 62);
        const uint32_t st = field32(*p, 84);
        if (type == 2 || type == 17) {
          info->raid5IsNotRedundant = field32(*p, 64) != 0 || (st != 0 && (st & 0x80) == 0) ? 1 : 0;
        } else if (type == 4 || type == 15 || type == 18) {
          if ((st & 0x40) != 0 && (field8(*p, 100) & 0x80) != 0) {
            info->raid5IsNotRedundant = 0;
          } else if (st != 0) {
            info->raid5IsNotRedundant = 1;
          }
        }
        if (field16(*p, 54) != 0 || field16(*p, 58) != 0) {
          if (field8(*p, 59) == n) {
            info->parentContainer = standardId(c, field8(*p, 55));
          } else if (field8(*p, 58) == n) {
            info->parentContainer = standardId(c, field8(*p, 54));
          }
        }
      }
      uint64_t sliceSize = 0, maxSize = 0, word1 = 0;
      uint32_t handle = 0;
      CT_GetSliceInfo(&c, field32(*p, 40), &sliceSize, &maxSize, &word1, &handle, nullptr, nullptr);
      m.device = FSA_STORAGE_DEVICE{};
      m.device.storageDeviceType = 0;
      const int h = static_cast<int>(handle);
      m.device.busNumber = FsaApiGetBusFromDeviceHandle(&c, h);
      m.device.target = FsaApiGetTargetFromDeviceHandle(&c, h);
      m.device.lun = FsaApiGetLunFromDeviceHandle(&c, h);
      m.device.adapterSerial = c.adapterSerial;
      m.offset = start(*p) * info->blockSize;
      m.length = count(*p) * info->blockSize;
      creationFrom(*p, info);
      firstMember = false;
    } else if (p != nullptr && field32(*p, 40) != kNone) {
      const uint32_t memberNumber = field32(*p, 40);
      containerMember(m, standardId(c, memberNumber));
      cttype member{};
      uint32_t memberType = 0;
      const bool readable = reads.container(memberNumber, &member, &memberType);
      if (firstMember) {
        info->specialFlagMask = field16(*p, 62);
        const uint32_t mf = readable ? memberIndex(member, 0) : 0;
        if (mf != 0) {
          const Partition& mp = reads.partition(mf);
          if (field16(mp, 54) != 0) {
            if (field8(mp, 59) == n) {
              info->parentContainer = standardId(c, field8(mp, 55));
            } else if (field8(mp, 58) == n) {
              info->parentContainer = standardId(c, field8(mp, 54));
            }
          }
        }
      }
      if ((info->mirrorStatus == 0 || info->mirrorStatus == 4) && readable && (memberType == 2 || memberType == 17)) {
        uint32_t mi = memberIndex(member, 0);
        if (mi == 0) mi = memberIndex(member, 1);
        if (mi != 0) {
          const Partition& mp = reads.partition(mi);
          info->mirrorStatus = mirrorStatusOf(field8(mp, 100));
          if (info->mirrorStatus == 2 || info->mirrorStatus == 3) {
            if (field16(mp, 72) == n) {
              info->slaveHalfOfMirror = 0;
              info->mirrorPartner = standardId(c, field16(mp, 108));
            } else if (field16(mp, 108) == n) {
              info->slaveHalfOfMirror = 1;
              info->mirrorPartner = standardId(c, field16(mp, 72));
            } else {
              mirrorPassOver = true;
            }
          }
        }
      }
      creationFrom(*p, info);
      firstMember = false;
    } else if (containerIs(c, n, kIsSingleLevel)) {
      // A member not found on the drives.
      m.device = FSA_STORAGE_DEVICE{};
      m.device.storageDeviceType = 1;
      m.device.busNumber = m.device.target = m.device.lun = 255;
      m.offset = 0;
      presenceLookup(c, held, last, m.device);
      const uint64_t total = field64(infoRecordBytes(record), 4) * 512;
      const uint32_t k = memberCount(record);
      // Each divisor is guarded: a record with too few members, or a RAID 6
      // table entry without data members, leaves the length 0.
      if (type == 2 || type == 7 || type == 17) {
        m.length = total;
      } else if (type == 4 && k > 1) {
        m.length = total / (k - 1);
      } else if (type == 15 && k > 2) {
        m.length = total / (k - 2);
      } else if (type == 18 && k != 0) {
        const Raid6Entry g = raid6Entry(c, k);
        if (g.data != 0) m.length = (total / k) * (g.parity + g.data) / g.data;
      }
      info->hasDeviceMembers = 1;
    }
  }
  // F7: every member dead.
  if (elements != 0 && dead == elements) CT_ReConfig(&c, 0);
  // F8.
  if (mirrorPassOver) return {Outcome::MirrorPassedOver, 1};
  if ((info->mirrorStatus == 4 && info->slaveHalfOfMirror != 0) || CT_CheckConflicts(&c, n) == 0) {
    return {Outcome::PassedOver, 1};
  }
  // F9.
  if (CT_GetName(&c, n, info->name) != 1) std::memset(info->name, 0, 2);
  if ((info->slaveHalfOfMirror != 0 && info->mirrorStatus == 3) || containerIs(c, n, kHasClearTask)) {
    info->containerUsage = 0;
    info->driveLetter = 0;
    info->diskNumber = -1;
    info->maxFileSystemExtension = 0;
  } else if (state.osView != nullptr) {
    info->driveLetter = state.osView->driveLetter(n);
    info->diskNumber = state.osView->diskNumber(n);
  }
  info->badStripeCount = 0;
  if ((c.supplementFeatureBits & kFeatureBadStripes) != 0) {
    std::array<uint8_t, 8> bst{};
    unsigned p1 = info->container.uid, p2 = 0, p3 = 0;
    if (CT_SendReceiveFIB(&c, 227, &p1, &p2, &p3, nullptr, 0, bst.data(), 8, 0) == 1) {
      info->badStripeCount = field32(bst, 4);
    }
  }
  return result;
}

bool onlineListPresent(const FSAAPI_CONTEXT& c) { return (c.supplementFeatureBits & kFeatureLogicalDeviceSet) != 0; }

const std::vector<uint8_t>* offlineRecordOf(FSAAPI_CONTEXT& c, uint32_t n) {
  for (const auto& r : offlineContainerRecords(c))
    if (r.size() >= 24 && field32(r, 20) == n) return &r;
  return nullptr;
}

FSA_STATUS convertOffline(FSAAPI_CONTEXT& c, const std::vector<uint8_t>& r, FSA_CONTAINER_INFO_EXTND* info,
                          uint32_t size) {
  std::vector<uint8_t> copy(r);
  copy.resize(kLogDevInfoSize, 0);
  const auto room = static_cast<unsigned>((size - kFsaContainerInfoHeaderSize) / sizeof(FSA_PARTITION));
  CT_ConvertCtrInfo(&c, copy.data(), info, room);
  return 1;
}

}  // namespace

int32_t GetExtendedType(FSAAPI_CONTEXT* c, uint32_t, uint32_t type, const cttype& record) {
  Reads reads(*c);
  return extendedType(*c, reads, type, record);
}

FSA_STATUS FsaPartitionGetMostContainerInfo2(FSAAPI_CONTEXT& c, int32_t next, const tag_FSA_CONTAINER* container,
                                             FSA_CONTAINER_INFO_EXTND* info, uint32_t size) {
  Reads reads(c);
  cttype record{};
  uint32_t type = 0;
  if (next == 0) {
    if (container == nullptr) return fsa_status::kBadParameter;
    const uint32_t n = container->number;
    if (reads.container(n, &record, &type)) {
      const Filled f = fill(c, reads, n, type, record, info, size);
      return f.outcome == Outcome::Filled ? f.status : kNoSuchContainer;
    }
    if (onlineListPresent(c)) {
      const std::vector<uint8_t>* r = offlineRecordOf(c, n);
      return r != nullptr ? convertOffline(c, *r, info, size) : kNoSuchContainer;
    }
    return CT_GetPhantomContainer2(&c, n, info, size) == 1 ? 1 : kNoSuchContainer;
  }
  uint64_t n = 0;
  const bool fromTheStart = container == nullptr || container->number == kNone;
  if (fromTheStart) {
    if (onlineListPresent(c)) CT_UpdateContainerLists(&c);
  } else {
    n = uint64_t{container->number} + 1;
  }
  const uint64_t slots = CT_GetLogicalDeviceSlots(&c);
  for (; n < slots; ++n) {
    const auto number = static_cast<uint32_t>(n);
    bool read = false;
    if (onlineListPresent(c)) {
      const auto& online = onlineContainerList(c);
      if (std::find(online.begin(), online.end(), number) != online.end()) {
        if (!reads.container(number, &record, &type)) return kMemberUnreadable;
        read = true;
      } else if (const std::vector<uint8_t>* r = offlineRecordOf(c, number)) {
        return convertOffline(c, *r, info, size);
      }
    } else {
      read = reads.container(number, &record, &type);
      if (!read && CT_GetPhantomContainer2(&c, number, info, size) == 1) return 1;
    }
    if (!read) continue;
    const Filled f = fill(c, reads, number, type, record, info, size);
    if (f.outcome == Outcome::Filled) return f.status;
    // A container passed over: a walk asked without a container ends with
    // 11; one asked after a container ends with 17 past the container
    // count, else goes on with the next number (as it always does after a
    // mirror passed over).
    if (f.outcome == Outcome::PassedOver) {
      if (container == nullptr) return kNoSuchContainer;
      if (n > CT_GetContainerCount(&c, nullptr, nullptr, nullptr, nullptr, 0)) return kFsaNoMoreContainers;
    }
  }
  return kFsaNoMoreContainers;
}
