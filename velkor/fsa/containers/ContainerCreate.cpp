#include "velkor/fsa/containers/ContainerCreate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/CreationLimits.h"
#include "velkor/fsa/containers/DriveSlice.h"
#include "velkor/fsa/containers/FirmwareTypes.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/HandleTable.h"
#include "velkor/fsa/transport/OsServices.h"

namespace {

constexpr unsigned kCtCreateOld = 124, kCtCreate = 179, kCtCreate64 = 221, kCtCreateLogicalDrive = 237;
constexpr uint32_t kOption64BitCreate = 0x40000;
constexpr uint32_t kFeatureWideRaid10 = 0x10;
constexpr uint32_t kCreateOk[] = {297, 305, 337, 112, 368, 131, 115, 37, 293, 354, 374};
constexpr uint32_t kCreateObsoleteMetadata = 389;
constexpr uint32_t kInitNoBuild = 5, kInitQuick = 3;
constexpr uint32_t kNoStart = 0xFFFFFFFF;
constexpr FSA_STATUS kRaid6NoEntry = 6;
constexpr FSA_STATUS kNoMemory = 91;


// The record as it is built: a zeroed 1068-byte block with little-endian
// stores that never pass its end.
class CreateRecord {
 public:
  CreateRecord() : bytes_(kCreateRecordSize, 0) {}
  void u32(size_t at, uint32_t v) { put(at, &v, 4); }
  void u16(size_t at, uint16_t v) { put(at, &v, 2); }
  void put(size_t at, const void* from, size_t n) {
    if (at + n <= bytes_.size()) std::memcpy(bytes_.data() + at, from, n);
  }
  void sizeSplit(size_t low, size_t high, uint64_t size) {
    u32(low, static_cast<uint32_t>(size));
    u32(high, static_cast<uint32_t>(size >> 32));
  }
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }

 private:
  std::vector<uint8_t> bytes_;
};

int32_t memberHandle(const FSAAPI_CONTEXT* c, const FSA_STORAGE_DEVICE& d) {
  if (d.target > c->highestTarget) return -1;
  const int handle =
      FsaApiGetDevtFromBLT(c, static_cast<int>(d.busNumber), static_cast<int>(d.target), static_cast<int>(d.lun));
  if (FsaApiGetLunFromDeviceHandle(c, handle) != d.lun || FsaApiGetBusFromDeviceHandle(c, handle) != d.busNumber) {
    return -1;
  }
  return handle;
}

// The member's slice; a drive without one raises 12.
uint32_t sliceOf(FSAAPI_CONTEXT* c, const FSA_STORAGE_DEVICE_SPACE& m) {
  const int32_t handle = memberHandle(c, m.device);
  if (handle == -1) FsaRaise(fsa_status::kDeviceNotFound);
  return static_cast<uint32_t>(CT_GetSliceFromDriveHandle(c, static_cast<uint32_t>(handle), 1));
}

void memberEntry(FSAAPI_CONTEXT* c, CreateRecord& r, size_t at, const FSA_STORAGE_DEVICE_SPACE& m, uint32_t blockSize) {
  r.u32(at, sliceOf(c, m));
  r.u32(at + 4, CT_FindDiskOffset(m.offset, blockSize));
}

uint32_t initWord(int quick, int noBuild, bool quickAllowed) {
  if (noBuild != 0) return kInitNoBuild;
  return quickAllowed && quick != 0 ? kInitQuick : 0;
}

bool wideRaid10(const FSAAPI_CONTEXT* c) { return (c->supplementFeatureBits & kFeatureWideRaid10) != 0; }
bool takes64BitRecords(const FSAAPI_CONTEXT* c) { return (c->adapterInfoOptions & kOption64BitCreate) != 0; }

// Members per leg of a RAID 50 whose legs this layer chooses: the largest
// of 3, 5 and 9 that divides the count into at least two legs, or 0.
uint32_t raid50PerLeg(uint32_t count) {
  uint32_t found = 0;
  for (uint32_t k : {3u, 5u, 9u}) {
    if (count % k == 0 && count / k >= 2) found = k;
  }
  return found;
}

struct Spanned {
  uint32_t firmwareType;
  uint32_t perLeg;
  uint32_t stripeBlocks;
  uint64_t size;
};

void fillSpanned(FSAAPI_CONTEXT* c, CreateRecord& r, uint32_t number, const Spanned& s,
                 const FSA_STORAGE_DEVICE_SPACE* members, uint32_t count, int quick, uint32_t blockSize, int noBuild) {
  r.u32(0, s.firmwareType);
  r.u32(4, number);
  CT_GenCreateInfo(c, r.data() + 8);
  r.sizeSplit(24, 1064, s.size);
  r.u32(28, s.stripeBlocks);
  r.u16(32, static_cast<uint16_t>(count / s.perLeg));
  r.u16(34, static_cast<uint16_t>(s.perLeg));
  r.u32(36, initWord(quick, noBuild, true));
  for (uint32_t i = 0; i < count; ++i) memberEntry(c, r, 40 + 8 * static_cast<size_t>(i), members[i], blockSize);
}

void checkArguments(const FSA_STORAGE_DEVICE_SPACE* members, uint32_t count, uint32_t blockSize) {
  if (members == nullptr || count == 0 || blockSize == 0) FsaRaise(fsa_status::kBadParameter);
}

// The old form (command 124, 432 bytes) of a record built for the newer
// commands.
std::vector<uint8_t> oldForm(const uint8_t* record, bool wide) {
  std::vector<uint8_t> old(kCreateRecordSize, 0);
  uint32_t type = 0;
  std::memcpy(&type, record, 4);
  auto copy = [&](size_t n) { std::memcpy(old.data(), record, n); };
  switch (type) {
    case fsa_fw::kVolume: copy(424); break;
    case fsa_fw::kMirror: copy(52); break;
    case fsa_fw::kStripe: copy(kCreateRecordSize); break;
    case fsa_fw::kRaid5:
    case fsa_fw::kRaid5EE: copy(172); break;
    case fsa_fw::kRaid10: {
      std::memcpy(old.data(), record, 40);  // type, number, size low, stripe, stamp, pairs, init
      uint32_t pairs = 0;
      std::memcpy(&pairs, record + 32, 4);
      // The record was built in the adapter's form: second members at 552
      // (wide) or 232 (narrow).
      const size_t second = wide ? 552 : 232;
      for (uint32_t p = 0; p < std::min<uint32_t>(pairs, 16); ++p) {
        std::memcpy(old.data() + 40 + 8 * p, record + 40 + 8 * p, 8);
        std::memcpy(old.data() + 296 + 8 * p, record + second + 8 * p, 8);
      }
      break;
    }
    default: break;  // all zero
  }
  return old;
}

FSA_STATUS judgeCreate(uint32_t status, bool logicalDrive) {
  for (uint32_t ok : kCreateOk) {
    if (status == ok) return 1;
  }
  if (status == kCreateObsoleteMetadata && !logicalDrive) return kFsaObsoleteMetadata;
  return kFsaCreateRefused;
}

}  // namespace

uint32_t CT_FirmwareContainerType(FSA_CONTAINER_TYPE type) {
  switch (type) {
    case FSA_CT_MIRROR: return fsa_fw::kMirror;
    case FSA_CT_STRIPE: return fsa_fw::kStripe;
    case FSA_CT_VOLUME: return fsa_fw::kVolume;
    case FSA_CT_RAID5: return fsa_fw::kRaid5;
    case FSA_CT_RAID5EE: return fsa_fw::kRaid5EE;
    case FSA_CT_RAID10: return fsa_fw::kRaid10;
    case FSA_CT_VOLUME_OF_MIRRORS: return fsa_fw::kVolumeOfMirrors;
    case FSA_CT_RAID50: return fsa_fw::kRaid50;
    case FSA_CT_RAID1E: return fsa_fw::kRaid1E;
    case FSA_CT_RAID6: return fsa_fw::kRaid6;
    default: return 0;
  }
}

uint32_t CT_CreationRoom(uint32_t firmwareType, bool wide) {
  switch (firmwareType) {
    case fsa_fw::kMirror: return 2;
    case fsa_fw::kStripe:
    case fsa_fw::kRaid50:
    case fsa_fw::kRaid60: return 128;
    case fsa_fw::kVolume: return 32;
    case fsa_fw::kRaid5:
    case fsa_fw::kRaid5EE:
    case fsa_fw::kRaid1E: return 16;
    case fsa_fw::kRaid6: return 32;
    case fsa_fw::kRaid10: return wide ? 128 : 48;
    case fsa_fw::kVolumeOfMirrors: return 128;  // 64 pairs of 16 bytes from 32
    default: return 0;
  }
}

uint32_t CT_FindDiskOffset(uint64_t offset, uint32_t blockSize) {
  if (offset == ~uint64_t{0}) return kNoStart;
  if (blockSize == 0) return 0;
  return static_cast<uint32_t>(offset / blockSize);
}

void CT_GenCreateInfo(FSAAPI_CONTEXT* c, uint8_t* stamp) {
  FAOS_TIME_INFO t;
  faos_GetTime(0, &t);
  std::memset(stamp, 0, kCreationStampSize);
  stamp[0] = 1;
  stamp[1] = 0;
  stamp[2] = 2;
  stamp[3] = static_cast<uint8_t>((t.year - 1900) & 0xFF);
  const uint32_t packed = static_cast<uint32_t>(t.month) | static_cast<uint32_t>(t.day) << 4 |
                          static_cast<uint32_t>(t.hour) << 10 | static_cast<uint32_t>(t.minute) << 16 |
                          static_cast<uint32_t>(t.second) << 22;
  std::memcpy(stamp + 4, &packed, 4);
  CT_GetSerialNumber(c, stamp + 8);
}

void CT_SetDateTimeInfo(uint8_t* header) {
  FAOS_TIME_INFO t;
  faos_GetTime(0, &t);
  const uint32_t packed = static_cast<uint32_t>(t.month) | static_cast<uint32_t>(t.day) << 4 |
                          static_cast<uint32_t>(t.hour) << 10 | static_cast<uint32_t>(t.minute) << 16 |
                          static_cast<uint32_t>(t.second) << 22;
  const uint16_t year = static_cast<uint16_t>(t.year - 1900);
  std::memcpy(header + 20, &packed, 4);
  std::memcpy(header + 24, &year, 2);
}

FSA_STATUS CT_GetRaid6Size(FsaHandle handle, uint32_t n, uint64_t memberBytes, uint64_t* size, uint32_t blockSize) {
  *size = 0;
  const FSAAPI_CONTEXT* c = UtilGetContextFromHandle(handle);
  if (c == nullptr) return fsa_status::kInvalidHandle;
  // No entry, an empty one, or one whose members do not reach the count
  // (a unit of 0 blocks) has no size.
  const auto g = FsaRaid6GeometryFor(*c, n);
  if (!g || blockSize == 0) return kRaid6NoEntry;
  const uint64_t e = uint64_t{g->data} + g->parity;
  if (e == 0) return kRaid6NoEntry;
  const uint64_t k = e / n;
  if (k == 0) return kRaid6NoEntry;
  const uint64_t unit = k * 2048;
  const uint64_t m = memberBytes / blockSize;
  *size = n * uint64_t{g->data} * unit * (m / unit) / e;
  return 1;
}

void CT_ContainerCreate(FSAAPI_CONTEXT* c, const uint8_t* record, unsigned length) {
  unsigned p1 = 0, p2 = 0, p3 = 0;
  const unsigned code = takes64BitRecords(c) ? kCtCreate64 : kCtCreate;
  FSA_STATUS st = CT_SendReceiveFIB(c, code, &p1, &p2, &p3, record, length, nullptr, 0, 0);
  if (st == fsa_status::kBadContainerStatus) {
    const std::vector<uint8_t> old = oldForm(record, wideRaid10(c));
    p1 = p2 = p3 = 0;
    st = CT_SendReceiveFIB(c, kCtCreateOld, &p1, &p2, &p3, old.data(), kCreateOldFormSize, nullptr, 0, 0);
  }
  if (st != 1) FsaRaise(kFsaCreateRefused);
  const FSA_STATUS judged = judgeCreate(p1, false);
  if (judged != 1) FsaRaise(judged);
  CT_InvalidateCache(c);
}

void CT_CreateNewContainer(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_TYPE type,
                           const FSA_STORAGE_DEVICE_SPACE* members, uint32_t n, uint32_t stripeBytes, int quick,
                           uint32_t blockSize, int noBuild) {
  checkArguments(members, n, blockSize);
  const uint32_t fw = CT_FirmwareContainerType(type);
  if (fw == 0) FsaRaise(22);
  const bool wide = wideRaid10(c);
  uint32_t perLeg = 0;
  switch (fw) {
    case fsa_fw::kMirror:
      if (n != 2) FsaRaise(kFsaBadMemberCount);
      break;
    case fsa_fw::kRaid1E:
      if (n < 3) FsaRaise(kFsaBadMemberCount);
      break;
    case fsa_fw::kRaid10:
      if (n % 2 != 0) FsaRaise(kFsaRaid10Odd);
      break;
    case fsa_fw::kVolumeOfMirrors:
      if (n % 2 != 0) FsaRaise(kFsaVolumeOfMirrorsOdd);
      break;
    case fsa_fw::kRaid50:
      perLeg = raid50PerLeg(n);
      if (perLeg == 0) FsaRaise(kFsaRaid50Legs);
      break;
    default: break;
  }
  // The record has room for so many members of this type; more would be
  // written over the fields that follow them.
  if (n > CT_CreationRoom(fw, wide)) FsaRaise(kFsaTooManyMembers);
  uint64_t raid6Size = 0;
  if (fw == fsa_fw::kRaid6) {
    const FSA_STATUS st = CT_GetRaid6Size(c->handle, n, members[0].length, &raid6Size, blockSize);
    if (st != 1) FsaRaise(st);
  }
  uint32_t partitions = n;
  if (fw == fsa_fw::kMirror) partitions = 2;
  if (fw == fsa_fw::kRaid10 || fw == fsa_fw::kVolumeOfMirrors) partitions = n + 1;
  if (fw == fsa_fw::kRaid50) partitions = n + n / perLeg + 1;
  CT_CheckMaxNumberOfPartitions(c, partitions);

  CreateRecord r;
  const uint64_t m = members[0].length / blockSize;
  const uint32_t stripe = stripeBytes / blockSize;
  unsigned length = 0;
  auto entries = [&](size_t from) {
    for (uint32_t i = 0; i < n; ++i) memberEntry(c, r, from + 8 * static_cast<size_t>(i), members[i], blockSize);
  };
  switch (fw) {
    case fsa_fw::kMirror:
      r.u32(0, fw);
      r.u32(4, number);
      r.sizeSplit(8, 48, m);
      r.u32(12, initWord(quick, noBuild, true));
      CT_GenCreateInfo(c, r.data() + 16);
      memberEntry(c, r, 32, members[0], blockSize);
      memberEntry(c, r, 40, members[1], blockSize);
      length = 48;
      break;
    case fsa_fw::kStripe:
      r.u32(0, fw);
      r.u32(4, number);
      r.sizeSplit(8, 1064, n * m);
      r.u32(12, stripe);
      CT_GenCreateInfo(c, r.data() + 16);
      r.u32(32, n);
      r.u32(36, initWord(quick, noBuild, false));
      entries(40);
      length = 40 + 8 * n;
      break;
    case fsa_fw::kVolume: {
      uint64_t size = 0;
      r.u32(0, fw);
      r.u32(4, number);
      CT_GenCreateInfo(c, r.data() + 12);
      r.u32(28, n);
      r.u32(32, initWord(quick, noBuild, false));
      for (uint32_t i = 0; i < n; ++i) {
        const size_t at = 36 + 12 * static_cast<size_t>(i);
        const auto len = static_cast<uint32_t>(members[i].length / blockSize);
        memberEntry(c, r, at, members[i], blockSize);
        r.u32(at + 8, len);
        size += len;
      }
      r.sizeSplit(8, 420, size);
      length = 36 + 12 * n;
      break;
    }
    case fsa_fw::kRaid5:
    case fsa_fw::kRaid5EE:
      r.u32(0, fw);
      r.u32(4, number);
      r.sizeSplit(8, 168, (fw == fsa_fw::kRaid5 ? n - 1 : n - 2) * m);
      r.u32(12, stripe);
      r.u32(16, initWord(quick, noBuild, true));
      CT_GenCreateInfo(c, r.data() + 20);
      r.u32(36, n);
      entries(40);
      length = 40 + 8 * n;
      break;
    case fsa_fw::kRaid10: {
      const uint32_t pairs = n / 2;
      const size_t second = wide ? 552 : 232;
      r.u32(0, fw);
      r.u32(4, number);
      r.sizeSplit(8, 1064, pairs * m);
      r.u32(12, stripe);
      CT_GenCreateInfo(c, r.data() + 16);
      r.u32(32, pairs);
      r.u32(36, initWord(quick, noBuild, true));
      for (uint32_t i = 0; i < n; ++i) {
        memberEntry(c, r, (i % 2 == 0 ? 40 : second) + 8 * static_cast<size_t>(i / 2), members[i], blockSize);
      }
      length = static_cast<unsigned>(second) + 8 * pairs;
      break;
    }
    case fsa_fw::kVolumeOfMirrors: {
      r.u32(0, fw);
      r.u32(4, number);
      CT_GenCreateInfo(c, r.data() + 8);
      r.u32(24, n / 2);
      r.u32(28, initWord(quick, noBuild, true));
      for (uint32_t p = 0; p < n / 2; ++p) {
        const size_t at = 32 + 16 * static_cast<size_t>(p);
        const FSA_STORAGE_DEVICE_SPACE& a = members[2 * p];
        const FSA_STORAGE_DEVICE_SPACE& b = members[2 * p + 1];
        r.u16(at, static_cast<uint16_t>(sliceOf(c, a)));
        r.u16(at + 2, static_cast<uint16_t>(sliceOf(c, b)));
        r.u32(at + 4, static_cast<uint32_t>(a.length / blockSize));
        r.u32(at + 8, CT_FindDiskOffset(a.offset, blockSize));
        r.u32(at + 12, CT_FindDiskOffset(b.offset, blockSize));
      }
      length = 32 + 16 * (n / 2);
      break;
    }
    case fsa_fw::kRaid50:
      fillSpanned(c, r, number, Spanned{fw, perLeg, 65536 / blockSize, (n / perLeg) * (perLeg - 1) * m}, members, n,
                  quick, blockSize, noBuild);
      length = 40 + 8 * n;
      break;
    case fsa_fw::kRaid1E:
      r.u32(0, fw);
      r.u32(4, number);
      r.sizeSplit(12, 172, (n * members[0].length / 2) / blockSize);
      r.u32(16, stripe);
      CT_GenCreateInfo(c, r.data() + 20);
      r.u32(36, n);
      r.u32(40, initWord(quick, noBuild, true));
      entries(44);
      length = 44 + 8 * n;
      break;
    case fsa_fw::kRaid6:
      r.u32(0, fw);
      r.u32(4, number);
      r.sizeSplit(8, 296, raid6Size);
      r.u32(12, stripe);
      r.u32(16, initWord(quick, noBuild, true));
      CT_GenCreateInfo(c, r.data() + 20);
      r.u32(36, n);
      entries(40);
      length = 40 + 8 * n;
      break;
    default: FsaRaise(22);
  }
  if (takes64BitRecords(c) && !(fw == fsa_fw::kRaid10 && !wide)) length = kCreateRecordSize;
  CT_ContainerCreate(c, r.data(), length);
}

namespace {

void createSpanned(FSAAPI_CONTEXT* c, uint32_t fw, FSA_STATUS legsStatus, uint32_t number, uint32_t perLeg,
                   const FSA_STORAGE_DEVICE_SPACE* members, uint32_t n, uint32_t stripeBytes, int quick,
                   uint32_t blockSize, int noBuild) {
  checkArguments(members, n, blockSize);
  if (n > CT_CreationRoom(fw, false)) FsaRaise(kFsaTooManyMembers);
  if (perLeg == 0 || n % perLeg != 0 || n / perLeg < 2) FsaRaise(legsStatus);
  // RAID 6 legs need the geometry of at least four members.
  const uint32_t legs = n / perLeg;
  CT_CheckMaxNumberOfPartitions(c, n + legs + 1);
  uint64_t size = 0;
  if (fw == fsa_fw::kRaid60) {
    uint64_t leg = 0;
    const FSA_STATUS st = CT_GetRaid6Size(c->handle, perLeg, members[0].length, &leg, blockSize);
    if (st != 1) FsaRaise(st);
    size = legs * leg;
  } else {
    size = legs * (perLeg - 1) * (members[0].length / blockSize);
  }
  CreateRecord r;
  fillSpanned(c, r, number, Spanned{fw, perLeg, stripeBytes / blockSize, size}, members, n, quick, blockSize,
              noBuild);
  CT_ContainerCreate(c, r.data(), takes64BitRecords(c) ? kCreateRecordSize : 40 + 8 * n);
}

}  // namespace

void CT_CreateRAID50(FSAAPI_CONTEXT* c, uint32_t number, uint32_t perLeg, const FSA_STORAGE_DEVICE_SPACE* members,
                     uint32_t count, uint32_t stripeBytes, int quick, uint32_t blockSize, int noBuild) {
  createSpanned(c, fsa_fw::kRaid50, kFsaRaid50Legs, number, perLeg, members, count, stripeBytes, quick, blockSize, noBuild);
}

void CT_CreateRAID60(FSAAPI_CONTEXT* c, uint32_t number, uint32_t perLeg, const FSA_STORAGE_DEVICE_SPACE* members,
                     uint32_t count, uint32_t stripeBytes, int quick, uint32_t blockSize, int noBuild) {
  createSpanned(c, fsa_fw::kRaid60, kFsaRaid60Legs, number, perLeg, members, count, stripeBytes, quick, blockSize, noBuild);
}

unsigned CT_LogicalDriveRequestLength(const uint8_t* header) {
  uint16_t count = 0;
  std::memcpy(&count, header + 30, 2);
  return 128 + (header[8] == 1 ? 20u : 12u) * count;
}

FSA_STATUS CT_VelkIoCreateLogicalDrive(FSAAPI_CONTEXT* c, const uint8_t* header, unsigned bufferSize) {
  const unsigned length = CT_LogicalDriveRequestLength(header);
  if (length > bufferSize) return fsa_status::kBadParameter;
  unsigned p1 = 0, p2 = 0, p3 = 0;
  const FSA_STATUS st =
      CT_SendReceiveFIB(c, kCtCreateLogicalDrive, &p1, &p2, &p3, header, length, nullptr, 0, 0);
  if (st != 1) return kFsaCreateRefused;
  const FSA_STATUS judged = judgeCreate(p1, true);
  if (judged == 1) CT_InvalidateCache(c);
  return judged;
}
