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
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/SectionAnswers.h"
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
bool answerQueryConfigPage(const json& ctrl, const std::vector<uint8_t>& request, DcmdReply& r) {
  if (request.size() < 31) {
    r.status = kStatusInvalidArguments;
    return true;
  }
  std::vector<uint8_t> page;
  bool found = false;
  if (request[0] == 1 && request[6] == 26) {
    found = queryPageOf(ctrl, "mfgPages", std::to_string(request[22]), &page);
  } else if (request[0] == 6 && request[6] == 31) {
    uint32_t address = le32(request.data() + 24);
    std::string key = std::to_string((address >> 8) & 0xFF) + "/" + std::to_string(address & 0xFF);
    found = queryPageOf(ctrl, "securityPages", key, &page);
  }
  if (!found) {
    r.status = kStatusInvalidArguments;
    return true;
  }
  r.data = request;
  for (size_t i = 0; i < page.size() && 31 + i < r.data.size(); ++i) r.data[31 + i] = page[i];
  return true;
}

}  // namespace

bool answerControllerQueries(Machine& m, size_t index, uint32_t opcode, const uint8_t* mbox,
                             const std::vector<uint8_t>& dataOut, DcmdReply& r) {
  const json& ctrl = controllerAt(m, index);
  switch (opcode) {
    case 0x04070100: {  // automatic configuration: word 0 selects the request
      uint32_t request = le32(mbox);
      if (request == 0 || request == 3) {
        r.data = queryRecordOr(ctrl, opcode, static_cast<uint8_t>(request), 16);
        return true;
      }
      if ((request == 1 || request == 2) && dataOut.size() >= 16) {
        keepQueryRecord(m, index, opcodeText(opcode) + "/0", dataOut);
        return true;
      }
      r.status = kStatusInvalidArguments;
      return true;
    }
    case 0x01400100:
      return answerQueryConfigPage(ctrl, dataOut, r);
    case 0x011A0200:  // HA mode
      keepQueryRecord(m, index, opcodeText(0x011A0100), std::vector<uint8_t>{mbox[0]});
      return true;
    case 0x011B0100:  // maintenance mode
      queryController(m, index)["maintenanceMode"] = mbox[0];
      return true;
    case 0x011C0200: {  // personality change: the request waits for the next start
      std::vector<uint8_t> rec = queryRecordOr(ctrl, 0x011C0100, 0, 24);
      rec[1] = mbox[0];
      keepQueryRecord(m, index, opcodeText(0x011C0100), rec);
      return true;
    }
    case 0x0A030000: {  // DPM state
      std::vector<uint8_t> rec = queryRecordOr(ctrl, 0x0A010000, 0, 864);
      rec[0] = mbox[0];
      keepQueryRecord(m, index, opcodeText(0x0A010000), rec);
      return true;
    }
    case 0x01200200:  // snapshot-dump settings
      if (dataOut.size() < 16) {
        r.status = kStatusInvalidArguments;
        return true;
      }
      keepQueryRecord(m, index, opcodeText(0x01200100), dataOut);
      return true;
    case 0x0B050000:  // out-of-band settings become the current ones
      if (dataOut.size() < 8) {
        r.status = kStatusInvalidArguments;
        return true;
      }
      keepQueryRecord(m, index, opcodeText(0x0B060000) + "/0", dataOut);
      return true;
    case 0x010E0202:  // manufacturing configuration
      if (dataOut.size() != 80) {
        r.status = kStatusInvalidArguments;
        return true;
      }
      keepQueryRecord(m, index, opcodeText(0x010E0201), dataOut);
      return true;
    case 0x010E0204: {  // SAS address: high half in word 0, low half in word 1
      std::vector<uint8_t> rec = queryRecordOr(ctrl, 0x010E0201, 0, 80);
      put32(rec.data(), le32(mbox + 4));
      put32(rec.data() + 4, le32(mbox));
      keepQueryRecord(m, index, opcodeText(0x010E0201), rec);
      return true;
    }
    case 0x030D0100:  // discard preserved cache
    case 0x01180100:  // error-counter capture control
    case 0x01190000:  // downgrade
    case 0x01120500:  // memory scrub pattern
    case 0x01101000:  // cache flush
    case 0x05040000:  // learn cycle
    case 0x0C060000:  // NVMe repair
    case 0x01300200:  // certificate chain
    case 0x01300300:  // invalidate slot
    case 0x01150700:  // rekey through the key server
    case 0x01190500:  // firmware debug
    case 0x03100100:  // cache-device target list
      noteQueryAccepted(m, index, opcode);
      return true;
    default:
      return false;
  }
}

}  // namespace emulator::zorvath
