// The direct commands that read the controller's devices and configuration
// (information record, drive and virtual-drive lists and records, the
// configuration record, progress, foreign scan, alarm, driver data), delete
// a virtual drive or keep the BIOS data, and the stored records that answer
// every other direct command the description gives one for.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Enclosures.h"
#include "emulator/dcmd/Family.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/InfoRecord.h"
#include "common/ByteView.h"
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/State.h"
#include "emulator/machine/Machine.h"

namespace emulator::zorvath {

namespace {

using nlohmann::json;

std::vector<uint8_t> vpdBytes(const std::optional<std::string>& vpd83) {
  std::vector<uint8_t> page(64, 0);
  if (vpd83) {
    std::vector<uint8_t> v = parseHexBytes(*vpd83);
    for (size_t i = 0; i < v.size() && i < page.size(); ++i) page[i] = v[i];
  }
  return page;
}

std::vector<uint8_t> infoRecord(const Controller& ctrl) {
  json info = ctrl.info.is_object() ? ctrl.info : json::object();
  if (!info.contains("pdCount")) info["pdCount"] = itemsOf(ctrl.drives).size();
  if (!info.contains("vdCount")) info["vdCount"] = itemsOf(ctrl.virtualDrives).size();
  return buildInfoRecord(info, infoComponentsOf(ctrl));
}

std::vector<uint8_t> pdList(const Controller& ctrl) {
  const std::vector<Drive>& pds = itemsOf(ctrl.drives);
  std::vector<uint8_t> rec(8 + 24 * pds.size(), 0);
  common::ByteWriter w(rec);
  w.u32le(0, static_cast<uint32_t>(rec.size()));
  w.u32le(4, static_cast<uint32_t>(pds.size()));
  for (size_t i = 0; i < pds.size(); ++i) {
    const Drive& pd = pds[i];
    const size_t off = 8 + 24 * i;
    uint8_t* e = rec.data() + off;
    w.u16le(off, static_cast<uint16_t>(pd.deviceId));
    w.u16le(off + 2, static_cast<uint16_t>(pd.enclosure.value_or(0xFFFF)));
    e[4] = static_cast<uint8_t>(pd.enclosureIndex.value_or(0));
    e[5] = static_cast<uint8_t>(pd.slot.value_or(0));
    e[6] = static_cast<uint8_t>(pd.scsiType.value_or(0));
    w.u64le(off + 8, pd.sasAddress.value_or(0));
  }
  return rec;
}

std::vector<uint8_t> vdList(const Controller& ctrl) {
  const std::vector<VirtualDrive>& vds = itemsOf(ctrl.virtualDrives);
  std::vector<uint8_t> rec(4104, 0);
  size_t n = std::min<size_t>(vds.size(), 256);
  common::ByteWriter w(rec);
  w.u32le(0, static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    const size_t off = 8 + 16 * i;
    uint8_t* e = rec.data() + off;
    e[0] = static_cast<uint8_t>(vds[i].target);
    e[2] = static_cast<uint8_t>(vds[i].state.value_or(3));
    w.u64le(off + 8, static_cast<uint64_t>(vds[i].blocks.value_or(0)));
  }
  return rec;
}

// The drive-information record of one drive.
std::vector<uint8_t> pdInfo(const Drive& pd) {
  std::vector<uint8_t> r(512, 0);
  common::ByteWriter w(r);
  w.u16le(0, static_cast<uint16_t>(pd.deviceId));
  putText(r, 4 + 8, 8, pd.vendor.value_or("ZORVATH"));
  putText(r, 4 + 16, 16, pd.model.value_or("DISK"));
  std::vector<uint8_t> vpd = vpdBytes(pd.vpd83);
  std::copy(vpd.begin(), vpd.end(), r.begin() + 100);
  // "unsupported": the firmware does not support the drive.
  r[164] = pd.unsupported.value_or(false) ? 1 : 0;
  r[165] = static_cast<uint8_t>(pd.scsiType.value_or(0));
  w.u16le(184, static_cast<uint16_t>(pd.state.value_or(0)));
  r[188] = static_cast<uint8_t>(pd.flags.value_or(0));
  r[189] = static_cast<uint8_t>(pd.interface.value_or(2) << 4);
  uint64_t blocks = static_cast<uint64_t>(pd.blocks.value_or(0));
  w.u64le(232, blocks);
  w.u64le(240, blocks);
  w.u64le(248, pd.coercedBlocks ? static_cast<uint64_t>(*pd.coercedBlocks) : blocks);
  w.u16le(256, static_cast<uint16_t>(pd.enclosure.value_or(0xFFFF)));
  r[259] = static_cast<uint8_t>(pd.slot.value_or(0));
  // "powerState": 0 spun up, 1 spun down, 255 in transition.
  r[358] = static_cast<uint8_t>(pd.powerState.value_or(0));
  r[361] = pd.copybackAllowed.value_or(false) ? 0x40 : 0;
  r[370] = static_cast<uint8_t>(pd.medium.value_or(0));
  // Security bits: 0x08 locked, 0x10 locked by a foreign key.
  r[368] = static_cast<uint8_t>(pd.security.value_or(0));
  // "satBridge": a SAS-SATA bridge stands before the drive. "interfaceType":
  // the device interface type (5 NVMe), which a tape row shows.
  r[400] = pd.satBridge.value_or(false) ? 1 : 0;
  r[401] = static_cast<uint8_t>(pd.interfaceType.value_or(0));
  w.u16le(404, static_cast<uint16_t>(pd.blockSize.value_or(512)));
  r[408] = pd.piEligible.value_or(false) ? 0x10 : 0;
  r[409] = pd.epd.value_or(false) ? 0x80 : 0;
  // "raw": {"0xC2": "01 02"} sets bytes the named fields do not reach
  // (paths, ports, connectors).
  if (const json* raw = &pd.raw; raw->is_object()) {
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
std::vector<uint8_t> vdEntryOf(const VirtualDrive& v) {
  std::vector<uint8_t> e(256, 0);
  uint8_t* p = e.data();
  p[0] = static_cast<uint8_t>(v.target);
  putText(e, 4, 15, v.name.value_or(std::string()));
  uint8_t cache = static_cast<uint8_t>(v.cachePolicy.value_or(0));
  uint8_t access = static_cast<uint8_t>(v.accessPolicy.value_or(0));
  p[20] = cache;
  p[21] = access;
  p[22] = static_cast<uint8_t>(v.diskCache.value_or(0));
  p[23] = cache;
  p[32] = static_cast<uint8_t>(v.level.value_or(0));
  p[33] = static_cast<uint8_t>(v.qualifier.value_or(0));
  p[34] = static_cast<uint8_t>(v.secondaryLevel.value_or(0));
  const std::vector<Span>& spans = itemsOf(v.spans);
  p[36] = static_cast<uint8_t>(v.drivesPerSpan.value_or(0));
  p[37] = static_cast<uint8_t>(std::min<size_t>(spans.size(), 8));
  p[38] = static_cast<uint8_t>(v.state.value_or(3));
  p[40] = v.consistent.value_or(false) ? 1 : 0;
  p[47] = static_cast<uint8_t>(v.ssdCache.value_or(v.keepOnRemoval.value_or(false) ? 1 : 0));
  p[51] = access;
  p[52] = static_cast<uint8_t>((v.epd.value_or(false) ? 0x04 : 0) |
                               (v.flashVolume.value_or(false) ? 0x01 : 0));
  for (size_t i = 0; i < spans.size() && i < 8; ++i) {
    const size_t s = 64 + 24 * i;
    common::ByteWriter w(e);
    w.u64le(s, static_cast<uint64_t>(spans[i].start.value_or(0)));
    w.u64le(s + 8, static_cast<uint64_t>(spans[i].blocks.value_or(0)));
    w.u16le(s + 16, static_cast<uint16_t>(spans[i].array.value_or(0)));
  }
  return e;
}

// The configuration record: arrays, virtual drives and spares of the description.
std::vector<uint8_t> configRecord(const Controller& ctrl) {
  const std::vector<Array>& arrays = itemsOf(ctrl.arrays);
  const std::vector<VirtualDrive>& vds = itemsOf(ctrl.virtualDrives);
  const std::vector<Spare>& spares = itemsOf(ctrl.spares);
  const size_t arrayEntry = 288, vdEntry = 256, spareEntry = 40;
  size_t total =
      32 + arrays.size() * arrayEntry + vds.size() * vdEntry + spares.size() * spareEntry;
  std::vector<uint8_t> r(std::max<size_t>(total, 872), 0);
  common::ByteWriter w(r);
  w.u32le(0, static_cast<uint32_t>(total));
  w.u16le(4, static_cast<uint16_t>(arrays.size()));
  w.u16le(6, arrayEntry);
  w.u16le(8, static_cast<uint16_t>(vds.size()));
  w.u16le(10, vdEntry);
  w.u16le(12, static_cast<uint16_t>(spares.size()));
  w.u16le(14, spareEntry);
  // The configured SSD-cache size, in 512-byte blocks.
  w.u64le(16, static_cast<uint64_t>(ctrl.ssdCacheBlocks.value_or(0)));
  size_t off = 32;
  for (const Array& a : arrays) {
    uint8_t* p = r.data() + off;
    w.u64le(off, static_cast<uint64_t>(a.size.value_or(0)));
    const std::vector<std::int64_t>& members = a.drives;
    p[8] = static_cast<uint8_t>(std::min<size_t>(members.size(), 32));
    w.u16le(off + 10, static_cast<uint16_t>(a.ref));
    for (size_t i = 0; i < members.size() && i < 32; ++i) {
      uint16_t id = static_cast<uint16_t>(members[i]);
      w.u16le(off + 32 + 8 * i, id);
      const Drive* pd = ctrl.drive(id);
      w.u16le(off + 32 + 8 * i + 4,
              static_cast<uint16_t>(pd != nullptr ? pd->state.value_or(24) : 24));
    }
    off += arrayEntry;
  }
  for (const VirtualDrive& v : vds) {
    w.bytes(off, vdEntryOf(v));
    off += vdEntry;
  }
  for (const Spare& sp : spares) {
    uint8_t* p = r.data() + off;
    w.u16le(off, static_cast<uint16_t>(sp.deviceId));
    const std::vector<std::int64_t>& dedicated = itemsOf(sp.dedicated);
    p[4] = static_cast<uint8_t>((dedicated.empty() ? 0 : 1) |
                                (sp.revertible.value_or(false) ? 2 : 0) |
                                (sp.enclosureAffinity.value_or(false) ? 4 : 0));
    p[7] = static_cast<uint8_t>(std::min<size_t>(dedicated.size(), 16));
    for (size_t i = 0; i < dedicated.size() && i < 16; ++i)
      w.u16le(off + 8 + 2 * i, static_cast<uint16_t>(dedicated[i]));
    off += spareEntry;
  }
  return r;
}
void hInfo(Command& c, DcmdReply& r) { r.data = infoRecord(*c.controller()); }

void hOem(Command& c, DcmdReply& r) {
  const auto ctrl = c.controller();
  r.data.assign(24, 0);
  r.data[0] = static_cast<uint8_t>(ctrl->oem.value_or(0));
  r.data[2] = ctrl->sasDisabled.value_or(false) ? 1 : 0;
}

void hDriveList(Command& c, DcmdReply& r) {
  const auto ctrl = c.controller();
  if (!driveListWithListedEnclosures(*ctrl, &r.data)) r.data = pdList(*ctrl);
}

void hVdList(Command& c, DcmdReply& r) { r.data = vdList(*c.controller()); }

void hDriveInfo(Command& c, DcmdReply& r) {
  const auto ctrl = c.controller();
  const uint16_t id = c.mailbox().u16le(0).value_or(0);
  const Drive* pd = ctrl->drive(id);
  if (pd != nullptr) {
    r.data = pdInfo(*pd);
    return;
  }
  // An enclosure device answers with its own record.
  if (!enclosureDeviceInfo(*ctrl, id, &r.data)) r.status = kStatusDeviceMissing;
}

void hConfigRecord(Command& c, DcmdReply& r) { r.data = configRecord(*c.controller()); }

void hProgress(Command& c, DcmdReply& r) {
  const auto ctrl = c.controller();
  const bool drive = c.opcode == 0x02060000;
  std::optional<std::int64_t> progress;
  if (drive) {
    const Drive* pd = ctrl->drive(c.mailbox().u16le(0).value_or(0));
    if (pd == nullptr) {
      r.status = kStatusDeviceMissing;
      return;
    }
    progress = pd->progress;
  } else {
    const VirtualDrive* vd = ctrl->virtualDrive(c.mbox[0]);
    if (vd == nullptr) {
      r.status = kStatusDeviceMissing;
      return;
    }
    progress = vd->progress;
  }
  r.data.assign(drive ? 32 : 36, 0);
  common::ByteWriter(r.data).u32le(0, static_cast<uint32_t>(progress.value_or(0)));
}

void hVdInfo(Command& c, DcmdReply& r) {
  const auto ctrl = c.controller();
  const VirtualDrive* vd = ctrl->virtualDrive(c.mbox[0]);
  if (vd == nullptr) {
    r.status = kStatusDeviceMissing;
    return;
  }
  r.data = vdEntryOf(*vd);
  r.data.resize(384, 0);
  // The state byte reads 0 while the host has not been shown the drive.
  if (!vd->exposed.value_or(true)) r.data[38] = 0;
  std::vector<uint8_t> vpd = vpdBytes(vd->vpd83);
  // The size in blocks: the description's, else what the spans give.
  uint64_t blocks = 0;
  for (const Span& span : itemsOf(vd->spans)) blocks += static_cast<uint64_t>(span.blocks.value_or(0));
  common::ByteWriter(r.data).u64le(256, vd->blocks ? static_cast<uint64_t>(*vd->blocks) : blocks);
  std::copy(vpd.begin(), vpd.end(), r.data.begin() + 304);
}

void hForeignScan(Command& c, DcmdReply& r) {
  r.data.assign(196, 0);
  r.data[0] = static_cast<uint8_t>(itemsOf(c.controller()->foreignConfigs).size());
}

void hDeleteVd(Command& c, DcmdReply& r) {
  // Mailbox byte 0: the virtual drive's target id (the first that has it).
  if (c.controller()->virtualDrive(c.mbox[0]) == nullptr) {
    r.status = kStatusDeviceMissing;
    return;
  }
  c.change([&](Controller& ctrl) {
    auto& vds = *ctrl.virtualDrives;
    vds.erase(std::find_if(vds.begin(), vds.end(),
                           [&](const VirtualDrive& v) { return v.target == c.mbox[0]; }));
  });
}

void hAlarmRead(Command& c, DcmdReply& r) {
  const auto ctrl = c.controller();
  if (!ctrl->hasAlarm || ctrl->alarm.is_null()) {
    r.status = kStatusAlarmAbsent;
    return;
  }
  r.data.assign(1, static_cast<uint8_t>(ctrl->alarm.get<int>()));
}

void hBiosWrite(Command& c, DcmdReply& r) {
  // 64 bytes whose sum is 0 modulo 256.
  unsigned sum = 0;
  for (uint8_t b : c.dataOut) sum += b;
  if (c.dataOut.size() != 64 || sum % 256 != 0) {
    r.status = kStatusInvalidArguments;
    return;
  }
  c.change([&](Controller& ctrl) {
    if (!ctrl.records.is_object()) ctrl.records = nlohmann::json::object();
    keepBytes(c.m, ctrl.records[opcodeText(0x010C0100)], c.dataOut);
  });
}

void hBiosRead(Command& c, DcmdReply& r) {
  if (storedRecord(c, c.opcode, c.mbox[0], &r.data)) return;
  // Kept zeroed (no boot device, a valid checksum) until set.
  r.data.assign(64, 0);
  common::ByteWriter(r.data).u16le(0, 0xFFFF);
  r.data[63] = static_cast<uint8_t>(0x100 - 0xFF - 0xFF);
}

void hDriverData(Command& c, DcmdReply& r) {
  r.data.assign(112, 0);
  putText(r.data, 40, 20, c.controller()->driver.value_or("zorvath_sas"));
  const std::shared_ptr<const FamilyState> state = familyState(c.m);
  putText(r.data, 60, 32, state->settings.driverVersion.value_or("07.727.03.00"));
}

void hEnclosureList(Command& c, DcmdReply& r) {
  // A stored list takes the place of the one built from "enclosures".
  if (!storedRecord(c, c.opcode, c.mbox[0], &r.data))
    r.data = enclosureList(*c.controller(), c.mbox[0]);
}

void hStoredRecord(Command& c, DcmdReply& r) {
  if (!storedRecord(c, c.opcode, c.mbox[0], &r.data)) r.status = kStatusInvalidOpcode;
}

}  // namespace

Rows deviceRows() {
  using core::Effect;
  using core::Part;
  const auto direct = [](uint32_t opcode) { return core::Key{kFrameDirect, opcode}; };
  const Effect reads = Effect::reads();
  return {
      {direct(0x01010000), "read the controller information", reads, hInfo},
      {direct(0x010E8481), "read the OEM data", reads, hOem},
      {direct(0x02010000), "list the drives", reads, hDriveList},
      {direct(0x03010000), "list the virtual drives", reads, hVdList},
      {direct(0x02020000), "read a drive's information", reads, hDriveInfo},
      {direct(0x04010000), "read the configuration", reads, hConfigRecord},
      {direct(0x02060000), "read a drive's progress", reads, hProgress},
      {direct(0x03080000), "read a virtual drive's progress", reads, hProgress},
      {direct(0x03020000), "read a virtual drive's information", reads, hVdInfo},
      {direct(0x04060100), "scan for foreign configurations", reads, hForeignScan},
      {direct(0x03090000), "delete a virtual drive", Effect::changes({Part::Configuration}),
       hDeleteVd},
      {direct(0x01030100), "read the alarm", reads, hAlarmRead},
      {direct(0x010C0200), "write the BIOS data", Effect::changes({Part::Settings}), hBiosWrite},
      {direct(0x010C0100), "read the BIOS data", reads, hBiosRead},
      {direct(0xF0010100), "read the driver data", reads, hDriverData},
      {direct(0x09010000), "list the enclosures", reads, hEnclosureList},
      {direct(core::kAny), "read a stored record", reads, hStoredRecord},
  };
}

}  // namespace emulator::zorvath
