// Enclosures of the emulated third-family firmware: the basic and the
// extended enclosure list, the drive-information record of an enclosure
// device, and, where the description asks for it, the enclosure device in
// the drive list.
//
// Description keys, per controller:
//   "enclosures": [{"deviceId", "slots", "powerSupplies", "fans", "tempSensors",
//     "alarms", "sims", "faulty", "type" (1 SAFTE, 2 SES, 3 SGPIO, 4 carrier),
//     "subtype", "further", "position", "connector" (255: none), "drives"
//     (default: the drives that name it), "partner" (65535: none), "bays",
//     "vendor", "product", "revision", "vendorSpecific", "logicalId",
//     "paths": [{"sasAddress", "connector", "port"}] (at most two),
//     "listed" (true: the enclosure device is in the drive list too)}]
// A "records" entry for 0x09010000 takes the place of the lists built here.
#include <algorithm>
#include <string>
#include <vector>

#include "emulator/dcmd/Enclosures.h"
#include "common/ByteView.h"
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/State.h"

namespace emulator::zorvath {

namespace {

constexpr size_t kBasicEntries = 32;
constexpr size_t kBasicEntrySize = 144;
constexpr size_t kBasicListSize = 8 + kBasicEntries * kBasicEntrySize;
constexpr size_t kExtEntrySize = 32;
constexpr uint8_t kEnclosureScsiType = 0x0D;

uint8_t byteOf(const std::optional<std::int64_t>& v, int fallback) {
  return static_cast<uint8_t>(v.value_or(fallback));
}

uint16_t enclosureId(const Enclosure& e) { return static_cast<uint16_t>(e.deviceId); }

// The drives that name the enclosure, unless the description gives a count.
uint16_t enclosureDriveCount(const Controller& ctrl, const Enclosure& e) {
  if (e.drives) return static_cast<uint16_t>(*e.drives);
  uint16_t n = 0;
  for (const Drive& pd : itemsOf(ctrl.drives))
    if (pd.enclosure.value_or(0xFFFF) == enclosureId(e)) ++n;
  return n;
}

// The element counts and place of an enclosure, ten bytes in the same order
// in the basic and the extended list entries: power supplies, fans,
// temperature sensors, alarms, SIMs, fault, type, further flags, position,
// connector.
void putElementCounts(uint8_t* p, const Enclosure& e) {
  p[0] = byteOf(e.powerSupplies, 0);
  p[1] = byteOf(e.fans, 0);
  p[2] = byteOf(e.tempSensors, 0);
  p[3] = byteOf(e.alarms, 0);
  p[4] = byteOf(e.sims, 0);
  p[5] = e.faulty.value_or(false) ? 1 : 0;
  p[6] = byteOf(e.type, 2);
  p[7] = byteOf(e.further, 0);
  p[8] = byteOf(e.position, 0);
  p[9] = byteOf(e.connector, 0xFF);
}

std::vector<uint8_t> basicEnclosureList(const Controller& ctrl) {
  const std::vector<Enclosure>& list = itemsOf(ctrl.enclosures);
  std::vector<uint8_t> r(kBasicListSize, 0);
  size_t n = std::min(list.size(), kBasicEntries);
  common::ByteWriter w(r);
  w.u32le(0, static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    const Enclosure& e = list[i];
    const size_t off = 8 + kBasicEntrySize * i;
    uint8_t* p = r.data() + off;
    w.u16le(off, enclosureId(e));
    p[3] = byteOf(e.slots, 0);
    putElementCounts(p + 4, e);
    p[15] = static_cast<uint8_t>(enclosureDriveCount(ctrl, e));
  }
  return r;
}

std::vector<uint8_t> extendedEnclosureList(const Controller& ctrl) {
  const std::vector<Enclosure>& list = itemsOf(ctrl.enclosures);
  std::vector<uint8_t> r(8 + kExtEntrySize * list.size(), 0);
  common::ByteWriter w(r);
  w.u32le(0, static_cast<uint32_t>(r.size()));
  w.u32le(4, static_cast<uint32_t>(list.size()));
  for (size_t i = 0; i < list.size(); ++i) {
    const Enclosure& e = list[i];
    const size_t off = 8 + kExtEntrySize * i;
    uint8_t* p = r.data() + off;
    w.u32le(off, kExtEntrySize);
    w.u16le(off + 6, enclosureId(e));
    w.u16le(off + 8, static_cast<uint16_t>(e.slots.value_or(0)));
    putElementCounts(p + 11, e);
    p[21] = byteOf(e.subtype, 0);
    w.u16le(off + 28, enclosureDriveCount(ctrl, e));
  }
  return r;
}

// The drive-information record of an enclosure device.
std::vector<uint8_t> enclosureInfo(const Enclosure& e) {
  std::vector<uint8_t> r(512, 0);
  uint16_t id = enclosureId(e);
  common::ByteWriter w(r);
  w.u16le(0, id);
  r[4] = kEnclosureScsiType;
  putText(r, 4 + 8, 8, e.vendor.value_or("ZORVATH"));
  putText(r, 4 + 16, 16, e.product.value_or("SES BACKPLANE"));
  putText(r, 4 + 32, 4, e.revision.value_or("0100"));
  putText(r, 4 + 36, 20, e.vendorSpecific.value_or(std::string()));
  r[165] = kEnclosureScsiType;
  const std::vector<EnclosurePath>& paths = itemsOf(e.paths);
  size_t n = std::min<size_t>(paths.size(), 2);
  r[192] = static_cast<uint8_t>(n);
  r[194] = r[195] = 0xFF;
  for (size_t i = 0; i < n; ++i) {
    uint8_t port = byteOf(paths[i].port, 0);
    r[194 + i] = byteOf(paths[i].connector, 0xFF);
    r[196 + i] = port;
    r[166] = static_cast<uint8_t>(r[166] | ((port & 0x0F) << (4 * i)));
    w.u64le(200 + 8 * i, paths[i].sasAddress.value_or(0));
  }
  uint64_t logicalId = e.logicalId.value_or(0);
  for (int i = 0; i < 8; ++i) r[216 + i] = static_cast<uint8_t>(logicalId >> (56 - 8 * i));
  w.u16le(256, id);
  r[259] = byteOf(e.bays, 0);
  w.u16le(366, static_cast<uint16_t>(e.partner.value_or(0xFFFF)));
  return r;
}

bool anyListed(const Controller& ctrl) {
  for (const Enclosure& e : itemsOf(ctrl.enclosures))
    if (e.listed.value_or(false)) return true;
  return false;
}

// The drive list with the listed enclosure devices after the drives; the
// entries are laid out as the drive list's own.
std::vector<uint8_t> driveListWithEnclosures(const Controller& ctrl) {
  const std::vector<Drive>& pds = itemsOf(ctrl.drives);
  std::vector<const Enclosure*> encls;
  for (const Enclosure& e : itemsOf(ctrl.enclosures))
    if (e.listed.value_or(false)) encls.push_back(&e);
  size_t n = pds.size() + encls.size();
  std::vector<uint8_t> rec(8 + 24 * n, 0);
  common::ByteWriter w(rec);
  w.u32le(0, static_cast<uint32_t>(rec.size()));
  w.u32le(4, static_cast<uint32_t>(n));
  for (size_t i = 0; i < pds.size(); ++i) {
    const size_t off = 8 + 24 * i;
    uint8_t* p = rec.data() + off;
    w.u16le(off, static_cast<uint16_t>(pds[i].deviceId));
    w.u16le(off + 2, static_cast<uint16_t>(pds[i].enclosure.value_or(0xFFFF)));
    p[4] = byteOf(pds[i].enclosureIndex, 0);
    p[5] = byteOf(pds[i].slot, 0);
    p[6] = byteOf(pds[i].scsiType, 0);
    w.u64le(off + 8, pds[i].sasAddress.value_or(0));
  }
  for (size_t i = 0; i < encls.size(); ++i) {
    const Enclosure& e = *encls[i];
    const size_t off = 8 + 24 * (pds.size() + i);
    uint8_t* p = rec.data() + off;
    w.u16le(off, enclosureId(e));
    w.u16le(off + 2, enclosureId(e));
    p[6] = kEnclosureScsiType;
    const std::vector<EnclosurePath>& paths = itemsOf(e.paths);
    if (!paths.empty()) w.u64le(off + 8, paths[0].sasAddress.value_or(0));
  }
  return rec;
}

}  // namespace

std::vector<uint8_t> enclosureList(const Controller& ctrl, uint8_t selector) {
  return selector == 1 ? extendedEnclosureList(ctrl) : basicEnclosureList(ctrl);
}

bool enclosureDeviceInfo(const Controller& ctrl, uint16_t deviceId, std::vector<uint8_t>* out) {
  if (ctrl.drive(deviceId) != nullptr) return false;
  for (const Enclosure& e : itemsOf(ctrl.enclosures)) {
    if (e.deviceId != deviceId) continue;
    *out = enclosureInfo(e);
    return true;
  }
  return false;
}

bool driveListWithListedEnclosures(const Controller& ctrl, std::vector<uint8_t>* out) {
  if (!anyListed(ctrl)) return false;
  *out = driveListWithEnclosures(ctrl);
  return true;
}

}  // namespace emulator::zorvath
