// A drive cage of a storage enclosure: a group of bays at one (bus, target)
// location. BMIC commands given to it travel up to the controller.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/storage/schema/BMICForwardDevice.h"
#include "velkor/tavor/storage/schema/DriveMap.h"
#include "velkor/tavor/storage/schema/SchemaFrame.h"

namespace Schema {

class DriveCage : public Frame<DriveCage>,
                  public BMICForwardDevice,
                  public Core::DeviceOperationRegistry<DriveCage> {
 public:
  using Visitor = VisitorDriveCage;
  // Publishes the type and the port name.
  DriveCage(uint8_t bus, uint8_t target, const std::string& portName, const DriveMap& installedDrives);

  const DriveMap& installedDriveList() const { return m_installed; }
  const uint8_t& busNumber() const { return m_bus; }
  const uint8_t& targetNumber() const { return m_target; }
  const std::string& portName() const { return m_port; }

  // Same bus, target and port name.
  bool operator==(const Core::Device& other) const override;
  // Takes over location, port name and a copy of the installed drives.
  void UpdateWith(Common::shared_ptr<Core::Device> discovered) override;

 protected:
  // The controller's unique id, ",DC:", bus, target and port name, run
  // together; without a controller above, the part from ",DC:" on.
  std::string toStringImpl() const override;

 private:
  uint8_t m_bus;
  uint8_t m_target;
  std::string m_port;
  DriveMap m_installed;
};

}  // namespace Schema
