// The container and partition commands (FIB 500, VM 2) of adapters that
// report their configuration as containers and partitions, answered from
// the layout of Partitions.h:
//   1   slice count (command status: the highest drive id + 1)
//   2   in-memory table size (command status, entry 0 included)
//   11  configuration age (command status)
//   15  a slice's MBR: cookie 0x21956 and the on-disk entry count (132)
//   58  a container's mirror delay (answer word 1, 0)
//   112 global cache statistics: 88-byte header, 92 bytes per container
//       number (word 8 read mode, word 12 write mode; 218)
//   153 whether a container number is in use (command status 1 or 0)
//   167 the unique id of a partition's container at level 0, 1 or 2
//       (answer word 1; 218)
//   178 a container's 1160-byte record, the firmware type as the command
//       status (0 and an empty record for a number not in use, or for a
//       logical drive with "listed" false, whose partitions stay)
//   212 the whole in-memory table (202), 213 one entry (68)
//   214 a slice's on-disk table (204)
//
// Partition record (420 bytes): 7 year - 1900, 8 packed creation time, 12
// creation word C (0x100 + the top container's number), 20 configuration
// age, 24/28 start and count (32-bit), 32 owner (the adapter serial), 40
// slice (a member container's number for an entry standing for one), 44
// slice again, 48 type, 52 number, 56 member count, 60 member index of the
// first level, 68/72/76/80 the same of the second level (RAID 10 mirrors in
// their stripe), 92 stripe (sectors), 96 second-level stripe, 100 mirror
// state 2 for mirrors, 112 flags bit 0 active, 136/137 write and read cache,
// 256/264 start and count (64-bit).
// Container record (1160 bytes): 0 member count, 4 size in sectors (64), 20
// member partition indexes, 532 stripe.
#include "emulator/fsa/Partitions.h"

#include <algorithm>
#include <cstring>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/ContainerAnswer.h"
#include "emulator/fsa/Records.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Reply;
using Record = std::array<std::uint8_t, kPartitionRecord>;

constexpr std::uint32_t kCtSliceCount = 1;
constexpr std::uint32_t kCtTableSize = 2;
constexpr std::uint32_t kCtConfigAge = 11;
constexpr std::uint32_t kCtReadMbr = 15;
constexpr std::uint32_t kCtGetDelay = 58;
constexpr std::uint32_t kCtCacheStats = 112;
constexpr std::uint32_t kCtContainerExists = 153;
constexpr std::uint32_t kCtPartitionUid = 167;
constexpr std::uint32_t kCtContainerInfo = 178;
constexpr std::uint32_t kCtTable = 212;
constexpr std::uint32_t kCtTableEntry = 213;
constexpr std::uint32_t kCtDiskTable = 214;

constexpr std::uint32_t kMbrRead = 132;
constexpr std::uint32_t kSliceCookie = 0x21956;
constexpr std::uint32_t kEntryOk = 68;
constexpr std::uint32_t kTableOk = 202;
constexpr std::uint32_t kDiskTableOk = 204;
constexpr std::uint32_t kNotFound = 219;
constexpr std::uint64_t kDataStart = 128;
constexpr std::size_t kCacheStatsHeader = 88;
constexpr std::size_t kCacheStatsEntry = 92;

// January 15, 09:30:00 of 2026, as partition records pack it.
constexpr std::uint8_t kCreationYear = 126;
constexpr std::uint32_t kCreationTime = 1u | 15u << 4 | 9u << 10 | 30u << 16;

std::uint32_t firmwareTypeOf(std::uint32_t level) {
  switch (level) {
    case 0: return 3;
    case 1: return 2;
    case 5: return 4;
    case 6: return 18;
    case 10: return 3;
    default: return 1;
  }
}

std::uint64_t le64(common::ByteView bytes, std::size_t at) { return bytes.u64le(at).value_or(0); }

const Drive* driveById(const Adapter& a, std::uint32_t id) {
  for (const Drive& d : a.drives)
    if (d.id == id) return &d;
  return nullptr;
}

struct Level {
  std::uint32_t type = 0, number = 0, count = 0, index = 0;
};

// One partition record; slice is the drive id, or the member container's
// number for an entry standing for one (start 0).
Record partitionRecord(const Adapter& a, const LogicalDrive& top, std::uint32_t slice, std::uint64_t start,
                       std::uint64_t count, Level first, Level second, std::uint32_t stripe) {
  Record r{};
  common::ByteWriter p(r);
  p.u8(7, kCreationYear);
  put32(p, 8, kCreationTime);
  put32(p, 12, 0x100u + top.id);
  put32(p, 20, a.configAge);
  put32(p, 24, static_cast<std::uint32_t>(start));
  put32(p, 28, static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 0xFFFFFFFFu)));
  put32(p, 32, a.enumeration.serialNumber0);
  put32(p, 40, slice);
  put32(p, 44, slice);
  put32(p, 48, first.type);
  put16(p, 52, first.number);
  put16(p, 56, first.count);
  put16(p, 60, first.index);
  if (second.count != 0) {
    put32(p, 68, second.type);
    put16(p, 72, second.number);
    put16(p, 76, second.count);
    put16(p, 80, second.index);
    put32(p, 96, top.stripeBlocks);
  }
  put32(p, 92, first.type == 2 ? 0 : stripe);
  if (first.type == 2) p.u8(100, 2);  // mirror state: both halves current
  put32(p, 112, 1);                // active
  p.u8(136, static_cast<std::uint8_t>(top.writeCache));
  p.u8(137, static_cast<std::uint8_t>(top.readCache));
  put64(p, 256, start);
  put64(p, 264, count);
  return r;
}

std::uint32_t add(PartitionLayout& l, Record r) {
  l.table.push_back(r);
  return static_cast<std::uint32_t>(l.table.size() - 1);
}

void layDrivePartitions(const Adapter& a, PartitionLayout& out, LaidOutContainer& c, const LogicalDrive& top,
                        const std::vector<std::uint32_t>& drives, std::uint64_t each, Level second) {
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const Level first{c.firmwareType, c.number, static_cast<std::uint32_t>(drives.size()),
                      static_cast<std::uint32_t>(i)};
    c.partitions.push_back(
        add(out, partitionRecord(a, top, drives[i], kDataStart, each, first, second, top.stripeBlocks)));
  }
}

}  // namespace

PartitionLayout partitionLayout(const Adapter& a) {
  PartitionLayout out;
  out.table.push_back(Record{});  // entry 0 is never used
  std::uint32_t hidden = a.containerLimits.count;
  for (const LogicalDrive& l : a.logicalDrives) {
    if (l.level == 50 || l.level == 60) continue;  // spanned parity levels are not laid out here
    const std::uint64_t each = memberBlocks(l);
    LaidOutContainer c;
    c.number = l.id;
    c.firmwareType = firmwareTypeOf(l.level);
    c.sectors = l.blocks;
    c.stripe = c.firmwareType == 2 ? 0 : l.stripeBlocks;
    c.uid = logicalUid(l);
    c.drive = &l;
    if (l.level != 10) {
      layDrivePartitions(a, out, c, l, l.members, each, Level{});
      out.containers.push_back(std::move(c));
      continue;
    }
    const auto pairs = static_cast<std::uint32_t>(l.members.size() / 2);
    for (std::uint32_t k = 0; k < pairs; ++k) {
      LaidOutContainer mirror;
      mirror.number = --hidden;
      mirror.firmwareType = 2;
      mirror.sectors = each;
      mirror.uid = 0xA00000u + mirror.number;
      mirror.drive = &l;
      const Level second{3, l.id, pairs, k};
      layDrivePartitions(a, out, mirror, l, {l.members[2 * k], l.members[2 * k + 1]}, each, second);
      c.partitions.push_back(add(out, partitionRecord(a, l, mirror.number, 0, each, Level{2, mirror.number, 2, 0},
                                                      second, 0)));
      out.containers.push_back(std::move(mirror));
    }
    out.containers.push_back(std::move(c));
  }
  return out;
}

std::vector<Record> PartitionLayout::onSlice(std::uint32_t slice) const {
  std::vector<Record> found;
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (le32(table[i], 40) == slice && le64(table[i], 256) != 0) found.push_back(table[i]);
  }
  return found;
}

const LaidOutContainer* PartitionLayout::container(std::uint32_t number) const {
  for (const LaidOutContainer& c : containers)
    if (c.number == number) return &c;
  return nullptr;
}

bool hiddenContainerUid(const Adapter& a, std::uint32_t number, std::uint32_t* uid) {
  const PartitionLayout layout = partitionLayout(a);
  const LaidOutContainer* c = layout.container(number);
  if (c == nullptr || c->drive == nullptr || c->drive->id == number) return false;
  *uid = c->uid;
  return true;
}

namespace {

// A container the firmware still lists: not one of a logical drive whose
// listing was taken away (its partitions stay, a phantom).
bool listed(const LaidOutContainer& k) { return k.drive == nullptr || k.drive->listed; }

void sliceCount(Command& c, Reply& r) {
  std::uint32_t count = 0;
  for (const Drive& d : c.adapter.drives) count = std::max(count, d.id + 1);
  ctAnswer(c, r, count, 0, 0, {});
}

void tableSize(Command& c, Reply& r) {
  ctAnswer(c, r, static_cast<std::uint32_t>(partitionLayout(c.adapter).table.size()), 0, 0, {});
}

void configAge(Command& c, Reply& r) { ctAnswer(c, r, c.adapter.configAge, 0, 0, {}); }

void readMbr(Command& c, Reply& r) {
  const std::uint32_t slice = ctParameter(c, 1);
  if (driveById(c.adapter, slice) == nullptr) return ctAnswer(c, r, kNotFound, 0, 0, {});
  std::vector<std::uint8_t> mbr(48, 0);
  put32(mbr, 0, kSliceCookie);
  put32(mbr, 4, static_cast<std::uint32_t>(partitionLayout(c.adapter).onSlice(slice).size()));
  ctAnswer(c, r, kMbrRead, 0, 0, mbr);
}

void mirrorDelay(Command& c, Reply& r) { ctAnswer(c, r, 0, 0, 0, {}); }

void cacheStats(Command& c, Reply& r) {
  const PartitionLayout layout = partitionLayout(c.adapter);
  std::vector<std::uint8_t> d(kCacheStatsHeader + kCacheStatsEntry * c.adapter.containerLimits.count, 0);
  for (const LaidOutContainer& k : layout.containers) {
    if (k.drive == nullptr || k.drive->id != k.number || !listed(k) || k.number >= c.adapter.containerLimits.count)
      continue;
    const LogicalDrive& l = *k.drive;
    common::ByteWriter e = common::ByteWriter(d).from(kCacheStatsHeader + kCacheStatsEntry * k.number);
    put32(e, 8, l.readCache);
    put32(e, 12, ((l.cacheFlags & 1u) != 0 ? 8u : 0u) | ((l.cacheFlags & 2u) != 0 ? 4u : 0u) |
                      (l.writeCacheMode == 1 ? 2u : 0u));
  }
  ctAnswer(c, r, kCtOk, 0, 0, d);
}

void containerExists(Command& c, Reply& r) {
  const PartitionLayout layout = partitionLayout(c.adapter);
  const LaidOutContainer* k = layout.container(ctParameter(c, 1));
  const bool used = k != nullptr && listed(*k);
  ctAnswer(c, r, used ? 1 : 0, 0, 0, {});
}

void partitionUid(Command& c, Reply& r) {
  const std::uint32_t level = ctParameter(c, 1);
  if (c.dataSize < kCtRequestPayload + kPartitionRecord || level > 2) return ctAnswer(c, r, kNotFound, 0, 0, {});
  const common::ByteView p = c.request().within(kCtRequestPayload, kPartitionRecord);
  const std::uint32_t number = level == 0 ? le16(p, 52) : level == 1 ? le16(p, 72) : p.u8(79).value_or(0);
  const PartitionLayout layout = partitionLayout(c.adapter);
  const LaidOutContainer* k = layout.container(number);
  if (k == nullptr) return ctAnswer(c, r, kNotFound, 0, 0, {});
  ctAnswer(c, r, kCtOk, k->uid, 0, {});
}

void containerInfo(Command& c, Reply& r) {
  const PartitionLayout layout = partitionLayout(c.adapter);
  const LaidOutContainer* k = layout.container(ctParameter(c, 1));
  std::vector<std::uint8_t> d(kContainerRecord, 0);
  if (k == nullptr || !listed(*k)) return ctAnswer(c, r, 0, 0, 0, d);
  put32(d, 0, static_cast<std::uint32_t>(k->partitions.size()));
  put64(d, 4, k->sectors);
  for (std::size_t i = 0; i < k->partitions.size() && i < 128; ++i) put32(d, 20 + 4 * i, k->partitions[i]);
  put32(d, 532, k->stripe);
  ctAnswer(c, r, k->firmwareType, 0, 0, d);
}

std::vector<std::uint8_t> join(const std::vector<Record>& records) {
  std::vector<std::uint8_t> d;
  for (const Record& x : records) d.insert(d.end(), x.begin(), x.end());
  return d;
}

void table(Command& c, Reply& r) { ctAnswer(c, r, kTableOk, 0, 0, join(partitionLayout(c.adapter).table)); }

void tableEntry(Command& c, Reply& r) {
  const PartitionLayout layout = partitionLayout(c.adapter);
  const std::uint32_t index = ctParameter(c, 1);
  if (index >= layout.table.size()) return ctAnswer(c, r, kNotFound, 0, 0, {});
  ctAnswer(c, r, kEntryOk, 0, 0, std::vector<std::uint8_t>(layout.table[index].begin(), layout.table[index].end()));
}

void diskTable(Command& c, Reply& r) {
  const std::uint32_t slice = ctParameter(c, 1);
  if (driveById(c.adapter, slice) == nullptr) return ctAnswer(c, r, kNotFound, 0, 0, {});
  ctAnswer(c, r, kDiskTableOk, 0, 0, join(partitionLayout(c.adapter).onSlice(slice)));
}

}  // namespace

Rows partitionRows() {
  constexpr std::uint32_t fib = kFibContainerCommand;
  constexpr std::uint32_t ct = kVmContainerConfig;
  return {
      {{fib, ct, kCtSliceCount}, "count the slices", Effect::reads(), sliceCount},
      {{fib, ct, kCtTableSize}, "count the in-memory partition entries", Effect::reads(), tableSize},
      {{fib, ct, kCtConfigAge}, "read the configuration age", Effect::reads(), configAge},
      {{fib, ct, kCtReadMbr}, "read a slice's MBR", Effect::reads(), readMbr},
      {{fib, ct, kCtGetDelay}, "read a container's mirror delay", Effect::reads(), mirrorDelay},
      {{fib, ct, kCtCacheStats}, "read the global cache statistics", Effect::reads(), cacheStats},
      {{fib, ct, kCtContainerExists}, "tell whether a container number is in use", Effect::reads(),
       containerExists},
      {{fib, ct, kCtPartitionUid}, "name the unique id of a partition's container", Effect::reads(), partitionUid},
      {{fib, ct, kCtContainerInfo}, "read a container record", Effect::reads(), containerInfo},
      {{fib, ct, kCtTable}, "read the in-memory partition table", Effect::reads(), table},
      {{fib, ct, kCtTableEntry}, "read one in-memory partition entry", Effect::reads(), tableEntry},
      {{fib, ct, kCtDiskTable}, "read a slice's on-disk partition table", Effect::reads(), diskTable},
  };
}

}  // namespace emulator::fsa
