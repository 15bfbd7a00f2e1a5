#include "velkor/support/VelkScsiCommand.h"

void VelkScsiCommand::setRequest(const Interface::SysMod::Command::SCSIRequest& request) {
  request_ = request;
  NoCache(false);
  PassThrough(false);
  SetTimeout(kTimeoutSeconds);
}

bool VelkScsiCommand::sendCommand(SCSIDevice& device) {
  request_.timeout = timeout_;
  return device.sendSCSICommand(*this) && request_.scsiStatus == 0;
}

void VelkScsiCommand::getRequestData(Interface::SysMod::Command::SCSIRequest& out) const {
  out.direction = request_.direction;
  out.timeout = request_.timeout;
  out.cdbLength = request_.cdbLength;
  out.dataLength = request_.dataLength;
  out.lowLevelStatus = request_.lowLevelStatus;
  out.commandStatus = request_.commandStatus;
  out.scsiStatus = request_.scsiStatus;
  out.senseLength = request_.senseLength;
}
