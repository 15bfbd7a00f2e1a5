#include "emulator/bmic/Execute.h"

namespace emulator::bmic {

Answer runCommand(FirmwareRunner& runner, Command& command, Target target,
                  std::span<std::uint8_t> dataIn, ReceivedFrame record) {
  record.cdb.assign(command.cdb, command.cdb + command.cdbLength);
  record.dataOut = command.dataOut;
  record.dataInLength = dataIn.size();
  std::vector<std::uint8_t> sense(64, 0);
  const core::Outcome done =
      runner.run(command.m, command.index, keyOf(target, command.cdb, command.cdbLength), command,
                 {dataIn, sense}, std::move(record));
  Answer answer;
  if (done.error != 0) {
    answer.error = done.error;
    return answer;
  }
  if (done.status != 0) {
    answer.scsiStatus = 2;
    answer.sense = senseOf(done.status);
    return answer;
  }
  answer.dataIn = done.dataCopied;
  if (done.responseCopied != 0) {
    answer.scsiStatus = 2;
    sense.resize(done.responseCopied);
    answer.sense = std::move(sense);
  }
  return answer;
}

}  // namespace emulator::bmic
