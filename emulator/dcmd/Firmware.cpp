#include "emulator/dcmd/Firmware.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "emulator/dcmd/FrameLog.h"
#include "emulator/dcmd/InfoRecord.h"
#include "emulator/dcmd/PassThrough.h"
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/SectionAnswers.h"
#include "emulator/machine/Machine.h"

namespace emulator::zorvath {

namespace {

using nlohmann::json;

std::vector<uint8_t> vpdBytes(const json& item) {
  std::vector<uint8_t> page(64, 0);
  if (auto it = item.find("vpd83"); it != item.end()) {
    std::vector<uint8_t> v = parseHexBytes(it->get<std::string>());
    for (size_t i = 0; i < v.size() && i < page.size(); ++i) page[i] = v[i];
  }
  return page;
}

std::vector<uint8_t> infoRecord(const json& ctrl) {
  json info = ctrl.value("info", json::object());
  const json& pds = listOf(ctrl, "drives");
  const json& vds = listOf(ctrl, "virtualDrives");
  if (!info.contains("pdCount")) info["pdCount"] = pds.size();
  if (!info.contains("vdCount")) info["vdCount"] = vds.size();
  return buildInfoRecord(info);
}

std::vector<uint8_t> pdList(const json& ctrl) {
  const json& pds = listOf(ctrl, "drives");
  std::vector<uint8_t> rec(8 + 24 * pds.size(), 0);
  put32(rec.data(), static_cast<uint32_t>(rec.size()));
  put32(rec.data() + 4, static_cast<uint32_t>(pds.size()));
  for (size_t i = 0; i < pds.size(); ++i) {
    uint8_t* e = rec.data() + 8 + 24 * i;
    put16(e, pds[i].value("deviceId", 0));
    put16(e + 2, pds[i].value("enclosure", 0xFFFF));
    e[4] = static_cast<uint8_t>(pds[i].value("enclosureIndex", 0));
    e[5] = static_cast<uint8_t>(pds[i].value("slot", 0));
    e[6] = static_cast<uint8_t>(pds[i].value("scsiType", 0));
    put64(e + 8, pds[i].value("sasAddress", uint64_t{0}));
  }
  return rec;
}

std::vector<uint8_t> vdList(const json& ctrl) {
  const json& vds = listOf(ctrl, "virtualDrives");
  std::vector<uint8_t> rec(4104, 0);
  size_t n = std::min<size_t>(vds.size(), 256);
  put32(rec.data(), static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    uint8_t* e = rec.data() + 8 + 16 * i;
    e[0] = static_cast<uint8_t>(vds[i].value("target", 0));
    e[2] = static_cast<uint8_t>(vds[i].value("state", 3));
    put64(e + 8, vds[i].value("blocks", uint64_t{0}));
  }
  return rec;
}

// The drive-information record of one drive.
std::vector<uint8_t> pdInfo(const json& pd) {
  std::vector<uint8_t> r(512, 0);
  put16(r.data(), static_cast<uint16_t>(pd.value("deviceId", 0)));
  putText(r, 4 + 8, 8, pd.value("vendor", std::string("ZORVATH")));
  putText(r, 4 + 16, 16, pd.value("model", std::string("DISK")));
  std::vector<uint8_t> vpd = vpdBytes(pd);
  std::copy(vpd.begin(), vpd.end(), r.begin() + 100);
  // "unsupported": the firmware does not support the drive.
  r[164] = pd.value("unsupported", false) ? 1 : 0;
  r[165] = static_cast<uint8_t>(pd.value("scsiType", 0));
  put16(r.data() + 184, static_cast<uint16_t>(pd.value("state", 0)));
  r[188] = static_cast<uint8_t>(pd.value("flags", 0));
  r[189] = static_cast<uint8_t>(pd.value("interface", 2) << 4);
  uint64_t blocks = pd.value("blocks", uint64_t{0});
  put64(r.data() + 232, blocks);
  put64(r.data() + 240, blocks);
  put64(r.data() + 248, pd.value("coercedBlocks", blocks));
  put16(r.data() + 256, static_cast<uint16_t>(pd.value("enclosure", 0xFFFF)));
  r[259] = static_cast<uint8_t>(pd.value("slot", 0));
  // "powerState": 0 spun up, 1 spun down, 255 in transition.
  r[358] = static_cast<uint8_t>(pd.value("powerState", 0));
  r[361] = pd.value("copybackAllowed", false) ? 0x40 : 0;
  r[370] = static_cast<uint8_t>(pd.value("medium", 0));
  // Security bits: 0x08 locked, 0x10 locked by a foreign key.
  r[368] = static_cast<uint8_t>(pd.value("security", 0));
  // "satBridge": a SAS-SATA bridge stands before the drive. "interfaceType":
  // the device interface type (5 NVMe), which a tape row shows.
  r[400] = pd.value("satBridge", false) ? 1 : 0;
  r[401] = static_cast<uint8_t>(pd.value("interfaceType", 0));
  put16(r.data() + 404, static_cast<uint16_t>(pd.value("blockSize", 512)));
  r[408] = pd.value("piEligible", false) ? 0x10 : 0;
  r[409] = pd.value("epd", false) ? 0x80 : 0;
  // "raw": {"0xC2": "01 02"} sets bytes the named fields do not reach
  // (paths, ports, connectors).
  if (auto raw = pd.find("raw"); raw != pd.end() && raw->is_object()) {
    for (const auto& [off, hex] : raw->items()) {
      size_t offset = std::stoul(off, nullptr, 0);
      std::vector<uint8_t> bytes = parseHexBytes(hex.get<std::string>());
      if (offset + bytes.size() > r.size())
        throw std::runtime_error("drive \"raw\" \"" + off + "\" runs past the record");
      std::copy(bytes.begin(), bytes.end(), r.begin() + static_cast<long>(offset));
    }
  }
  return r;
}

// The 256-byte entry of a virtual drive, as the configuration record and the
// virtual-drive information record carry it: properties at 0, parameters at
// 32, spans from 64.
std::vector<uint8_t> vdEntryOf(const json& v) {
  std::vector<uint8_t> e(256, 0);
  uint8_t* p = e.data();
  p[0] = static_cast<uint8_t>(v.value("target", 0));
  putText(e, 4, 15, v.value("name", std::string()));
  uint8_t cache = static_cast<uint8_t>(v.value("cachePolicy", 0));
  uint8_t access = static_cast<uint8_t>(v.value("accessPolicy", 0));
  p[20] = cache;
  p[21] = access;
  p[22] = static_cast<uint8_t>(v.value("diskCache", 0));
  p[23] = cache;
  p[32] = static_cast<uint8_t>(v.value("level", 0));
  p[33] = static_cast<uint8_t>(v.value("qualifier", 0));
  p[34] = static_cast<uint8_t>(v.value("secondaryLevel", 0));
  const json& spans = listOf(v, "spans");
  p[36] = static_cast<uint8_t>(v.value("drivesPerSpan", 0));
  p[37] = static_cast<uint8_t>(std::min<size_t>(spans.size(), 8));
  p[38] = static_cast<uint8_t>(v.value("state", 3));
  p[40] = v.value("consistent", false) ? 1 : 0;
  p[47] = static_cast<uint8_t>(v.value("ssdCache", v.value("keepOnRemoval", false) ? 1 : 0));
  p[51] = access;
  p[52] = static_cast<uint8_t>((v.value("epd", false) ? 0x04 : 0) |
                               (v.value("flashVolume", false) ? 0x01 : 0));
  for (size_t i = 0; i < spans.size() && i < 8; ++i) {
    uint8_t* s = p + 64 + 24 * i;
    put64(s, spans[i].value("start", uint64_t{0}));
    put64(s + 8, spans[i].value("blocks", uint64_t{0}));
    put16(s + 16, static_cast<uint16_t>(spans[i].value("array", 0)));
  }
  return e;
}

// The configuration record: arrays, virtual drives and spares of the description.
std::vector<uint8_t> configRecord(const json& ctrl) {
  const json& arrays = listOf(ctrl, "arrays");
  const json& vds = listOf(ctrl, "virtualDrives");
  const json& spares = listOf(ctrl, "spares");
  const size_t arrayEntry = 288, vdEntry = 256, spareEntry = 40;
  size_t total =
      32 + arrays.size() * arrayEntry + vds.size() * vdEntry + spares.size() * spareEntry;
  std::vector<uint8_t> r(std::max<size_t>(total, 872), 0);
  put32(r.data(), static_cast<uint32_t>(total));
  put16(r.data() + 4, static_cast<uint16_t>(arrays.size()));
  put16(r.data() + 6, arrayEntry);
  put16(r.data() + 8, static_cast<uint16_t>(vds.size()));
  put16(r.data() + 10, vdEntry);
  put16(r.data() + 12, static_cast<uint16_t>(spares.size()));
  put16(r.data() + 14, spareEntry);
  const json& pds = listOf(ctrl, "drives");
  uint8_t* p = r.data() + 32;
  for (const json& a : arrays) {
    put64(p, a.value("size", uint64_t{0}));
    const json& members = listOf(a, "drives");
    p[8] = static_cast<uint8_t>(std::min<size_t>(members.size(), 32));
    put16(p + 10, static_cast<uint16_t>(a.value("ref", 0)));
    for (size_t i = 0; i < members.size() && i < 32; ++i) {
      uint16_t id = static_cast<uint16_t>(members[i].get<int>());
      put16(p + 32 + 8 * i, id);
      const json* pd = findItem(pds, "deviceId", id);
      put16(p + 32 + 8 * i + 4, static_cast<uint16_t>(pd != nullptr ? pd->value("state", 24) : 24));
    }
    p += arrayEntry;
  }
  for (const json& v : vds) {
    std::vector<uint8_t> entry = vdEntryOf(v);
    std::copy(entry.begin(), entry.end(), p);
    p += vdEntry;
  }
  for (const json& sp : spares) {
    put16(p, static_cast<uint16_t>(sp.value("deviceId", 0)));
    const json& dedicated = listOf(sp, "dedicated");
    p[4] =
        static_cast<uint8_t>((dedicated.empty() ? 0 : 1) | (sp.value("revertible", false) ? 2 : 0) |
                             (sp.value("enclosureAffinity", false) ? 4 : 0));
    p[7] = static_cast<uint8_t>(std::min<size_t>(dedicated.size(), 16));
    for (size_t i = 0; i < dedicated.size() && i < 16; ++i)
      put16(p + 8 + 2 * i, static_cast<uint16_t>(dedicated[i].get<int>()));
    p += spareEntry;
  }
  return r;
}
// "failFrom": [{"opcode": "0x02020000", "from": 3, "status": 12}] makes the
// 3rd and every later command of that opcode to this controller in one run
// fail with the status. Commands are counted per machine, controller and
// opcode from the start of the run; a malformed entry is refused as the
// whole description would be.
std::optional<uint8_t> lateFailure(Machine& m, size_t index, const json& ctrl, uint32_t opcode) {
  auto list = ctrl.find("failFrom");
  if (list == ctrl.end()) return std::nullopt;
  if (!list->is_array()) throw std::runtime_error("\"failFrom\" must be a list");
  std::optional<uint8_t> status;
  for (const json& entry : *list) {
    if (!entry.is_object() || !entry.contains("opcode") || !entry.contains("status"))
      throw std::runtime_error("\"failFrom\" entries need \"opcode\" and \"status\"");
    const json& op = entry["opcode"];
    uint32_t wanted = op.is_string()
                          ? static_cast<uint32_t>(std::stoul(op.get<std::string>(), nullptr, 0))
                          : op.get<uint32_t>();
    if (wanted != opcode) continue;
    static std::map<std::tuple<std::string, size_t, uint32_t>, uint64_t> seen;
    uint64_t number = ++seen[{m.directory(), index, opcode}];
    uint64_t from = entry.value("from", uint64_t{1});
    if (number >= from) status = static_cast<uint8_t>(entry["status"].get<int>());
    break;
  }
  return status;
}

}  // namespace

int nodeTypeOfDriver(const std::string& driver) {
  if (driver == "zorvath_sas") return 0;
  if (driver == "zorvsr" || driver == "zorvsr2") return 1;
  return -1;
}

DcmdReply answerDcmd(Machine& m, size_t index, uint32_t opcode, const uint8_t* mbox,
                     const std::vector<uint8_t>& dataOut) {
  const json& ctrl = controllerAt(m, index);
  DcmdReply r;
  if (auto status = lateFailure(m, index, ctrl, opcode)) {
    r.status = *status;
    return r;
  }
  if (auto st = ctrl.find("statuses"); st != ctrl.end()) {
    auto it = st->find(opcodeText(opcode));
    if (it != st->end() && it->is_number_integer()) {
      r.status = static_cast<uint8_t>(it->get<int>());
      return r;
    }
  }
  if (answerEnclosures(m, index, opcode, mbox, dataOut, r)) return r;
  switch (opcode) {
    case 0x01010000:
      r.data = infoRecord(ctrl);
      return r;
    case 0x010E8481:
      r.data.assign(24, 0);
      r.data[0] = static_cast<uint8_t>(ctrl.value("oem", 0));
      r.data[2] = ctrl.value("sasDisabled", false) ? 1 : 0;
      return r;
    case 0x02010000:
      r.data = pdList(ctrl);
      return r;
    case 0x03010000:
      r.data = vdList(ctrl);
      return r;
    case 0x02020000: {
      const json* pd = findItem(listOf(ctrl, "drives"), "deviceId", le16(mbox));
      if (pd == nullptr) {
        r.status = kStatusDeviceMissing;
        return r;
      }
      r.data = pdInfo(*pd);
      return r;
    }
    case 0x04010000:
      r.data = configRecord(ctrl);
      return r;
    case 0x02060000:
    case 0x03080000: {
      bool drive = opcode == 0x02060000;
      const json* item = drive ? findItem(listOf(ctrl, "drives"), "deviceId", le16(mbox))
                               : findItem(listOf(ctrl, "virtualDrives"), "target", mbox[0]);
      if (item == nullptr) {
        r.status = kStatusDeviceMissing;
        return r;
      }
      r.data.assign(drive ? 32 : 36, 0);
      put32(r.data.data(), static_cast<uint32_t>(item->value("progress", 0)));
      return r;
    }
    case 0x03020000: {
      const json* vd = findItem(listOf(ctrl, "virtualDrives"), "target", mbox[0]);
      if (vd == nullptr) {
        r.status = kStatusDeviceMissing;
        return r;
      }
      r.data = vdEntryOf(*vd);
      r.data.resize(384, 0);
      // The state byte reads 0 while the host has not been shown the drive.
      if (!vd->value("exposed", true)) r.data[38] = 0;
      std::vector<uint8_t> vpd = vpdBytes(*vd);
      // The size in blocks: the description's, else what the spans give.
      uint64_t blocks = 0;
      for (const json& span : listOf(*vd, "spans")) blocks += span.value("blocks", uint64_t{0});
      put64(r.data.data() + 256, vd->value("blocks", blocks));
      std::copy(vpd.begin(), vpd.end(), r.data.begin() + 304);
      return r;
    }
    case 0x04060100:  // foreign-configuration scan
      r.data.assign(196, 0);
      r.data[0] = static_cast<uint8_t>(listOf(ctrl, "foreignConfigs").size());
      return r;
    case 0x03090000: {  // delete a virtual drive: mailbox bytes 0-3 its reference
      const json& vds = listOf(ctrl, "virtualDrives");
      for (size_t i = 0; i < vds.size(); ++i) {
        if (vds[i].value("target", -1) != mbox[0]) continue;
        m.mutableDescription()["controllers"][index]["virtualDrives"].erase(i);
        return r;
      }
      r.status = kStatusDeviceMissing;
      return r;
    }
    case 0x01030100: {
      auto alarm = ctrl.find("alarm");
      if (alarm == ctrl.end() || alarm->is_null()) {
        r.status = kStatusAlarmAbsent;
        return r;
      }
      r.data.assign(1, static_cast<uint8_t>(alarm->get<int>()));
      return r;
    }
    case 0x010C0200: {
      if (opcode == 0x010C0200) {
        unsigned sum = 0;
        for (uint8_t b : dataOut) sum += b;
        if (dataOut.size() != 64 || sum % 256 != 0) {
          r.status = kStatusInvalidArguments;
          return r;
        }
      }
      storeRecord(m, index, opcode == 0x01020200 ? 0x01020100 : 0x010C0100, dataOut);
      return r;
    }
    case 0xF0010100: {
      r.data.assign(112, 0);
      std::string driver = ctrl.value("driver", std::string("zorvath_sas"));
      putText(r.data, 40, 20, driver);
      const json& settings = m.description().value("zorvath", json::object());
      putText(r.data, 60, 32, settings.value("driverVersion", std::string("07.727.03.00")));
      return r;
    }
    default:
      break;
  }
  if (answerControllerSettings(m, index, opcode, mbox, dataOut, r) ||
      answerControllerQueries(m, index, opcode, mbox, dataOut, r) ||
      answerConfiguration(m, index, opcode, mbox, dataOut, r))
    return r;
  if (storedRecord(ctrl, opcode, mbox[0], &r.data)) return r;
  // Fixed-size records the firmware keeps zeroed until set.
  switch (opcode) {
    case 0x01020100:
      r.data.assign(mbox[0] == 1 ? 128 : 64, 0);
      return r;
    case 0x010C0100:
      r.data.assign(64, 0);
      put16(r.data.data(), 0xFFFF);
      r.data[63] = static_cast<uint8_t>(0x100 - 0xFF - 0xFF);
      return r;
    default:
      break;
  }
  r.status = kStatusInvalidOpcode;
  return r;
}

int DeadNode::ioctl(Machine&, unsigned long, void*) {
  errno = ENXIO;
  return -1;
}

int Firmware::ioctl(Machine& m, unsigned long request, void* arg) {
  unsigned long expected = nodeType_ == 0 ? kRaidRequest : kSwRaidRequest;
  if (request != expected) {
    errno = ENOTTY;
    return -1;
  }
  if (arg == nullptr) {
    errno = EFAULT;
    return -1;
  }
  auto* pkt = static_cast<uint8_t*>(arg);
  ReceivedFrame rec;
  rec.request = request;
  rec.packet.assign(pkt, pkt + kPacketSize);
  rec.host = le16(pkt);
  uint8_t* frame = pkt + 20;
  rec.frameCommand = frame[0];

  // Route by host number to a controller of this node's driver.
  const json& ctrls = listOf(m.description(), "controllers");
  size_t index = ctrls.size();
  for (size_t i = 0; i < ctrls.size(); ++i) {
    const json& c = ctrls[i];
    if (c.value("family", std::string()) != "zorvath") continue;
    if (nodeTypeOfDriver(c.value("driver", std::string("zorvath_sas"))) != nodeType_) continue;
    if (c.value("host", -1) == rec.host) index = i;
  }
  if (index == ctrls.size()) {
    errno = ENODEV;
    return -1;
  }
  const json& ctrl = ctrls[index];
  if (ctrl.value("busy", false)) {
    errno = EBUSY;
    return -1;
  }

  uint32_t count = le32(pkt + 8);
  if (count > 16) {
    errno = EINVAL;
    return -1;
  }
  int wanted = (rec.frameCommand == 7 || rec.frameCommand == 8 || rec.frameCommand == 9) ? 2 : 1;
  struct Vec {
    uint8_t* addr;
    uint64_t len;
  };
  std::vector<Vec> vecs;
  for (uint32_t i = 0; i < count && static_cast<int>(i) < wanted; ++i) {
    uint64_t a = le64(pkt + 148 + 16 * i);
    uint64_t l = le64(pkt + 148 + 16 * i + 8);
    if (l > (1u << 24) || (a == 0 && l != 0)) {
      errno = EFAULT;
      return -1;
    }
    vecs.push_back({reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(a)), l});
    rec.vectorLengths.push_back(l);
  }
  uint16_t flags = le16(frame + 16);
  bool toController = (flags & 0x0008) != 0;
  bool fromController = (flags & 0x0010) != 0;
  // What the program sends: the data of a direct or DCDB frame, the request of
  // an SMP frame (second vector), the submission entry of an NVMe frame.
  size_t outVector = rec.frameCommand == 7 ? 1 : 0;
  bool sends = toController || rec.frameCommand == 7 || rec.frameCommand == 9;
  if (vecs.size() > outVector && sends)
    rec.dataOut.assign(vecs[outVector].addr, vecs[outVector].addr + vecs[outVector].len);

  std::string opname;
  DcmdReply reply;
  PassThroughReply passThrough;
  switch (rec.frameCommand) {
    case 5: {
      rec.opcode = le32(frame + 24);
      std::memcpy(rec.mailbox, frame + 28, 12);
      opname = opcodeText(rec.opcode);
      break;
    }
    case 3:
    case 4:
      opname = "dcdb";
      break;
    case 7:
      opname = "smp";
      break;
    case 8:
      opname = "stp";
      break;
    case 9:
      opname = "nvme";
      break;
    default:
      opname = "frame" + std::to_string(rec.frameCommand);
      break;
  }
  m.countCommand("zorvath", opname);
  std::optional<CommandFault> fault = m.takeFault("zorvath", opname);
  try {
    if (rec.frameCommand == 5) {
      reply = answerDcmd(m, index, rec.opcode, rec.mailbox, rec.dataOut);
    } else if ((rec.frameCommand == 3 || rec.frameCommand == 4) && frame[32] == 0x12) {
      // INQUIRY of a drive: standard data from the description.
      const json* pd = findItem(listOf(ctrl, "drives"), "deviceId", frame[4]);
      if (pd == nullptr) {
        reply.status = kStatusDeviceMissing;
      } else {
        reply.data.assign(36, 0);
        reply.data[0] = static_cast<uint8_t>(pd->value("scsiType", 0));
        reply.data[4] = 31;
        putText(reply.data, 8, 8, pd->value("vendor", std::string("ZORVATH")));
        putText(reply.data, 16, 16, pd->value("model", std::string("DISK")));
      }
    } else if ((rec.frameCommand == 3 || rec.frameCommand == 4) && frame[32] == 0xA1 &&
               frame[32 + 9] == 0xEC) {
      // ATA PASS-THROUGH (12) IDENTIFY DEVICE: answered as over STP.
      uint8_t stp[64] = {};
      stp[4] = frame[4];
      stp[24] = 0x27;
      stp[26] = 0xEC;
      passThrough = answerStp(ctrl, stp);
      reply.status = passThrough.status;
      reply.data = passThrough.data;
    } else if (rec.frameCommand == 7) {
      passThrough = answerSmp(ctrl, frame, rec.dataOut);
    } else if (rec.frameCommand == 8) {
      passThrough = answerStp(ctrl, frame);
    } else if (rec.frameCommand == 9) {
      // A block that starts with the pass-through header (version 1, a 64-byte
      // entry) carries the submission entry from its byte 4.
      const std::vector<uint8_t>& block = rec.dataOut;
      const bool headed = block.size() >= 68 && block[0] == 1 && block[1] == 0x40;
      passThrough = answerNvme(ctrl, frame,
                               std::vector<uint8_t>(block.begin() + (headed ? 4 : 0), block.end()));
    } else {
      reply.status = kStatusInvalidOpcode;
    }
    if (rec.frameCommand >= 7 && rec.frameCommand <= 9) {
      reply.status = passThrough.status;
      // The answer the program reads: an SMP response or the data of STP/NVMe.
      reply.data = rec.frameCommand == 7 ? passThrough.response : passThrough.data;
    }
  } catch (const std::exception&) {
    // A description the firmware cannot read answers like a firmware fault.
    reply = DcmdReply{};
    reply.status = kStatusInvalidArguments;
  }
  if (fault) {
    if (fault->status) reply.status = static_cast<uint8_t>(*fault->status);
    if (fault->truncate && reply.data.size() > *fault->truncate)
      reply.data.resize(*fault->truncate);
  }
  auto copyInto = [&](size_t vector, const std::vector<uint8_t>& bytes) -> uint32_t {
    if (vector >= vecs.size()) return 0;
    size_t n = std::min<size_t>(bytes.size(), vecs[vector].len);
    if (n != 0) std::memcpy(vecs[vector].addr, bytes.data(), n);
    return static_cast<uint32_t>(n);
  };
  if (reply.status == kStatusOk) {
    switch (rec.frameCommand) {
      case 7:  // the response, and its length in the transfer-length field
        put32(frame + 20, copyInto(0, reply.data));
        break;
      case 8:  // the status FIS always, the data when reading
        copyInto(0, passThrough.response);
        if (fromController) copyInto(1, reply.data);
        break;
      case 9:  // the data, and how much of it came back
        if (fromController) put32(frame + 24, copyInto(1, reply.data));
        break;
      default:
        if (fromController) copyInto(0, reply.data);
        break;
    }
  }
  frame[2] = reply.status;
  rec.status = reply.status;
  frameLog().push_back(std::move(rec));
  return 0;
}

}  // namespace emulator::zorvath
