// The frames the emulated third-family firmware received, so that tests can
// check what a program sent, byte for byte. Each machine keeps its own
// bounded log (the family's run state); these functions reach the log of the
// machine that is platform::os() now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/core/FrameLog.h"

namespace emulator::zorvath {

struct ReceivedFrame {
  unsigned long request = 0;
  uint16_t host = 0;
  std::vector<uint8_t> packet;  // the 404-byte driver packet as received
  uint8_t frameCommand = 0;
  uint32_t opcode = 0;  // direct and driver commands
  uint8_t mailbox[12] = {};
  std::vector<uint64_t> vectorLengths;
  std::vector<uint8_t> dataOut;  // bytes the program sent in the first vector
  uint8_t status = 0;            // what the firmware answered
};

using ReceivedFrames = core::FrameLog<ReceivedFrame>;

// The current machine's log; an empty log when no emulated machine is the Os.
const ReceivedFrames& frameLog();
void clearFrameLog();

}  // namespace emulator::zorvath
