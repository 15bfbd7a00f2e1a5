// A trivial controller family for the emulator's own tests. Each controller
//   {"family": "echo", "value": 41}
// gets a /proc/devices line, a sysfs tree with a symlinked "device", a
// writable "value" attribute and a node /dev/echo<N> whose ioctls answer
// the requests below.
#pragma once

#include <cstdint>

#include "emulator/machine/Family.h"

namespace echotest {

constexpr unsigned kEchoMajor = 240;
constexpr unsigned kEchoDiskMajor = 250;  // block nodes /dev/echodisk<N>

enum Request : unsigned long {
  kAddOne = 0xEC01,         // *(uint32_t*)arg += 1
  kStore = 0xEC02,          // the controller's "value" = *(uint32_t*)arg
  kLoad = 0xEC03,           // *(uint32_t*)arg = the controller's "value"
  kIncrement = 0xEC04,      // the controller's "value" += 1
  kThrow = 0xEC05,          // changes "value", then throws
  kCommand = 0xEC06,        // a firmware command: see EchoCommand
  kName = 0xEC07,           // the controller's "name" = the text at arg (raw bytes)
  kSilentFailure = 0xEC08,  // returns -1 without setting errno
};

// The frame of kCommand: the firmware answers status and fills reply up to
// replyLength bytes, as an injected fault allows.
struct EchoCommand {
  std::uint32_t opcode;
  std::uint32_t status;
  std::uint32_t replyLength;
  char reply[32];
};

// The built-in families and "echo".
emulator::FamilyList families();

}  // namespace echotest
