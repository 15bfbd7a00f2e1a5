// Reads of the controller's own hardware: the cache-protection module's flash
// (0x010F0600: mailbox byte 0 = 1 queries, 0 erases; both answer 24 bytes with
// the module's size in MB at 0 and its bad-block count at 8, 64 bits each),
// and the power monitor (0x01170300: 44 bytes, the power draw in milliwatts
// as 16 bits at 16). They come from the controller's "flashModuleMB",
// "flashBadBlocks" and "powerMilliwatts"; a controller without
// "flashModuleMB" has no such module, one without "powerMilliwatts" no power
// monitor, and each refuses the command as an unknown one. A "records" entry for the opcode answers in their place.
#include <nlohmann/json.hpp>

#include "common/ByteView.h"
#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/State.h"

namespace emulator::zorvath {

namespace {

constexpr uint32_t kFlash = 0x010F0600;
constexpr uint32_t kPowerMonitor = 0x01170300;

void hFlash(Command& c, DcmdReply& r) {
  if (c.mbox[0] > 1) {
    r.status = kStatusInvalidArguments;
    return;
  }
  if (storedRecord(c, kFlash, c.mbox[0], &r.data)) return;
  std::shared_ptr<const Controller> ctrl = c.controller();
  if (!ctrl->flashModuleMB) {
    r.status = kStatusInvalidOpcode;
    return;
  }
  r.data.assign(24, 0);
  common::ByteWriter out(r.data.data(), r.data.size());
  out.u64le(0, static_cast<uint64_t>(ctrl->flashModuleMB.value_or(0)));
  out.u64le(8, static_cast<uint64_t>(ctrl->flashBadBlocks.value_or(0)));
}

void hPowerMonitor(Command& c, DcmdReply& r) {
  if (storedRecord(c, kPowerMonitor, c.mbox[0], &r.data)) return;
  std::shared_ptr<const Controller> ctrl = c.controller();
  if (!ctrl->powerMilliwatts) {
    r.status = kStatusInvalidOpcode;
    return;
  }
  r.data.assign(44, 0);
  common::ByteWriter(r.data.data(), r.data.size())
      .u16le(16, static_cast<uint16_t>(*ctrl->powerMilliwatts));
}

}  // namespace

Rows moduleRows() {
  using core::Effect;
  const auto direct = [](uint32_t opcode) { return core::Key{kFrameDirect, opcode}; };
  return {
      {direct(kFlash), "query or erase the cache module's flash", Effect::reads(), hFlash},
      {direct(kPowerMonitor), "read the power monitor", Effect::reads(), hPowerMonitor},
  };
}

}  // namespace emulator::zorvath
