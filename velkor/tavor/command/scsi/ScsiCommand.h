// The base of the library's SCSI commands: a status record, the request it
// sends, and the cache and time-out settings of the send.
#pragma once

#include <cstdint>

#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/command/scsi/SCSIStatus.h"
#include "velkor/tavor/sys/SCSIRequest.h"

class ScsiCommand : public SCSIStatus {
 public:
  ScsiCommand();
  ~ScsiCommand() override = default;

  // Hands the command to the device; true when the device carried it and the
  // request's SCSI status is GOOD.
  virtual bool sendCommand(SCSIDevice& device);

  void NoCache(const bool& value) { noCache_ = value; }
  void PassThrough(const bool& value) { passThrough_ = value; }
  void SetTimeout(const unsigned int& seconds) { timeout_ = seconds; }
  bool NoCache() const { return noCache_; }
  bool PassThrough() const { return passThrough_; }
  unsigned int Timeout() const { return timeout_; }
  Interface::SysMod::Command::SCSIRequest* Request() { return &request_; }

 protected:
  Interface::SysMod::Command::SCSIRequest request_;
  bool noCache_ = false;
  bool passThrough_ = false;
  unsigned int timeout_ = 0;
};
