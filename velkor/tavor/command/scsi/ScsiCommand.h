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

  // Sends the command and decodes its status: true when it completed well.
  bool operator()(SCSIDevice& device);

  // One send: the base hands the request as it is to the device; true when
  // the device carried it and the SCSI status is GOOD (a clean send).
  virtual bool sendCommand(SCSIDevice& device);

  void NoCache(const bool& value) { noCache_ = value; }
  void PassThrough(const bool& value) { passThrough_ = value; }
  void SetTimeout(const unsigned int& seconds) { timeout_ = seconds; }
  bool NoCache() const { return noCache_; }
  bool PassThrough() const { return passThrough_; }
  unsigned int Timeout() const { return timeout_; }
  Interface::SysMod::Command::SCSIRequest* Request() { return &request_; }

 protected:
  // Fills the request's block, direction and data, then sends it.
  bool send(SCSIDevice& device, const uint8_t* cdb, uint8_t cdbLength,
            Interface::SysMod::Command::EnTransferType direction, void* data, uint32_t length);

  Interface::SysMod::Command::SCSIRequest request_;
  bool noCache_ = false;
  bool passThrough_ = false;
  unsigned int timeout_ = 0;

 private:
  void decodeSense(const uint8_t* sense, uint32_t length);
};
