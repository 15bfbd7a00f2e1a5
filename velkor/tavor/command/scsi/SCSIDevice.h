// A device that accepts SCSI commands.
#pragma once

#include <cstdint>
#include <string>

class ScsiCommand;
class SMPCommand;

class SCSIDevice {
 public:
  // Sends the command's request to the device; true when the transport
  // carried it and the SCSI status is GOOD.
  virtual bool sendSCSICommand(ScsiCommand& command) const = 0;
  // The largest transfer the device takes; 0 when it sets no limit.
  virtual uint32_t bufferSizeLimit() const { return 0; }
  // Asks the driver to look for new disks; a device without a driver
  // message for it answers false.
  virtual bool rescanScsiBus() const { return false; }
  virtual ~SCSIDevice() = default;
  virtual bool CanSendSMPCommand() const { return false; }
  // One SMP exchange; false where the device takes none.
  virtual bool sendSMPCommand(SMPCommand& /*command*/) const { return false; }
  // Resets the controller with the given kind; false where there is none.
  virtual bool sendControllerResetCommand(uint8_t /*kind*/) const { return false; }
};

// The SCSI device bound to one device handle: every command goes through the
// command cache to the OS access layer.
class ConcreteSCSIDevice : public SCSIDevice {
 public:
  explicit ConcreteSCSIDevice(const std::string& handle) : handle_(handle) {}
  std::string handle() const { return handle_; }
  void UpdateHandle(const std::string& handle) { handle_ = handle; }

  bool sendSCSICommand(ScsiCommand& command) const override;
  bool rescanScsiBus() const override;
  bool CanSendSMPCommand() const override;
  bool sendSMPCommand(SMPCommand& command) const override;
  bool sendControllerResetCommand(uint8_t kind) const override;

 private:
  std::string handle_;
};
