// An array's logical drives: one Schema::LogicalDrive per drive of the
// array, matched by number on each pass. Normally the drives array
// discovery listed; when the pass was started on this array, the drives of
// its logical-drive map (which creating, deleting and moving a logical drive
// keep current), each with the handle the controller gives for its number.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/Array.h"

namespace Operations {

class DiscoverLogicalDrive : public Schema::VisitorArray, public Core::DeviceOperation {
 public:
  DiscoverLogicalDrive() : Core::DeviceOperation(7) {}
  // Always succeeds.
  Core::OperationReturn visit(Schema::Array& array) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_LOGICAL_DRIVES"; }
  int eTypeImpl() const override { return DISCOVER; }
  // Unavailable while the controller performs an online firmware activation.
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
