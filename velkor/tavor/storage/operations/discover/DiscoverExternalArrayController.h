// One Schema::ExternalArrayController for every external array controller
// the controller lists among its physical devices: its identity from the
// controller's status record of it, its addresses from its own device
// identification page, and the box index it is reached by.
#pragma once

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class DiscoverExternalArrayController : public Schema::VisitorArrayController, public Core::DeviceOperation {
 public:
  DiscoverExternalArrayController() : Core::DeviceOperation(7) {}
  // An external controller whose status record cannot be read is skipped
  // (kept as it was when it was found before) and the failure is the
  // result; the others are still read.
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused (an activation running), the controller keeps the external
  // controllers it had.
  void keepChildrenWhenRefused(Core::Device& device) const override;

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
