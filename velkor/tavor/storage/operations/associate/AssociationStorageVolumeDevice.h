// An operating-system volume and the device that carries it, both ways: a
// logical drive (RAID mode), a physical drive (HBA mode), either (mixed
// mode), a drive behind a host bus adapter, or else a remote volume.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceAssociationOperation.h"

namespace Operations {

class AssociationStorageVolumeDevice : public Core::DeviceAssociationOperation {
 public:
  AssociationStorageVolumeDevice() : Core::DeviceAssociationOperation("") {}
  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE"; }
};

}  // namespace Operations

// Logical drives and remote volumes by the volume's unique identifier;
// drives by model and serial number (or unit-serial page), else by WWID.
class StorageVolumeLogicalDrivePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
 public:
  StorageVolumeLogicalDrivePredicate() : AssociationPredicate("ASSOCIATION_STORAGE_VOLUME_DEVICE", 3) {}
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;
};
