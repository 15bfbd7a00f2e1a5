#include "emulator/dcmd/PassThrough.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "common/ByteView.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/State.h"

namespace emulator::zorvath {

namespace {
namespace pt {

using json = nlohmann::json;

// The frame bytes these answers read.
constexpr size_t kFrameHead = 64;

// A text padded with blanks to its room.
void putPadded(std::vector<uint8_t>& r, size_t off, size_t room, const std::string& s) {
  for (size_t i = 0; i < room; ++i) r[off + i] = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
}
// An ATA string: blank padded, the two bytes of every word swapped.
void putAta(std::vector<uint8_t>& r, size_t off, size_t room, const std::string& s) {
  putPadded(r, off, room, s);
  for (size_t i = 0; i + 1 < room; i += 2) std::swap(r[off + i], r[off + i + 1]);
}

const json& items(const json& ctrl, const char* key) {
  static const json empty = json::array();
  auto it = ctrl.find(key);
  return it != ctrl.end() && it->is_array() ? *it : empty;
}


// The drive-information interface code of SATA drives (2 is SAS).
constexpr int kSata = 3;

// SMP function results.
constexpr uint8_t kSmpAccepted = 0x00;
constexpr uint8_t kSmpUnknownFunction = 0x01;
constexpr uint8_t kSmpPhyDoesNotExist = 0x10;

}  // namespace pt
}  // namespace

PassThroughReply answerSmp(const Controller& ctrl, const uint8_t* frame,
                           const std::vector<uint8_t>& request) {
  PassThroughReply r;
  uint64_t address = common::ByteView(frame, pt::kFrameHead).u64le(24).value_or(0);
  const nlohmann::json* expander = nullptr;
  static const nlohmann::json none = nlohmann::json::array();
  for (const nlohmann::json& e : ctrl.expanders.is_array() ? ctrl.expanders : none)
    if (e.value("sasAddress", uint64_t{0}) == address) expander = &e;
  if (expander == nullptr) {
    r.status = kStatusDeviceMissing;
    return r;
  }
  if (request.size() < 4 || request[0] != 0x40) {
    r.status = kStatusInvalidArguments;
    return r;
  }
  uint8_t function = request[1];
  int phys = expander->value("phys", 0);
  if (function == 0x00) {  // REPORT GENERAL
    r.response.assign(32, 0);
    r.response[3] = 6;  // response length in dwords
    int changes = expander->value("changeCount", 0);
    r.response[4] = static_cast<uint8_t>(changes >> 8);  // big-endian, as SMP is
    r.response[5] = static_cast<uint8_t>(changes);
    r.response[9] = static_cast<uint8_t>(phys);
    common::ByteWriter(r.response).u64be(16, address);
  } else if (function == 0x10) {  // DISCOVER
    r.response.assign(64, 0);
    r.response[3] = 14;
    uint8_t phy = request.size() > 9 ? request[9] : 0;
    r.response[9] = phy;
    if (phy >= phys) {
      r.response[2] = pt::kSmpPhyDoesNotExist;
    } else {
      for (const nlohmann::json& a : pt::items(*expander, "attached")) {
        if (a.value("phy", -1) != phy) continue;
        r.response[12] = static_cast<uint8_t>((a.value("deviceType", 1) & 7) << 4);
        common::ByteWriter w(r.response);
        w.u64be(24, address);
        w.u64be(32, a.value("sasAddress", uint64_t{0}));
        r.response[40] = static_cast<uint8_t>(a.value("phyIdentifier", 0));
        r.response[13] = static_cast<uint8_t>(a.value("linkRate", 0x0A) & 0x0F);
      }
    }
  } else {
    r.response.assign(4, 0);
    r.response[2] = pt::kSmpUnknownFunction;
  }
  r.response[0] = 0x41;
  r.response[1] = function;
  return r;
}

PassThroughReply answerStp(const Controller& ctrl, const uint8_t* frame) {
  PassThroughReply r;
  const Drive* drive = ctrl.drive(frame[4]);
  if (drive == nullptr || drive->interface.value_or(2) != pt::kSata) {
    r.status = kStatusDeviceMissing;
    return r;
  }
  const uint8_t* fis = frame + 24;
  if (fis[0] != 0x27) {  // only host-to-device register FISes
    r.status = kStatusInvalidArguments;
    return r;
  }
  r.response.assign(20, 0);
  r.response[0] = 0x34;  // device-to-host register FIS
  r.response[2] = 0x50;  // ready, no error
  if (fis[2] == 0xEC) {  // IDENTIFY DEVICE
    r.data.assign(512, 0);
    pt::putAta(r.data, 20, 20, drive->serial.value_or(std::string()));
    pt::putAta(r.data, 46, 8, drive->firmware.value_or(std::string()));
    pt::putAta(r.data, 54, 40, drive->model.value_or("DISK"));
    uint64_t blocks = static_cast<uint64_t>(drive->blocks.value_or(0));
    r.data[166] = 0x04;  // 48-bit addressing (word 83 bit 10)
    common::ByteWriter(r.data).u64le(200, blocks);
  } else {
    r.response[2] = 0x51;  // error: command aborted
    r.response[3] = 0x04;
  }
  return r;
}

PassThroughReply answerNvme(const Controller& ctrl, const uint8_t* frame,
                            const std::vector<uint8_t>& command) {
  PassThroughReply r;
  const unsigned id = common::ByteView(frame, 64).u16le(4).value_or(0);
  const Drive* drive = ctrl.drive(id);
  if (drive == nullptr || !drive->nvme.value_or(false)) {
    r.status = kStatusDeviceMissing;
    return r;
  }
  std::vector<uint8_t> sqe(64, 0);
  for (size_t i = 0; i < command.size() && i < sqe.size(); ++i) sqe[i] = command[i];
  uint8_t cns = sqe[40];
  if (sqe[0] != 0x06 || (cns != 0 && cns != 1)) {  // Identify, namespace or controller
    r.status = kStatusInvalidOpcode;
    return r;
  }
  r.data.assign(4096, 0);
  if (cns == 1) {
    common::ByteWriter w(r.data);
    w.u16le(0, static_cast<uint16_t>(drive->pciVendor.value_or(0)));
    w.u16le(2, static_cast<uint16_t>(drive->pciVendor.value_or(0)));
    pt::putPadded(r.data, 4, 20, drive->serial.value_or(std::string()));
    pt::putPadded(r.data, 24, 40, drive->model.value_or("DISK"));
    pt::putPadded(r.data, 64, 8, drive->firmware.value_or(std::string()));
    r.data[516] = 1;  // one namespace (NN, low byte)
  } else {
    uint64_t blocks = static_cast<uint64_t>(drive->blocks.value_or(0));
    common::ByteWriter w(r.data);
    w.u64le(0, blocks);
    w.u64le(8, blocks);
    w.u64le(16, blocks);
    const std::int64_t size = drive->blockSize.value_or(512);
    uint8_t shift = 0;
    while (shift < 31 && (1 << shift) < size) ++shift;
    r.data[130] = shift;  // LBA format 0: data size as a power of two
  }
  return r;
}

}  // namespace emulator::zorvath
