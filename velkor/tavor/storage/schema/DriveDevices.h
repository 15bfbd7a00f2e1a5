// Devices of the tree beside the array controller's own drives: the drive
// behind a plain host bus adapter or in an enclosure, the tape drive, the
// enclosure processor, the enclosure, the controller port and the host bus
// adapter itself.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/ata/ATACommand.h"
#include "velkor/tavor/command/nvme/NVMECommand.h"
#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/storage/schema/BMICForwardDevice.h"
#include "velkor/tavor/storage/schema/SchemaFrame.h"

namespace Schema {

class NonVantleArrayPhysicalDrive;
using VisitorNonVantleArrayPhysicalDrive = VisitorOf<NonVantleArrayPhysicalDrive>;

// Identified by a checksum of its device handle and the handle of the node
// that takes its NVMe commands.
class NonVantleArrayPhysicalDrive : public Frame<NonVantleArrayPhysicalDrive>,
                                    public ConcreteSCSIDevice,
                                    public ConcreteATADevice,
                                    public ConcreteCSMIDevice,
                                    public ConcreteNVMEDevice,
                                    public Core::DeviceOperationRegistry<NonVantleArrayPhysicalDrive> {
 public:
  using Visitor = VisitorNonVantleArrayPhysicalDrive;
  NonVantleArrayPhysicalDrive(const std::string& handle, const std::string& nvmeHandle);
  std::string UniqueID() const { return m_uniqueId; }
  bool operator==(const Core::Device& other) const override;
  void UpdateWith(Common::shared_ptr<Core::Device>) override { Clear(); }

 protected:
  std::string toStringImpl() const override { return m_uniqueId; }

 private:
  std::string m_uniqueId;
};

class TapeDrive;
using VisitorTapeDrive = VisitorOf<TapeDrive>;

class TapeDrive : public Frame<TapeDrive>,
                  public BMICForwardDevice,
                  public ConcreteSCSIDevice,
                  public Core::DeviceOperationRegistry<TapeDrive> {
 public:
  using Visitor = VisitorTapeDrive;
  TapeDrive(const std::string& handle, uint16_t number);
  uint16_t tapeDriveNumber() const { return m_number; }
  bool operator==(const Core::Device& other) const override;

 protected:
  std::string toStringImpl() const override;

 private:
  uint16_t m_number;
};

class SEP;
using VisitorSEP = VisitorOf<SEP>;

class SEP : public Frame<SEP>,
            public BMICForwardDevice,
            public ConcreteSCSIDevice,
            public ConcreteCSMIDevice,
            public Core::DeviceOperationRegistry<SEP> {
 public:
  using Visitor = VisitorSEP;
  SEP(const std::string& handle, bool useIdentityText, const std::string& identityText);
  uint16_t bmicIndex() const;
  static std::string sepType(const uint8_t& code);
  bool SupportsStaticZoningModes() const;
  bool SupportSEPZoning() const;
  bool operator==(const Core::Device& other) const override;

 protected:
  std::string toStringImpl() const override;

 private:
  bool m_useIdentityText;
  std::string m_identityText;
};

class StorageEnclosure;
using VisitorStorageEnclosure = VisitorOf<StorageEnclosure>;

class StorageEnclosure : public Frame<StorageEnclosure>,
                         public BMICForwardDevice,
                         public Core::DeviceOperationRegistry<StorageEnclosure> {
 public:
  using Visitor = VisitorStorageEnclosure;
  using Location = Common::pair<unsigned char, unsigned char>;  // bus, target

  // An identifier holding unprintable bytes becomes "CHK_" and its CRC-32,
  // so that the same enclosure is recognised on every discovery.
  StorageEnclosure(uint8_t box, const std::string& serial, const std::string& identifier);
  const std::string& uniqueIdentifier() const { return m_uniqueIdentifier; }
  const Common::list<Location>& driveCageLocationList() const { return m_driveCageLocationList; }
  void AddDriveCageLocation(const Location& location) { m_driveCageLocationList.push_back(location); }
  bool operator==(const Core::Device& other) const override;
  void UpdateWith(Common::shared_ptr<Core::Device> discovered) override;

  // Filled and taken by the discoveries behind a host bus adapter.
  Common::shared_ptr<Core::Device> m_sepDevice;
  Common::list<std::string> m_deviceHandleList;

 protected:
  std::string toStringImpl() const override;

 private:
  std::string m_uniqueIdentifier;
  Common::list<Location> m_driveCageLocationList;
};

class Port;
using VisitorPort = VisitorOf<Port>;

class Port : public Frame<Port>, public BMICForwardDevice, public Core::DeviceOperationRegistry<Port> {
 public:
  using Visitor = VisitorPort;
  Port(const std::string& handle, uint16_t number);
  uint16_t portNumber() const { return m_portNumber; }
  bool operator==(const Core::Device& other) const override;
  static const char* const sMode[4];
  static const char* const sPendingMode[4];

 protected:
  std::string toStringImpl() const override;

 private:
  uint16_t m_portNumber;
};

class HostBusAdapter;
using VisitorHostBusAdapter = VisitorOf<HostBusAdapter>;

class HostBusAdapter : public Frame<HostBusAdapter>,
                       public ConcreteSCSIDevice,
                       public Core::DeviceOperationRegistry<HostBusAdapter> {
 public:
  using Visitor = VisitorHostBusAdapter;
  explicit HostBusAdapter(const std::string& handle);
  bool operator==(const Core::Device& other) const override;

 protected:
  std::string toStringImpl() const override;
};

}  // namespace Schema
