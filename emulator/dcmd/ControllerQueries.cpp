// Controller commands of the emulated firmware that change the controller's
// state (HA and maintenance modes, automatic configuration, personality, DPM,
// snapshot-dump and out-of-band settings, SAS address) or that carry a
// request in their data (configuration pages). Plain reads are answered from
// the description's stored records ("records", keyed "<opcode>" or
// "<opcode>/<mailbox byte 0>"), which also serve the lists read in two steps:
// the first read takes the head of the stored list, the second all of it.
//
// Description keys:
//   "records"        stored records, as everywhere
//   "mfgPages"       {"<page number>": "<hex page>"} manufacturing extension pages
//   "securityPages"  {"<slot group>/<slot>": "<hex page>"} security page 0 of a slot
//   "maintenanceMode" set by the maintenance-mode command
//   "accepted"       list of "<opcode>" of no-data commands the controller took
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "emulator/dcmd/InfoRecord.h"
#include "common/ByteView.h"
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/machine/Machine.h"

namespace emulator::zorvath {

namespace {

using nlohmann::json;

json& queryController(Machine& m, size_t index) {
  return m.mutableDescription()["controllers"][index];
}

// A stored record, or `size` zero bytes when the description has none.
std::vector<uint8_t> queryRecordOr(const json& ctrl, uint32_t opcode, uint8_t mbox0, size_t size) {
  std::vector<uint8_t> rec;
  if (!storedRecord(ctrl, opcode, mbox0, &rec)) rec.assign(size, 0);
  if (rec.size() < size) rec.resize(size, 0);
  return rec;
}

void keepQueryRecord(Machine& m, size_t index, const std::string& key,
                     const std::vector<uint8_t>& rec) {
  queryController(m, index)["records"][key] = hexText(rec);
}

void noteQueryAccepted(Machine& m, size_t index, uint32_t opcode) {
  json& list = queryController(m, index)["accepted"];
  if (!list.is_array()) list = json::array();
  list.push_back(opcodeText(opcode));
}

// A page the description keeps under `table` and `key`; false when absent.
bool queryPageOf(const json& ctrl, const char* table, const std::string& key,
                 std::vector<uint8_t>* out) {
  auto t = ctrl.find(table);
  if (t == ctrl.end() || !t->is_object()) return false;
  auto it = t->find(key);
  if (it == t->end() || !it->is_string()) return false;
  *out = parseHexBytes(it->get<std::string>());
  return true;
}

// Configuration page request: a 31-byte head (action at 0, extended page
// type at 6, page number at 22, page address at 24), the page after it.
void answerQueryConfigPage(const json& ctrl, const std::vector<uint8_t>& request, DcmdReply& r) {
  if (request.size() < 31) {
    r.status = kStatusInvalidArguments;
    return;
  }
  std::vector<uint8_t> page;
  bool found = false;
  if (request[0] == 1 && request[6] == 26) {
    found = queryPageOf(ctrl, "mfgPages", std::to_string(request[22]), &page);
  } else if (request[0] == 6 && request[6] == 31) {
    uint32_t address = common::ByteView(request).u32le(24).value_or(0);
    std::string key = std::to_string((address >> 8) & 0xFF) + "/" + std::to_string(address & 0xFF);
    found = queryPageOf(ctrl, "securityPages", key, &page);
  }
  if (!found) {
    r.status = kStatusInvalidArguments;
    return;
  }
  r.data = request;
  for (size_t i = 0; i < page.size() && 31 + i < r.data.size(); ++i) r.data[31 + i] = page[i];
}

void hAutoConfiguration(Command& c, DcmdReply& r) {
  // Word 0 selects the request: 0 current, 3 supported (reads); 1 and 2 set.
  uint32_t request = c.mailbox().u32le(0).value_or(0);
  if (request == 0 || request == 3) {
    r.data = queryRecordOr(c.ctrl(), c.opcode, static_cast<uint8_t>(request), 16);
    return;
  }
  if ((request == 1 || request == 2) && c.dataOut.size() >= 16) {
    keepQueryRecord(c.m, c.index, opcodeText(c.opcode) + "/0", c.dataOut);
    return;
  }
  r.status = kStatusInvalidArguments;
}
void hQueryConfigPage(Command& c, DcmdReply& r) { answerQueryConfigPage(c.ctrl(), c.dataOut, r); }
void hHaMode(Command& c, DcmdReply&) {
  keepQueryRecord(c.m, c.index, opcodeText(0x011A0100), std::vector<uint8_t>{c.mbox[0]});
}
void hMaintenanceMode(Command& c, DcmdReply&) {
  queryController(c.m, c.index)["maintenanceMode"] = c.mbox[0];
}
void hPersonality(Command& c, DcmdReply&) {
  // The request waits for the next start.
  std::vector<uint8_t> rec = queryRecordOr(c.ctrl(), 0x011C0100, 0, 24);
  rec[1] = c.mbox[0];
  keepQueryRecord(c.m, c.index, opcodeText(0x011C0100), rec);
}
void hDpmState(Command& c, DcmdReply&) {
  std::vector<uint8_t> rec = queryRecordOr(c.ctrl(), 0x0A010000, 0, 864);
  rec[0] = c.mbox[0];
  keepQueryRecord(c.m, c.index, opcodeText(0x0A010000), rec);
}
// A write kept as the record that reads of `kReadKey` answer with (under
// selector 0 when `kSelector0`), when its length is right.
template <uint32_t kReadKey, size_t kMin, bool kExact, bool kSelector0>
void hKeepWrite(Command& c, DcmdReply& r) {
  if (kExact ? c.dataOut.size() != kMin : c.dataOut.size() < kMin) {
    r.status = kStatusInvalidArguments;
    return;
  }
  keepQueryRecord(c.m, c.index, opcodeText(kReadKey) + (kSelector0 ? "/0" : ""), c.dataOut);
}
void hSasAddress(Command& c, DcmdReply&) {
  // High half in word 0, low half in word 1.
  std::vector<uint8_t> rec = queryRecordOr(c.ctrl(), 0x010E0201, 0, 80);
  common::ByteWriter w(rec);
  w.u32le(0, c.mailbox().u32le(4).value_or(0));
  w.u32le(4, c.mailbox().u32le(0).value_or(0));
  keepQueryRecord(c.m, c.index, opcodeText(0x010E0201), rec);
}
void hAccepted(Command& c, DcmdReply&) { noteQueryAccepted(c.m, c.index, c.opcode); }

}  // namespace

Rows queryRows() {
  using core::Effect;
  using core::Part;
  const auto direct = [](uint32_t opcode) { return core::Key{kFrameDirect, opcode}; };
  const Effect settings = Effect::changes({Part::Settings});
  const Effect taken = Effect::changes({Part::Log});
  return {
      {direct(0x04070100), "read or set the automatic configuration", settings,
       hAutoConfiguration},
      {direct(0x01400100), "read a manufacturing or security page", Effect::reads(),
       hQueryConfigPage},
      {direct(0x011A0200), "set the HA mode", settings, hHaMode},
      {direct(0x011B0100), "set the maintenance mode", settings, hMaintenanceMode},
      {direct(0x011C0200), "request a personality change", settings, hPersonality},
      {direct(0x0A030000), "set the DPM state", settings, hDpmState},
      {direct(0x01200200), "write the snapshot-dump settings", settings,
       hKeepWrite<0x01200100, 16, false, false>},
      {direct(0x0B050000), "make the out-of-band settings current", settings,
       hKeepWrite<0x0B060000, 8, false, true>},
      {direct(0x010E0202), "write the manufacturing configuration", settings,
       hKeepWrite<0x010E0201, 80, true, false>},
      {direct(0x010E0204), "set the SAS address", settings, hSasAddress},
      {direct(0x030D0100), "discard the preserved cache", taken, hAccepted},
      {direct(0x01180100), "control the error-counter capture", taken, hAccepted},
      {direct(0x01190000), "downgrade", taken, hAccepted},
      {direct(0x01120500), "set the memory scrub pattern", taken, hAccepted},
      {direct(0x05040000), "start a learn cycle", taken, hAccepted},
      {direct(0x0C060000), "repair an NVMe drive", taken, hAccepted},
      {direct(0x01300200), "store a certificate chain", taken, hAccepted},
      {direct(0x01300300), "invalidate a certificate slot", taken, hAccepted},
      {direct(0x01190500), "set firmware debugging", taken, hAccepted},
      {direct(0x03100100), "set the cache-device target list", taken, hAccepted},
  };
}

}  // namespace emulator::zorvath
