// Container commands that create logical drives: the creation records of
// commands 179 (32-bit sizes in two words), 221 (the same record, whole)
// and 124 (the old form), and the logical-drive creation header of command
// 237. A creation the firmware accepts becomes a logical drive of the
// description (the next run sees it) and raises the configuration age;
// it answers status 297. A refused one changes nothing and answers 298.
//
// The record (little-endian, from the request payload) by firmware type:
// 1 volume: size 8/420, count 28, 12-byte entries {slice, start, length} at 36;
// 2 mirror: size 8/48, entries at 32 and 40; 3 stripe: size 8/1064, stripe
// 12, count 32, entries at 40; 4 RAID 5 and 15 RAID 5EE: size 8/168, stripe
// 12, count 36, entries at 40; 10 RAID 10: size 8/1064, stripe 12, pairs
// 32, first members at 40, second at 552 (feature bit 4) or 232; 12 volume
// of mirrors: pairs 24, 16-byte entries {u16 slice, u16 slice, length, ...}
// at 32; 14 RAID 50 and 19 RAID 60: size 24/1064, stripe 28, u16 legs 32,
// u16 members per leg 34, entries at 40; 17 RAID 1E: size 12/172, stripe
// 16, count 36, entries at 44; 18 RAID 6: size 8/296, stripe 12, count 36,
// entries at 40. An entry {slice, start} names a drive by its slice (its
// id). The old form keeps the RAID 10 second members at 296.
//
// The logical-drive header (237): RAID code at 8, container number at 12,
// u16 stripe at 26, u16 member count at 30, u64 size at 32, name at 40 (16
// bytes), read and write cache at 2 and 3; entries from 64 of 20 bytes
// (RAID code 1) or 12, each starting with target | LUN << 16 | bus << 24.
// Members of different block sizes are refused.
//
// Deletion: 17 destroys the container named by parameter 1 (its unique id
// when parameter 3 is 2) and answers 59, or 12 for none; 264 takes
// {count, unique ids} and deletes each it knows, answering 59 when all went,
// else 60 with the request buffer listing the ones that stay. Spares: 41
// assigns and 42 clears a fail-over slice (parameter 2: a drive id) for the
// container of unique id parameter 1, or the adapter's global spares
// (0x80000000, or 99); 82 on success, 0 for a drive that is no drive, has
// no blocks or is (not) a spare already.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/ContainerAnswer.h"
#include "emulator/fsa/Wire.h"
#include "emulator/machine/Machine.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Part;
using core::Reply;
using nlohmann::json;

constexpr std::uint32_t kCreated = 297;
constexpr std::uint32_t kRefused = 298;

enum ChangeCode : std::uint32_t {
  kCtDestroy = 17,
  kCtAssignFailover = 41,
  kCtClearFailover = 42,
  kCtMultipleDelete = 264,
  kCtCreateOld = 124,
  kCtCreate = 179,
  kCtCreate64 = 221,
  kCtCreateLogicalDrive = 237,
};

// The request payload (from data byte 32), read as zero past its end.
struct Payload {
  const std::uint8_t* p;
  std::size_t n;
  std::uint32_t u32(std::size_t at) const { return le32({p, n}, at); }
  std::uint16_t u16(std::size_t at) const { return le16({p, n}, at); }
  std::uint64_t u64(std::size_t at) const { return u32(at) | static_cast<std::uint64_t>(u32(at + 4)) << 32; }
  std::uint8_t u8(std::size_t at) const { return common::ByteView(p, n).u8(at).value_or(0); }
};

Payload payloadOf(const Command& c) {
  if (c.dataSize <= kCtRequestPayload) return {c.data, 0};
  return {c.data + kCtRequestPayload, c.dataSize - kCtRequestPayload};
}

struct NewDrive {
  std::uint32_t number = 0;
  std::uint32_t level = 0;
  std::uint64_t blocks = 0;
  std::uint32_t stripe = 0;
  std::vector<std::uint32_t> members;  // drive ids
  std::uint32_t blockSize = 512;
  std::string name;
  std::uint32_t readCache = 0, writeCache = 0;
};

const Drive* driveWithId(const Adapter& a, std::uint32_t id) {
  for (const Drive& d : a.drives)
    if (d.id == id) return &d;
  return nullptr;
}

// The checks every accepted creation passes: a free number below the
// container count, members that are drives, none named twice.
bool acceptable(const Adapter& a, const NewDrive& n) {
  if (n.number >= a.containerLimits.count || n.members.empty() || n.blocks == 0) return false;
  for (const LogicalDrive& l : a.logicalDrives)
    if (l.id == n.number) return false;
  for (std::size_t i = 0; i < n.members.size(); ++i) {
    const Drive* d = driveWithId(a, n.members[i]);
    if (d == nullptr || d->blocks == 0) return false;
    if (std::count(n.members.begin(), n.members.end(), n.members[i]) != 1) return false;
  }
  return true;
}

void accept(Command& c, Reply& r, const NewDrive& n) {
  if (!acceptable(c.adapter, n)) return ctAnswer(c, r, kRefused, 0, 0, {});
  json& adapter = c.m.mutableDescription()["controllers"][c.index];
  json ld = {{"id", n.number},  {"name", n.name},       {"level", n.level},
             {"blocks", n.blocks}, {"stripeBlocks", n.stripe}, {"members", n.members}};
  if (n.blockSize != 512) ld["blockSize"] = n.blockSize;
  if (n.readCache != 0) ld["readCache"] = n.readCache;
  if (n.writeCache != 0) ld["writeCache"] = n.writeCache;
  adapter["logicalDrives"].push_back(std::move(ld));
  adapter["configAge"] = c.adapter.configAge + 1;
  ctAnswer(c, r, kCreated, 0, 0, {});
}

// Firmware type -> RAID level of the description.
std::optional<std::uint32_t> levelOfType(std::uint32_t type) {
  switch (type) {
    case 1: return 100;
    case 2: return 1;
    case 3: return 0;
    case 4: return 5;
    case 10: return 10;
    case 12: return 110;
    case 14: return 50;
    case 15: return 105;
    case 17: return 101;
    case 18: return 6;
    case 19: return 60;
    default: return std::nullopt;
  }
}

void entries(const Payload& p, std::size_t at, std::size_t count, std::size_t step, std::vector<std::uint32_t>& out) {
  for (std::size_t i = 0; i < count && i < 128; ++i) out.push_back(p.u32(at + step * i));
}

// The record of commands 179, 221 and (old) 124.
std::optional<NewDrive> fromRecord(const Adapter& a, const Payload& p, bool old) {
  NewDrive n;
  const std::uint32_t type = p.u32(0);
  const auto level = levelOfType(type);
  if (!level) return std::nullopt;
  n.level = *level;
  n.number = p.u32(4);
  switch (type) {
    case 1: {
      const std::uint32_t count = p.u32(28);
      for (std::uint32_t i = 0; i < count && i < 32; ++i) n.members.push_back(p.u32(36 + 12 * i));
      n.blocks = p.u32(8) | static_cast<std::uint64_t>(p.u32(420)) << 32;
      break;
    }
    case 2:
      n.members = {p.u32(32), p.u32(40)};
      n.blocks = p.u32(8) | static_cast<std::uint64_t>(p.u32(48)) << 32;
      break;
    case 3:
      entries(p, 40, p.u32(32), 8, n.members);
      n.stripe = p.u32(12);
      n.blocks = p.u32(8) | static_cast<std::uint64_t>(p.u32(1064)) << 32;
      break;
    case 4:
    case 15:
    case 18:
      entries(p, 40, p.u32(36), 8, n.members);
      n.stripe = p.u32(12);
      n.blocks = p.u32(8) | static_cast<std::uint64_t>(p.u32(type == 18 ? 296 : 168)) << 32;
      break;
    case 10: {
      const std::uint32_t pairs = p.u32(32);
      const std::size_t second = old ? 296 : (a.generalInfo.supportedOptions & 0x10) != 0 ? 552 : 232;
      for (std::uint32_t i = 0; i < pairs && i < 64; ++i) {
        n.members.push_back(p.u32(40 + 8 * i));
        n.members.push_back(p.u32(second + 8 * i));
      }
      n.stripe = p.u32(12);
      n.blocks = p.u32(8) | static_cast<std::uint64_t>(p.u32(1064)) << 32;
      break;
    }
    case 12: {
      const std::uint32_t pairs = p.u32(24);
      for (std::uint32_t i = 0; i < pairs && i < 64; ++i) {
        n.members.push_back(p.u16(32 + 16 * i));
        n.members.push_back(p.u16(34 + 16 * i));
        n.blocks += p.u32(36 + 16 * i);
      }
      break;
    }
    case 14:
    case 19:
      entries(p, 40, static_cast<std::size_t>(p.u16(32)) * p.u16(34), 8, n.members);
      n.stripe = p.u32(28);
      n.blocks = p.u32(24) | static_cast<std::uint64_t>(p.u32(1064)) << 32;
      break;
    case 17:
      entries(p, 44, p.u32(36), 8, n.members);
      n.stripe = p.u32(16);
      n.blocks = p.u32(12) | static_cast<std::uint64_t>(p.u32(172)) << 32;
      break;
    default: return std::nullopt;
  }
  return n;
}

void createContainer(Command& c, Reply& r) {
  const std::uint32_t code = le32(c.request(), 4);
  const auto n = fromRecord(c.adapter, payloadOf(c), code == kCtCreateOld);
  if (!n) return ctAnswer(c, r, kRefused, 0, 0, {});
  accept(c, r, *n);
}

// RAID code of the header -> RAID level of the description.
std::optional<std::uint32_t> levelOfCode(std::uint32_t code) {
  switch (code) {
    case 0:
    case 1: return 100;
    case 2: return 0;
    case 3: return 1;
    case 4: return 10;
    case 5: return 101;
    case 7: return 5;
    case 8: return 50;
    case 9: return 105;
    case 11:
    case 13: return 6;
    case 12:
    case 14: return 60;
    default: return std::nullopt;
  }
}

void createLogicalDrive(Command& c, Reply& r) {
  const Payload p = payloadOf(c);
  const auto level = levelOfCode(p.u8(8));
  if (!level || p.u8(0) != 1) return ctAnswer(c, r, kRefused, 0, 0, {});
  NewDrive n;
  n.level = *level;
  n.number = p.u32(12);
  n.stripe = p.u16(26);
  n.blocks = p.u64(32);
  for (std::size_t i = 0; i < 16 && p.u8(40 + i) != 0; ++i) n.name += static_cast<char>(p.u8(40 + i));
  n.readCache = p.u8(2) != 0 ? 1 : 0;
  n.writeCache = p.u8(3) != 0 ? 1 : 0;
  const std::size_t step = p.u8(8) == 1 ? 20 : 12;
  const std::uint16_t count = p.u16(30);
  for (std::size_t i = 0; i < count && i < 128; ++i) {
    const std::uint32_t address = p.u32(64 + step * i);
    const Drive* found = nullptr;
    for (const Drive& d : c.adapter.drives) {
      if ((d.target & 0xFFFF) == (address & 0xFFFF) && (d.lun & 0xFF) == ((address >> 16) & 0xFF) &&
          (d.bus & 0xFF) == address >> 24) {
        found = &d;
      }
    }
    // Every member of one logical drive has the first member's block size.
    if (found == nullptr || (i != 0 && found->blockSize != n.blockSize)) return ctAnswer(c, r, kRefused, 0, 0, {});
    n.members.push_back(found->id);
    n.blockSize = found->blockSize;
  }
  accept(c, r, n);
}

constexpr std::uint32_t kDestroyed = 59;
constexpr std::uint32_t kSomeStay = 60;
constexpr std::uint32_t kNoContainer = 12;
constexpr std::uint32_t kFailoverDone = 82;
constexpr std::uint32_t kFailoverRefused = 0;
constexpr std::uint32_t kGlobal = 0x80000000u, kGlobalOld = 99;
constexpr std::size_t kMultiDeleteSize = 1284;

std::uint32_t uidOf(std::uint32_t id) { return 0xA00000u + id; }

// The place of a logical drive in the description's list, or -1.
long placeOf(const Adapter& a, bool byUid, std::uint32_t key) {
  for (std::size_t i = 0; i < a.logicalDrives.size(); ++i) {
    const std::uint32_t id = a.logicalDrives[i].id;
    if ((byUid ? uidOf(id) : id) == key) return static_cast<long>(i);
  }
  return -1;
}

void removeDrives(Command& c, std::vector<long> places) {
  json& adapter = c.m.mutableDescription()["controllers"][c.index];
  std::sort(places.rbegin(), places.rend());
  for (long p : places) adapter["logicalDrives"].erase(static_cast<std::size_t>(p));
  adapter["configAge"] = c.adapter.configAge + 1;
}

void destroy(Command& c, Reply& r) {
  const long place = placeOf(c.adapter, ctParameter(c, 3) == 2, ctParameter(c, 1));
  if (place < 0) return ctAnswer(c, r, kNoContainer, 0, 0, {});
  removeDrives(c, {place});
  ctAnswer(c, r, kDestroyed, 0, 0, {});
}

void multipleDelete(Command& c, Reply& r) {
  const Payload p = payloadOf(c);
  const std::uint32_t n = std::min<std::uint32_t>(p.u32(0), 256);
  std::vector<long> gone;
  std::vector<std::uint32_t> stay;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t uid = p.u32(4 + 4 * i);
    const long place = placeOf(c.adapter, true, uid);
    if (place < 0 || std::find(gone.begin(), gone.end(), place) != gone.end()) {
      stay.push_back(uid);
    } else {
      gone.push_back(place);
    }
  }
  if (!gone.empty()) removeDrives(c, gone);
  std::vector<std::uint8_t> answer(kMultiDeleteSize, 0);
  for (std::size_t i = 0; i < answer.size(); ++i) answer[i] = p.u8(i);
  put32(answer, 0, static_cast<std::uint32_t>(stay.size()));
  for (std::size_t i = 0; i < stay.size(); ++i) put32(answer, 4 + 4 * i, stay[i]);
  ctAnswer(c, r, stay.empty() ? kDestroyed : kSomeStay, 0, 0, answer);
}

void failover(Command& c, Reply& r, bool assign) {
  const std::uint32_t which = ctParameter(c, 1), slice = ctParameter(c, 2);
  const Drive* d = driveWithId(c.adapter, slice);
  if (d == nullptr || d->blocks == 0) return ctAnswer(c, r, kFailoverRefused, 0, 0, {});
  json& adapter = c.m.mutableDescription()["controllers"][c.index];
  if (which == kGlobal || which == kGlobalOld) {
    if (d->globalSpare == assign) return ctAnswer(c, r, kFailoverRefused, 0, 0, {});
    for (json& drive : adapter["drives"]) {
      if (drive.value("id", 0u) == slice) drive["globalSpare"] = assign;
    }
    return ctAnswer(c, r, kFailoverDone, 0, 0, {});
  }
  const long place = placeOf(c.adapter, true, which);
  if (place < 0) return ctAnswer(c, r, kFailoverRefused, 0, 0, {});
  const auto& spares = c.adapter.logicalDrives[static_cast<std::size_t>(place)].spares;
  const bool present = std::find(spares.begin(), spares.end(), slice) != spares.end();
  if (present == assign) return ctAnswer(c, r, kFailoverRefused, 0, 0, {});
  std::vector<std::uint32_t> now = spares;
  if (assign) {
    now.push_back(slice);
  } else {
    now.erase(std::find(now.begin(), now.end(), slice));
  }
  json& ld = adapter["logicalDrives"][static_cast<std::size_t>(place)];
  if (now.empty()) {
    ld.erase("spares");
  } else {
    ld["spares"] = now;
  }
  ctAnswer(c, r, kFailoverDone, 0, 0, {});
}

void assignFailover(Command& c, Reply& r) { failover(c, r, true); }
void clearFailover(Command& c, Reply& r) { failover(c, r, false); }

}  // namespace

Rows containerChangeRows() {
  constexpr std::uint32_t fib = kFibContainerCommand;
  constexpr std::uint32_t ct = kVmContainerConfig;
  const Effect creates = Effect::changes({Part::Configuration});
  return {
      {{fib, ct, kCtCreateOld}, "create a container (old record)", creates, createContainer},
      {{fib, ct, kCtCreate}, "create a container", creates, createContainer},
      {{fib, ct, kCtCreate64}, "create a container (64-bit record)", creates, createContainer},
      {{fib, ct, kCtCreateLogicalDrive}, "create a logical drive", creates, createLogicalDrive},
      {{fib, ct, kCtDestroy}, "delete a container", creates, destroy},
      {{fib, ct, kCtMultipleDelete}, "delete containers by unique id", creates, multipleDelete},
      {{fib, ct, kCtAssignFailover}, "assign a hot spare", Effect::changes({Part::Configuration, Part::Drives}),
       assignFailover},
      {{fib, ct, kCtClearFailover}, "remove a hot spare", Effect::changes({Part::Configuration, Part::Drives}),
       clearFailover},
  };
}

}  // namespace emulator::fsa
