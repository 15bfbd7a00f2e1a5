// Asks the controller to query one of its devices again (or all of them,
// from the controller): BMIC PERFORM DEVICE MANAGEMENT (0x9A) with the
// re-query detail and the device's number.
#pragma once

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"
#include "velkor/tavor/storage/schema/ExpanderDevices.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations {

class RequeryPhysicalDevice : public Schema::VisitorArrayController,
                              public Schema::VisitorSEP,
                              public Schema::VisitorExpander,
                              public Schema::VisitorPhysicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
 public:
  static constexpr uint32_t kAllDevices = 0xFFFFFFFFu;

  RequeryPhysicalDevice() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& device) override;
  Core::OperationReturn visit(Schema::SEP& device) override;
  Core::OperationReturn visit(Schema::Expander& device) override;
  Core::OperationReturn visit(Schema::PhysicalDrive& device) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

  static Core::OperationReturn requery(Core::Device& device, uint32_t specifier);

 protected:
  std::string nameImpl() const override { return "OPERATION_REQUERY_PHYSICAL_DEVICE"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
