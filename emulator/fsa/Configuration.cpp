// FIB 500, VM 2: the logical/physical-device configuration an adapter
// reports (its physical-device list and records, container lists, logical
// device records and segments), the hot-spare lists, drive temperatures
// and the preserved cache. A device's handle is its target in bits 0-15,
// LUN in 16-23 and bus in 24-31; its slice number is its drive id. A
// logical drive's handle is 0x100 + its container number and its unique id
// 0xA00000 + its container number.
//
// Records:
//   physical device (440 bytes): 4 device type (1-4), 5 spare flags (0x4
//     global hot spare), 8 handle, 12 bus, 16 target, 20 slice, 24 LUN (64),
//     32 speed, 36 bus type, 39 enclosure index, 40 blocks (64), 48 and 56
//     usable and largest usable blocks, 64 block size, 68 state bits (0 not
//     usable, left clear: no drive here is dead; 4 managed by the adapter,
//     6 in use by a logical drive or as a spare), 80
//     peripheral type, 81 bit 7 removable, 88 vendor, 96 product, 112
//     revision, 116 inquiry bytes 36-51, 272-287 SMART, 288 WWN (big-endian),
//     304 serial number (20 bytes);
//   logical device (432 bytes): 16 handle, 20 container number, 24 unique
//     id, 48 RAID type, 52 parent (-1), 56 segment count, 64 blocks (64), 80
//     block size, 84 stripe, 144-156 cache settings, 296 name;
//   segment (32 bytes): 0 device handle, 4 logical-device handle, 10 member
//     index, 16 start, 24 blocks (both 64-bit).
#include <algorithm>
#include <cstring>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/ContainerAnswer.h"
#include "emulator/fsa/Partitions.h"
#include "emulator/fsa/Records.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Reply;

constexpr std::uint32_t kCtGetFailoverData = 43;
constexpr std::uint32_t kCtGetSliceInfo = 63;
constexpr std::uint32_t kCtCidToUid = 165;
constexpr std::uint32_t kCtGetContainerList = 229;
constexpr std::uint32_t kCtGetLogDevInfo = 234;
constexpr std::uint32_t kCtGetPhyDevList = 247;
constexpr std::uint32_t kCtGetPhyDevInfo = 248;
constexpr std::uint32_t kCtGetSegments = 249;
constexpr std::uint32_t kCtPreservedEntries = 259;
constexpr std::uint32_t kCtPreservedSummary = 262;
constexpr std::uint32_t kCtTemperature = 265;

constexpr std::uint32_t kNotFound = 219;
constexpr std::uint32_t kFailoverOk = 86;
constexpr std::uint32_t kGlobalSpares = 0x80000000u;
constexpr std::uint32_t kGlobalSparesOld = 99;
constexpr std::uint32_t kOffsetStart = 128;  // data starts past the metadata blocks

const Drive* driveByHandle(const Adapter& a, std::uint32_t handle) {
  for (const Drive& d : a.drives)
    if (driveHandle(a, d) == handle) return &d;
  return nullptr;
}
const Drive* driveById(const Adapter& a, std::uint32_t id) {
  for (const Drive& d : a.drives)
    if (d.id == id) return &d;
  return nullptr;
}
const LogicalDrive* logicalBy(const Adapter& a, bool (*match)(const LogicalDrive&, std::uint32_t),
                              std::uint32_t value) {
  for (const LogicalDrive& l : a.logicalDrives)
    if (match(l, value)) return &l;
  return nullptr;
}
bool byNumber(const LogicalDrive& l, std::uint32_t v) { return l.id == v; }
bool byHandle(const LogicalDrive& l, std::uint32_t v) { return logicalHandle(l) == v; }
bool byUid(const LogicalDrive& l, std::uint32_t v) { return logicalUid(l) == v; }

bool isMember(const Adapter& a, std::uint32_t drive) {
  for (const LogicalDrive& l : a.logicalDrives)
    if (std::find(l.members.begin(), l.members.end(), drive) != l.members.end()) return true;
  return false;
}
bool isDedicatedSpare(const Adapter& a, std::uint32_t drive) {
  for (const LogicalDrive& l : a.logicalDrives)
    if (std::find(l.spares.begin(), l.spares.end(), drive) != l.spares.end()) return true;
  return false;
}


// The answer of a configuration command: status 218 in answer word 2 (the
// command status word carries it too).
void okAnswer(Command& c, Reply& r, const std::vector<std::uint8_t>& data, std::uint32_t word1 = 0) {
  ctAnswer(c, r, kCtOk, word1, kCtOk, data);
}
void notFound(Command& c, Reply& r) { ctAnswer(c, r, kNotFound, 0, kNotFound, {}); }

// 247: the physical-device list {count, handles}.
void phyDevList(Command& c, Reply& r) {
  const auto& drives = c.adapter.drives;
  std::vector<std::uint8_t> d(4 + 4 * drives.size(), 0);
  put32(d, 0, static_cast<std::uint32_t>(drives.size()));
  for (std::size_t i = 0; i < drives.size(); ++i) put32(d, 4 + 4 * i, driveHandle(c.adapter, drives[i]));
  okAnswer(c, r, d);
}

// 248: one physical-device record by handle (parameter 1).
void phyDevInfo(Command& c, Reply& r) {
  const Adapter& a = c.adapter;
  const Drive* drive = driveByHandle(a, ctParameter(c, 1));
  if (drive == nullptr) return notFound(c, r);
  const Drive& x = *drive;
  std::vector<std::uint8_t> d(kPhyDevRecord, 0);
  common::ByteWriter p(d);
  p.u8(4, x.deviceType);
  p.u8(5, x.globalSpare ? 0x4 : 0);
  put32(p, 8, driveHandle(a, x));
  put32(p, 12, x.bus);
  put32(p, 16, x.target);
  put32(p, 20, x.id);
  put64(p, 24, x.lun);
  put32(p, 32, x.speed);
  p.u8(36, x.bus < a.buses.size() ? static_cast<std::uint8_t>(a.buses[x.bus].type) : 0);
  p.u8(39, static_cast<std::uint8_t>(x.enclosure));
  put64(p, 40, x.blocks);
  const std::uint64_t usable = x.blocks > kOffsetStart ? x.blocks - kOffsetStart : 0;
  put64(p, 48, usable);
  put64(p, 56, usable);
  put32(p, 64, x.blockSize);
  const bool disk = x.peripheralType == 0 && !x.removable;
  const bool spare = x.globalSpare || isDedicatedSpare(a, x.id);
  // A spare is marked by byte 5 and the spare lists, never by bit 0, which
  // tells the program the drive cannot be used (it then shows as failed).
  p.u8(68, static_cast<std::uint8_t>((disk ? 0x10 : 0) | (disk && (isMember(a, x.id) || spare) ? 0x40 : 0)));
  p.u8(80, x.peripheralType);
  p.u8(81, x.removable ? 0x80 : 0);
  putBlankPadded(p, 88, x.vendor, 8);
  putBlankPadded(p, 96, x.model, 16);
  putBlankPadded(p, 112, x.firmware, 4);
  putBytes(p, 116, common::ByteView::of(x.inquiryExtra), 16);
  if (x.smart) {
    p.u8(272, 1);
    p.u8(273, 1);
    p.u8(274, x.smart->flags);
    p.u8(275, x.smart->mrie);
    put32(p, 276, x.smart->intervalTimer);
    put32(p, 280, x.smart->reportCount);
    put32(p, 284, x.smart->errorCount);
  }
  p.u64be(288, x.wwn);
  // The drive's serial number, 20 bytes zero-padded.
  putBytes(p, 304, common::ByteView::of(x.serial), 20);
  okAnswer(c, r, d);
}

// 229: a container list (parameter 1: 0 online, 1 offline): {age, count,
// numbers}. No logical drive is offline here.
void containerList(Command& c, Reply& r) {
  const std::uint32_t type = ctParameter(c, 1);
  if (type > 1) return ctAnswer(c, r, kCtNotSupported, 0, kCtNotSupported, {});
  const auto& lds = c.adapter.logicalDrives;
  const std::size_t n = type == 0 ? lds.size() : 0;
  std::vector<std::uint8_t> d(8 + 4 * n, 0);
  put32(d, 0, c.adapter.configAge);
  put32(d, 4, static_cast<std::uint32_t>(n));
  for (std::size_t i = 0; i < n; ++i) put32(d, 8 + 4 * i, lds[i].id);
  okAnswer(c, r, d);
}

// 234: one logical-device record by container number (or handle).
void logDevInfo(Command& c, Reply& r) {
  const std::uint32_t key = ctParameter(c, 1);
  const LogicalDrive* ld = logicalBy(c.adapter, byNumber, key);
  if (ld == nullptr) ld = logicalBy(c.adapter, byHandle, key);
  if (ld == nullptr) return notFound(c, r);
  const LogicalDrive& l = *ld;
  std::vector<std::uint8_t> d(kLogDevRecord, 0);
  common::ByteWriter p(d);
  put32(p, 16, logicalHandle(l));
  put32(p, 20, l.id);
  put64(p, 24, logicalUid(l));
  put32(p, 48, raidTypeOf(l.level));
  put32(p, 52, 0xFFFFFFFFu);
  put32(p, 56, static_cast<std::uint32_t>(l.members.size()));
  put64(p, 64, l.blocks);
  put32(p, 80, l.blockSize);
  put32(p, 84, l.stripeBlocks);
  put32(p, 144, l.readCache);
  put32(p, 148, l.writeCache);
  put32(p, 152, l.cacheFlags);
  put32(p, 156, l.writeCacheMode);
  putBytes(p, 296, common::ByteView::of(l.name), 16);
  okAnswer(c, r, d);
}

// 249: the segments of a logical device (parameter 1: its handle), after
// an 8-byte header whose second word is the count.
void segments(Command& c, Reply& r) {
  const LogicalDrive* ld = logicalBy(c.adapter, byHandle, ctParameter(c, 1));
  if (ld == nullptr) return notFound(c, r);
  const LogicalDrive& l = *ld;
  const std::size_t n = l.members.size();
  std::vector<std::uint8_t> d(8 + 32 * n, 0);
  put32(d, 4, static_cast<std::uint32_t>(n));
  const std::uint64_t each = memberBlocks(l);
  for (std::size_t i = 0; i < n; ++i) {
    common::ByteWriter s = common::ByteWriter(d).from(8 + 32 * i);
    const Drive* drive = driveById(c.adapter, l.members[i]);
    put32(s, 0, drive != nullptr ? driveHandle(c.adapter, *drive) : 0xFFFFFFFFu);
    put32(s, 4, logicalHandle(l));
    put16(s, 10, static_cast<std::uint32_t>(i));
    put64(s, 16, kOffsetStart);
    put64(s, 24, each);
  }
  okAnswer(c, r, d);
}

// 165: a container's unique id in answer word 1; 12 for a number not in use.
void containerUid(Command& c, Reply& r) {
  const LogicalDrive* ld = logicalBy(c.adapter, byNumber, ctParameter(c, 1));
  if (ld != nullptr && !ld->listed) ld = nullptr;
  std::uint32_t hiddenUid = 0;
  if (ld == nullptr && hiddenContainerUid(c.adapter, ctParameter(c, 1), &hiddenUid)) return ctAnswer(c, r, kCtOk, hiddenUid, 0, {});
  if (ld == nullptr) return ctAnswer(c, r, 12, 0, 0, {});
  ctAnswer(c, r, kCtOk, logicalUid(*ld), 0, {});
}

// 43: the fail-over slices of a container (by unique id) or of the
// adapter (0x80000000, or 99 on older firmware): {count, 64 slices}.
void failoverData(Command& c, Reply& r) {
  const std::uint32_t which = ctParameter(c, 1);
  std::vector<std::uint32_t> slices;
  if (which == kGlobalSpares || which == kGlobalSparesOld) {
    for (const Drive& d : c.adapter.drives)
      if (d.globalSpare) slices.push_back(d.id | kGlobalSpares);
  } else {
    const LogicalDrive* ld = logicalBy(c.adapter, byUid, which);
    if (ld == nullptr) return ctAnswer(c, r, kNotFound, 0, 0, {});
    slices = ld->spares;
  }
  std::vector<std::uint8_t> d(260, 0xFF);
  const std::size_t n = std::min<std::size_t>(slices.size(), 64);
  put32(d, 0, static_cast<std::uint32_t>(n));
  for (std::size_t i = 0; i < n; ++i) put32(d, 4 + 4 * i, slices[i]);
  ctAnswer(c, r, kFailoverOk, 0, 0, d);
}

// 63: a slice's information (32 bytes): 12 drive handle, 20 type (6
// usable), 24 size and 28 largest size in sectors.
void sliceInfo(Command& c, Reply& r) {
  const Drive* drive = driveById(c.adapter, ctParameter(c, 1));
  if (drive == nullptr) return ctAnswer(c, r, kNotFound, 0, 0, {});
  std::vector<std::uint8_t> d(32, 0);
  put32(d, 12, driveHandle(c.adapter, *drive));
  put32(d, 20, 6);
  const std::uint64_t usable = drive->blocks > kOffsetStart ? drive->blocks - kOffsetStart : 0;
  const std::uint32_t size = static_cast<std::uint32_t>(std::min<std::uint64_t>(usable, 0xFFFFFFFFu));
  put32(d, 24, size);
  put32(d, 28, size);
  ctAnswer(c, r, kCtOk, 0, 0, d);
}

// 265: a drive's temperature (parameter 1 its handle): status 218, answer
// word 1 supported, word 2 the temperature.
void temperature(Command& c, Reply& r) {
  const Drive* drive = driveByHandle(c.adapter, ctParameter(c, 1));
  if (drive == nullptr) return ctAnswer(c, r, kNotFound, 0, 0, {});
  if (!drive->temperature) return ctAnswer(c, r, kCtOk, 0, 0, {});
  ctAnswer(c, r, kCtOk, 1, *drive->temperature, {});
}

// 262: the preserved-cache summary: status 218, answer words 1-3 version,
// entry count and total pages (word 3 stands where a transfer handle
// would); 226 when the adapter keeps none.
void preservedSummary(Command& c, Reply& r) {
  const auto& pc = c.adapter.preservedCache;
  if (!pc) return ctAnswer(c, r, kCtNotSupported, 0, 0, {});
  ctAnswer(c, r, kCtOk, pc->version, static_cast<std::uint32_t>(pc->entries.size()), {});
  put32(r.data, 20, pc->totalPages);
}

// 259: the preserved-cache entries, 16 bytes each.
void preservedEntries(Command& c, Reply& r) {
  const auto& pc = c.adapter.preservedCache;
  if (!pc) return ctAnswer(c, r, kCtNotSupported, 0, 0, {});
  std::vector<std::uint8_t> d;
  for (const auto& e : pc->entries) d.insert(d.end(), e.begin(), e.end());
  ctAnswer(c, r, kCtOk, 0, 0, d);
}

}  // namespace

Rows configurationRows() {
  constexpr std::uint32_t fib = kFibContainerCommand;
  constexpr std::uint32_t ct = kVmContainerConfig;
  return {
      {{fib, ct, kCtGetPhyDevList}, "list the physical devices", Effect::reads(), phyDevList},
      {{fib, ct, kCtGetPhyDevInfo}, "read a physical-device record", Effect::reads(), phyDevInfo},
      {{fib, ct, kCtGetContainerList}, "list the logical devices", Effect::reads(), containerList},
      {{fib, ct, kCtGetLogDevInfo}, "read a logical-device record", Effect::reads(), logDevInfo},
      {{fib, ct, kCtGetSegments}, "read a logical device's segments", Effect::reads(), segments},
      {{fib, ct, kCtCidToUid}, "read a container's unique id", Effect::reads(), containerUid},
      {{fib, ct, kCtGetFailoverData}, "list hot spares", Effect::reads(), failoverData},
      {{fib, ct, kCtGetSliceInfo}, "read a slice's information", Effect::reads(), sliceInfo},
      {{fib, ct, kCtTemperature}, "read a drive's temperature", Effect::reads(), temperature},
      {{fib, ct, kCtPreservedSummary}, "read the preserved-cache summary", Effect::reads(),
       preservedSummary},
      {{fib, ct, kCtPreservedEntries}, "read the preserved-cache entries", Effect::reads(),
       preservedEntries},
  };
}

}  // namespace emulator::fsa
