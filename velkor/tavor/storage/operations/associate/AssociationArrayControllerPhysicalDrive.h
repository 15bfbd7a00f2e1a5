// A controller lists its unassigned drives; refused while the controller
// status is not OK.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceAssociationOperation.h"

namespace Operations {

class AssociationArrayControllerPhysicalDrive : public Core::DeviceAssociationOperation {
 public:
  AssociationArrayControllerPhysicalDrive() : Core::DeviceAssociationOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE") {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE"; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
