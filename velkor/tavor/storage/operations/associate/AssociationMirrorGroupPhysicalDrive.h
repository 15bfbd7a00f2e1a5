// A mirror group lists its member drives (the drives do not list it).
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceAssociationOperation.h"

namespace Operations {

class AssociationMirrorGroupPhysicalDrive : public Core::DeviceAssociationOperation {
 public:
  AssociationMirrorGroupPhysicalDrive() : Core::DeviceAssociationOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE") {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE"; }
};

}  // namespace Operations
