#include "velkor/tavor/storage/schema/DriveCage.h"

#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

DriveCage::DriveCage(uint8_t bus, uint8_t target, const std::string& portName,
                     const DriveMap& installedDrives)
    : m_bus(bus), m_target(target), m_port(portName), m_installed(installedDrives) {
  publishType(Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE);
  publish(Interface::StorageMod::DriveCage::ATTR_NAME_PORT, m_port);
}

bool DriveCage::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const DriveCage*>(&other);
  return o != nullptr && o->m_bus == m_bus && o->m_target == m_target && o->m_port == m_port;
}

void DriveCage::UpdateWith(Common::shared_ptr<Core::Device> discovered) {
  const auto* o = dynamic_cast<const DriveCage*>(discovered.get());
  if (o == nullptr || o == this) return;
  m_bus = o->m_bus;
  m_target = o->m_target;
  m_port = o->m_port;
  m_installed = o->m_installed;
}

std::string DriveCage::toStringImpl() const {
  std::string owner;
  if (hasParent()) {
    Common::shared_ptr<Core::Device> controller = storageSystemFinder(pParent());
    if (controller.get() != nullptr) owner = controller->toString();
  }
  // The published text runs bus, target and port together; identity never
  // rests on it (operator== compares the fields).
  return owner + ",DC:" + std::to_string(m_bus) + std::to_string(m_target) + m_port;
}

}  // namespace Schema
