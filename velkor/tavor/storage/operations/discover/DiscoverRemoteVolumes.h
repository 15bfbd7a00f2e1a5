// One Schema::RemoteVolume under a controller for every external logical
// device its logical-device report lists: identifier, volume number and the
// index of the box it comes from.
#pragma once

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class DiscoverRemoteVolumes : public Schema::VisitorArrayController, public Core::DeviceOperation {
 public:
  DiscoverRemoteVolumes() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the children it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_REMOTE_VOLUMES"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
