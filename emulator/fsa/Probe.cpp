// Device commands (FIB 500, VM 3) older adapters are asked device by
// device with, and container command 154: the device walk (control 1: the
// handle after the one given, or the first), the device-probe answer
// (control 11, 204 bytes; control 5, its first 108), the
// informational-exceptions mode page (control 17) and the SMART error count
// (control 67) of a drive, and the slice a drive carries. The drive is the
// command's object id (data 12); a handle no drive has gets status 5.
//
// Probe answer: 0 vendor, 8 model, 24 firmware, 32 enclosure index, 36
// peripheral type, 44 bit 7 removable, 60 inquiry bytes 36-51, 80 bit 0 SMART
// capable, bit 1 managed by the adapter (a disk), 92/96/100 bus, target, LUN,
// 104 bit 5 and 107 the speed is known, 108 version (5), 112 speed (Mb/s),
// 116 the bus's type, 120 the firmware's device type.
// Mode page request: byte 0 0x1C (current) or 0x5C (changeable); answer from
// byte 9: page code, length 10, 11 flags, 12 MRIE, 13 interval timer, 17
// report count (both big-endian).
#include <algorithm>
#include <cstring>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/DeviceAnswer.h"
#include "emulator/fsa/ContainerAnswer.h"
#include "emulator/fsa/Records.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Reply;

constexpr std::size_t kProbeData = kDeviceRequestHeader;
constexpr std::uint32_t kCcNextDevice = 1;
constexpr std::uint32_t kCcProbe = 5;
constexpr std::uint32_t kCcEnhancedProbe = 11;
constexpr std::uint32_t kCcModePage = 17;
constexpr std::uint32_t kCcDeviceStatus = 67;
constexpr std::uint32_t kCtSliceFromHandle = 154;

const Drive* objectDrive(const Command& c) {
  const std::uint32_t handle = le32(c.request(), 12);
  for (const Drive& d : c.adapter.drives)
    if (driveHandle(c.adapter, d) == handle) return &d;
  return nullptr;
}


// 1: the handle after the payload's (word 2 = 2), or the first (word 2 = 1).
void nextDevice(Command& c, Reply& r) {
  const auto& drives = c.adapter.drives;
  const common::ByteView p = c.request().within(kProbeData, c.dataSize);
  const bool first = le32(p, 8) == 1;
  std::size_t at = 0;
  if (!first) {
    const std::uint32_t after = le32(p, 0);
    at = drives.size();
    for (std::size_t i = 0; i < drives.size(); ++i)
      if (driveHandle(c.adapter, drives[i]) == after) at = i + 1;
  }
  if (at >= drives.size()) return deviceAnswer(c, r, kStFailed, {});
  std::vector<std::uint8_t> d(12, 0);
  put32(d, 0, driveHandle(c.adapter, drives[at]));
  deviceAnswer(c, r, kStOk, d);
}

std::vector<std::uint8_t> probeRecord(const Adapter& a, const Drive& x) {
  std::vector<std::uint8_t> d(204, 0);
  common::ByteWriter p(d);
  putBlankPadded(p, 0, x.vendor, 8);
  putBlankPadded(p, 8, x.model, 16);
  putBlankPadded(p, 24, x.firmware, 4);
  p.u8(32, static_cast<std::uint8_t>(x.enclosure));
  p.u8(36, x.peripheralType);
  p.u8(44, x.removable ? 0x80 : 0);
  putBytes(p, 60, common::ByteView::of(x.inquiryExtra), 16);
  const bool disk = x.peripheralType == 0 && !x.removable;
  p.u8(80, static_cast<std::uint8_t>((x.smart ? 0x1 : 0) | (disk ? 0x2 : 0)));
  put32(p, 92, x.bus);
  put32(p, 96, x.target);
  put32(p, 100, x.lun);
  put32(p, 108, 5);
  put32(p, 120, x.deviceType);
  // The negotiated speed: byte 104 bit 5 and byte 107 say it is known, word
  // 112 carries it in Mb/s and word 116 the bus type of the drive's bus.
  p.u8(104, 0x20);
  p.u8(107, 1);
  put32(p, 112, x.speed);
  if (x.bus < a.buses.size()) put32(p, 116, a.buses[x.bus].type);
  return d;
}

void enhancedProbe(Command& c, Reply& r) {
  const Drive* d = objectDrive(c);
  if (d == nullptr) return deviceAnswer(c, r, kStFailed, {});
  deviceAnswer(c, r, kStOk, probeRecord(c.adapter, *d));
}

void probe(Command& c, Reply& r) {
  const Drive* d = objectDrive(c);
  if (d == nullptr) return deviceAnswer(c, r, kStFailed, {});
  std::vector<std::uint8_t> record = probeRecord(c.adapter, *d);
  record.resize(108);
  deviceAnswer(c, r, kStOk, record);
}

// 17: the informational-exceptions page of a drive with SMART data.
void modePage(Command& c, Reply& r) {
  const Drive* d = objectDrive(c);
  if (d == nullptr || !d->smart) return deviceAnswer(c, r, kStFailed, {});
  const bool changeable = (c.data[kProbeData] & 0xC0) == 0x40;
  std::vector<std::uint8_t> page(140, 0);
  std::copy_n(c.data + kProbeData, std::min<std::size_t>(9, c.dataSize - kProbeData), page.begin());
  page[9] = 0x1C;
  page[10] = 10;
  if (changeable) {
    page[11] = 0x8D;
    page[12] = 0x0F;
    common::ByteWriter(page).u32be(13, 0xFFFFFFFFu);
    common::ByteWriter(page).u32be(17, 0xFFFFFFFFu);
  } else {
    page[11] = d->smart->flags;
    page[12] = d->smart->mrie;
    common::ByteWriter(page).u32be(13, d->smart->intervalTimer);
    common::ByteWriter(page).u32be(17, d->smart->reportCount);
  }
  deviceAnswer(c, r, kStOk, page);
}

// 67: word 0 the SMART error count.
void deviceStatus(Command& c, Reply& r) {
  const Drive* d = objectDrive(c);
  if (d == nullptr) return deviceAnswer(c, r, kStFailed, {});
  std::vector<std::uint8_t> s(8, 0);
  put32(s, 0, d->smart ? d->smart->errorCount : 0);
  deviceAnswer(c, r, kStOk, s);
}

// 154: the drive's slice (its id) as the command status; -1 for a handle
// no disk has.
void sliceFromHandle(Command& c, Reply& r) {
  const std::uint32_t handle = ctParameter(c, 1);
  for (const Drive& d : c.adapter.drives) {
    if (driveHandle(c.adapter, d) == handle && d.peripheralType == 0) return ctAnswer(c, r, d.id, 0, 0, {});
  }
  ctAnswer(c, r, 0xFFFFFFFFu, 0, 0, {});
}

}  // namespace

Rows probeRows() {
  constexpr std::uint32_t fib = kFibContainerCommand;
  constexpr std::uint32_t dev = kVmIoctl;
  return {
      {{fib, dev, kCcNextDevice}, "name the next device", Effect::reads(), nextDevice},
      {{fib, dev, kCcEnhancedProbe}, "describe a device", Effect::reads(), enhancedProbe},
      {{fib, dev, kCcProbe}, "describe a device (older record)", Effect::reads(), probe},
      {{fib, dev, kCcModePage}, "read a drive's informational-exceptions page", Effect::reads(), modePage},
      {{fib, dev, kCcDeviceStatus}, "read a drive's SMART error count", Effect::reads(), deviceStatus},
      {{fib, kVmContainerConfig, kCtSliceFromHandle}, "name a drive's slice", Effect::reads(), sliceFromHandle},
  };
}

}  // namespace emulator::fsa
