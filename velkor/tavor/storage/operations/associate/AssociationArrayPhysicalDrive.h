// An array and its data, spare and transient drives, both ways.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceAssociationOperation.h"

namespace Operations {

class AssociationArrayPhysicalDrive : public Core::DeviceAssociationOperation {
 public:
  AssociationArrayPhysicalDrive() : Core::DeviceAssociationOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE") {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE"; }
};

}  // namespace Operations
