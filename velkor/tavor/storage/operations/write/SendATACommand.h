// Sends a caller's ATA command or request record to a SATA drive and
// publishes the eleven result registers.
// Pass-through commands never use the command cache; a record whose
// buffers cannot hold what it names is refused before anything is sent.
#pragma once

#include "velkor/tavor/core/DeviceOperation.h"

namespace Operations {

class SendATACommand : public Core::DeviceOperation {
 public:
  SendATACommand() : Core::DeviceOperation(0) {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_SEND_ATA_COMMAND"; }
  int eTypeImpl() const override { return READ; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
