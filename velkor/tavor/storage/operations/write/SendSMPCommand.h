// Sends a caller's SMP command or request record to an expander; the
// response header fields go back into the caller's record. A record whose
// buffers cannot hold what it names is refused before anything is sent.
#pragma once

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ExpanderDevices.h"

namespace Operations {

class SendSMPCommand : public Schema::VisitorExpander, public Core::DeviceOperation {
 public:
  SendSMPCommand() : Core::DeviceOperation(0) {}
  Core::OperationReturn visit(Schema::Expander& expander) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

 protected:
  std::string nameImpl() const override { return "OPERATION_SEND_SMP_COMMAND"; }
  int eTypeImpl() const override { return READ; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
