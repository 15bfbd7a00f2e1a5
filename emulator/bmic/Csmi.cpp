// What a CSMI host bus adapter answers: its fixed queries, the PHY
// information, and the SMP frames of the expanders behind it.
#include <algorithm>
#include <cstring>

#include "common/ByteView.h"
#include "emulator/bmic/Csmi.h"

namespace emulator::bmic {

namespace {

using core::Reply;

void putCString(std::vector<std::uint8_t>& b, std::size_t at, std::size_t width, const std::string& t) {
  std::memcpy(b.data() + at, t.data(), std::min(width - 1, t.size()));
}

void putVersion(std::vector<std::uint8_t>& b, std::size_t at, const std::array<std::uint16_t, 4>& v) {
  for (std::size_t i = 0; i < 4; ++i) common::ByteWriter(b).u16le(at + 2 * i, v[i]);
}

void driverInfo(Command& c, Reply& r) {
  r.data.assign(csmi::kDriverInfoSize, 0);
  putCString(r.data, csmi::kDriverName, 81, c.controller.driver);
  putCString(r.data, csmi::kDriverDescription, 81, c.controller.driver + " SAS driver");
  putVersion(r.data, csmi::kDriverVersion, c.controller.csmi->driver);
}

void controllerConfig(Command& c, Reply& r) {
  const Csmi& h = *c.controller.csmi;
  r.data.assign(csmi::kConfigSize, 0);
  common::ByteWriter(r.data).u16le(csmi::kConfigSlot, h.slot);
  const std::string& pci = c.controller.pci;  // "dddd:bb:ss.f"
  r.data[csmi::kConfigBus] = static_cast<std::uint8_t>(std::stoul(pci.substr(5, 2), nullptr, 16));
  r.data[csmi::kConfigDevice] = static_cast<std::uint8_t>(std::stoul(pci.substr(8, 2), nullptr, 16));
  r.data[csmi::kConfigFunction] = static_cast<std::uint8_t>(std::stoul(pci.substr(11, 1), nullptr, 16));
  putCString(r.data, csmi::kConfigSerial, 81, h.serial);
  putVersion(r.data, csmi::kConfigFirmware, h.firmware);
  putVersion(r.data, csmi::kConfigBios, h.bios);
}

void controllerStatus(Command& c, Reply& r) {
  r.data.assign(csmi::kStatusSize, 0);
  const std::uint32_t s = c.controller.csmi->status;
  for (int i = 0; i < 4; ++i) r.data[i] = static_cast<std::uint8_t>(s >> (8 * i));
}

// The PHY information after the header: the number of phys, then 32
// entities of 64 bytes from offset 4.
void phyInfo(Command& c, Reply& r) {
  const Csmi& h = *c.controller.csmi;
  r.data.assign(csmi::kPhyInfoSize - 20, 0);
  r.data[0] = static_cast<std::uint8_t>(h.phys.size());
  for (std::size_t i = 0; i < h.phys.size(); ++i) {
    std::uint8_t* e = r.data.data() + 4 + 64 * i;
    const Phy& p = h.phys[i];
    std::copy(h.sas.begin(), h.sas.end(), e + 8);  // identify SAS address
    e[20] = p.phy;
    e[28] = p.port;
    e[29] = p.rate;
    e[36] = p.attachedType;
    e[39] = p.protocols;
    std::copy(p.attached.begin(), p.attached.end(), e + 48);
  }
}

void backgroundActivity(Command&, Reply&) {}

std::vector<std::uint8_t> smpFrame(std::uint8_t function, std::size_t size) {
  std::vector<std::uint8_t> f(size, 0);
  f[0] = 0x41;
  f[1] = function;
  f[3] = static_cast<std::uint8_t>((size - 8) / 4);
  return f;
}

void reportGeneral(Command& c, Reply& r) {
  r.data = smpFrame(0x00, 32);
  r.data[9] = static_cast<std::uint8_t>(c.expander->phys.size());
}

void discover(Command& c, Reply& r) {
  if (c.cdbLength < 10) {
    r.status = kInvalidField;
    return;
  }
  const std::uint8_t n = c.cdb[9];
  r.data = smpFrame(0x10, 56);
  r.data[9] = n;
  if (n >= c.expander->phys.size()) {
    r.data[2] = 0x10;  // phy does not exist
    return;
  }
  const Phy& p = c.expander->phys[n];
  r.data[12] = static_cast<std::uint8_t>((p.attachedType & 7) << 4);
  r.data[15] = p.protocols;
  std::copy(c.expander->sas.begin(), c.expander->sas.end(), r.data.begin() + 16);
  std::copy(p.attached.begin(), p.attached.end(), r.data.begin() + 24);
  if (p.virtualPhy) r.data[43] = 0x80;
}

}  // namespace

Rows csmiRows() {
  const core::Effect reads = core::Effect::reads();
  return {
      {{kCsmi, csmi::kGetDriverInfo}, "csmi driver information", reads, driverInfo},
      {{kCsmi, csmi::kGetConfig}, "csmi controller configuration", reads, controllerConfig},
      {{kCsmi, csmi::kGetStatus}, "csmi controller status", reads, controllerStatus},
      {{kCsmi, csmi::kGetPhyInfo}, "csmi phy information", reads, phyInfo},
      {{kCsmi, csmi::kPause}, "csmi pause background activity", reads, backgroundActivity},
      {{kCsmi, csmi::kResume}, "csmi resume background activity", reads, backgroundActivity},
      {{kExpander, 0x00}, "smp report general", reads, reportGeneral},
      {{kExpander, 0x10}, "smp discover", reads, discover},
  };
}

}  // namespace emulator::bmic
