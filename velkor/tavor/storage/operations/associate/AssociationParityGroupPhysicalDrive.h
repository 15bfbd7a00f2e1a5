// A parity group lists its member drives (the drives do not list it).
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceAssociationOperation.h"

namespace Operations {

class AssociationParityGroupPhysicalDrive : public Core::DeviceAssociationOperation {
 public:
  AssociationParityGroupPhysicalDrive() : Core::DeviceAssociationOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE") {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE"; }
};

}  // namespace Operations
