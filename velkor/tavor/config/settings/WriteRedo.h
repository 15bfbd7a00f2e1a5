// Redoes the newest undone configuration change of a controller, from the
// command manager's redo stack under the controller's unique id.
#pragma once

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class WriteRedo : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
 public:
  WriteRedo() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_REDO"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
