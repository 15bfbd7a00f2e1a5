// Configuration changes of the emulated firmware: foreign configurations
// (read, import, clear), adding a configuration and spinning drives up.
//
// A foreign configuration is described under the controller's
// "foreignConfigs" as {"arrays": [...], "virtualDrives": [...], "spares":
// [...]} in the form of the controller's own configuration; its drives are
// listed with the controller's drives, unconfigured and with the foreign flag
// (bit 4 of "flags").
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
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
bool selected(const json& ctrl, uint8_t index, std::vector<size_t>* which) {
  size_t n = listOf(ctrl, "foreignConfigs").size();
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
std::vector<uint8_t> recordOf(const std::vector<const json*>& arrays,
                              const std::vector<const json*>& vds,
                              const std::vector<const json*>& spares, const json& pds) {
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
  for (const json* a : arrays) {
    uint8_t* p = r.data() + off;
    w.u64le(off, a->value("size", uint64_t{0}));
    const json& members = listOf(*a, "drives");
    p[8] = static_cast<uint8_t>(std::min(members.size(), kArraySlots));
    w.u16le(off + 10, static_cast<uint16_t>(a->value("ref", 0)));
    for (size_t i = 0; i < members.size() && i < kArraySlots; ++i) {
      uint16_t id = static_cast<uint16_t>(members[i].get<int>());
      const json* pd = findItem(pds, "deviceId", id);
      w.u16le(off + 32 + 8 * i, id);
      w.u16le(off + 32 + 8 * i + 4,
              static_cast<uint16_t>(pd != nullptr ? pd->value("state", 0) : 0));
    }
    off += kArrayEntry;
  }
  for (const json* v : vds) {
    uint8_t* p = r.data() + off;
    p[0] = static_cast<uint8_t>(v->value("target", 0));
    putText(r, off + 4, 15, v->value("name", std::string()));
    p[32] = static_cast<uint8_t>(v->value("level", 0));
    p[34] = static_cast<uint8_t>(v->value("secondaryLevel", 0));
    const json& spans = listOf(*v, "spans");
    p[36] = static_cast<uint8_t>(v->value("drivesPerSpan", 0));
    p[37] = static_cast<uint8_t>(std::min(spans.size(), kVdSpans));
    p[38] = static_cast<uint8_t>(v->value("state", kVdOptimal));
    for (size_t i = 0; i < spans.size() && i < kVdSpans; ++i) {
      const size_t s = off + 64 + 24 * i;
      w.u64le(s, spans[i].value("start", uint64_t{0}));
      w.u64le(s + 8, spans[i].value("blocks", uint64_t{0}));
      w.u16le(s + 16, static_cast<uint16_t>(spans[i].value("array", 0)));
    }
    off += kVdEntry;
  }
  for (const json* sp : spares) {
    uint8_t* p = r.data() + off;
    w.u16le(off, static_cast<uint16_t>(sp->value("deviceId", 0)));
    const json& dedicated = listOf(*sp, "dedicated");
    p[4] = static_cast<uint8_t>((dedicated.empty() ? 0 : 1) |
                                (sp->value("revertible", false) ? 2 : 0) |
                                (sp->value("enclosureAffinity", false) ? 4 : 0));
    p[7] = static_cast<uint8_t>(std::min(dedicated.size(), kSpareArrays));
    for (size_t i = 0; i < dedicated.size() && i < kSpareArrays; ++i)
      w.u16le(off + 8 + 2 * i, static_cast<uint16_t>(dedicated[i].get<int>()));
    off += kSpareEntry;
  }
  return r;
}

int lowestFree(const std::set<int>& used) {
  int v = 0;
  while (used.count(v) != 0) ++v;
  return v;
}

// Spans and dedicated spares follow their arrays to new references.
void renumberArrays(json& cfg, const std::map<int, int>& refMap) {
  auto mapped = [&refMap](int ref) {
    auto it = refMap.find(ref);
    return it != refMap.end() ? it->second : ref;
  };
  if (cfg.contains("virtualDrives") && cfg["virtualDrives"].is_array())
    for (json& v : cfg["virtualDrives"])
      if (v.contains("spans") && v["spans"].is_array())
        for (json& s : v["spans"]) s["array"] = mapped(s.value("array", 0));
  if (cfg.contains("spares") && cfg["spares"].is_array())
    for (json& sp : cfg["spares"])
      if (sp.contains("dedicated") && sp["dedicated"].is_array())
        for (json& ref : sp["dedicated"]) ref = mapped(ref.get<int>());
}

// The record of the selected foreign configurations, merged in order. Array
// references that an earlier configuration of the merge uses are given the
// lowest free ones (with the spans and spares that name them).
bool foreignRecord(const json& ctrl, uint8_t index, std::vector<uint8_t>* out) {
  std::vector<size_t> which;
  if (!selected(ctrl, index, &which)) return false;
  const json& foreign = listOf(ctrl, "foreignConfigs");
  json merged = json::array();
  std::set<int> refs;
  for (size_t i : which) {
    json cfg = foreign[i];
    std::map<int, int> refMap;
    if (cfg.contains("arrays") && cfg["arrays"].is_array())
      for (json& a : cfg["arrays"]) {
        int ref = a.value("ref", 0);
        int now = refs.count(ref) != 0 ? lowestFree(refs) : ref;
        refs.insert(now);
        refMap[ref] = now;
        a["ref"] = now;
      }
    renumberArrays(cfg, refMap);
    merged.push_back(std::move(cfg));
  }
  std::vector<const json*> arrays, vds, spares;
  for (const json& cfg : merged) {
    for (const json& a : listOf(cfg, "arrays")) arrays.push_back(&a);
    for (const json& v : listOf(cfg, "virtualDrives")) vds.push_back(&v);
    for (const json& s : listOf(cfg, "spares")) spares.push_back(&s);
  }
  *out = recordOf(arrays, vds, spares, listOf(ctrl, "drives"));
  return true;
}

json* driveOf(json& ctrl, int deviceId) {
  if (!ctrl.contains("drives") || !ctrl["drives"].is_array()) return nullptr;
  for (json& pd : ctrl["drives"])
    if (pd.value("deviceId", -1) == deviceId) return &pd;
  return nullptr;
}

// The drive leaves its foreign configuration; `state` when one is given.
void settleDrive(json& ctrl, int deviceId, int state) {
  json* pd = driveOf(ctrl, deviceId);
  if (pd == nullptr) return;
  (*pd)["flags"] = pd->value("flags", 0) & ~kForeignFlag;
  if (state >= 0) (*pd)["state"] = state;
}

std::set<int> valuesOf(const json& ctrl, const char* list, const char* key) {
  std::set<int> out;
  for (const json& item : listOf(ctrl, list)) out.insert(item.value(key, -1));
  return out;
}

// Imports the selected foreign configurations: array references and target
// ids the controller already uses are given the lowest free ones.
uint8_t importForeign(Machine& m, size_t index, uint8_t which) {
  std::vector<size_t> chosen;
  if (!selected(controllerAt(m, index), which, &chosen)) return kStatusInvalidArguments;
  json& ctrl = m.mutableDescription()["controllers"][index];
  json imported = json::array();
  for (size_t i : chosen) imported.push_back(ctrl["foreignConfigs"][i]);
  for (json& cfg : imported) {
    std::set<int> refs = valuesOf(ctrl, "arrays", "ref");
    std::set<int> targets = valuesOf(ctrl, "virtualDrives", "target");
    std::map<int, int> refMap;
    for (const json& a : listOf(cfg, "arrays")) {
      int ref = a.value("ref", 0);
      int now = refs.count(ref) != 0 ? lowestFree(refs) : ref;
      refs.insert(now);
      refMap[ref] = now;
    }
    renumberArrays(cfg, refMap);
    for (json a : listOf(cfg, "arrays")) {
      a["ref"] = refMap[a.value("ref", 0)];
      for (const json& id : listOf(a, "drives")) settleDrive(ctrl, id.get<int>(), kStateOnline);
      ctrl["arrays"].push_back(a);
    }
    for (json v : listOf(cfg, "virtualDrives")) {
      int target = v.value("target", 0);
      int now = targets.count(target) != 0 ? lowestFree(targets) : target;
      targets.insert(now);
      v["target"] = now;
      ctrl["virtualDrives"].push_back(v);
    }
    for (const json& sp : listOf(cfg, "spares")) {
      settleDrive(ctrl, sp.value("deviceId", -1), kStateHotSpare);
      ctrl["spares"].push_back(sp);
    }
  }
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) ctrl["foreignConfigs"].erase(*it);
  return kStatusOk;
}

// Forgets the selected foreign configurations; their drives stay unconfigured.
uint8_t clearForeign(Machine& m, size_t index, uint8_t which) {
  std::vector<size_t> chosen;
  if (!selected(controllerAt(m, index), which, &chosen)) return kStatusInvalidArguments;
  json& ctrl = m.mutableDescription()["controllers"][index];
  for (size_t i : chosen) {
    const json cfg = ctrl["foreignConfigs"][i];
    for (const json& a : listOf(cfg, "arrays"))
      for (const json& id : listOf(a, "drives")) settleDrive(ctrl, id.get<int>(), -1);
    for (const json& sp : listOf(cfg, "spares")) settleDrive(ctrl, sp.value("deviceId", -1), -1);
  }
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) ctrl["foreignConfigs"].erase(*it);
  return kStatusOk;
}

// Spin-up request: u32 size, u32 count, 2 reserved bytes, then 16-bit device
// ids. The answer is the request with the number of drives spun up.
uint8_t spinUp(Machine& m, size_t index, const std::vector<uint8_t>& req,
               std::vector<uint8_t>* answer) {
  if (req.size() < 10) return kStatusInvalidArguments;
  const common::ByteView in(req);
  uint32_t size = in.u32le(0).value_or(0), count = in.u32le(4).value_or(0);
  if (size < 10 || size > req.size() || count > (size - 10) / 2) return kStatusInvalidArguments;
  Controller ctrl = controllerFromJson(controllerAt(m, index), "controllers[" + std::to_string(index) + "]");
  for (uint32_t i = 0; i < count; ++i)
    if (ctrl.drive(in.u16le(10 + 2 * i).value_or(0)) == nullptr) return kStatusDeviceMissing;
  uint32_t spun = 0;
  for (uint32_t i = 0; i < count; ++i) {
    Drive* pd = ctrl.drive(in.u16le(10 + 2 * i).value_or(0));
    if (pd->powerState.value_or(0) != 0) ++spun;
    pd->powerState = 0;
  }
  m.mutableDescription()["controllers"][index] = toJson(ctrl);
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
uint8_t addConfiguration(Machine& m, size_t index, const std::vector<uint8_t>& rec) {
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

  const json& ctrl = controllerAt(m, index);
  const json& pds = listOf(ctrl, "drives");
  std::set<int> refs = valuesOf(ctrl, "arrays", "ref");
  std::set<int> targets = valuesOf(ctrl, "virtualDrives", "target");
  std::set<int> claimed;
  auto usable = [&](int id) -> uint8_t {
    const json* pd = findItem(pds, "deviceId", static_cast<unsigned>(id));
    if (pd == nullptr) return kStatusDeviceMissing;
    if (pd->value("state", -1) != kStateUnconfiguredGood ||
        (pd->value("flags", 0) & kForeignFlag) != 0 || !claimed.insert(id).second)
      return kStatusInvalidArguments;
    return kStatusOk;
  };

  json arrays = json::array(), vds = json::array(), spares = json::array();
  const uint8_t* p = r + 32;
  for (size_t i = 0; i < nArrays; ++i, p += kArrayEntry) {
    const size_t at = static_cast<size_t>(p - r);
    int ref = static_cast<int>(u16(at + 10));
    if (!refs.insert(ref).second || p[8] == 0 || p[8] > kArraySlots) return kStatusInvalidArguments;
    json a = {{"ref", ref}, {"size", in.u64le(at).value_or(0)}, {"drives", json::array()}};
    for (size_t k = 0; k < p[8]; ++k) {
      int id = static_cast<int>(u16(at + 32 + 8 * k));
      if (uint8_t st = usable(id); st != kStatusOk) return st;
      a["drives"].push_back(id);
    }
    arrays.push_back(a);
  }
  for (size_t i = 0; i < nVds; ++i, p += kVdEntry) {
    if (!targets.insert(p[0]).second || p[37] == 0 || p[37] > kVdSpans)
      return kStatusInvalidArguments;
    json v = {{"target", p[0]},         {"level", p[32]},      {"secondaryLevel", p[34]},
              {"drivesPerSpan", p[36]}, {"state", kVdOptimal}, {"spans", json::array()}};
    std::string name = nameAt(p + 4, 15);
    if (!name.empty()) v["name"] = name;
    for (size_t s = 0; s < p[37]; ++s) {
      const size_t sp = static_cast<size_t>(p - r) + 64 + 24 * s;
      int ref = static_cast<int>(u16(sp + 16));
      if (refs.count(ref) == 0) return kStatusInvalidArguments;
      v["spans"].push_back({{"array", ref},
                            {"start", in.u64le(sp).value_or(0)},
                            {"blocks", in.u64le(sp + 8).value_or(0)}});
    }
    vds.push_back(v);
  }
  for (size_t i = 0; i < nSpares; ++i, p += kSpareEntry) {
    const size_t at = static_cast<size_t>(p - r);
    int id = static_cast<int>(u16(at));
    if (uint8_t st = usable(id); st != kStatusOk) return st;
    json sp = {{"deviceId", id}};
    if (p[4] & 2) sp["revertible"] = true;
    if (p[4] & 4) sp["enclosureAffinity"] = true;
    if (p[4] & 1) {
      if (p[7] == 0 || p[7] > kSpareArrays) return kStatusInvalidArguments;
      sp["dedicated"] = json::array();
      for (size_t k = 0; k < p[7]; ++k) {
        int ref = static_cast<int>(u16(at + 8 + 2 * k));
        if (refs.count(ref) == 0) return kStatusInvalidArguments;
        sp["dedicated"].push_back(ref);
      }
    }
    spares.push_back(sp);
  }

  json& c = m.mutableDescription()["controllers"][index];
  for (json& a : arrays) {
    for (const json& id : a["drives"]) settleDrive(c, id.get<int>(), kStateOnline);
    c["arrays"].push_back(std::move(a));
  }
  for (json& v : vds) c["virtualDrives"].push_back(std::move(v));
  for (json& sp : spares) {
    settleDrive(c, sp["deviceId"].get<int>(), kStateHotSpare);
    c["spares"].push_back(std::move(sp));
  }
  return kStatusOk;
}

}  // namespace cfgchange

namespace {

void hForeignRecord(Command& c, DcmdReply& r) {
  // Mailbox byte 0: the foreign configuration (255 all).
  if (!cfgchange::foreignRecord(c.ctrl(), c.mbox[0], &r.data)) r.status = kStatusInvalidArguments;
}
void hImportForeign(Command& c, DcmdReply& r) {
  r.status = cfgchange::importForeign(c.m, c.index, c.mbox[0]);
}
void hClearForeign(Command& c, DcmdReply& r) {
  r.status = cfgchange::clearForeign(c.m, c.index, c.mbox[0]);
}
void hAddConfiguration(Command& c, DcmdReply& r) {
  r.status = cfgchange::addConfiguration(c.m, c.index, c.dataOut);
}
void hSpinUp(Command& c, DcmdReply& r) {
  r.status = cfgchange::spinUp(c.m, c.index, c.dataOut, &r.data);
}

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
