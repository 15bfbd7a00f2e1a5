// What a drive-locating blink asks of the firmware: a drive's block count
// (device command 6, FIB 500 VM 3: the drive is the object id at data 12;
// answer status at 0 and, from data 20, 24 bytes whose first word is the
// count and second the bytes per block) and a read of one 512-byte block through the drive's slice
// (container command 90: parameter 1 the slice, 2 the block; status 208 for
// a block the drive has, 5 otherwise). The data read is zeros.
#include <algorithm>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/ContainerAnswer.h"
#include "emulator/fsa/Records.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Reply;

constexpr std::uint32_t kCcDriveBlockCount = 6;
constexpr std::uint32_t kCtReadDriveBlock = 90;
constexpr std::uint32_t kCtReadDriveBlockDone = 208;
constexpr std::size_t kBlockCountEcho = 20;
constexpr std::size_t kBlockCountBytes = 24;
constexpr std::size_t kBlinkBlock = 512;

void blockCount(Command& c, Reply& r) {
  const std::uint32_t handle = le32(c.request(), 12);
  r.data.assign(kBlockCountEcho, 0);
  std::copy_n(c.data, std::min<std::size_t>(kBlockCountEcho, c.dataSize), r.data.begin());
  for (const Drive& d : c.adapter.drives) {
    if (driveHandle(c.adapter, d) != handle) continue;
    put32(r.data, 0, kStOk);
    r.data.resize(kBlockCountEcho + kBlockCountBytes, 0);
    put32(r.data, kBlockCountEcho, static_cast<std::uint32_t>(std::min<std::uint64_t>(d.blocks, 0xFFFFFFFFu)));
    put32(r.data, kBlockCountEcho + 4, d.blockSize);
    return;
  }
  put32(r.data, 0, kStFailed);
}

void readData(Command& c, Reply& r) {
  const std::uint32_t slice = ctParameter(c, 1), block = ctParameter(c, 2);
  for (const Drive& d : c.adapter.drives) {
    if (d.id == slice && d.peripheralType == 0 && block < d.blocks)
      return ctAnswer(c, r, kCtReadDriveBlockDone, 0, 0, std::vector<std::uint8_t>(kBlinkBlock, 0));
  }
  ctAnswer(c, r, kStFailed, 0, 0, {});
}

}  // namespace

Rows driveReadRows() {
  constexpr std::uint32_t fib = kFibContainerCommand;
  return {
      {{fib, kVmIoctl, kCcDriveBlockCount}, "read a drive's block count", Effect::reads(), blockCount},
      {{fib, kVmContainerConfig, kCtReadDriveBlock}, "read a block of a drive", Effect::reads(), readData},
  };
}

}  // namespace emulator::fsa
