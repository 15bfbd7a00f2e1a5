// Sends one caller-built SCSI command that reads (or moves no data) to a
// SCSI-capable device, and reports its SCSI status and, for a failed
// command, the sense key and additional sense codes. The caller owns the
// request record (or the ready command) and its buffers for the perform.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"

namespace Operations {

class ReadSCSICommand : public Core::DeviceOperation {
 public:
  ReadSCSICommand() : Core::DeviceOperation(0) {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override;
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
