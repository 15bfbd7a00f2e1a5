// One SCSI command block run on a target of a controller through the
// family's runner: the answer as the transports carry it back (SCSI status,
// sense, the bytes written to the In buffer) or a planned errno.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "emulator/bmic/Command.h"

namespace emulator::bmic {

struct Answer {
  int error = 0;                  // a planned errno: the ioctl fails
  std::uint8_t scsiStatus = 0;    // 0 GOOD, 2 CHECK CONDITION
  std::vector<std::uint8_t> sense;
  std::size_t dataIn = 0;         // bytes written to the In buffer
};

// A refusal (a status) is CHECK CONDITION with fixed-format sense; a row
// that answers sense beside its data (ATA pass-through) is CHECK CONDITION
// with that sense and the data.
Answer runCommand(FirmwareRunner& runner, Command& command, Target target,
                  std::span<std::uint8_t> dataIn, ReceivedFrame record);

}  // namespace emulator::bmic
