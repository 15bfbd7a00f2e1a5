#include "velkor/fsa/containers/ParameterChecks.h"

#include <array>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/CreationLimits.h"
#include "velkor/fsa/containers/FirmwareTypes.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/transport/AdapterCalls.h"

namespace {

// Container record fields.
constexpr size_t kCrMembers = 0, kCrFlags = 12, kCrIndexes = 20, kCrRelatedA = 540, kCrRelatedB = 544,
                 kCrThird = 548, kCrSnapshotByte = 557;
constexpr uint32_t kCrFlagHidden = 1u << 7, kCrFlagReadOnly = 1u << 28, kCrFlagLocked = 1u << 31;
constexpr unsigned kCrIndexCount = 128;
// CheckedPartition record fields.
constexpr size_t kPrSlice = 40, kPrType1 = 48, kPrPair = 54, kPrSecondCount = 76, kPrDeadMask = 64, kPrWordE = 100,
                 kPrPartner = 104, kPrStart = 256;
constexpr uint32_t kUsageNetware = 11, kUsageOpen = 13;
constexpr uint32_t kTaskClear = 3;
constexpr uint32_t kPerDriveLimit = 10;
constexpr uint64_t kSpaceAlign = 65536;

struct CheckedRecord {
  std::array<uint8_t, kContainerRecordSize> bytes{};
  uint32_t type = 0;
  uint32_t u32(size_t at) const { return common::ByteView(bytes).u32le(at).value_or(0); }
};

bool readRecord(FSAAPI_CONTEXT* c, uint32_t number, CheckedRecord& r) {
  cttype record{};
  uint32_t status = 0;
  if (!CT_GetContainer(c, number, &record, &status)) return false;
  std::copy(std::begin(record.bytes), std::end(record.bytes), r.bytes.begin());
  r.type = status;
  return true;
}

struct CheckedPartition {
  std::array<uint8_t, kPartitionRecordSize> bytes{};
  uint32_t u32(size_t at) const { return common::ByteView(bytes).u32le(at).value_or(0); }
  uint16_t u16(size_t at) const { return common::ByteView(bytes).u16le(at).value_or(0); }
  uint64_t start() const { return common::ByteView(bytes).u64le(kPrStart).value_or(0); }
};

const FsaContainerTaskView& tasks(FSAAPI_CONTEXT* c) {
  const FsaContainerTaskView* view = FsaContainerStateOf(*c).taskView;
  if (view == nullptr) FsaRaise(FSA_STS_NOT_IMPLEMENTED);  // the task lists are not lent yet
  return *view;
}

int usageOf(FSAAPI_CONTEXT* c, uint32_t number) {
  FsaContainerOsView* os = FsaContainerStateOf(*c).osView;
  if (os == nullptr) FsaRaise(FSA_STS_NOT_IMPLEMENTED);  // the OS view of containers is not lent yet
  return os->usage(number);
}

uint32_t visibleLimit(FSAAPI_CONTEXT* c) { return CT_GetCreationLimits(c).visibleLimit; }

bool isSnapshot(uint32_t type) { return type == fsa_fw::kSnapshotRw || type == fsa_fw::kSnapshotRo; }

// The checks after the table's rows: what the container is made of.
FSA_STATUS structure(FSAAPI_CONTEXT* c, uint32_t number, uint64_t mask, const CheckedRecord& rec, int* exists) {
  if (isSnapshot(rec.type)) {
    if ((mask & kPckNotMultilevel) != 0) return 107;
    uint32_t first = rec.u32(kCrRelatedA), second = rec.u32(kCrRelatedB);
    if (number != rec.u32(kCrThird)) std::swap(first, second);
    if (rec.bytes[kCrSnapshotByte] != 0) return 1;
    int e = 1;
    FSA_STATUS st = PCK_ContainerIsRet(c, first, mask & 0x43240, &e);
    if (st != 1 && st != 11) return st;
    st = PCK_ContainerIsRet(c, second, mask & 0x40040, &e);
    return st == 11 ? 1 : st;
  }
  if (rec.type == fsa_fw::kReconfiguring) return 1;

  bool multilevel = false, sawMember = false, deadMembers = false, haveDrive = false;
  CheckedPartition drive;
  CheckedRecord representative;
  uint32_t representativeType = 0;
  bool haveRepresentative = false;
  for (unsigned k = 0; k < kCrIndexCount; ++k) {
    const uint32_t index = rec.u32(kCrIndexes + 4 * k);
    if (index == 0) continue;
    CheckedPartition p;
    CT_GetPartitionInMemory(c, index, p.bytes.data());
    if (p.start() != 0 || p.u32(kPrType1) == fsa_fw::kPassThrough) {
      if (sawMember) return 11;
      drive = p;
      haveDrive = true;
      if ((mask & kPckNoDeadMembers) == 0) break;
      if (p.u32(kPrDeadMask) != 0) deadMembers = true;
      continue;
    }
    multilevel = true;
    sawMember = true;
    CheckedRecord member;
    if (!readRecord(c, p.u32(kPrSlice), member)) continue;
    if ((mask & kPckTasks) != 0 && !tasks(c).containerTasks(c, p.u32(kPrSlice)).empty()) return 145;
    const bool redundantKind = representativeType == fsa_fw::kMirror || representativeType == fsa_fw::kRaid5 ||
                               representativeType == fsa_fw::kRaid5EE || representativeType == fsa_fw::kRaid1E ||
                               representativeType == fsa_fw::kRaid6;
    if (!haveRepresentative || redundantKind) {
      representative = member;
      representativeType = member.type;
      haveRepresentative = true;
    }
  }
  if ((mask & kPckNotMultilevel) != 0) {
    if (multilevel) return 107;
    if ((mask & kPckSingleLevelOnly) != 0) return 141;
  } else if ((mask & kPckSingleLevelOnly) != 0 && !multilevel) {
    return 141;
  }
  if ((mask & kPckNoDeadMembers) != 0 && !deadMembers) return 405;

  CheckedPartition inspect;
  uint32_t type = rec.type;
  if (multilevel) {
    uint32_t index = 0;
    for (unsigned k = 0; k < kCrIndexCount && index == 0 && haveRepresentative; ++k)
      index = representative.u32(kCrIndexes + 4 * k);
    if (index == 0) {
      *exists = 0;
      return 128;
    }
    CT_GetPartitionInMemory(c, index, inspect.bytes.data());
    type = representativeType;
  } else {
    if (!haveDrive) return 1;  // no member partition: nothing further to inspect
    inspect = drive;
    if ((mask & kPckNotSecondLevelMember) != 0 && inspect.u16(kPrSecondCount) != 0) return 142;
  }
  if ((mask & kPckBrokenMirrorSlave) != 0 && type == fsa_fw::kMirror) {
    const uint32_t e = inspect.u32(kPrWordE);
    if ((e == 3 || e == 4) && inspect.u16(kPrPartner) == number) return 172;
  }
  if ((mask & kPckNotMirrorOr1E) != 0 && type != fsa_fw::kRaid1E && type != fsa_fw::kMirror) return 103;
  if ((mask & kPckNotRedundant) != 0 && type != fsa_fw::kRaid1E && type != fsa_fw::kRaid6 && type != fsa_fw::kMirror &&
      type != fsa_fw::kRaid5 && type != fsa_fw::kRaid5EE) {
    return 180;
  }
  if ((mask & kPckReconfigurationPair) != 0 && inspect.u16(kPrPair) != 0) return 212;
  return 1;
}

}  // namespace

FSA_STATUS PCK_ContainerIsRet(FSAAPI_CONTEXT* c, uint32_t number, uint64_t mask, int* exists) {
  int local = 1;
  int& e = exists != nullptr ? *exists : local;
  e = 1;
  if (number > CT_GetCreationLimits(c).highestContainer) return 41;
  if ((mask & kPckNotVisible) != 0 && number >= visibleLimit(c)) {
    e = 0;
    return 173;
  }
  // FTdisk sets, dynamic disks and host NTFS partitions do not exist on this
  // system: bits 23, 25 and 32 to 35 never refuse.
  if ((mask & (kPckTasks | kPckClearTask)) != 0) {
    const std::vector<uint32_t> running = tasks(c).containerTasks(c, number);
    if ((mask & kPckTasks) != 0 && !running.empty()) return 145;
    if ((mask & kPckClearTask) != 0) {
      for (uint32_t f : running) {
        if (f == kTaskClear) return 205;
      }
    }
  }
  if ((mask & (kPckInUse | kPckNetware)) != 0) {
    const int usage = usageOf(c, number);
    if ((mask & kPckInUse) != 0 && (usage == 7 || usage == 8 || usage == 9 || usage == 11 || usage == 13)) return 93;
    if ((mask & kPckNetware) != 0 && usage == static_cast<int>(kUsageNetware)) return 420;
  }
  CheckedRecord rec;
  if (!readRecord(c, number, rec)) {
    e = 0;
    return 11;
  }
  const uint32_t flags = rec.u32(kCrFlags);
  const bool readOnly = (flags & kCrFlagReadOnly) != 0 || rec.type == fsa_fw::kSnapshotRo;
  if ((mask & kPckExists) != 0) return 153;
  if ((mask & kPckFullMembers) != 0 && rec.u32(kCrMembers) == CT_GetCreationLimits(c).maxMembers) return 175;
  if ((mask & kPckReadOnly) != 0 && readOnly) return 143;
  if ((mask & kPckNotReadOnly) != 0 && !readOnly) return 144;
  if ((mask & kPckHiddenReconfiguration) != 0 && (flags & kCrFlagHidden) != 0) return 406;
  if ((mask & kPckNotVolume) != 0 && rec.type != fsa_fw::kVolume) return 151;
  if ((mask & kPckNotSnapshot) != 0 && !isSnapshot(rec.type)) return 185;
  if ((mask & kPckSnapshot) != 0 && isSnapshot(rec.type)) return 186;
  if ((mask & kPckRaid5) != 0 && (rec.type == fsa_fw::kRaid5EE || rec.type == fsa_fw::kRaid5)) return 223;
  if ((mask & kPckPassThrough) != 0 && rec.type == fsa_fw::kPassThrough) return 356;
  if ((mask & kPckLocked) != 0 && (flags & kCrFlagLocked) != 0) return 42;
  if ((mask & kPckOpen) != 0 && usageOf(c, number) == static_cast<int>(kUsageOpen)) return 547;
  return structure(c, number, mask, rec, &e);
}

bool PCK_ContainerIs(FSAAPI_CONTEXT* c, uint32_t number, uint64_t mask, int answer) {
  int exists = 1;
  const FSA_STATUS st = PCK_ContainerIsRet(c, number, mask, &exists);
  if (st == 1) return false;
  if (answer == 0) FsaRaise(st);
  return exists != 0;
}

bool PCK_ScsiDeviceIs(FSAAPI_CONTEXT* c, uint32_t handle, uint32_t mask, int answer) {
  if ((mask & 1u) == 0) return false;
  if (tasks(c).driveTasks(c, handle).empty()) return false;
  if (answer == 0) FsaRaise(270);
  return true;
}

void PCK_ValidateChunkSize(FSAAPI_CONTEXT* c, uint32_t stripe, uint64_t size) {
  const FsaCreationLimits& l = CT_GetCreationLimits(c);
  if (stripe < l.minStripeSize || stripe > l.maxStripeSize || stripe == 0 ||
      (l.stripeGranularity != 0 && stripe % l.stripeGranularity != 0) || size % stripe != 0) {
    FsaRaise(26);
  }
}

void PCK_ValidateUserChunkSize(FSAAPI_CONTEXT* c, uint32_t* stripe) {
  if (FsaControllerModeCode(*c) == 4 || *stripe == 0) return;
  if (*stripe == 8 || *stripe == 16 || *stripe == 32 || *stripe == 64) *stripe *= 1024;
  const FsaCreationLimits& l = CT_GetCreationLimits(c);
  for (uint64_t size = l.minStripeSize; size != 0 && size <= l.maxStripeSize; size *= 2) {
    if (size == *stripe) return;
  }
  FsaRaise(26);
}

void PCK_ValidateChannelMode(FSAAPI_CONTEXT* c, uint32_t mode, const FSA_STORAGE_DEVICE* devices, uint32_t count) {
  if (c == nullptr || devices == nullptr) FsaRaise(fsa_status::kBadParameter);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t channel = devices[i].busNumber & 0xFF;
    if (channel >= c->busCount) FsaRaise(fsa_status::kChannelNotFound);
    const uint32_t kind = channel < c->channelKinds.size() && c->channelKinds[channel] != 0 ? c->channelKinds[channel] : 1;
    if (kind != mode) FsaRaise(28);
  }
}

void PCK_ValidateFreeSpace(FSAAPI_CONTEXT* c, const FSA_STORAGE_DEVICE_SPACE* spaces, uint32_t count, int smallAllowed,
                           uint32_t blockSize) {
  if (count != 0 && spaces == nullptr) FsaRaise(fsa_status::kBadParameter);
  CT_InvalidateCache(c);
  CT_UpdateCache(c);
  auto sameDrive = [](const FSA_STORAGE_DEVICE& a, const FSA_STORAGE_DEVICE& b) {
    return a.busNumber == b.busNumber && a.target == b.target && a.lun == b.lun;
  };
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t onDrive = 0;
    for (uint32_t k = i; k < count; ++k) onDrive += sameDrive(spaces[i].device, spaces[k].device) ? 1 : 0;
    const FSA_STORAGE_DEVICE& d = spaces[i].device;
    onDrive += CT_GetNumberOfPartitionsAlreadyOnDevice(c, static_cast<int>(d.busNumber), static_cast<int>(d.target),
                                                       static_cast<int>(d.lun));
    if (onDrive > kPerDriveLimit) FsaRaise(581);
  }
  uint64_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const FSA_STORAGE_DEVICE_SPACE& s = spaces[i];
    if (s.offset % kSpaceAlign != 0 || s.length % kSpaceAlign != 0) FsaRaise(147);
    PCK_ValidateChannelMode(c, 1, &s.device, 1);
    const auto handle = static_cast<uint32_t>(FsaApiGetDevtFromBLT(
        c, static_cast<int>(s.device.busNumber), static_cast<int>(s.device.target), static_cast<int>(s.device.lun)));
    bool found = false;
    for (const FSA_PARTITION_CACHE_ELEMENT& e : CT_CachedPartitions(c)) {
      if (e.u32(kPrSlice) != handle) continue;
      const uint64_t start = e.start() * blockSize, end = (e.start() + e.count()) * blockSize;
      if (s.offset < start || s.offset >= end) continue;
      if (e.kind != kPceFree) FsaRaise(148);
      const uint64_t spaceEnd = s.offset + s.length;
      if (spaceEnd > start && spaceEnd <= end) found = true;
      break;
    }
    if (!found) FsaRaise(149);
    for (uint32_t k = i + 1; k < count; ++k) {
      const FSA_STORAGE_DEVICE_SPACE& t = spaces[k];
      if (!sameDrive(s.device, t.device)) continue;
      const bool before = t.offset <= s.offset && t.offset + t.length > s.offset;
      const bool inside = t.offset > s.offset && t.offset < s.offset + s.length;
      if (before || inside) FsaRaise(150);
    }
    total += s.length;
  }
  if (smallAllowed == 0 && total < CT_GetCreationLimits(c).minContainerSize) FsaRaise(146);
}

bool PCK_HasNoHostDriver(const FSAAPI_CONTEXT* c) { return c->noHostDriver != 0; }
