// Carries a pass-through request into the device-management library's own
// SCSI command for the second controller line.
#pragma once

#include "velkor/tavor/command/scsi/ScsiCommand.h"
#include "velkor/tavor/sys/SCSIRequest.h"

class VelkScsiCommand : public ScsiCommand {
 public:
  static constexpr unsigned int kTimeoutSeconds = 60;

  VelkScsiCommand() = default;

  // Copies the request, switches the command cache and the pass-through form
  // off and sets a 60-second time-out.
  void setRequest(const Interface::SysMod::Command::SCSIRequest& request);
  // True only when the device carried the command and its status is GOOD.
  bool sendCommand(SCSIDevice& device) override;
  // Copies back every field of the request except the three pointers.
  void getRequestData(Interface::SysMod::Command::SCSIRequest& out) const;
};
