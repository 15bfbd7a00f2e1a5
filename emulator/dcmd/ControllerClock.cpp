// The controller's clock, read with 0x01080101 as the 8-byte time record
// (year 16 bits, then month, day, hour, minute and second, one byte each;
// byte 7 unused). It runs with the machine's virtual clock, in UTC, moved by
// the controller's "clockOffset" (seconds) when the description gives one;
// a "records" entry for the opcode answers in its place.
#include <nlohmann/json.hpp>

#include <ctime>

#include "common/ByteView.h"
#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/State.h"
#include "emulator/machine/Machine.h"

namespace emulator::zorvath {

namespace {

constexpr uint32_t kClockRead = 0x01080101;
constexpr size_t kClockRecordSize = 8;

void hClockRead(Command& c, DcmdReply& r) {
  // A clock record the description stores answers as it stands.
  if (storedRecord(c, kClockRead, c.mbox[0], &r.data)) return;
  const std::int64_t offset = c.controller()->clockOffset.value_or(0);
  const time_t now = c.m.now() + static_cast<time_t>(offset);
  std::tm utc{};
  if (gmtime_r(&now, &utc) == nullptr) {
    r.status = kStatusInvalidArguments;
    return;
  }
  r.data.assign(kClockRecordSize, 0);
  common::ByteWriter out(r.data.data(), r.data.size());
  out.u16le(0, static_cast<uint16_t>(utc.tm_year + 1900));
  out.u8(2, static_cast<uint8_t>(utc.tm_mon + 1));
  out.u8(3, static_cast<uint8_t>(utc.tm_mday));
  out.u8(4, static_cast<uint8_t>(utc.tm_hour));
  out.u8(5, static_cast<uint8_t>(utc.tm_min));
  out.u8(6, static_cast<uint8_t>(utc.tm_sec));
}

}  // namespace

Rows clockRows() {
  using core::Effect;
  const auto direct = [](uint32_t opcode) { return core::Key{kFrameDirect, opcode}; };
  return {
      {direct(kClockRead), "read the controller's clock", Effect::reads(), hClockRead},
  };
}

}  // namespace emulator::zorvath
