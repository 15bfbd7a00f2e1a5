// The disk extents of an operating-system storage volume: one
// Schema::DiskExtent per mounted (or swap) partition of its block device, or
// the whole disk when the disk itself is mounted.
#pragma once

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace Operations {

class DiscoverDiskExtent : public Schema::VisitorStorageVolume, public Core::DeviceOperation {
 public:
  DiscoverDiskExtent() : Core::DeviceOperation(7) {}
  // Always a success.
  Core::OperationReturn visit(Schema::StorageVolume& volume) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused (an activation running), the volume keeps its extents.
  void keepChildrenWhenRefused(Core::Device& device) const override;

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_DISK_EXTENTS"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
