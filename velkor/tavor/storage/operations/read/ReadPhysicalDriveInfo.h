// Refreshes one physical drive of an array controller from one IDENTIFY
// PHYSICAL DRIVE record: identity, location and capacity, status and role,
// sanitize state, connectors and paths, security, wear and temperatures,
// the controller's statistics of the drive, its extended data, exposure to
// the operating system and its own serial-number page.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/operations/read/DriveStatus.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations {

class ReadPhysicalDriveInfo : public Schema::VisitorPhysicalDrive, public Core::DeviceOperation {
 public:
  ReadPhysicalDriveInfo() : Core::DeviceOperation(7) {}
  // Always succeeds: the outcome is in the drive's attributes.
  Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

  // The controller's statistics of a stamped drive (BMIC A0h).
  static void ReadMNPInfo(Common::shared_ptr<Core::Device> controller, Schema::PhysicalDrive& drive,
                          const DriveStatus& status);
  // SKU and part number (BMIC 84h) of a marked drive on a supporting
  // controller.
  static void PublishExtendedDriveData(Schema::PhysicalDrive& drive, const DriveStatus& status,
                                       Common::shared_ptr<Core::Device> controller);
  static void PublishDriveExposureToOS(const DriveStatus& status, Common::shared_ptr<Core::Device> controller,
                                       Schema::PhysicalDrive& drive);
  // The drive's own unit serial number page; true when it was read.
  static bool GetVPDPage80(Common::shared_ptr<Core::Device> drive);

 protected:
  std::string nameImpl() const override { return "OPERATION_READ_PHYSICAL_DRIVE_INFO"; }
  int eTypeImpl() const override { return READ; }
};

}  // namespace Operations
