// One logical drive (a volume) of an array controller. BMIC commands given
// to it travel up to the controller; SCSI and block commands go to the
// volume's own device. Everything it knows lives in its attributes.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/scsi/LogicalIOCommand.h"
#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/storage/schema/BMICForwardDevice.h"
#include "velkor/tavor/storage/schema/SchemaFrame.h"

namespace Schema {

class LogicalDrive;
using VisitorLogicalDrive = VisitorOf<LogicalDrive>;

class LogicalDrive : public Frame<LogicalDrive>,
                     public BMICForwardDevice,
                     public ConcreteSCSIDevice,
                     public ConcreteLogicalIODevice,
                     public Core::DeviceOperationRegistry<LogicalDrive> {
 public:
  using Visitor = VisitorLogicalDrive;

  LogicalDrive(const uint16_t& number, const std::string& handle);

  uint16_t logicalDriveNumber() const;
  // 512 until a read has published the block size.
  uint16_t logicalDriveBlockSize() const;
  // Same type and the same number text; the controller is not compared.
  bool operator==(const Core::Device& other) const override;
  bool isLogicalDriveInUse() const;
  static bool IsStatusOK(const LogicalDrive* drive);
  void AddState(const std::string& state);

  // Firmware codes of the logical-drive buffers as attribute values.
  static std::string dataDistributionMode(const uint8_t& code);
  static std::string expandFailureReason(const uint8_t& code);
  static std::string transformationCapabilityStatus(const uint8_t& code);
  static std::string faultTolerance(const uint8_t& code, const uint8_t& distributionMode,
                                    const uint16_t& faultToleranceDrives);
  // From the status buffer: its byte 0, and the erase bit (bit 7 of byte 538).
  static std::string volumeStatus(const uint8_t* status, std::size_t length);

 protected:
  // The controller's unique id, ",LD:" and the number.
  std::string toStringImpl() const override;
};

}  // namespace Schema
