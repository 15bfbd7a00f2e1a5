// The controller's background surface scan as a Schema::Tasks child
// ("SurfaceScan"), running or stopped by SENSE SURFACE STATUS.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class DiscoverTasks : public Schema::VisitorArrayController, public Core::DeviceOperation {
 public:
  DiscoverTasks() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the children it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_TASKS"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
