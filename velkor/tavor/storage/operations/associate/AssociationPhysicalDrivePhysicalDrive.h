// An active spare and the data drives it stands in for, both ways, as the
// controller's status of each logical drive names them. Offered only on
// spare drives of a controller that has logical drives.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "velkor/tavor/core/DeviceAssociationOperation.h"

namespace Operations {

class AssociationPhysicalDrivePhysicalDrive : public Core::DeviceAssociationOperation {
 public:
  AssociationPhysicalDrivePhysicalDrive() : Core::DeviceAssociationOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE") {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE"; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations

class ActiveSparePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
 public:
  ActiveSparePredicate() : AssociationPredicate("ASSOCIATION_ACTIVE_SPARE", 3) {}
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;
};

// The logical drive's active spares: spare drive number to the number of
// the data drive it replaces (16-bit numbers). Empty when the status cannot
// be read; a table the reply does not hold wholly gives no entry.
std::map<uint16_t, uint16_t> GetActiveSpareForList(Common::shared_ptr<Core::Device> logicalDrive);
