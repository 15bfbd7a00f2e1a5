// Two write operations that change one field each of the controller's
// parameter block (0x64, then 0x63): the pending PCIe relaxed-ordering
// setting, and the expanders' minimum scan duration.
#pragma once

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class WritePCIeRelaxedOrdering : public Schema::VisitorArrayController,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
 public:
  WritePCIeRelaxedOrdering() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_SET_PCIE_RELAXED_ORDERING"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

class WriteManageExpanderScanDuration : public Schema::VisitorArrayController,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
 public:
  WriteManageExpanderScanDuration() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_MANAGE_EXPANDER_MINIMUM_SCAN_DURATION"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
