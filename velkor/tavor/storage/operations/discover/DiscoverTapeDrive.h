// One Schema::TapeDrive for every tape-class device of the controller whose
// inquiry names a sequential-access, write-once or optical-memory device:
// its place (port, box, bay), its paths, its identity strings and its TBDR
// mode. Devices on a bus that carries a box are left to the box's drive cage.
#pragma once

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveCage.h"

namespace Operations {

class DiscoverTapeDrive : public Schema::VisitorArrayController,
                         public Schema::VisitorDriveCage,
                         public Core::DeviceOperation {
 public:
  DiscoverTapeDrive() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  // The cage's own tape drives: its sixteen drive numbers, or its installed
  // drives when the controller does not number drives by bus.
  Core::OperationReturn visit(Schema::DriveCage& cage) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the children it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_TAPE_DRIVES"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
