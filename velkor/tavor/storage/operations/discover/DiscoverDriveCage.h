// The drive cages of a storage enclosure: one Schema::DriveCage for every
// (bus, target) location the enclosure recorded that answers SENSE BUS
// PARAMETERS, with its connector name, the drive numbers on its bus, its
// inquiry identity and its bay count. The drives in a cage are found by the
// cage's own discover operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"

namespace Operations {

class DiscoverDriveCage : public Schema::VisitorStorageEnclosure, public Core::DeviceOperation {
 public:
  DiscoverDriveCage() : Core::DeviceOperation(7) {}
  // Always a success: a location that does not answer gets no cage.
  Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused (an activation running), the enclosure keeps its cages, and the
  // drives in them.
  void keepChildrenWhenRefused(Core::Device& device) const override;

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_DRIVE_CAGES"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The connector name of a cage from its bus parameters: the long name of
// the active path where the controller has long names (a path number of 8
// or more names none), else the short port name.
std::string DiscoveryDriveCagePort(Schema::StorageEnclosure& enclosure, const uint8_t* busParameters,
                                   std::size_t length);

}  // namespace Operations
