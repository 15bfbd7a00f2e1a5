// A device that accepts SCSI commands.
#pragma once

class ScsiCommand;

class SCSIDevice {
 public:
  // Sends the command's request to the device; true when the transport
  // carried it (a SCSI status other than GOOD is not a failure here).
  virtual bool sendSCSICommand(ScsiCommand& command) const = 0;
  virtual ~SCSIDevice() = default;
};
