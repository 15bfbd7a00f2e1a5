#include "velkor/tavor/command/scsi/ScsiCommand.h"

#include <cstring>

ScsiCommand::ScsiCommand() { memset(&request_, 0, sizeof request_); }

bool ScsiCommand::sendCommand(SCSIDevice& device) {
  request_.timeout = timeout_;
  const bool carried = device.sendSCSICommand(*this);
  return carried && request_.scsiStatus == 0;
}
