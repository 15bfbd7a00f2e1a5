#include "velkor/tavor/storage/schema/ExpanderDevices.h"

#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace Schema {

namespace S = Interface::StorageMod;

namespace {
std::string ownerPath(const Core::Device& device) {
  if (!device.hasParent()) return "";
  Common::shared_ptr<Core::Device> owner = storageSystemFinder(device.pParent());
  return owner.get() != nullptr ? owner->toString() : "";
}
}  // namespace

Expander::Expander(const std::string& handle) : ConcreteSCSIDevice(handle) {
  publishType(S::Expander::ATTR_VALUE_TYPE_EXPANDER);
  publish(S::Expander::ATTR_NAME_DEVICE_NUMBER, std::to_string(bmicIndex()));
}

uint16_t Expander::bmicIndex() const { return Core::SysMod::getDeviceIndex(ConcreteSCSIDevice::handle()); }

bool Expander::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const Expander*>(&other);
  return o != nullptr && Core::SysMod::isSameDevice(ConcreteSCSIDevice::handle(), o->ConcreteSCSIDevice::handle());
}

std::string Expander::toStringImpl() const { return ownerPath(*this) + ",E:" + std::to_string(bmicIndex()); }

ExternalArrayController::ExternalArrayController(const std::string& handle) : ConcreteSCSIDevice(handle) {
  publishType(S::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER);
  publish(S::ExternalArrayController::ATTR_NAME_DEVICE_NUMBER, std::to_string(bmicIndex()));
}

uint16_t ExternalArrayController::bmicIndex() const {
  return Core::SysMod::getDeviceIndex(ConcreteSCSIDevice::handle());
}

bool ExternalArrayController::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const ExternalArrayController*>(&other);
  return o != nullptr && Core::SysMod::isSameDevice(ConcreteSCSIDevice::handle(), o->ConcreteSCSIDevice::handle());
}

std::string ExternalArrayController::toStringImpl() const {
  namespace E = S::ExternalArrayController;
  const std::string box = hasAttribute(E::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX)
                              ? getValueFor(E::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX)
                              : "noRemoteBoxIndex";
  return ownerPath(*this) + ",EAC:" + std::to_string(bmicIndex()) + box;
}

}  // namespace Schema
