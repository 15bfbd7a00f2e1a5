// One physical drive of an array controller. BMIC commands go up to the
// controller; SCSI and ATA commands go to the drive's own device node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/command/ata/ATACommand.h"
#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/storage/schema/BMICForwardDevice.h"
#include "velkor/tavor/storage/schema/SchemaFrame.h"

namespace Schema {

class PhysicalDrive;
using VisitorPhysicalDrive = VisitorOf<PhysicalDrive>;

class PhysicalDrive : public Frame<PhysicalDrive>,
                      public BMICForwardDevice,
                      public ConcreteSCSIDevice,
                      public ConcreteATADevice,
                      public Core::DeviceOperationRegistry<PhysicalDrive> {
 public:
  using Visitor = VisitorPhysicalDrive;
  enum EnDriveType : uint32_t {
    DATA = 0, SPARE = 1, UNASSIGNED = 2, HBA_MODE = 3, HBA_MODE_PENDING = 4, DATA_ALT = 5,
    SPARE_ALT = 6, UNSUPPORTED_FOR_RAID = 7,
  };

  PhysicalDrive(const std::string& handle, uint16_t number, EnDriveType type);

  uint16_t physicalDriveNumber() const { return m_number; }
  EnDriveType driveType() const { return m_driveType; }
  bool operator==(const Core::Device& other) const override;
  // Takes the new device's attributes in place of its own, and its role.
  void UpdateWith(Common::shared_ptr<Core::Device> discovered) override;

  // IDENTIFY PHYSICAL DRIVE for the index; the caller's buffer gets what the
  // command left, also when it failed (the result says so).
  static Core::OperationReturn identifyPhysicalDrive(Common::shared_ptr<Core::Device> drive,
                                                     BMICDevice& target, uint16_t index,
                                                     std::vector<uint8_t>& buffer);

  // Codes of the drive status buffer as attribute values. The buffer forms
  // read fields only where the buffer reaches them (zero otherwise).
  static std::string maximumLinkRate(uint8_t code, bool pcie);
  static std::string negotiatedLinkRate(uint8_t code, bool pcie);
  static std::string negotiatedPhysicalLinkRate(uint8_t code, bool pcie);
  static std::string interfaceType(uint8_t code);
  static std::string interfaceTypeEx(const std::vector<uint8_t>& status);
  static std::string protocolType(const std::vector<uint8_t>& status);
  static std::string mediaType(const std::vector<uint8_t>& status);
  static std::string shingledMagneticRecordingSupport(const std::vector<uint8_t>& status);
  static std::string lastFailureReason(uint8_t code);

 protected:
  std::string toStringImpl() const override;

 private:
  uint16_t m_number;
  EnDriveType m_driveType;
};

}  // namespace Schema
