// The driver's own calls on /dev/kel<N>: the miniport revision check, the
// PCI location, the version status, the host bus adapter record and the
// event channel. A status these rows answer (or a fault plans) is the
// errno the call fails with.
#include <cerrno>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/Events.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Reply;

// 12 bytes {compatible, revision, build} over the program's {4, revision, build}.
void revisionCheck(Command& c, Reply& r) {
  const DriverInfo& d = c.adapter.driverInfo;
  r.data.assign(12, 0);
  put32(r.data, 0, d.compatible);
  r.data[4] = d.revision.dash;
  r.data[5] = d.revision.type;
  r.data[6] = d.revision.minor;
  r.data[7] = d.revision.major;
  put32(r.data, 8, d.revision.build);
}

// 8 bytes: bus, slot.
void pciInfo(Command& c, Reply& r) {
  r.data.assign(8, 0);
  put32(r.data, 0, c.adapter.pci.bus);
  put32(r.data, 4, c.adapter.pci.slot);
}

// 144 bytes, the status word first.
void versionStatus(Command& c, Reply& r) {
  r.data.assign(kVersionStatusSize, 0);
  put32(r.data, 0, c.adapter.driverInfo.versionStatus);
}

// The host bus adapter record: bus at 51, slot at 52, the four PCI ids at 60-72.
void hbaInfo(Command& c, Reply& r) {
  const PciIds& p = c.adapter.pci;
  r.data.assign(kHbaInfoSize, 0);
  r.data[51] = static_cast<std::uint8_t>(p.bus);
  r.data[52] = static_cast<std::uint8_t>(p.slot);
  put32(r.data, 60, p.vendorId);
  put32(r.data, 64, p.deviceId);
  put32(r.data, 68, p.subVendorId);
  put32(r.data, 72, p.subDeviceId);
}

// A new event channel: its handle, as a 64-bit value. Its queue holds the
// adapter's scripted events, each channel its own copy.
void openChannel(Command& c, Reply& r) {
  const std::uint32_t handle = c.session.nextChannel++;
  auto& queue = c.session.channels[handle];
  c.session.channelAdapter[handle] = c.index;
  for (const AifEvent& e : c.adapter.events) queue.push_back(aifFrame(e));
  r.data.assign(8, 0);
  put64(r.data, 0, handle);
}

// The next AIF of a channel (512 bytes, for the buffer the request points
// to); EAGAIN when its queue is empty, EINVAL for a channel not open. The
// driver never waits.
void nextEvent(Command& c, Reply& r) {
  auto channel = c.session.channels.find(le32(c.request(), 0));
  if (channel == c.session.channels.end()) {
    r.status = EINVAL;
  } else if (channel->second.empty()) {
    r.status = EAGAIN;
  } else {
    r.data = std::move(channel->second.front());
    channel->second.pop_front();
  }
}

void closeChannel(Command& c, Reply& r) {
  const auto handle = static_cast<std::uint32_t>(c.argValue);
  c.session.channelAdapter.erase(handle);
  r.status = c.session.channels.erase(handle) != 0 ? 0 : EINVAL;
}

}  // namespace

Rows driverCallRows() {
  return {
      {{kDriverCall, kMiniportRevCheck}, "check the driver revision", Effect::reads(),
       revisionCheck},
      {{kDriverCall, kPciInfo}, "read the PCI location", Effect::reads(), pciInfo},
      {{kDriverCall, kVersionStatus}, "read the driver's version status", Effect::reads(),
       versionStatus},
      {{kDriverCall, kHbaInfo}, "read the host bus adapter record", Effect::reads(), hbaInfo},
      {{kDriverCall, kOpenAifChannel}, "open an event channel", Effect::reads(), openChannel},
      {{kDriverCall, kNextAif}, "take the next event", Effect::reads(), nextEvent},
      {{kDriverCall, kCloseAifChannel}, "close an event channel", Effect::reads(), closeChannel},
  };
}

}  // namespace emulator::fsa
