// Device commands that start drive tasks and change a drive's ATA security
// (FIB 500, VM 3). The payload from data byte 20:
//   48 Create_IO_Task: 0 task type (4 verify, 6 zero, 9 secure erase),
//      12 drive handle; a secure erase counts on the drive;
//   52 drive security: 0 operation (11 erase, 12 set password, 13 clear
//      password), 12 drive handle, 23 the password (32 bytes, zero-padded).
// Setting a password on a drive that has one, erasing or clearing with
// another one fail (status 5); clearing a drive without one answers 22. An
// erase clears the password, as the drive's security does, unless the
// drive is made to fail it ("eraseFails"): then the password stays.
#include <nlohmann/json.hpp>

#include <string>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/DeviceAnswer.h"
#include "emulator/fsa/Records.h"
#include "emulator/fsa/Wire.h"
#include "emulator/machine/Machine.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Part;
using core::Reply;
using nlohmann::json;

constexpr std::uint32_t kCcCreateIoTask = 48, kCcDriveSecurity = 52;
constexpr std::uint32_t kOpErase = 11, kOpSet = 12, kOpClear = 13;
constexpr std::uint32_t kTaskSecureErase = 9, kTaskVerify = 4, kTaskZero = 6;
constexpr std::size_t kSecurityPayload = kDeviceRequestHeader, kSecurityPasswordAt = 23, kSecurityPasswordRoom = 32;

std::uint32_t word(const Command& c, std::size_t at) {
  return c.dataSize >= kSecurityPayload + at + 4 ? le32(c.request(), kSecurityPayload + at) : 0;
}

// The drive of the payload's handle and its place in the description.
long driveAt(const Command& c, std::uint32_t handle) {
  for (std::size_t i = 0; i < c.adapter.drives.size(); ++i)
    if (driveHandle(c.adapter, c.adapter.drives[i]) == handle) return static_cast<long>(i);
  return -1;
}

json& driveJson(Command& c, long place) {
  return c.m.mutableDescription()["controllers"][c.index]["drives"][static_cast<std::size_t>(place)];
}

void createTask(Command& c, Reply& r) {
  const std::uint32_t type = word(c, 0);
  const long place = driveAt(c, word(c, 12));
  if (place < 0 || (type != kTaskSecureErase && type != kTaskVerify && type != kTaskZero))
    return deviceAnswer(c, r, kStInvalid, {});
  if (type == kTaskSecureErase) {
    driveJson(c, place)["secureErases"] = c.adapter.drives[static_cast<std::size_t>(place)].secureErases + 1;
  }
  deviceAnswer(c, r, kStOk, {});
}

void driveSecurity(Command& c, Reply& r) {
  const std::uint32_t op = word(c, 0);
  const long place = driveAt(c, word(c, 12));
  if (place < 0 || c.dataSize < kSecurityPayload + kSecurityPasswordAt + kSecurityPasswordRoom) return deviceAnswer(c, r, kStInvalid, {});
  std::string password;
  for (std::size_t i = 0; i < kSecurityPasswordRoom && c.data[kSecurityPayload + kSecurityPasswordAt + i] != 0; ++i)
    password += static_cast<char>(c.data[kSecurityPayload + kSecurityPasswordAt + i]);
  const Drive& d = c.adapter.drives[static_cast<std::size_t>(place)];
  json& j = driveJson(c, place);
  switch (op) {
    case kOpSet:
      if (!d.ataPassword.empty() || password.empty()) return deviceAnswer(c, r, kStFailed, {});
      j["ataPassword"] = password;
      return deviceAnswer(c, r, kStOk, {});
    case kOpClear:
      if (d.ataPassword.empty()) return deviceAnswer(c, r, kStInvalid, {});
      if (d.ataPassword != password) return deviceAnswer(c, r, kStFailed, {});
      j.erase("ataPassword");
      return deviceAnswer(c, r, kStOk, {});
    case kOpErase:
      if (d.ataPassword.empty() || d.ataPassword != password || d.eraseFails) return deviceAnswer(c, r, kStFailed, {});
      j.erase("ataPassword");
      j["secureErases"] = d.secureErases + 1;
      return deviceAnswer(c, r, kStOk, {});
    default: return deviceAnswer(c, r, kStInvalid, {});
  }
}

}  // namespace

Rows driveSecurityRows() {
  constexpr std::uint32_t fib = kFibContainerCommand;
  return {
      {{fib, kVmIoctl, kCcCreateIoTask}, "start a drive task", Effect::changes({Part::Drives}), createTask},
      {{fib, kVmIoctl, kCcDriveSecurity}, "change a drive's ATA security", Effect::changes({Part::Drives}),
       driveSecurity},
  };
}

}  // namespace emulator::fsa
