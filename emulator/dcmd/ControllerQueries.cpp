// Controller commands of the emulated firmware that change the controller's
// state (HA and maintenance modes, automatic configuration, personality, DPM,
// snapshot-dump and out-of-band settings, SAS address, certificate slots) or
// that carry a request in their data (configuration pages). Plain reads are
// answered from the controller's stored records ("records", keyed "<opcode>"
// or "<opcode>/<mailbox byte 0>"), which also serve the lists read in two
// steps: the first read takes the head of the stored list, the second all of
// it. Handlers read the controller's typed state (State.h) and change it
// through Command::change.
//
// Description keys:
//   "records"        stored records, as everywhere
//   "mfgPages"       {"<page number>": bytes} manufacturing extension pages
//   "securityPages"  {"<slot group>/<slot>": bytes} security page 0 of a
//                    certificate slot (4264 bytes: chain length at 10, slot
//                    flags at 12, the chain from 168); a slot inside the
//                    counts of page 50 without an entry is empty (status 0xAA)
//   "maintenanceMode" set by the maintenance-mode command
//   "accepted"       list of "<opcode>" of no-data commands the controller took
// where bytes are hex text or {"file": "<name>"} (Records.h).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/InfoRecord.h"
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/State.h"
#include "emulator/machine/Machine.h"

namespace emulator::zorvath {

namespace {

using nlohmann::json;

// Security page 0 and the certificate-chain requests.
constexpr size_t kSecurityPageSize = 4264;
constexpr size_t kChainOffset = 168;
constexpr size_t kChainRoom = 4096;
constexpr size_t kImportRequestSize = 4104;
constexpr size_t kSlotSelectionSize = 8;

// A stored record, or `size` zero bytes when the controller has none.
std::vector<uint8_t> queryRecordOr(const Command& c, uint32_t opcode, uint8_t mbox0, size_t size) {
  std::vector<uint8_t> rec;
  if (!storedRecord(c, opcode, mbox0, &rec)) rec.assign(size, 0);
  if (rec.size() < size) rec.resize(size, 0);
  return rec;
}

void keepQueryRecord(const Command& c, const std::string& key, const std::vector<uint8_t>& rec) {
  c.change([&](Controller& ctrl) {
    if (!ctrl.records.is_object()) ctrl.records = json::object();
    keepBytes(c.m, ctrl.records[key], rec);
  });
}

void noteQueryAccepted(const Command& c) {
  c.change([&](Controller& ctrl) {
    if (!ctrl.accepted.is_array()) ctrl.accepted = json::array();
    ctrl.accepted.push_back(opcodeText(c.opcode));
  });
}

// A page the controller keeps in `table` under `key`; false when absent.
bool queryPageOf(const Machine& m, const json& table, const std::string& key,
                 std::vector<uint8_t>* out) {
  if (!table.is_object()) return false;
  auto it = table.find(key);
  if (it == table.end() || it->is_null()) return false;
  *out = bytesOf(m, *it);
  return true;
}

std::string slotKey(unsigned group, unsigned slot) {
  return std::to_string(group) + "/" + std::to_string(slot);
}

// Whether (group, slot) is a slot of the controller: within the slot-group
// and slot counts of manufacturing extension page 50 (bytes 8 and 9).
bool slotExists(const Machine& m, const Controller& ctrl, unsigned group, unsigned slot) {
  std::vector<uint8_t> page50;
  if (!queryPageOf(m, ctrl.mfgPages, "50", &page50)) return false;
  const common::ByteView v(page50);
  return group < v.u8(8).value_or(0) && slot < v.u8(9).value_or(0);
}

// Configuration page request: a 31-byte head (action at 0, extended page
// type at 6, page number at 22, page address at 24), the page after it.
void answerQueryConfigPage(const Command& c, DcmdReply& r) {
  const std::vector<uint8_t>& request = c.dataOut;
  if (request.size() < 31) {
    r.status = kStatusInvalidArguments;
    return;
  }
  const std::shared_ptr<const Controller> ctrl = c.controller();
  std::vector<uint8_t> page;
  bool found = false;
  if (request[0] == 1 && request[6] == 26) {
    found = queryPageOf(c.m, ctrl->mfgPages, std::to_string(request[22]), &page);
  } else if (request[0] == 6 && request[6] == 31) {
    uint32_t address = common::ByteView(request).u32le(24).value_or(0);
    const unsigned group = (address >> 8) & 0xFF, slot = address & 0xFF;
    found = queryPageOf(c.m, ctrl->securityPages, slotKey(group, slot), &page);
    if (!found && slotExists(c.m, *ctrl, group, slot)) {
      r.status = kStatusSlotEmpty;
      return;
    }
  }
  if (!found) {
    r.status = kStatusInvalidArguments;
    return;
  }
  r.data = request;
  for (size_t i = 0; i < page.size() && 31 + i < r.data.size(); ++i) r.data[31 + i] = page[i];
}

// Certificate-chain import: slot group at 0, slot at 1, bit 0 of byte 2
// seals the slot, the chain from 8. The chain carries its own length in its
// first 16-bit word; the slot's security page 0 is kept in a side file.
void hImportChain(Command& c, DcmdReply& r) {
  const common::ByteView in(c.dataOut);
  const std::shared_ptr<const Controller> ctrl = c.controller();
  const unsigned group = in.u8(0).value_or(0), slot = in.u8(1).value_or(0);
  const size_t length = in.u16le(8).value_or(0);
  if (c.dataOut.size() != kImportRequestSize || !slotExists(c.m, *ctrl, group, slot) ||
      length < 4 || length > kChainRoom) {
    r.status = kStatusInvalidArguments;
    return;
  }
  std::vector<uint8_t> page(kSecurityPageSize, 0);
  common::ByteWriter out(page);
  out.u16le(10, static_cast<uint16_t>(length));
  out.u8(12, static_cast<uint8_t>(0x04 | (in.u8(2).value_or(0) & 0x01)));
  std::copy_n(c.dataOut.begin() + 8, length, page.begin() + kChainOffset);
  const std::string file = "c" + std::to_string(ctrl->host) + "-security-" +
                           std::to_string(group) + "-" + std::to_string(slot) + ".bin";
  c.change([&](Controller& changed) {
    if (!changed.securityPages.is_object()) changed.securityPages = json::object();
    json& entry = changed.securityPages[slotKey(group, slot)];
    if (!entry.is_object() || !entry.contains("file")) entry = json{{"file", file}};
    keepBytes(c.m, entry, page);
  });
}

// Slot invalidation: slot group at 0, slot at 1, the 16-bit value 1 at 2.
// The slot is empty afterwards.
void hInvalidateSlot(Command& c, DcmdReply& r) {
  const common::ByteView in(c.dataOut);
  const unsigned group = in.u8(0).value_or(0), slot = in.u8(1).value_or(0);
  if (c.dataOut.size() != kSlotSelectionSize || in.u16le(2).value_or(0) != 1 ||
      !slotExists(c.m, *c.controller(), group, slot)) {
    r.status = kStatusInvalidArguments;
    return;
  }
  c.change([&](Controller& changed) {
    if (changed.securityPages.is_object()) changed.securityPages.erase(slotKey(group, slot));
  });
}

void hAutoConfiguration(Command& c, DcmdReply& r) {
  // Word 0 selects the request: 0 current, 3 supported (reads); 1 and 2 set.
  uint32_t request = c.mailbox().u32le(0).value_or(0);
  if (request == 0 || request == 3) {
    r.data = queryRecordOr(c, c.opcode, static_cast<uint8_t>(request), 16);
    return;
  }
  if ((request == 1 || request == 2) && c.dataOut.size() >= 16) {
    keepQueryRecord(c, opcodeText(c.opcode) + "/0", c.dataOut);
    return;
  }
  r.status = kStatusInvalidArguments;
}
void hQueryConfigPage(Command& c, DcmdReply& r) { answerQueryConfigPage(c, r); }
void hHaMode(Command& c, DcmdReply&) {
  keepQueryRecord(c, opcodeText(0x011A0100), std::vector<uint8_t>{c.mbox[0]});
}
void hMaintenanceMode(Command& c, DcmdReply&) {
  c.change([&](Controller& ctrl) { ctrl.maintenanceMode = c.mbox[0]; });
}
void hPersonality(Command& c, DcmdReply&) {
  // The request waits for the next start.
  std::vector<uint8_t> rec = queryRecordOr(c, 0x011C0100, 0, 24);
  rec[1] = c.mbox[0];
  keepQueryRecord(c, opcodeText(0x011C0100), rec);
}
void hDpmState(Command& c, DcmdReply&) {
  std::vector<uint8_t> rec = queryRecordOr(c, 0x0A010000, 0, 864);
  rec[0] = c.mbox[0];
  keepQueryRecord(c, opcodeText(0x0A010000), rec);
}
// A write kept as the record that reads of `kReadKey` answer with (under
// selector 0 when `kSelector0`), when its length is right.
template <uint32_t kReadKey, size_t kMin, bool kExact, bool kSelector0>
void hKeepWrite(Command& c, DcmdReply& r) {
  if (kExact ? c.dataOut.size() != kMin : c.dataOut.size() < kMin) {
    r.status = kStatusInvalidArguments;
    return;
  }
  keepQueryRecord(c, opcodeText(kReadKey) + (kSelector0 ? "/0" : ""), c.dataOut);
}
void hSasAddress(Command& c, DcmdReply&) {
  // High half in word 0, low half in word 1.
  std::vector<uint8_t> rec = queryRecordOr(c, 0x010E0201, 0, 80);
  common::ByteWriter w(rec);
  w.u32le(0, c.mailbox().u32le(4).value_or(0));
  w.u32le(4, c.mailbox().u32le(0).value_or(0));
  keepQueryRecord(c, opcodeText(0x010E0201), rec);
}
void hAccepted(Command& c, DcmdReply&) { noteQueryAccepted(c); }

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
      {direct(0x01300200), "store a certificate chain", Effect::changes({Part::Security}),
       hImportChain},
      {direct(0x01300300), "invalidate a certificate slot", Effect::changes({Part::Security}),
       hInvalidateSlot},
      {direct(0x01190500), "set firmware debugging", taken, hAccepted},
      {direct(0x03100100), "set the cache-device target list", taken, hAccepted},
  };
}

}  // namespace emulator::zorvath
