// The sides of a mirrored logical drive (RAID 1, RAID 10, and the three-way
// RAID 1 ZAD and RAID 10 ZAD), from the controller's mirror drive pair
// answer: two-way mirrors put each pair's lower member on side 0 and its
// partner on side 1; three-way mirrors put the lowest drive of each mirror
// set on side 2, the next on side 1 and the third on side 0.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace Operations {

class DiscoverMirrorGroup : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
 public:
  DiscoverMirrorGroup() : Core::DeviceOperation(7) {}
  // Always succeeds; a refused command or an inconsistent answer gives no groups.
  Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_MIRROR_GROUPS"; }
  int eTypeImpl() const override { return DISCOVER; }
};

}  // namespace Operations
