#include "emulator/dcmd/FrameLog.h"

namespace emulator::zorvath {

std::vector<ReceivedFrame>& frameLog() {
  static std::vector<ReceivedFrame> log;
  return log;
}

void clearFrameLog() { frameLog().clear(); }

}  // namespace emulator::zorvath
