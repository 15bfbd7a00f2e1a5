// The parity groups of a RAID 50, RAID 60, RAID 10 or RAID 10 ZAD logical
// drive, from the controller's mirror drive pair answer: for RAID 10 each
// mirror pair is a group, numbered in the order of its lower member; for
// the others each drive belongs to the group its entry names.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace Operations {

class DiscoverParityGroup : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
 public:
  DiscoverParityGroup() : Core::DeviceOperation(7) {}
  // Always succeeds; a refused command gives no groups.
  Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_PARITY_GROUPS"; }
  int eTypeImpl() const override { return DISCOVER; }
  // Unavailable while the controller performs an online firmware activation.
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
