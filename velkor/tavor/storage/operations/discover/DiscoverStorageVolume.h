// One Schema::StorageVolume under a controller for every block device of the
// operating system that lies on it: its node, bus type, use, geometry and
// sizes, all as the operating system sees them. No command goes to the
// controller.
#pragma once

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"

namespace Operations {

class DiscoverStorageVolume : public Schema::VisitorArrayController,
                              public Schema::VisitorHostBusAdapter,
                              public Core::DeviceOperation {
 public:
  DiscoverStorageVolume() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the volumes it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_STORAGE_VOLUMES"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;

 private:
  Core::OperationReturn discover(Core::Device& parent, ConcreteSCSIDevice& scsi);
};

}  // namespace Operations
