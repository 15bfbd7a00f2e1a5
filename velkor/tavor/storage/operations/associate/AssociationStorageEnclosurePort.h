// A storage enclosure and the controller ports through which the controller
// reaches it (its connectors by the enclosure's bus parameters), both ways.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceAssociationOperation.h"

namespace Operations {

class AssociationStorageEnclosurePort : public Core::DeviceAssociationOperation {
 public:
  AssociationStorageEnclosurePort() : Core::DeviceAssociationOperation("ATTR_VALUE_TYPE_PORT") {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_ASSOCIATION_STORAGE_ENCLOSURE_PORT"; }
};

}  // namespace Operations

class StorageEnclosurePortPredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
 public:
  StorageEnclosurePortPredicate() : AssociationPredicate("ASSOCIATION_STORAGE_ENCLOSURE_PORT", 3) {}
  // A failed bus read links nothing.
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;
};
