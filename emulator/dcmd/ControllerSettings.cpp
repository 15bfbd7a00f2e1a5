// Controller settings of the emulated firmware: the properties record and its
// extension, the alarm, cache flush, factory defaults, the key identifier,
// the battery records and the event log. Handlers read the controller's
// typed state (State.h) and change it through Command::change.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/ByteView.h"
#include "emulator/dcmd/InfoRecord.h"
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/State.h"
#include "emulator/machine/Machine.h"

namespace emulator::zorvath {

namespace settings {

using nlohmann::json;

constexpr uint32_t kPropRead = 0x01020100;
constexpr uint32_t kPropWrite = 0x01020200;
constexpr uint32_t kAlarmOn = 0x01030200;
constexpr uint32_t kAlarmOff = 0x01030300;
constexpr uint32_t kAlarmSilence = 0x01030400;
constexpr uint32_t kFlushCache = 0x01101000;
constexpr uint32_t kFactoryDefaults = 0x010D0000;
constexpr uint32_t kKeyIdRead = 0x01150301;
constexpr uint32_t kKeyIdWrite = 0x01150302;
constexpr uint32_t kBatteryStatus = 0x05010000;
constexpr uint32_t kBatteryCapacity = 0x05020000;
constexpr uint32_t kBatteryDesign = 0x05030000;
constexpr uint32_t kBatteryProps = 0x05050100;
constexpr uint32_t kBatteryPropsWrite = 0x05050200;
constexpr uint32_t kEventLogInfo = 0x01040100;
constexpr uint32_t kEventLogClear = 0x01040200;
constexpr uint32_t kEventList = 0x01040300;
constexpr uint32_t kEventCount = 0x01040400;
constexpr uint8_t kStatusNotPresent = 34;
constexpr size_t kEventEntry = 256;
// The page the event processors read (a 32776-byte buffer); the reply is cut
// to the buffer the frame gives.
constexpr size_t kEventsPerPage = 128;

// A record kept under exactly this key of the controller's "records".
bool recordAt(const Command& c, const std::string& key, std::vector<uint8_t>* out) {
  const std::shared_ptr<const Controller> ctrl = c.controller();
  if (!ctrl->records.is_object()) return false;
  auto it = ctrl->records.find(key);
  if (it == ctrl->records.end() || it->is_null()) return false;
  *out = bytesOf(c.m, *it);
  return true;
}

void keepRecord(const Command& c, const std::string& key, const std::vector<uint8_t>& data) {
  c.change([&](Controller& ctrl) {
    if (!ctrl.records.is_object()) ctrl.records = json::object();
    keepBytes(c.m, ctrl.records[key], data);
  });
}

void dropRecord(const Command& c, const std::string& key) {
  c.change([&](Controller& ctrl) {
    if (ctrl.records.is_object()) ctrl.records.erase(key);
  });
}

// The properties record (mailbox byte 0 = 0) or its extension (1), zero
// until the description or a write gives one.
void readProperties(const Command& c, const uint8_t* mbox, DcmdReply& r) {
  if (mbox[0] > 1) {
    r.status = kStatusInvalidArguments;
    return;
  }
  std::string op = opcodeText(kPropRead);
  bool found = mbox[0] == 1 ? recordAt(c, op + "/1", &r.data)
                            : recordAt(c, op + "/0", &r.data) || recordAt(c, op, &r.data);
  size_t size = mbox[0] == 1 ? 128 : 64;
  if (!found) r.data.clear();
  r.data.resize(size, 0);
}

void writeProperties(const Command& c, const uint8_t* mbox, const std::vector<uint8_t>& data,
                     DcmdReply& r) {
  size_t size = mbox[0] == 1 ? 128 : 64;
  if (mbox[0] > 1 || data.size() != size) {
    r.status = kStatusInvalidArguments;
    return;
  }
  std::string op = opcodeText(kPropRead);
  if (mbox[0] == 1) {
    keepRecord(c, op + "/1", data);
  } else {
    dropRecord(c, op + "/0");
    keepRecord(c, op, data);
  }
}

void setAlarm(const Command& c, uint32_t opcode, DcmdReply& r) {
  const std::shared_ptr<const Controller> now = c.controller();
  if (!now->hasAlarm || now->alarm.is_null()) {
    r.status = kStatusNotPresent;
    return;
  }
  c.change([&](Controller& ctrl) {
    ctrl.alarm = opcode == kAlarmOn ? 1 : opcode == kAlarmOff ? 0 : 2;
  });
}

// Battery records answer 34 while no battery status record is described.
void readBattery(const Command& c, uint32_t opcode, DcmdReply& r) {
  std::vector<uint8_t> status;
  if (!recordAt(c, opcodeText(kBatteryStatus), &status)) {
    r.status = kStatusNotPresent;
    return;
  }
  size_t size = opcode == kBatteryStatus     ? 64
                : opcode == kBatteryCapacity ? 48
                : opcode == kBatteryDesign   ? 64
                                             : 32;
  if (!recordAt(c, opcodeText(opcode), &r.data)) r.data.clear();
  r.data.resize(size, 0);
}

// Events of the description: [{"seq": n, "class": c, "locale": l, "text": t}].
struct EventMarkers {
  uint32_t newest = 0, oldest = 0, clear = 0, shutdown = 0, boot = 0;
};

const json& eventsOf(const Controller& ctrl) {
  static const json none = json::array();
  return ctrl.events.is_array() ? ctrl.events : none;
}

EventMarkers markersOf(const Controller& ctrl) {
  EventMarkers k;
  const json& events = eventsOf(ctrl);
  bool any = false;
  for (const json& e : events) {
    uint32_t seq = e.value("seq", 0u);
    k.newest = any ? std::max(k.newest, seq) : seq;
    k.oldest = any ? std::min(k.oldest, seq) : seq;
    any = true;
  }
  const json log = ctrl.eventLog.is_object() ? ctrl.eventLog : json::object();
  k.clear = log.value("clear", k.oldest);
  k.shutdown = log.value("shutdown", k.oldest);
  k.boot = log.value("boot", k.oldest);
  return k;
}

// The filter word: bytes 0-1 locale mask, byte 3 the lowest class wanted
// (0xFF all, as the event processors ask).
bool eventWanted(const json& e, uint32_t start, uint32_t filter) {
  if (e.value("seq", 0u) < start) return false;
  uint16_t locales = static_cast<uint16_t>(filter);
  if ((e.value("locale", 0xFFFFu) & locales) == 0) return false;
  int8_t cls = static_cast<int8_t>(filter >> 24);
  return static_cast<int8_t>(e.value("class", 0)) >= cls;
}

void answerEvents(const Command& c, uint32_t opcode, const uint8_t* mbox, DcmdReply& r) {
  const std::shared_ptr<const Controller> held = c.controller();
  const Controller& ctrl = *held;
  EventMarkers k = markersOf(ctrl);
  const common::ByteView box(mbox, kMailboxSize);
  uint32_t start = box.u32le(0).value_or(0);
  uint32_t filter = box.u32le(4).value_or(0);
  switch (opcode) {
    case kEventLogInfo: {
      r.data.assign(20, 0);
      common::ByteWriter w(r.data);
      w.u32le(0, k.newest);
      w.u32le(4, k.oldest);
      w.u32le(8, k.clear);
      w.u32le(12, k.shutdown);
      w.u32le(16, k.boot);
      return;
    }
    case kEventLogClear:
      c.change([&](Controller& changed) {
        if (!changed.eventLog.is_object()) changed.eventLog = json::object();
        changed.eventLog["clear"] = k.newest + 1;
      });
      return;
    case kEventCount: {
      uint32_t n = 0;
      for (const json& e : eventsOf(ctrl)) n += eventWanted(e, start, filter) ? 1 : 0;
      r.data.assign(4, 0);
      common::ByteWriter(r.data).u32le(0, n);
      return;
    }
    default: {  // the list: a page of up to 128 events, in order
      const size_t room = kEventsPerPage;
      std::vector<const json*> picked;
      for (const json& e : eventsOf(ctrl))
        if (eventWanted(e, start, filter)) picked.push_back(&e);
      std::sort(picked.begin(), picked.end(), [](const json* a, const json* b) {
        return a->value("seq", 0u) < b->value("seq", 0u);
      });
      if (picked.size() > room) picked.resize(room);
      r.data.assign(8 + kEventEntry * picked.size(), 0);
      common::ByteWriter w(r.data);
      w.u32le(0, static_cast<uint32_t>(picked.size()));
      for (size_t i = 0; i < picked.size(); ++i) {
        size_t off = 8 + kEventEntry * i;
        w.u32le(off, picked[i]->value("seq", 0u));
        r.data[off + 4] = static_cast<uint8_t>(picked[i]->value("class", 0));
        w.u16le(off + 6, static_cast<uint16_t>(picked[i]->value("locale", 0)));
        putText(r.data, off + 16, kEventEntry - 17, picked[i]->value("text", std::string()));
      }
      return;
    }
  }
}

// Patrol read and the consistency-check schedule. Properties records are
// kept per form (mailbox byte 0: 0 long, 1 short) under the read opcode;
// the status records come from "patrolRead" / "consistencyCheck"
// ({"state", "iterations", "done"}) unless a record is described.
constexpr uint32_t kPrStatus = 0x01070100;
constexpr uint32_t kPrProps = 0x01070200;
constexpr uint32_t kPrPropsWrite = 0x01070300;
constexpr uint32_t kPrStart = 0x01070400;
constexpr uint32_t kPrStop = 0x01070500;
constexpr uint32_t kPrSuspendResume = 0x01070600;
constexpr uint32_t kCcStatus = 0x01140100;
constexpr uint32_t kCcProps = 0x01140200;
constexpr uint32_t kCcPropsWrite = 0x01140300;

void readSchedule(const Command& c, uint32_t opcode, const uint8_t* mbox, DcmdReply& r) {
  if (mbox[0] > 1) {
    r.status = kStatusInvalidArguments;
    return;
  }
  size_t size = mbox[0] == 1 ? 120 : opcode == kPrProps ? 208 : 168;
  std::string op = opcodeText(opcode);
  if (!recordAt(c, op + "/" + std::to_string(mbox[0]), &r.data) &&
      !(mbox[0] == 0 && recordAt(c, op, &r.data)))
    r.data.clear();
  r.data.resize(size, 0);
}

void writeSchedule(const Command& c, uint32_t readOpcode, const uint8_t* mbox,
                   const std::vector<uint8_t>& data, DcmdReply& r) {
  size_t size = mbox[0] == 1 ? 120 : readOpcode == kPrProps ? 208 : 168;
  if (mbox[0] > 1 || data.size() != size) {
    r.status = kStatusInvalidArguments;
    return;
  }
  std::string op = opcodeText(readOpcode);
  if (mbox[0] == 0) dropRecord(c, op);
  keepRecord(c, op + "/" + std::to_string(mbox[0]), data);
}

void readTaskStatus(const Command& c, uint32_t opcode, DcmdReply& r) {
  if (recordAt(c, opcodeText(opcode), &r.data)) {
    r.data.resize(16, 0);
    return;
  }
  const std::shared_ptr<const Controller> ctrl = c.controller();
  const json& described = opcode == kPrStatus ? ctrl->patrolRead : ctrl->consistencyCheck;
  const json task = described.is_object() ? described : json::object();
  r.data.assign(16, 0);
  common::ByteWriter(r.data).u32le(0, task.value("iterations", 0u));
  r.data[4] = static_cast<uint8_t>(task.value("state", 0));
  r.data[5] = static_cast<uint8_t>(task.value("done", 0));
}

void setPatrolReadState(const Command& c, uint32_t opcode, const uint8_t* mbox, DcmdReply& r) {
  const json& now = c.controller()->patrolRead;
  int state = now.is_object() ? now.value("state", 0) : 0;
  if (opcode == kPrStart) {
    state = 2;
  } else if (opcode == kPrStop) {
    state = 0;
  } else if (mbox[0] > 1 || (mbox[0] == 0 && state != 2) || (mbox[0] == 1 && state != 3)) {
    r.status = kStatusInvalidArguments;  // suspend a running read, resume a suspended one
    return;
  } else {
    state = mbox[0] == 0 ? 3 : 2;
  }
  c.change([&](Controller& ctrl) {
    if (!ctrl.patrolRead.is_object()) ctrl.patrolRead = json::object();
    ctrl.patrolRead["state"] = state;
  });
}

// Wiring: "muxModes" [mode per mux], "connectors" [{"name", "location"}],
// "phys" [{"sasAddress", "connector" (255 disabled), "port", "portValid",
// "speed"}] and "lanes" [{"connector"}]; a described record wins.
constexpr uint32_t kPhyList = 0x07010000;
constexpr uint32_t kMuxRead = 0x07020100;
constexpr uint32_t kMuxWrite = 0x07020200;
constexpr uint32_t kConnectorList = 0x07030000;
constexpr uint32_t kSetLinkSpeed = 0x07050000;
constexpr uint32_t kLaneList = 0x0C010000;

// A list the controller keeps as JSON, or an empty list.
const json& listField(const json& field) {
  static const json none = json::array();
  return field.is_array() ? field : none;
}

void readWiring(const Command& c, uint32_t opcode, DcmdReply& r) {
  if (recordAt(c, opcodeText(opcode), &r.data)) return;
  const std::shared_ptr<const Controller> ctrl = c.controller();
  switch (opcode) {
    case kMuxRead: {
      const json& modes = listField(ctrl->muxModes);
      r.data.assign(5, 0);
      r.data[0] = static_cast<uint8_t>(std::min<size_t>(modes.size(), 4));
      for (size_t i = 0; i < modes.size() && i < 4; ++i)
        r.data[1 + i] = static_cast<uint8_t>(modes[i].get<int>());
      return;
    }
    case kConnectorList: {
      const json& list = listField(ctrl->connectors);
      r.data.assign(168, 0);
      size_t n = std::min<size_t>(list.size(), 8);
      common::ByteWriter(r.data).u32le(0, static_cast<uint32_t>(n));
      for (size_t i = 0; i < n; ++i) {
        r.data[8 + 20 * i] = static_cast<uint8_t>(list[i].value("location", 0));
        putText(r.data, 12 + 20 * i, 15, list[i].value("name", std::string()));
      }
      return;
    }
    default: {  // PHY and lane lists: 24 entries of 16 bytes
      const json& list = listField(opcode == kPhyList ? ctrl->phys : ctrl->lanes);
      r.data.assign(392, 0);
      size_t n = std::min<size_t>(list.size(), 24);
      common::ByteWriter w(r.data);
      w.u32le(0, static_cast<uint32_t>(n));
      for (size_t i = 0; i < n; ++i) {
        const size_t off = 8 + 16 * i;
        uint8_t* e = r.data.data() + off;
        w.u64le(off, list[i].value("sasAddress", uint64_t{0}));
        e[11] = static_cast<uint8_t>(list[i].value("connector", 0));
        w.u32le(off + 12, static_cast<uint32_t>(list[i].value("port", 0) & 0x3F) << 11 |
                              w.view().u32le(off + 12).value_or(0));
        e[14] = static_cast<uint8_t>(e[14] | (list[i].value("portValid", false) ? 2 : 0) |
                                     (list[i].value("speed", 0) << 2));
      }
      return;
    }
  }
}

void writeMux(const Command& c, const std::vector<uint8_t>& data, DcmdReply& r) {
  const std::shared_ptr<const Controller> now = c.controller();
  const json& modes = listField(now->muxModes);
  if (data.size() != 5 || data[0] != std::min<size_t>(modes.size(), 4)) {
    r.status = kStatusInvalidArguments;
    return;
  }
  json next = json::array();
  for (size_t i = 0; i < data[0]; ++i) {
    // A fixed mux (mode 0) keeps its mode; a mux cannot be made fixed.
    if ((modes[i].get<int>() == 0) != (data[1 + i] == 0)) {
      r.status = kStatusInvalidArguments;
      return;
    }
    next.push_back(data[1 + i]);
  }
  c.change([&](Controller& ctrl) { ctrl.muxModes = next; });
}

void setLinkSpeed(const Command& c, const uint8_t* mbox, DcmdReply& r) {
  if (mbox[0] >= listField(c.controller()->phys).size()) {
    r.status = kStatusInvalidArguments;
    return;
  }
  c.change([&](Controller& ctrl) { ctrl.phys[mbox[0]]["speed"] = mbox[1] & 0x3F; });
}

// Configuration pages: the request head (31 bytes) and the page travel in
// one buffer. Pages come from "configPages" keyed "<type>.<extType>/<number>/
// <address>" (hex text); a write keeps the page it carries (reads then
// answer with it, cut or padded to the length asked). SAS PHY pages
// (extended type 0x13) of a described PHY read as zeros until described.
constexpr uint32_t kConfigPage = 0x07040000;
constexpr size_t kPageHead = 31;

std::string pageKey(const std::vector<uint8_t>& q) {
  uint32_t address = common::ByteView(q).u32le(24).value_or(0) + (q[28] != 0 ? 8 : 0);
  return std::to_string(q[23]) + "." + std::to_string(q[6]) + "/" + std::to_string(q[22]) + "/" +
         std::to_string(address);
}

void answerConfigPage(const Command& c, const std::vector<uint8_t>& q, DcmdReply& r) {
  if (q.size() < kPageHead || (q[0] != 0 && q[0] != 1 && q[0] != 6)) {
    r.status = kStatusInvalidArguments;
    return;
  }
  const std::shared_ptr<const Controller> ctrl = c.controller();
  std::string key = pageKey(q);
  const json pages = ctrl->configPages.is_object() ? ctrl->configPages : json::object();
  std::vector<uint8_t> page;
  bool found = false;
  if (auto it = pages.find(key); it != pages.end() && !it->is_null()) {
    page = bytesOf(c.m, *it);
    found = true;
  } else if (q[6] == 0x13 && q[23] == 0x0F) {
    found = common::ByteView(q).u32le(24).value_or(0) + (q[28] != 0 ? 8 : 0) <
            listField(ctrl->phys).size();
    page.assign(28, 0);
  }
  r.data.assign(q.begin(), q.end());
  if (q[0] == 0) {  // the header: version, length, number, type
    if (!found) {
      r.status = kStatusInvalidArguments;
      return;
    }
    if (r.data.size() >= kPageHead + 4) {
      r.data[kPageHead + 1] = static_cast<uint8_t>(page.size());
      r.data[kPageHead + 2] = q[22];
      r.data[kPageHead + 3] = q[23];
    }
    return;
  }
  if (!found) {
    r.status = kStatusInvalidArguments;
    return;
  }
  for (size_t i = 0; kPageHead + i < r.data.size(); ++i)
    r.data[kPageHead + i] = i < page.size() ? page[i] : 0;
}

void writeConfigPage(const Command& c, const std::vector<uint8_t>& q, DcmdReply& r) {
  if (q.size() < kPageHead || q[21] == 0 || q.size() != kPageHead + q[21]) {
    r.status = kStatusInvalidArguments;
    return;
  }
  c.change([&](Controller& ctrl) {
    if (!ctrl.configPages.is_object()) ctrl.configPages = json::object();
    keepBytes(c.m, ctrl.configPages[pageKey(q)],
              std::vector<uint8_t>(q.begin() + kPageHead, q.end()));
  });
  r.data.assign(q.begin(), q.end());
}

// Drive security: "security" {"key": digest, "pending": digest, "escrow":
// digest, "suggested": text}. Keys are kept only as digests. The key state
// shows in the information record (byte 1528 bit 1 assigned; byte 1507 bit 2
// security enabled, bit 5 key-management server supported).
constexpr uint32_t kKeyCreate = 0x01150100;
constexpr uint32_t kKeySuggested = 0x01150200;
constexpr uint32_t kKeyVerify = 0x01150500;
constexpr uint32_t kKeyRekey = 0x01150700;
constexpr uint32_t kKeyEscrow = 0x01150800;
constexpr uint32_t kKeyDestroy = 0x01150900;

std::string digest(const uint8_t* text, size_t room) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < room && text[i] != 0; ++i) h = (h ^ text[i]) * 1099511628211ull;
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// A byte of the information record as the description sets it: "raw" keys
// are offsets in any base ("1528", "0x5F8") and a value may cover several
// bytes. 0 when no entry covers the offset.
// Information bytes of the security keys: 1507 bit 5 a key-management
// server is supported, bit 2 security is on; 1528 bit 1 a key is assigned.
constexpr size_t kSecurityByte = 1507;
constexpr size_t kKeyAssignedByte = 1528;

uint8_t infoRaw(const Controller& ctrl, size_t offset) {
  const json info = ctrl.info.is_object() ? ctrl.info : json::object();
  const json& raw = info.value("raw", json::object());
  uint8_t value = 0;
  for (const auto& [key, hex] : raw.items()) {
    if (!hex.is_string()) continue;
    size_t start = std::stoul(key, nullptr, 0);
    std::vector<uint8_t> b = parseHexBytes(hex.get<std::string>());
    if (offset >= start && offset - start < b.size()) value = b[offset - start];
  }
  return value;
}

// Changes one bit of the information record: in every "raw" entry that covers
// the byte, or in a new entry of its own.
void setInfoBit(Controller& ctrl, size_t offset, int bit, bool on) {
  const uint8_t mask = static_cast<uint8_t>(1u << bit);
  if (!ctrl.info.is_object()) ctrl.info = json::object();
  json& raw = ctrl.info["raw"];
  bool covered = false;
  for (auto& [key, hex] : raw.items()) {
    if (!hex.is_string()) continue;
    size_t start = std::stoul(key, nullptr, 0);
    std::vector<uint8_t> b = parseHexBytes(hex.get<std::string>());
    if (offset < start || offset - start >= b.size()) continue;
    uint8_t& v = b[offset - start];
    v = static_cast<uint8_t>(on ? v | mask : v & ~mask);
    hex = hexText(b);
    covered = true;
  }
  if (!covered) {
    char key[16];
    std::snprintf(key, sizeof key, "0x%zX", offset);
    raw[key] = hexText({static_cast<uint8_t>(on ? mask : 0)});
  }
}

void answerSecurity(const Command& c, uint32_t opcode, const uint8_t* mbox,
                    const std::vector<uint8_t>& data, DcmdReply& r) {
  // Reads look at the state only: a read never changes it.
  const std::shared_ptr<const Controller> view = c.controller();
  const json keys = view->security.is_object() ? view->security : json::object();
  bool assigned = (infoRaw(*view, kKeyAssignedByte) & 0x02) != 0;
  size_t want = opcode == kKeyCreate                               ? 364
                : opcode == kKeySuggested || opcode == kKeyDestroy ? 0
                                                                   : 104;
  if (want != 0 && data.size() != want) {
    r.status = kStatusInvalidArguments;
    return;
  }
  if (opcode == kKeySuggested) {
    r.data.assign(256, 0);
    putText(r.data, 0, 255, keys.value("suggested", std::string("Zv-Suggested-Key-01")));
    return;
  }
  if (opcode == kKeyVerify) {
    if (!assigned || keys.value("key", std::string()) != digest(data.data(), 104))
      r.status = kStatusInvalidArguments;
    return;
  }
  Controller ctrl = *view;
  json& sec = ctrl.security;
  if (!sec.is_object()) sec = json::object();
  // The change is written back only when the command succeeds.
  const auto save = [&] { c.change([&](Controller& changed) { changed = ctrl; }); };
  switch (opcode) {
    case kKeyCreate: {
      bool rekey = (mbox[0] & 0x04) != 0, server = (mbox[0] & 0x10) != 0;
      if (rekey != assigned || (server && (infoRaw(ctrl, kSecurityByte) & 0x20) == 0) ||
          (!server && data[0] == 0)) {
        r.status = kStatusInvalidArguments;
        return;
      }
      std::string key = server ? std::string("key-management server") : digest(data.data(), 36);
      if (rekey) {
        sec["pending"] = key;
      } else {
        sec["key"] = key;
        setInfoBit(ctrl, kKeyAssignedByte, 1, true);
        setInfoBit(ctrl, kSecurityByte, 2, true);
      }
      save();
      return;
    }
    case kKeyRekey:
      if (!assigned || sec.value("key", std::string()) != digest(data.data(), 104)) {
        r.status = kStatusInvalidArguments;
        return;
      }
      if (!sec.contains("pending")) {
        r.status = kStatusInvalidArguments;
        return;
      }
      sec["key"] = sec["pending"];
      sec.erase("pending");
      save();
      return;
    case kKeyEscrow:
      sec["escrow"] = digest(data.data(), 104);
      save();
      return;
    default:  // destroy
      if (!assigned) {
        r.status = kStatusInvalidArguments;
        return;
      }
      sec.erase("key");
      sec.erase("pending");
      setInfoBit(ctrl, kKeyAssignedByte, 1, false);
      save();
      return;
  }
}

// Self-diagnostics ("diagnostics" [{"name", "type", "result"}], entries
// reported with extended results only), the battery test, shutdown and
// restart, and the profile information block (a described record or zeros).
constexpr uint32_t kStartDiag = 0x01120100;
constexpr uint32_t kBbuTest = 0x01120200;
constexpr uint32_t kShutdownRestart = 0x01050000;
constexpr uint32_t kProfileInfo = 0x011C0300;
constexpr uint32_t kPhyLoopBack = 0x01120600;
constexpr size_t kLoopBackHead = 72;
constexpr size_t kLoopBackResult = 24;
constexpr size_t kLoopBackPhys = 24;

// The PHY loop-back test: a 72-byte head (its size at 0, the number of
// results at 69) and a 24-byte result per described PHY: byte 0 bit 0 no
// result, byte 1 failed, the link-rate code at 2 and four error counters
// from 4. A PHY's "loopBack" object gives its result; a PHY without one
// reports none.
std::vector<uint8_t> loopBackResults(const Controller& ctrl) {
  static const json none = json::array();
  const json& phys = ctrl.phys.is_array() ? ctrl.phys : none;
  const size_t n = std::min(phys.size(), kLoopBackPhys);
  std::vector<uint8_t> r(kLoopBackHead + kLoopBackResult * n, 0);
  common::ByteWriter w(r);
  w.u32le(0, static_cast<uint32_t>(r.size()));
  r[69] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = kLoopBackHead + kLoopBackResult * i;
    const json result = phys[i].is_object() ? phys[i].value("loopBack", json()) : json();
    if (!result.is_object()) {
      r[at] = 1;
      continue;
    }
    r[at + 1] = result.value("failed", false) ? 1 : 0;
    w.u16le(at + 2, static_cast<uint16_t>(result.value("linkRate", 0)));
    w.u32le(at + 4, result.value("invalidDwords", 0u));
    w.u32le(at + 8, result.value("disparityErrors", 0u));
    w.u32le(at + 12, result.value("lossOfSync", 0u));
    w.u32le(at + 16, result.value("resetProblems", 0u));
  }
  return r;
}

void answerDiagnostics(const Command& c, uint32_t opcode, const uint8_t* mbox, DcmdReply& r) {
  switch (opcode) {
    case kStartDiag: {
      const std::shared_ptr<const Controller> ctrl = c.controller();
      const json& tests = listField(ctrl->diagnostics);
      bool extended = common::ByteView(mbox, kMailboxSize).u32le(4) == 1u;
      size_t n = extended ? std::min<size_t>(tests.size(), 64) : 0;
      r.data.assign(8 + 72 * n, 0);
      common::ByteWriter w(r.data);
      w.u32le(0, static_cast<uint32_t>(r.data.size()));
      w.u16le(4, static_cast<uint16_t>(n));
      for (size_t i = 0; i < n; ++i) {
        putText(r.data, 8 + 72 * i, 63, tests[i].value("name", std::string()));
        r.data[8 + 72 * i + 64] = static_cast<uint8_t>(tests[i].value("type", 0));
        r.data[8 + 72 * i + 65] = static_cast<uint8_t>(tests[i].value("result", 0));
      }
      return;
    }
    case kBbuTest: {
      std::vector<uint8_t> status;
      if (!recordAt(c, opcodeText(kBatteryStatus), &status)) r.status = kStatusNotPresent;
      return;
    }
    case kShutdownRestart:
      if ((mbox[0] == 1) == (mbox[1] == 1)) r.status = kStatusInvalidArguments;
      return;
    case kPhyLoopBack:
      if (!recordAt(c, opcodeText(kPhyLoopBack), &r.data)) r.data = loopBackResults(*c.controller());
      return;
    default:
      if (!recordAt(c, opcodeText(kProfileInfo), &r.data)) r.data.assign(80, 0);
      return;
  }
}

}  // namespace settings

namespace {

using namespace settings;
using nlohmann::json;

void hPropRead(Command& c, DcmdReply& r) { readProperties(c, c.mbox, r); }
void hPropWrite(Command& c, DcmdReply& r) { writeProperties(c, c.mbox, c.dataOut, r); }
void hAlarm(Command& c, DcmdReply& r) { setAlarm(c, c.opcode, r); }
void hFlushCache(Command& c, DcmdReply& r) {
  // Byte 0: 3 the controller's caches, 4 or 7 an SSD cache (byte 1 its target).
  if (c.mbox[0] != 3 && c.mbox[0] != 4 && c.mbox[0] != 7) r.status = kStatusInvalidArguments;
}
void hFactoryDefaults(Command& c, DcmdReply&) {
  dropRecord(c, opcodeText(kPropRead));
  dropRecord(c, opcodeText(kPropRead) + "/0");
  dropRecord(c, opcodeText(kPropRead) + "/1");
}
void hKeyIdRead(Command& c, DcmdReply& r) {
  if (c.mbox[0] != 0xFF || c.mbox[1] != 0xFF) {
    r.status = kStatusInvalidArguments;
    return;
  }
  r.data.assign(256, 0);
  putText(r.data, 0, 255, c.controller()->keyId.value_or(""));
}
void hKeyIdWrite(Command& c, DcmdReply& r) {
  if (c.mbox[0] != 0xFF || c.mbox[1] != 0xFF) {
    r.status = kStatusInvalidArguments;
    return;
  }
  if (c.dataOut.size() != 256 || std::find(c.dataOut.begin(), c.dataOut.end(), 0) == c.dataOut.end()) {
    r.status = kStatusInvalidArguments;
    return;
  }
  const std::string keyId(reinterpret_cast<const char*>(c.dataOut.data()));
  c.change([&](Controller& ctrl) { ctrl.keyId = keyId; });
}
void hBattery(Command& c, DcmdReply& r) { readBattery(c, c.opcode, r); }
void hBatteryPropsWrite(Command& c, DcmdReply& r) {
  std::vector<uint8_t> status;
  if (!recordAt(c, opcodeText(kBatteryStatus), &status)) {
    r.status = kStatusNotPresent;
  } else if (c.dataOut.size() != 32) {
    r.status = kStatusInvalidArguments;
  } else {
    keepRecord(c, opcodeText(kBatteryProps), c.dataOut);
  }
}
void hEvents(Command& c, DcmdReply& r) { answerEvents(c, c.opcode, c.mbox, r); }
void hScheduleRead(Command& c, DcmdReply& r) { readSchedule(c, c.opcode, c.mbox, r); }
void hScheduleWrite(Command& c, DcmdReply& r) {
  writeSchedule(c, c.opcode == kPrPropsWrite ? kPrProps : kCcProps, c.mbox, c.dataOut, r);
}
void hTaskStatus(Command& c, DcmdReply& r) { readTaskStatus(c, c.opcode, r); }
void hPatrolRead(Command& c, DcmdReply& r) { setPatrolReadState(c, c.opcode, c.mbox, r); }
void hWiring(Command& c, DcmdReply& r) { readWiring(c, c.opcode, r); }
void hMuxWrite(Command& c, DcmdReply& r) { writeMux(c, c.dataOut, r); }
void hLinkSpeed(Command& c, DcmdReply& r) { setLinkSpeed(c, c.mbox, r); }
void hConfigPage(Command& c, DcmdReply& r) {
  // Actions 0 (header), 1 (current) and 6 (NVRAM copy) read; 2 (current)
  // and 4 (NVRAM copy) write.
  if (!c.dataOut.empty() && (c.dataOut[0] == 2 || c.dataOut[0] == 4))
    writeConfigPage(c, c.dataOut, r);
  else
    answerConfigPage(c, c.dataOut, r);
}
void hSecurity(Command& c, DcmdReply& r) {
  answerSecurity(c, c.opcode, c.mbox, c.dataOut, r);
}
void hDiagnostics(Command& c, DcmdReply& r) {
  answerDiagnostics(c, c.opcode, c.mbox, r);
}

using core::Effect;
using core::Part;
constexpr Effect kReads = Effect::reads();

}  // namespace

Rows settingsRows() {
  const auto direct = [](uint32_t opcode) { return core::Key{kFrameDirect, opcode}; };
  return {
      {direct(kPropRead), "read the controller properties", kReads, hPropRead},
      {direct(kPropWrite), "write the controller properties", Effect::changes({Part::Settings}),
       hPropWrite},
      {direct(kAlarmOn), "turn the alarm on", Effect::changes({Part::Settings}), hAlarm},
      {direct(kAlarmOff), "turn the alarm off", Effect::changes({Part::Settings}), hAlarm},
      {direct(kAlarmSilence), "silence the alarm", Effect::changes({Part::Settings}), hAlarm},
      {direct(kFlushCache), "flush the caches", kReads, hFlushCache},
      {direct(kFactoryDefaults), "restore the factory defaults",
       Effect::changes({Part::Settings}), hFactoryDefaults},
      {direct(kKeyIdRead), "read the security key identifier", kReads, hKeyIdRead},
      {direct(kKeyIdWrite), "write the security key identifier",
       Effect::changes({Part::Security}), hKeyIdWrite},
      {direct(kBatteryStatus), "read the battery status", kReads, hBattery},
      {direct(kBatteryCapacity), "read the battery capacity", kReads, hBattery},
      {direct(kBatteryDesign), "read the battery design data", kReads, hBattery},
      {direct(kBatteryProps), "read the battery properties", kReads, hBattery},
      {direct(kBatteryPropsWrite), "write the battery properties",
       Effect::changes({Part::Settings}), hBatteryPropsWrite},
      {direct(kEventLogInfo), "read the event log information", kReads, hEvents},
      {direct(kEventLogClear), "clear the event log", Effect::changes({Part::Log}), hEvents},
      {direct(kEventList), "list events", kReads, hEvents},
      {direct(kEventCount), "count events", kReads, hEvents},
      {direct(kPrProps), "read the patrol-read properties", kReads, hScheduleRead},
      {direct(kCcProps), "read the consistency-check schedule", kReads, hScheduleRead},
      {direct(kPrPropsWrite), "write the patrol-read properties",
       Effect::changes({Part::Settings}), hScheduleWrite},
      {direct(kCcPropsWrite), "write the consistency-check schedule",
       Effect::changes({Part::Settings}), hScheduleWrite},
      {direct(kPrStatus), "read the patrol-read status", kReads, hTaskStatus},
      {direct(kCcStatus), "read the consistency-check status", kReads, hTaskStatus},
      {direct(kPrStart), "start patrol read", Effect::changes({Part::Tasks}), hPatrolRead},
      {direct(kPrStop), "stop patrol read", Effect::changes({Part::Tasks}), hPatrolRead},
      {direct(kPrSuspendResume), "suspend or resume patrol read",
       Effect::changes({Part::Tasks}), hPatrolRead},
      {direct(kPhyList), "list the PHYs", kReads, hWiring},
      {direct(kMuxRead), "read the mux modes", kReads, hWiring},
      {direct(kConnectorList), "list the connectors", kReads, hWiring},
      {direct(kLaneList), "list the lanes", kReads, hWiring},
      {direct(kMuxWrite), "write the mux modes", Effect::changes({Part::Settings}), hMuxWrite},
      {direct(kSetLinkSpeed), "set a PHY's link speed", Effect::changes({Part::Settings}),
       hLinkSpeed},
      {direct(kConfigPage), "read or write a configuration page",
       Effect::changes({Part::Settings}), hConfigPage},
      {direct(kKeyCreate), "create or change the security key",
       Effect::changes({Part::Security, Part::Settings}), hSecurity},
      {direct(kKeySuggested), "read the suggested security key", kReads, hSecurity},
      {direct(kKeyVerify), "verify the security key", kReads, hSecurity},
      {direct(kKeyRekey), "rekey with the pending key", Effect::changes({Part::Security}),
       hSecurity},
      {direct(kKeyEscrow), "escrow the security key", Effect::changes({Part::Security}),
       hSecurity},
      {direct(kKeyDestroy), "destroy the security key",
       Effect::changes({Part::Security, Part::Settings}), hSecurity},
      {direct(kStartDiag), "run the self-diagnostics", kReads, hDiagnostics},
      {direct(kBbuTest), "test the battery", kReads, hDiagnostics},
      {direct(kShutdownRestart), "shut down or restart", kReads, hDiagnostics},
      {direct(kProfileInfo), "read the profile information", kReads, hDiagnostics},
      {direct(kPhyLoopBack), "run the PHY loop-back test", kReads, hDiagnostics},
  };
}

}  // namespace emulator::zorvath
