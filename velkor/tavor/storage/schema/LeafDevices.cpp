#include "velkor/tavor/storage/schema/LeafDevices.h"

#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace S = Interface::StorageMod;

namespace {

// The unique id of the controller at or above the device's parent; empty
// when there is none.
std::string controllerIdAbove(const Core::Device& device) {
  if (!device.hasParent()) return std::string();
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device.pParent());
  return controller.get() != nullptr ? controller->toString() : std::string();
}

}  // namespace

Tasks::Tasks(const std::string& /*controllerHandle*/, const std::string& taskName) : m_name(taskName) {
  publishType(S::Tasks::ATTR_VALUE_TYPE_TASK);
}

bool Tasks::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const Tasks*>(&other);
  return o != nullptr && o->m_name == m_name;
}

std::string Tasks::toStringImpl() const {
  if (!hasParent()) return "xxx";
  return controllerIdAbove(*this) + ",Task:" + m_name;
}

Sensor::Sensor(const std::string& /*controllerHandle*/, uint16_t number) : m_number(number) {
  publishType(S::Sensor::ATTR_VALUE_TYPE_SENSOR);
}

bool Sensor::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const Sensor*>(&other);
  return o != nullptr && o->m_number == m_number;
}

std::string Sensor::toStringImpl() const {
  if (!hasParent()) return "xxx";
  return controllerIdAbove(*this) + ",Sensor:" + std::to_string(m_number);
}

Slot::Slot(std::string designation) : m_uniqueId(std::move(designation)) {
  publishType(S::Slot::ATTR_VALUE_TYPE_SLOT);
}

bool Slot::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const Slot*>(&other);
  return o != nullptr && o->m_uniqueId == m_uniqueId;
}

Phy::Phy(const uint16_t& index) : m_index(index) {
  publishType(S::Phy::ATTR_VALUE_TYPE_PHY);
  Receive(Core::Attribute(S::Phy::ATTR_NAME_PHY_NUMBER, Core::AttributeValue(Common::Any(m_index))));
}

bool Phy::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const Phy*>(&other);
  return o != nullptr && o->m_index == m_index;
}

std::string Phy::toStringImpl() const {
  const std::string parent = hasParent() ? pParent()->toString() : std::string();
  return parent + ",PY:" + std::to_string(m_index);
}

DiskExtent::DiskExtent(const uint32_t& number, const uint64_t& offset, const uint64_t& size,
                       const std::string& mountPoint, const std::string& name, bool dynamicDisk) {
  namespace E = S::DiskExtent;
  publishType(E::ATTR_VALUE_TYPE_DISK_EXTENT);
  publish(E::ATTR_NAME_DISK_EXTENT_NUMBER, std::to_string(number));
  publish(E::ATTR_NAME_DISK_EXTENT_OFFSET, std::to_string(offset));
  publish(E::ATTR_NAME_DISK_EXTENT_SIZE, std::to_string(size));
  publish(E::ATTR_NAME_DISK_EXTENT_NAME, name);
  publish(E::ATTR_NAME_DISK_EXTENT_MOUNT_POINT, mountPoint);
  publish(E::ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK,
          dynamicDisk ? E::ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_TRUE
                      : E::ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_FALSE);
}

bool DiskExtent::operator==(const Core::Device& other) const {
  namespace E = S::DiskExtent;
  if (!other.hasAttributeAndIs(Interface::TAVORMod::Device::ATTR_NAME_TYPE, E::ATTR_VALUE_TYPE_DISK_EXTENT))
    return false;
  if (!hasAttribute(E::ATTR_NAME_DISK_EXTENT_NUMBER) || !other.hasAttribute(E::ATTR_NAME_DISK_EXTENT_NUMBER))
    return false;
  return getValueFor(E::ATTR_NAME_DISK_EXTENT_NUMBER) == other.getValueFor(E::ATTR_NAME_DISK_EXTENT_NUMBER);
}

std::string DiskExtent::toStringImpl() const {
  std::string volume;
  if (hasParent()) {
    Common::shared_ptr<Core::Device> found = storageVolumeFinder(pParent());
    if (found.get() != nullptr) volume = found->toString();
  }
  return volume + ",DE:" + getValueFor(S::DiskExtent::ATTR_NAME_DISK_EXTENT_NUMBER);
}

}  // namespace Schema
