#include "emulator/bmic/AddressedRecords.h"
#include "emulator/bmic/Kept.h"
#include "emulator/bmic/KeptRows.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "emulator/bmic/Bytes.h"
#include "emulator/bmic/Command.h"
#include "emulator/core/Reply.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/StrictObject.h"

namespace emulator::bmic {

using core::Reply;

namespace {

using nlohmann::json;

std::optional<Bytes> hexField(StrictObject& o, const std::string& key) {
  const json* v = o.find(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) StrictObject::fail(o.path(key), "expected pairs of hexadecimal digits");
  return bytesFromHex(v->get<std::string>(), o.path(key));
}

std::uint64_t numberField(StrictObject& o, const std::string& key, std::uint64_t fallback) {
  const json* v = o.find(key);
  if (v == nullptr) return fallback;
  if (!v->is_number_unsigned()) StrictObject::fail(o.path(key), "expected a number");
  return v->get<std::uint64_t>();
}

}  // namespace

bool KeptVolume::deleted() const {
  return configuration && configuration->size() >= 12 && (*configuration)[10] == 0 &&
         (*configuration)[11] == 0;
}

Bytes KeptVolume::block(std::uint64_t lba) const {
  auto it = blocks.find(lba);
  return it == blocks.end() ? Bytes(blockSize, 0) : it->second;
}

KeptController keptControllerFromJson(StrictObject& o) {
  KeptController k;
  k.parameters = hexField(o, "parameters");
  k.cacheStatus = hexField(o, "cacheStatus");
  if (const json* v = o.find("deferredUpdate")) {
    StrictObject d(*v, o.path("deferredUpdate"));
    k.deferredStatus = hexField(d, "status");
    k.deferredRequest = hexField(d, "request").value_or(Bytes());
    k.deferredSet = hexField(d, "set").value_or(Bytes());
    d.done();
  }
  return k;
}

KeptVolume keptVolumeFromJson(StrictObject& o) {
  KeptVolume k;
  k.configuration = hexField(o, "configuration");
  k.originalConfiguration = hexField(o, "originalConfiguration");
  k.status = hexField(o, "status");
  k.blockSize = static_cast<std::uint32_t>(numberField(o, "blockSize", 512));
  if (k.blockSize != 512 && k.blockSize != 4096)
    StrictObject::fail(o.path("blockSize"), "expected 512 or 4096");
  k.blockCount = numberField(o, "blockCount", 0);
  if (const json* v = o.find("blocks")) {
    if (!v->is_object()) StrictObject::fail(o.path("blocks"), "expected an object");
    for (auto it = v->begin(); it != v->end(); ++it) {
      const std::string where = o.path("blocks") + "." + it.key();
      unsigned long long lba = 0;
      char rest = 0;
      if (it.key().empty() || std::sscanf(it.key().c_str(), "%llu%c", &lba, &rest) != 1 ||
          !(it.key()[0] >= '0' && it.key()[0] <= '9'))
        StrictObject::fail(where, "expected a block address in decimal");
      if (!it->is_string()) StrictObject::fail(where, "expected pairs of hexadecimal digits");
      Bytes bytes = bytesFromHex(it->get<std::string>(), where);
      if (bytes.size() != k.blockSize)
        StrictObject::fail(where, "expected " + std::to_string(k.blockSize) + " bytes");
      if (k.blockCount != 0 && lba >= k.blockCount) StrictObject::fail(where, "beyond the last block");
      k.blocks[lba] = std::move(bytes);
    }
  }
  return k;
}

// --- the commands ------------------------------------------------------------

namespace {

std::size_t transferLength(const Command& c) { return std::size_t{c.cdb[7]} << 8 | c.cdb[8]; }

void answer(Reply& r, const Bytes& bytes, std::size_t limit) {
  r.data = bytes;
  if (r.data.size() > limit) r.data.resize(limit);
}

// The logical drive of a BMIC block by its number (bytes 1 and 9).
const LogicalDrive* byNumber(const Command& c, std::size_t* index = nullptr) {
  const std::uint16_t number = static_cast<std::uint16_t>(c.cdb[9] << 8 | c.cdb[1]);
  const auto& all = c.controller.logicalDrives;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if ((all[i].lun[0] | all[i].lun[1] << 8) != number) continue;
    if (index != nullptr) *index = i;
    return &all[i];
  }
  return nullptr;
}

json& controllerJson(Command& c) { return c.m.mutableDescription()["controllers"][c.index]; }
json& logicalJson(Command& c, std::size_t index) { return controllerJson(c)["logicalDrives"][index]; }

bool isZero(const Bytes& b) {
  return std::all_of(b.begin(), b.end(), [](std::uint8_t x) { return x == 0; });
}

// Blocks [lba, lba + count) of a drive: within its end, and the transfer
// exactly that long.
bool blockRange(Reply& r, const KeptVolume& v, std::uint64_t lba, std::uint64_t count) {
  if (count == 0 || count > 0x10000) {
    r.status = kInvalidField;
    return false;
  }
  if (v.blockCount != 0 && (lba >= v.blockCount || count > v.blockCount - lba)) {
    r.status = kLbaOutOfRange;
    return false;
  }
  return true;
}

void readBlocks(Reply& r, const KeptVolume& v, std::uint64_t lba, std::uint64_t count, std::size_t room) {
  if (!blockRange(r, v, lba, count)) return;
  for (std::uint64_t i = 0; i < count && r.data.size() < room; ++i) {
    const Bytes b = v.block(lba + i);
    r.data.insert(r.data.end(), b.begin(), b.end());
  }
  if (r.data.size() > room) r.data.resize(room);
}

void writeBlocks(Command& c, Reply& r, std::size_t index, std::uint64_t lba, std::uint64_t count) {
  const KeptVolume& v = c.controller.logicalDrives[index].kept;
  if (!blockRange(r, v, lba, count)) return;
  if (c.dataOut.size() != count * v.blockSize) {
    r.status = kInvalidField;
    return;
  }
  json& blocks = logicalJson(c, index)["blocks"];
  if (!blocks.is_object()) blocks = json::object();
  for (std::uint64_t i = 0; i < count; ++i) {
    const Bytes b(c.dataOut.begin() + static_cast<std::ptrdiff_t>(i * v.blockSize),
                  c.dataOut.begin() + static_cast<std::ptrdiff_t>((i + 1) * v.blockSize));
    const std::string key = std::to_string(lba + i);
    if (isZero(b)) blocks.erase(key);
    else blocks[key] = hexOf(b);
  }
}

// A read of a record the controller may keep in "records" instead.
void fromRecords(Command& c, Reply& r) {
  auto it = c.controller.records.find(c.cdb[6]);
  if (it == c.controller.records.end()) {
    r.status = kInvalidOpcode;
    return;
  }
  answer(r, it->second, transferLength(c));
}

// 0x51: the logical drive's new configuration.
void setLogicalConfiguration(Command& c, Reply& r) {
  std::size_t index = 0;
  const LogicalDrive* l = byNumber(c, &index);
  if (l == nullptr || l->kept.deleted() || c.dataOut.size() < 12) {
    r.status = kInvalidField;
    return;
  }
  logicalJson(c, index)["configuration"] = hexOf(c.dataOut);
}

// 0x54: a change of a live drive's configuration; the one before it stays
// as the original configuration.
void changeLogicalConfiguration(Command& c, Reply& r) {
  std::size_t index = 0;
  const LogicalDrive* l = byNumber(c, &index);
  if (l == nullptr || !l->kept.configuration || l->kept.deleted() || c.dataOut.size() < 12 ||
      (c.dataOut[10] == 0 && c.dataOut[11] == 0)) {
    r.status = kInvalidField;
    return;
  }
  json& entry = logicalJson(c, index);
  entry["originalConfiguration"] = hexOf(*l->kept.configuration);
  entry["configuration"] = hexOf(c.dataOut);
}

// 0x63: the controller parameters as sent.
void setControllerParameters(Command& c, Reply& r) {
  if (c.dataOut.empty()) {
    r.status = kInvalidField;
    return;
  }
  controllerJson(c)["parameters"] = hexOf(c.dataOut);
}

bool cacheForm(const Command& c) { return c.cdb[1] == 0 && c.cdb[2] == 0 && c.cdb[3] == 0 && c.cdb[4] == 0 && c.cdb[5] == 0; }

// 0xC1 (address 0): the cache configuration status.
void senseCacheStatus(Command& c, Reply& r) {
  if (!cacheForm(c)) {
    // Another form (the SSD-cache LUN senses) answers from its addressed record.
    if (answerAddressedRecord(c, r)) return;
    r.status = kInvalidField;
    return;
  }
  if (c.controller.kept.cacheStatus) answer(r, *c.controller.kept.cacheStatus, transferLength(c));
  else fromRecords(c, r);
}

// 0xC0 (address 0): the controller takes the read and write cache sizes
// (bytes 4-7); together they never exceed the total memory (bytes 38-39).
void setCacheStatus(Command& c, Reply& r) {
  if (!cacheForm(c) || !c.controller.kept.cacheStatus || c.dataOut.size() < 40 ||
      c.controller.kept.cacheStatus->size() < 40) {
    r.status = kInvalidField;
    return;
  }
  Bytes kept = *c.controller.kept.cacheStatus;
  if (std::uint32_t{le16(c.dataOut, 4)} + le16(c.dataOut, 6) > le16(kept, 38)) {
    r.status = kInvalidParameter;
    return;
  }
  std::copy(c.dataOut.begin() + 4, c.dataOut.begin() + 8, kept.begin() + 4);
  // The per-logical-drive disable map (4 bytes at 0, or the extended map at
  // the offset held at 9), the all-disabled flag and the configuration flags
  // are taken as sent; the shares follow the sizes.
  std::copy(c.dataOut.begin(), c.dataOut.begin() + 4, kept.begin());
  if (kept.size() > 15 && c.dataOut.size() > 15) {
    kept[8] = c.dataOut[8];
    kept[15] = c.dataOut[15];
  }
  const std::size_t mapAt = le16(kept, 9), mapLength = (std::size_t{le16(kept, 20)} + 7) / 8;
  if (le32(kept, 24) > 9 && mapAt >= 40 && mapAt + mapLength <= kept.size() && mapAt + mapLength <= c.dataOut.size())
    std::copy(c.dataOut.begin() + static_cast<long>(mapAt), c.dataOut.begin() + static_cast<long>(mapAt + mapLength),
              kept.begin() + static_cast<long>(mapAt));
  const std::uint32_t total = le16(kept, 38);
  if (kept.size() > 225 && total != 0) {
    kept[224] = static_cast<std::uint8_t>(std::uint32_t{le16(kept, 4)} * 100 / total);
    kept[225] = static_cast<std::uint8_t>(std::uint32_t{le16(kept, 6)} * 100 / total);
  }
  controllerJson(c)["cacheStatus"] = hexOf(kept);
}

// 0x20 / 0x30: blocks of a logical drive by number: the address in bytes
// 2-5 (and 10-13 of a 16-byte block), the count in bytes 7-8 (and 14-15).
std::uint64_t blockAddress(const Command& c) {
  std::uint64_t lba = c.cdbBytes().uintBe(2, 4).value_or(0);
  if (c.cdbLength >= 16) lba |= c.cdbBytes().uintBe(10, 4).value_or(0) << 32;
  return lba;
}
std::uint64_t blockCount(const Command& c) {
  std::uint64_t count = c.cdbBytes().uintBe(7, 2).value_or(0);
  if (c.cdbLength >= 16) count |= c.cdbBytes().uintBe(14, 2).value_or(0) << 16;
  return count;
}

void readLogicalBlocks(Command& c, Reply& r) {
  const LogicalDrive* l = byNumber(c);
  if (l == nullptr || l->kept.deleted()) {
    r.status = kInvalidField;
    return;
  }
  readBlocks(r, l->kept, blockAddress(c), blockCount(c), c.dataInLength);
}

void writeLogicalBlocks(Command& c, Reply& r) {
  std::size_t index = 0;
  const LogicalDrive* l = byNumber(c, &index);
  if (l == nullptr || l->kept.deleted()) {
    r.status = kInvalidField;
    return;
  }
  writeBlocks(c, r, index, blockAddress(c), blockCount(c));
}

// 0x27 read: the deferred update's status; 0x36 and 0x37 writes: the
// request and the status bytes, kept as sent.
void senseDeferredUpdate(Command& c, Reply& r) {
  if (c.controller.kept.deferredStatus) answer(r, *c.controller.kept.deferredStatus, transferLength(c));
  else fromRecords(c, r);
}
void writeDeferredUpdate(Command& c, Reply& r) {
  if (c.dataOut.empty()) {
    r.status = kInvalidField;
    return;
  }
  controllerJson(c)["deferredUpdate"]["request"] = hexOf(c.dataOut);
}
void setDeferredUpdateStatus(Command& c, Reply& r) {
  if (c.dataOut.size() != 4) {
    r.status = kInvalidField;
    return;
  }
  controllerJson(c)["deferredUpdate"]["set"] = hexOf(c.dataOut);
}

}  // namespace

bool keptControllerParameters(Command& c, Reply& r) {
  if (!c.controller.kept.parameters) return false;
  answer(r, *c.controller.kept.parameters, transferLength(c));
  return true;
}

bool keptLogicalConfiguration(Command& c, Reply& r) {
  const LogicalDrive* l = byNumber(c);
  if (l == nullptr || !l->kept.configuration) return false;
  if (l->kept.deleted()) r.status = kInvalidField;
  else answer(r, *l->kept.configuration, transferLength(c));
  return true;
}

bool keptOriginalConfiguration(Command& c, Reply& r) {
  const LogicalDrive* l = byNumber(c);
  if (l == nullptr || (!l->kept.originalConfiguration && !l->kept.deleted())) return false;
  if (l->kept.deleted()) r.status = kInvalidField;
  else answer(r, *l->kept.originalConfiguration, transferLength(c));
  return true;
}

bool keptLogicalStatus(Command& c, Reply& r) {
  const LogicalDrive* l = byNumber(c);
  if (l == nullptr || (!l->kept.status && !l->kept.deleted())) return false;
  if (l->kept.deleted()) r.status = kInvalidField;
  else answer(r, *l->kept.status, transferLength(c));
  return true;
}

bool reportedLogicalDrive(const Command& c, std::size_t index) {
  return !c.controller.logicalDrives[index].kept.deleted();
}

void keptLogicalRead(Command& c, Reply& r) {
  if (c.logical->kept.deleted()) {
    r.status = kNoSuchUnit;  // the drive is gone
    return;
  }
  if (c.cdbLength < 16) {
    r.status = kInvalidField;
    return;
  }
  if (c.cdbBytes().uintBe(10, 4).value_or(0) == 0) return;  // a transfer of no blocks moves nothing
  readBlocks(r, c.logical->kept, c.cdbBytes().uintBe(2, 8).value_or(0), c.cdbBytes().uintBe(10, 4).value_or(0), c.dataInLength);
}

void keptLogicalWrite(Command& c, Reply& r) {
  if (c.logical->kept.deleted()) {
    r.status = kNoSuchUnit;
    return;
  }
  if (c.cdbLength < 16) {
    r.status = kInvalidField;
    return;
  }
  if (c.cdbBytes().uintBe(10, 4).value_or(0) == 0 && c.dataOut.empty()) return;  // no blocks: nothing moves
  const std::size_t index = static_cast<std::size_t>(c.logical - c.controller.logicalDrives.data());
  writeBlocks(c, r, index, c.cdbBytes().uintBe(2, 8).value_or(0), c.cdbBytes().uintBe(10, 4).value_or(0));
}

Rows keptRows() {
  using core::Effect;
  using core::Part;
  const Effect reads = Effect::reads();
  return Rows({
      {{kController, 0x27, 0x51}, "set logical drive configuration", Effect::changes({Part::Configuration}),
       setLogicalConfiguration},
      {{kController, 0x27, 0x54}, "change logical drive configuration", Effect::changes({Part::Configuration}),
       changeLogicalConfiguration},
      {{kController, 0x27, 0x63}, "set controller parameters", Effect::changes({Part::Settings}),
       setControllerParameters},
      {{kController, 0x26, 0xC1}, "sense cache configuration status", reads, senseCacheStatus},
      {{kController, 0x27, 0xC0}, "set cache configuration status", Effect::changes({Part::Settings}),
       setCacheStatus},
      {{kController, 0x26, 0x20}, "read logical drive blocks", reads, readLogicalBlocks},
      {{kController, 0x27, 0x30}, "write logical drive blocks", Effect::changes({Part::Drives}),
       writeLogicalBlocks},
      {{kController, 0x26, 0x27}, "sense deferred update status", reads, senseDeferredUpdate},
      {{kController, 0x27, 0x36}, "write deferred update", Effect::changes({Part::Settings}),
       writeDeferredUpdate},
      {{kController, 0x27, 0x37}, "set deferred update status", Effect::changes({Part::Settings}),
       setDeferredUpdateStatus},
  });
}

}  // namespace emulator::bmic
