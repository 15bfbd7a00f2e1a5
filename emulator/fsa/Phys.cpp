// FIB 612 SasRequestPhyInfo: one controller PHY. Request: the PHY index in
// data word 0, the operation in data word 4 (0 read, 1 read for an
// error-log refresh, 2 clear the error counters). Reply: a status word at 0
// (0 success; 22 for an index beyond the controller's ports or an unknown
// operation; a port that the description leaves out answers as a PHY with
// nothing attached)
// and the 80-byte PHY record from data byte 32.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/Wire.h"
#include "emulator/machine/Machine.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Part;
using core::Reply;

constexpr std::size_t kRecord = 32;
constexpr std::uint32_t kRead = 0, kReadForLog = 1, kClear = 2;

void putPhy(common::ByteWriter p, const Phy& x) {
  p.u8(0, static_cast<std::uint8_t>(x.deviceType << 4));
  p.u8(2, x.initiatorProtocols);
  p.u8(3, x.targetProtocols);
  p.bytes(4, x.deviceName);
  p.bytes(12, x.sasAddress);
  p.u8(20, x.index);
  p.u8(29, x.negotiatedRate);
  p.u8(30, x.hwMinRate);
  p.u8(31, x.hwMaxRate);
  p.u8(32, x.linkRate);
  p.u8(36, static_cast<std::uint8_t>(x.attachedDeviceType << 4));
  p.u8(38, x.attachedInitiatorProtocols);
  p.u8(39, x.attachedTargetProtocols);
  p.bytes(40, x.attachedDeviceName);
  p.bytes(48, x.attachedSasAddress);
  p.u8(56, x.attachedPhy);
  put32(p, 64, x.invalidDwords);
  put32(p, 68, x.disparityErrors);
  put32(p, 72, x.lossOfSync);
  put32(p, 76, x.resetProblems);
}

void phyInfo(Command& c, Reply& r) {
  const std::uint32_t index = le32(c.request(), 0);
  const std::uint32_t operation = le32(c.request(), 16);
  r.data.assign(kRecord + 80, 0);
  const auto& phys = c.adapter.phys;
  auto phy = std::find_if(phys.begin(), phys.end(), [&](const Phy& p) { return p.index == index; });
  if (operation > kClear || (phy == phys.end() && index >= c.adapter.generalInfo.maxNumberPorts)) {
    put32(r.data, 0, kStInvalid);
    return;
  }
  if (phy == phys.end()) {
    // A port the description leaves out is there all the same, with
    // nothing attached and no errors counted.
    Phy unattached;
    unattached.index = static_cast<std::uint8_t>(index);
    if (operation != kClear) putPhy(common::ByteWriter(r.data).from(kRecord), unattached);
    return;
  }
  if (operation == kClear) {
    for (auto& p : c.m.mutableDescription()["controllers"][c.index]["phys"]) {
      if (p.value("index", 256u) != index) continue;
      for (const char* counter : {"invalidDwords", "disparityErrors", "lossOfSync", "resetProblems"})
        p[counter] = 0;
    }
    return;
  }
  putPhy(common::ByteWriter(r.data).from(kRecord), *phy);
}

}  // namespace

Rows phyRows() {
  static_assert(kRead == 0 && kReadForLog == 1);
  return {
      {{612}, "read or clear a controller PHY", Effect::changes({Part::Settings}), phyInfo},
  };
}

}  // namespace emulator::fsa
