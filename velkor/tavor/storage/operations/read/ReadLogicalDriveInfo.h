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
  // Status, encryption and path state, rebuild/expansion/initialization
  // progress; marks the physical drives being rebuilt.
  static void publishStatusInfo(Schema::LogicalDrive& drive, const Bytes& status);
  // Marks drive `rebuilding` under the storage system as rebuilding and the
  // other healthy drives of the replacement map as waiting.
  static void publishPhysDriveRebuildingInfo(Common::shared_ptr<Core::Device> system, uint16_t rebuilding,
                                             const std::vector<bool>& replacements);
  // Surface analysis and parity initialization from the controller's surface
  // status; spare-status flags from the status buffer.
  static void publishSurfaceInfo(Schema::LogicalDrive& drive, const Bytes& surface, unsigned short unused);
  static void publishSpareInfo(Schema::LogicalDrive& drive, const Bytes& status);
  // Data volume, cache volume or split-mirror member (sends its own
  // configuration sense); the bottom-up pass runs only this and the boot mark.
  static void publishLogicalDriveType(Schema::LogicalDrive& drive);
  // The erase state of drive `number` from the erase-progress buffer.
  static void publishEraseInfo(Schema::LogicalDrive& drive, const Bytes& erase, uint16_t number);
  // The boot-target mark from the controller's boot volumes.
  static void publishBootTarget(Schema::LogicalDrive& drive);

 protected:
  std::string nameImpl() const override { return "OPERATION_READ_LOGICAL_DRIVE_INFO"; }
  int eTypeImpl() const override { return READ; }
};

// The other half of a split-mirror pair: the logical drive under the same
// storage system whose signature is this device's other signature; empty
// when the device lacks either signature or no drive matches.
Common::shared_ptr<Core::Device> mirrorPeerLogicalDriveFinder(Common::shared_ptr<Core::Device> device);

}  // namespace Operations
