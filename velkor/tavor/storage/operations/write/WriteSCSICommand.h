// Sends a caller's SCSI command or request record, unchanged, to the device.
// Pass-through commands never use the command cache; a record whose
// buffers cannot hold what it names is refused before anything is sent.
#pragma once

#include "velkor/tavor/core/DeviceOperation.h"

namespace Operations {

class WriteSCSICommand : public Core::DeviceOperation {
 public:
  WriteSCSICommand() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_SCSI_COMMAND"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
