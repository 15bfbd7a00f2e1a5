// The logical-drive read: refreshes one logical drive's attributes from its
// controller's configuration, status, erase-progress and surface-status
// senses. Buffers are the bytes as the controller returned them; a field
// beyond them reads as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace Operations {

class ReadLogicalDriveInfo : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
 public:
  using Bytes = std::vector<uint8_t>;

  ReadLogicalDriveInfo() : Core::DeviceOperation(15) {}

  Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

  // From the configuration buffer: signatures, flags, RAID level, stripe,
  // data offset, parity layout, name and identifier (sends IDENTIFY LOGICAL
  // DRIVE, and INQUIRY VPD 83h when that gives no identifier), backup time,
  // spare rebuild mode.
  static void publishGeneralInfo(Schema::LogicalDrive& drive, const Bytes& config);
  // Geometry, block counts, usable size and alignment.
  static void publishSizeInfo(Schema::LogicalDrive& drive, const Bytes& config);
  // The controller cache and SSD cache serving the drive (sends the cache
  // status and, on SSD-caching controllers, the SSD-cache LUN senses).
  static void publishAcceleratorInfo(Schema::LogicalDrive& drive, const Bytes& config);
  // Full-volume stripe sizes and whether the stripe fits the transformation
  // cache (reads the stripe sizes publishGeneralInfo published).
  static void publishStripeInfo(Schema::LogicalDrive& drive, const Bytes& config);
  // The erase state of drive `number` from the erase-progress buffer.
  static void publishEraseInfo(Schema::LogicalDrive& drive, const Bytes& erase, uint16_t number);
  // The boot-target mark from the controller's boot volumes.
  static void publishBootTarget(Schema::LogicalDrive& drive);

 protected:
  std::string nameImpl() const override { return "OPERATION_READ_LOGICAL_DRIVE_INFO"; }
  int eTypeImpl() const override { return READ; }
};

}  // namespace Operations
