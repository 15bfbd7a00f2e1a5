// The root's write operation that turns the capability mask's switches on
// and off: one argument per mask item, each with the item's enable or
// disable value. Every argument is checked before any switch changes.
#pragma once

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"

namespace Operations {

class WriteSetCapabilityMask : public Schema::VisitorModRoot,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
 public:
  WriteSetCapabilityMask() : Core::DeviceOperation(7) {}

  Core::OperationReturn visit(Schema::ModRoot& root) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // One class per item, enable then disable, with the item's default and
  // its current state.
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_SET_CAPABILITY_MASK"; }
  int eTypeImpl() const override { return WRITE; }
};

}  // namespace Operations
