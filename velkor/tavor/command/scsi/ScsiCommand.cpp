#include "velkor/tavor/command/scsi/ScsiCommand.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t kSenseSize = 32;
}

ScsiCommand::ScsiCommand() { memset(&request_, 0, sizeof request_); }

bool ScsiCommand::sendCommand(SCSIDevice& device) {
  request_.timeout = timeout_;
  const bool carried = device.sendSCSICommand(*this);
  return carried && request_.scsiStatus == 0;
}

bool ScsiCommand::send(SCSIDevice& device, const uint8_t* cdb, uint8_t cdbLength,
                       Interface::SysMod::Command::EnTransferType direction, void* data,
                       uint32_t length) {
  request_.cdb = const_cast<uint8_t*>(cdb);
  request_.cdbLength = cdbLength;
  request_.direction = direction;
  request_.dataBuffer = static_cast<unsigned char*>(data);
  request_.dataLength = data != nullptr ? length : 0;
  return ScsiCommand::sendCommand(device);
}

void ScsiCommand::decodeSense(const uint8_t* data, uint32_t length) {
  // Fields past what the device returned read as zero.
  uint8_t sense[kSenseSize] = {};
  std::memcpy(sense, data, std::min<uint32_t>(length, kSenseSize));
  const uint8_t code = sense[0] & 0x7F;
  if (code == 0x70 || code == 0x71) {
    senseKey_ = sense[2] & 0x0F;
    asc_ = sense[12];
    ascq_ = sense[13];
    senseKeySpecific_[0] = sense[15];
    senseKeySpecific_[1] = sense[16];
    senseKeySpecific_[2] = sense[17];
  } else if (code == 0x72 || code == 0x73) {
    senseKey_ = sense[1] & 0x0F;
    asc_ = sense[2];
    ascq_ = sense[3];
    if (sense[7] != 0 && sense[8] == 0x02 && sense[9] == 0x06) {
      senseKeySpecific_[0] = sense[12];
      senseKeySpecific_[1] = sense[13];
      senseKeySpecific_[2] = sense[14];
    }
  }
}

bool ScsiCommand::operator()(SCSIDevice& device) {
  setStatus(true, 0, 0, 0, 0, 0, 0);
  std::memset(senseKeySpecific_, 0, sizeof senseKeySpecific_);
  uint8_t sense[kSenseSize] = {};
  request_.senseBuffer = sense;
  request_.senseLength = kSenseSize;
  request_.timeout = timeout_;
  request_.lowLevelStatus = 0;
  request_.commandStatus = 0;
  request_.scsiStatus = 0;
  const bool result = sendCommand(device);
  const auto r = request_;
  if (request_.senseBuffer == sense) {  // the sense area lived for this run only
    request_.senseBuffer = nullptr;
    request_.senseLength = 0;
  }
  if (r.lowLevelStatus != 0) {
    setStatus(false, static_cast<int32_t>(r.lowLevelStatus), 0, 0, 0, 0, 0);
    return false;
  }
  if (r.commandStatus == 0 && r.scsiStatus == 0) {
    // The command's own check of the answer failed with nothing wrong at
    // the device: the record must say failure, not success.
    if (!result) markIncomplete();
    return result;
  }
  setStatus(true, 0, r.commandStatus, r.scsiStatus, 0, 0, 0);
  if (r.senseBuffer != nullptr && r.senseLength > 1) decodeSense(r.senseBuffer, r.senseLength);
  // An underrun or overrun carries the data, but only with GOOD status.
  return r.scsiStatus == 0 && (r.commandStatus == 2 || r.commandStatus == 3);
}
