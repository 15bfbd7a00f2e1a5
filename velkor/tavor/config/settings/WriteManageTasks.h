// Starts and stops the controller's background surface scan through its
// task device: SET SURFACE ANALYSIS DELAY (0x60) with the delay to start
// with, or 0 to stop; the parallel scan count goes back as the controller
// has it.
#pragma once

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/LeafDevices.h"
#include "velkor/tavor/storage/schema/Visitors.h"

namespace Operations {

class WriteManageTasks : public Schema::VisitorTasks, public Core::DeviceOperation, public Core::CapabilityPublisher {
 public:
  WriteManageTasks() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::Tasks& task) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_MANAGE_TASKS"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
