// Where an array controller stands in an online firmware activation: the
// activation state, its percent complete and, while the activation waits,
// the delay that was set and the minutes left. Read with one pass-through
// status request, published on the controller.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class ReadOFAStatus : public Schema::VisitorArrayController, public Core::DeviceOperation {
 public:
  ReadOFAStatus() : Core::DeviceOperation(15) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

  // Removes the four activation attributes of the controller and publishes
  // them again from a fresh reading; a failed request is recorded in
  // `result` (and a result that already reads failure sends nothing).
  static void PublishOFAAttributes(Schema::ArrayController& controller, Core::OperationReturn& result);

 protected:
  std::string nameImpl() const override;
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
