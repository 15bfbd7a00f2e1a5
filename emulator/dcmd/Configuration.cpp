// Configuration changes of the emulated firmware: foreign configurations
// (read, import, clear), adding a configuration and spinning drives up.
//
// A foreign configuration is described under the controller's
// "foreignConfigs" as {"arrays": [...], "virtualDrives": [...], "spares":
// [...]} in the form of the controller's own configuration; its drives are
// listed with the controller's drives, unconfigured and with the foreign flag
// (bit 4 of "flags"). Handlers read the controller's typed state (State.h)
// and change it through Command::change.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/State.h"
#include "emulator/machine/Machine.h"

namespace emulator::zorvath {

namespace cfgchange {

using nlohmann::json;

constexpr size_t kArrayEntry = 288;
constexpr size_t kVdEntry = 256;
constexpr size_t kSpareEntry = 40;
constexpr size_t kHeadRecord = 872;
constexpr size_t kArraySlots = 32;
constexpr size_t kVdSpans = 8;
constexpr size_t kSpareArrays = 16;
constexpr int kForeignFlag = 0x10;
constexpr int kStateUnconfiguredGood = 0;
constexpr int kStateHotSpare = 2;
constexpr int kStateOnline = 24;
constexpr int kVdOptimal = 3;

// The foreign configurations `index` names (255: all), or false when it names none.
bool selected(const Controller& ctrl, uint8_t index, std::vector<size_t>* which) {
  size_t n = itemsOf(ctrl.foreignConfigs).size();
  which->clear();
  if (index == 255) {
    for (size_t i = 0; i < n; ++i) which->push_back(i);
    return true;
  }
  if (index >= n) return false;
  which->push_back(index);
  return true;
}

// Configuration record of the given arrays, virtual drives and spares, at
// least as long as the first read of a record.
std::vector<uint8_t> recordOf(const std::vector<Array>& arrays,
                              const std::vector<VirtualDrive>& vds,
                              const std::vector<Spare>& spares, const Controller& ctrl) {
  size_t total =
      32 + arrays.size() * kArrayEntry + vds.size() * kVdEntry + spares.size() * kSpareEntry;
  std::vector<uint8_t> r(std::max(total, kHeadRecord), 0);
  common::ByteWriter w(r);
  w.u32le(0, static_cast<uint32_t>(total));
  w.u16le(4, static_cast<uint16_t>(arrays.size()));
  w.u16le(6, kArrayEntry);
  w.u16le(8, static_cast<uint16_t>(vds.size()));
  w.u16le(10, kVdEntry);
  w.u16le(12, static_cast<uint16_t>(spares.size()));
  w.u16le(14, kSpareEntry);
  size_t off = 32;
  for (const Array& a : arrays) {
    uint8_t* p = r.data() + off;
    w.u64le(off, static_cast<uint64_t>(a.size.value_or(0)));
    p[8] = static_cast<uint8_t>(std::min(a.drives.size(), kArraySlots));
    w.u16le(off + 10, static_cast<uint16_t>(a.ref));
    for (size_t i = 0; i < a.drives.size() && i < kArraySlots; ++i) {
      const uint16_t id = static_cast<uint16_t>(a.drives[i]);
      const Drive* pd = ctrl.drive(id);
      w.u16le(off + 32 + 8 * i, id);
      w.u16le(off + 32 + 8 * i + 4,
              static_cast<uint16_t>(pd != nullptr ? pd->state.value_or(0) : 0));
    }
    off += kArrayEntry;
  }
  for (const VirtualDrive& v : vds) {
    uint8_t* p = r.data() + off;
    p[0] = static_cast<uint8_t>(v.target);
    putText(r, off + 4, 15, v.name.value_or(""));
    p[32] = static_cast<uint8_t>(v.level.value_or(0));
    p[34] = static_cast<uint8_t>(v.secondaryLevel.value_or(0));
    const std::vector<Span>& spans = itemsOf(v.spans);
    p[36] = static_cast<uint8_t>(v.drivesPerSpan.value_or(0));
    p[37] = static_cast<uint8_t>(std::min(spans.size(), kVdSpans));
    p[38] = static_cast<uint8_t>(v.state.value_or(kVdOptimal));
    for (size_t i = 0; i < spans.size() && i < kVdSpans; ++i) {
      const size_t s = off + 64 + 24 * i;
      w.u64le(s, static_cast<uint64_t>(spans[i].start.value_or(0)));
      w.u64le(s + 8, static_cast<uint64_t>(spans[i].blocks.value_or(0)));
      w.u16le(s + 16, static_cast<uint16_t>(spans[i].array.value_or(0)));
    }
    off += kVdEntry;
  }
  for (const Spare& sp : spares) {
    uint8_t* p = r.data() + off;
    w.u16le(off, static_cast<uint16_t>(sp.deviceId));
    const std::vector<std::int64_t>& dedicated = itemsOf(sp.dedicated);
    p[4] = static_cast<uint8_t>((dedicated.empty() ? 0 : 1) | (sp.revertible.value_or(false) ? 2 : 0) |
                                (sp.enclosureAffinity.value_or(false) ? 4 : 0));
    p[7] = static_cast<uint8_t>(std::min(dedicated.size(), kSpareArrays));
    for (size_t i = 0; i < dedicated.size() && i < kSpareArrays; ++i)
      w.u16le(off + 8 + 2 * i, static_cast<uint16_t>(dedicated[i]));
    off += kSpareEntry;
  }
  return r;
}

std::int64_t lowestFree(const std::set<std::int64_t>& used) {
  std::int64_t v = 0;
  while (used.count(v) != 0) ++v;
  return v;
}

// Spans and dedicated spares follow their arrays to new references.
void renumberArrays(ForeignConfig& cfg, const std::map<std::int64_t, std::int64_t>& refMap) {
  auto mapped = [&refMap](std::int64_t ref) {
    auto it = refMap.find(ref);
    return it != refMap.end() ? it->second : ref;
  };
  if (cfg.virtualDrives)
    for (VirtualDrive& v : *cfg.virtualDrives)
      if (v.spans)
        for (Span& s : *v.spans) s.array = mapped(s.array.value_or(0));
  if (cfg.spares)
    for (Spare& sp : *cfg.spares)
      if (sp.dedicated)
        for (std::int64_t& ref : *sp.dedicated) ref = mapped(ref);
}

// The record of the selected foreign configurations, merged in order. Array
// references that an earlier configuration of the merge uses are given the
// lowest free ones (with the spans and spares that name them).
bool foreignRecord(const Controller& ctrl, uint8_t index, std::vector<uint8_t>* out) {
  std::vector<size_t> which;
  if (!selected(ctrl, index, &which)) return false;
  std::vector<Array> arrays;
  std::vector<VirtualDrive> vds;
  std::vector<Spare> spares;
  std::set<std::int64_t> refs;
  for (size_t i : which) {
    ForeignConfig cfg = (*ctrl.foreignConfigs)[i];
    std::map<std::int64_t, std::int64_t> refMap;
    if (cfg.arrays)
      for (Array& a : *cfg.arrays) {
        const std::int64_t now = refs.count(a.ref) != 0 ? lowestFree(refs) : a.ref;
        refs.insert(now);
        refMap[a.ref] = now;
        a.ref = now;
      }
    renumberArrays(cfg, refMap);
    for (const Array& a : itemsOf(cfg.arrays)) arrays.push_back(a);
    for (const VirtualDrive& v : itemsOf(cfg.virtualDrives)) vds.push_back(v);
    for (const Spare& sp : itemsOf(cfg.spares)) spares.push_back(sp);
  }
  *out = recordOf(arrays, vds, spares, ctrl);
  return true;
}

// The drive leaves its foreign configuration; `state` when one is given.
void settleDrive(Controller& ctrl, std::int64_t deviceId, int state) {
  Drive* pd = ctrl.drive(deviceId);
  if (pd == nullptr) return;
  pd->flags = pd->flags.value_or(0) & ~kForeignFlag;
  if (state >= 0) pd->state = state;
}

template <class T>
std::vector<T>& listIn(std::optional<std::vector<T>>& list) {
  if (!list) list.emplace();
  return *list;
}

std::set<std::int64_t> refsOf(const Controller& ctrl) {
  std::set<std::int64_t> out;
  for (const Array& a : itemsOf(ctrl.arrays)) out.insert(a.ref);
  return out;
}

std::set<std::int64_t> targetsOf(const Controller& ctrl) {
  std::set<std::int64_t> out;
  for (const VirtualDrive& v : itemsOf(ctrl.virtualDrives)) out.insert(v.target);
  return out;
}

// Imports the selected foreign configurations: array references and target
// ids the controller already uses are given the lowest free ones.
uint8_t importForeign(const Command& c, uint8_t which) {
  std::vector<size_t> chosen;
  if (!selected(*c.controller(), which, &chosen)) return kStatusInvalidArguments;
  c.change([&](Controller& ctrl) {
    std::vector<ForeignConfig> imported;
    for (size_t i : chosen) imported.push_back((*ctrl.foreignConfigs)[i]);
    for (ForeignConfig& cfg : imported) {
      std::set<std::int64_t> refs = refsOf(ctrl);
      std::set<std::int64_t> targets = targetsOf(ctrl);
      std::map<std::int64_t, std::int64_t> refMap;
      for (const Array& a : itemsOf(cfg.arrays)) {
        const std::int64_t now = refs.count(a.ref) != 0 ? lowestFree(refs) : a.ref;
        refs.insert(now);
        refMap[a.ref] = now;
      }
      renumberArrays(cfg, refMap);
      for (Array a : itemsOf(cfg.arrays)) {
        a.ref = refMap[a.ref];
        for (std::int64_t id : a.drives) settleDrive(ctrl, id, kStateOnline);
        listIn(ctrl.arrays).push_back(std::move(a));
      }
      for (VirtualDrive v : itemsOf(cfg.virtualDrives)) {
        const std::int64_t now = targets.count(v.target) != 0 ? lowestFree(targets) : v.target;
        targets.insert(now);
        v.target = now;
        listIn(ctrl.virtualDrives).push_back(std::move(v));
      }
      for (const Spare& sp : itemsOf(cfg.spares)) {
        settleDrive(ctrl, sp.deviceId, kStateHotSpare);
        listIn(ctrl.spares).push_back(sp);
      }
    }
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
      ctrl.foreignConfigs->erase(ctrl.foreignConfigs->begin() + static_cast<std::ptrdiff_t>(*it));
  });
  return kStatusOk;
}

// Forgets the selected foreign configurations; their drives stay unconfigured.
uint8_t clearForeign(const Command& c, uint8_t which) {
  std::vector<size_t> chosen;
  if (!selected(*c.controller(), which, &chosen)) return kStatusInvalidArguments;
  c.change([&](Controller& ctrl) {
    for (size_t i : chosen) {
      const ForeignConfig cfg = (*ctrl.foreignConfigs)[i];
      for (const Array& a : itemsOf(cfg.arrays))
        for (std::int64_t id : a.drives) settleDrive(ctrl, id, -1);
      for (const Spare& sp : itemsOf(cfg.spares)) settleDrive(ctrl, sp.deviceId, -1);
    }
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
      ctrl.foreignConfigs->erase(ctrl.foreignConfigs->begin() + static_cast<std::ptrdiff_t>(*it));
  });
  return kStatusOk;
}

// Spin-up request: u32 size, u32 count, 2 reserved bytes, then 16-bit device
// ids. The answer is the request with the number of drives spun up.
uint8_t spinUp(const Command& c, const std::vector<uint8_t>& req, std::vector<uint8_t>* answer) {
  if (req.size() < 10) return kStatusInvalidArguments;
  const common::ByteView in(req);
  uint32_t size = in.u32le(0).value_or(0), count = in.u32le(4).value_or(0);
  if (size < 10 || size > req.size() || count > (size - 10) / 2) return kStatusInvalidArguments;
  const std::shared_ptr<const Controller> now = c.controller();
  for (uint32_t i = 0; i < count; ++i)
    if (now->drive(in.u16le(10 + 2 * i).value_or(0)) == nullptr) return kStatusDeviceMissing;
  uint32_t spun = 0;
  c.change([&](Controller& ctrl) {
    for (uint32_t i = 0; i < count; ++i) {
      Drive* pd = ctrl.drive(in.u16le(10 + 2 * i).value_or(0));
      if (pd->powerState.value_or(0) != 0) ++spun;
      pd->powerState = 0;
    }
  });
  *answer = req;
  common::ByteWriter(*answer).u32le(4, spun);
  return kStatusOk;
}

std::string nameAt(const uint8_t* p, size_t room) {
  std::string s;
  for (size_t i = 0; i < room && p[i] != 0; ++i)
    s += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
  return s;
}

// Adds the arrays, virtual drives and spares of a configuration record to
// the controller's configuration. Everything is checked before anything
// changes: drives must be unconfigured good, references and target ids new.
uint8_t addConfiguration(const Command& c, const std::vector<uint8_t>& rec) {
  if (rec.size() < 32) return kStatusInvalidArguments;
  const common::ByteView in(rec);
  const uint8_t* r = rec.data();
  auto u16 = [&in](size_t at) -> size_t { return in.u16le(at).value_or(0); };
  size_t nArrays = u16(4), nVds = u16(8), nSpares = u16(12);
  if ((nArrays != 0 && u16(6) != kArrayEntry) || (nVds != 0 && u16(10) != kVdEntry) ||
      (nSpares != 0 && u16(14) != kSpareEntry))
    return kStatusInvalidArguments;
  size_t total = 32 + nArrays * kArrayEntry + nVds * kVdEntry + nSpares * kSpareEntry;
  if (total > rec.size() || in.u32le(0).value_or(0) < total) return kStatusInvalidArguments;

  const std::shared_ptr<const Controller> held = c.controller();
  const Controller& ctrl = *held;
  std::set<std::int64_t> refs = refsOf(ctrl);
  std::set<std::int64_t> targets = targetsOf(ctrl);
  std::set<std::int64_t> claimed;
  auto usable = [&](std::int64_t id) -> uint8_t {
    const Drive* pd = ctrl.drive(id);
    if (pd == nullptr) return kStatusDeviceMissing;
    if (pd->state.value_or(-1) != kStateUnconfiguredGood ||
        (pd->flags.value_or(0) & kForeignFlag) != 0 || !claimed.insert(id).second)
      return kStatusInvalidArguments;
    return kStatusOk;
  };

  std::vector<Array> arrays;
  std::vector<VirtualDrive> vds;
  std::vector<Spare> spares;
  const uint8_t* p = r + 32;
  for (size_t i = 0; i < nArrays; ++i, p += kArrayEntry) {
    const size_t at = static_cast<size_t>(p - r);
    const std::int64_t ref = static_cast<std::int64_t>(u16(at + 10));
    if (!refs.insert(ref).second || p[8] == 0 || p[8] > kArraySlots) return kStatusInvalidArguments;
    Array a;
    a.ref = ref;
    a.size = static_cast<std::int64_t>(in.u64le(at).value_or(0));
    a.hasDrives = true;
    for (size_t k = 0; k < p[8]; ++k) {
      const std::int64_t id = static_cast<std::int64_t>(u16(at + 32 + 8 * k));
      if (uint8_t st = usable(id); st != kStatusOk) return st;
      a.drives.push_back(id);
    }
    arrays.push_back(std::move(a));
  }
  for (size_t i = 0; i < nVds; ++i, p += kVdEntry) {
    if (!targets.insert(p[0]).second || p[37] == 0 || p[37] > kVdSpans)
      return kStatusInvalidArguments;
    VirtualDrive v;
    v.target = p[0];
    v.level = p[32];
    v.secondaryLevel = p[34];
    v.drivesPerSpan = p[36];
    v.state = kVdOptimal;
    v.spans.emplace();
    std::string name = nameAt(p + 4, 15);
    if (!name.empty()) v.name = name;
    for (size_t s = 0; s < p[37]; ++s) {
      const size_t sp = static_cast<size_t>(p - r) + 64 + 24 * s;
      const std::int64_t ref = static_cast<std::int64_t>(u16(sp + 16));
      if (refs.count(ref) == 0) return kStatusInvalidArguments;
      Span span;
      span.array = ref;
      span.start = static_cast<std::int64_t>(in.u64le(sp).value_or(0));
      span.blocks = static_cast<std::int64_t>(in.u64le(sp + 8).value_or(0));
      v.spans->push_back(span);
    }
    vds.push_back(std::move(v));
  }
  for (size_t i = 0; i < nSpares; ++i, p += kSpareEntry) {
    const size_t at = static_cast<size_t>(p - r);
    const std::int64_t id = static_cast<std::int64_t>(u16(at));
    if (uint8_t st = usable(id); st != kStatusOk) return st;
    Spare sp;
    sp.deviceId = id;
    if (p[4] & 2) sp.revertible = true;
    if (p[4] & 4) sp.enclosureAffinity = true;
    if (p[4] & 1) {
      if (p[7] == 0 || p[7] > kSpareArrays) return kStatusInvalidArguments;
      sp.dedicated.emplace();
      for (size_t k = 0; k < p[7]; ++k) {
        const std::int64_t ref = static_cast<std::int64_t>(u16(at + 8 + 2 * k));
        if (refs.count(ref) == 0) return kStatusInvalidArguments;
        sp.dedicated->push_back(ref);
      }
    }
    spares.push_back(std::move(sp));
  }

  c.change([&](Controller& changed) {
    for (Array& a : arrays) {
      for (std::int64_t id : a.drives) settleDrive(changed, id, kStateOnline);
      listIn(changed.arrays).push_back(std::move(a));
    }
    for (VirtualDrive& v : vds) listIn(changed.virtualDrives).push_back(std::move(v));
    for (Spare& sp : spares) {
      settleDrive(changed, sp.deviceId, kStateHotSpare);
      listIn(changed.spares).push_back(std::move(sp));
    }
  });
  return kStatusOk;
}

}  // namespace cfgchange

namespace {

void hForeignRecord(Command& c, DcmdReply& r) {
  // Mailbox byte 0: the foreign configuration (255 all).
  if (!cfgchange::foreignRecord(*c.controller(), c.mbox[0], &r.data))
    r.status = kStatusInvalidArguments;
}
void hImportForeign(Command& c, DcmdReply& r) { r.status = cfgchange::importForeign(c, c.mbox[0]); }
void hClearForeign(Command& c, DcmdReply& r) { r.status = cfgchange::clearForeign(c, c.mbox[0]); }
void hAddConfiguration(Command& c, DcmdReply& r) {
  r.status = cfgchange::addConfiguration(c, c.dataOut);
}
void hSpinUp(Command& c, DcmdReply& r) { r.status = cfgchange::spinUp(c, c.dataOut, &r.data); }

}  // namespace

Rows configurationRows() {
  using core::Effect;
  using core::Part;
  const auto direct = [](uint32_t opcode) { return core::Key{kFrameDirect, opcode}; };
  const Effect configuration = Effect::changes({Part::Configuration, Part::Drives});
  return {
      {direct(0x04060200), "read a foreign configuration", Effect::reads(), hForeignRecord},
      {direct(0x04060300), "read a foreign configuration as it would import", Effect::reads(),
       hForeignRecord},
      {direct(0x04060400), "import foreign configurations", configuration, hImportForeign},
      {direct(0x04060500), "clear foreign configurations", configuration, hClearForeign},
      {direct(0x04020000), "add a configuration", configuration, hAddConfiguration},
      {direct(0x020D0200), "spin drives up", Effect::changes({Part::Drives}), hSpinUp},
  };
}

}  // namespace emulator::zorvath
