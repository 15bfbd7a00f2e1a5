// The root's write operation that allows or forbids the bus rescans the
// library asks for after configuration changes and during discovery.
#pragma once

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"

namespace Operations {

class WriteBusRescanType : public Schema::VisitorModRoot,
                           public Core::DeviceOperation,
                           public Core::CapabilityPublisher {
 public:
  WriteBusRescanType() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ModRoot& root) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

  static bool isBusScanAllowed();
  static bool isDiscoveryBusScanAllowed();

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_BUS_RESCAN_TYPE"; }
  int eTypeImpl() const override { return WRITE; }
};

}  // namespace Operations
