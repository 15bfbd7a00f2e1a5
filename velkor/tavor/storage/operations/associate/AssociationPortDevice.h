// A controller port and the physical drives attached to it, both ways: by
// the drive's connector information on controllers with mixed HBA mode,
// else by port name.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceAssociationOperation.h"

namespace Operations {

class AssociationPortDevice : public Core::DeviceAssociationOperation {
 public:
  AssociationPortDevice() : Core::DeviceAssociationOperation("") {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_ASSOCIATION_PORT_DEVICE"; }
};

}  // namespace Operations

class PortDevicePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
 public:
  explicit PortDevicePredicate(Common::shared_ptr<Core::Device> controller);
  // In mixed mode a drive whose status record cannot be read is not linked.
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;

  Common::shared_ptr<Core::Device> controller;
  bool mixedModeSupported;
};
