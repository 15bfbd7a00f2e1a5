// Finds the physical drives a controller knows through its drive maps and
// gives each a Schema::PhysicalDrive child: data drives and spares of the
// logical drives and of arrays without logical drives, unassigned drives
// (HBA-mode kinds by the controller's mode), transient data drives, and
// block devices outside the maps. Drives of a box that the controller's
// probe finds belong to the box's drive cage, not to the controller.
#pragma once

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveCage.h"

namespace Operations {

class DiscoverPhysicalDrive : public Schema::VisitorArrayController,
                             public Schema::VisitorDriveCage,
                             public Core::DeviceOperation {
 public:
  DiscoverPhysicalDrive() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  // The cage's own drives: those of its installed-drive list.
  Core::OperationReturn visit(Schema::DriveCage& cage) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the children it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_PHYSICAL_DRIVES"; }
  int eTypeImpl() const override { return DISCOVER; }
  // Unavailable while the controller performs an online firmware activation.
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
