// A remote volume and the external controller of the same remote box
// index, both ways.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceAssociationOperation.h"

namespace Operations {

class AssociationRemoteVolumeExternalController : public Core::DeviceAssociationOperation {
 public:
  AssociationRemoteVolumeExternalController() : Core::DeviceAssociationOperation("") {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER"; }
};

}  // namespace Operations
