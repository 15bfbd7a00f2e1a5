// Identifies drives by blinking their LEDs: each visit turns its device (a
// controller, array, logical drive, physical drive, storage enclosure or
// drive cage) into a map of physical drive numbers, leaves out drives behind
// HBA-mode ports the controller cannot blink, and rewrites the controller's
// maintenance record (sense 0x17, change, set 0x16).
#pragma once

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveCage.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"
#include "velkor/tavor/storage/schema/DriveMap.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteDeviceBlink : public Schema::VisitorArrayController,
                         public Schema::VisitorArray,
                         public Schema::VisitorDriveCage,
                         public Schema::VisitorLogicalDrive,
                         public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorStorageEnclosure,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
 public:
  WriteDeviceBlink() : Core::DeviceOperation(7) {}

  Core::OperationReturn visit(Schema::ArrayController& device) override;
  Core::OperationReturn visit(Schema::Array& device) override;
  Core::OperationReturn visit(Schema::DriveCage& device) override;
  Core::OperationReturn visit(Schema::LogicalDrive& device) override;
  Core::OperationReturn visit(Schema::PhysicalDrive& device) override;
  Core::OperationReturn visit(Schema::StorageEnclosure& device) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

  // The blink step: sense the record, flag the mapped drives, write it back.
  Core::OperationReturn blinkDevices(BMICDevice& bmic, const DriveMap& drives);
  // The drives of `in` that the device's controller can blink.
  static void FilterDriveMapForMixedMode(Common::shared_ptr<Core::Device> device, const DriveMap& in, DriveMap& out);

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_DEVICE_BLINK"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
