#include "emulator/dcmd/FrameLog.h"

#include "emulator/dcmd/Family.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Machine.h"
#include "platform/Os.h"

namespace emulator::zorvath {

namespace {

FirmwareRunner* currentRunner() {
  auto* os = dynamic_cast<EmulatedOs*>(&platform::os());
  return os == nullptr ? nullptr : runnerOf(os->machine());
}

}  // namespace

const ReceivedFrames& frameLog() {
  static const ReceivedFrames none(0);
  FirmwareRunner* runner = currentRunner();
  return runner == nullptr ? none : runner->log();
}

void clearFrameLog() {
  if (FirmwareRunner* runner = currentRunner()) runner->clearLog();
}

}  // namespace emulator::zorvath
