#include "velkor/tavor/command/scsi/LogicalIOCommand.h"

#include <cstring>

LogicalIOCommand::LogicalIOCommand(bool write, unsigned char* buffer, unsigned int length,
                                   unsigned short blockSize, unsigned long long lba) {
  std::memset(&request_, 0, sizeof request_);
  request_.direction = write ? Interface::SysMod::Command::TRANSFER_OUT
                             : Interface::SysMod::Command::TRANSFER_IN;
  request_.lba = lba;
  request_.dataBuffer = buffer;
  request_.dataLength = length;
  request_.blockSize = blockSize;
}

bool LogicalIOCommand::operator()(LogicalIODevice& device) {
  request_.lowLevelStatus = 0;
  const bool result = sendCommand(device);
  return request_.lowLevelStatus == 0 && result;
}

bool LogicalIOCommand::sendCommand(LogicalIODevice& device) {
  return device.sendLogicalIOCommand(*this) && request_.lowLevelStatus == 0;
}

SMPCommand::SMPCommand() { std::memset(&request_, 0, sizeof request_); }

bool SMPCommand::operator()(SCSIDevice& device) {
  request_.lowLevelStatus = 0;
  const bool result = sendCommand(device);
  return request_.lowLevelStatus == 0 && result;
}

bool SMPCommand::sendCommand(SCSIDevice& device) {
  return device.sendSMPCommand(*this) && request_.lowLevelStatus == 0;
}
