#include "velkor/tavor/storage/schema/Finders.h"

#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace {

namespace S = Interface::StorageMod;

Common::shared_ptr<Core::Device> upward(Core::DeviceFinder& finder, const char* type) {
  finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE,
                                      Core::AttributeValue(type)));
  return finder.find(Core::DeviceFinder::DIRECTION_UP);
}

Common::shared_ptr<Core::Device> firstOf(Common::shared_ptr<Core::Device> device,
                                         std::initializer_list<const char*> types) {
  if (device.get() == nullptr) return Common::shared_ptr<Core::Device>();
  Core::DeviceFinder finder(device);
  for (const char* type : types) {
    Common::shared_ptr<Core::Device> found = upward(finder, type);
    if (found.get() != nullptr) return found;
  }
  return Common::shared_ptr<Core::Device>();
}

}  // namespace

Common::shared_ptr<Core::Device> storageSystemFinder(Common::shared_ptr<Core::Device> device) {
  return firstOf(device, {S::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                          S::HostBusAdapter::ATTR_VALUE_TYPE_HBA,
                          S::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER});
}

Common::shared_ptr<Core::Device> arrayControllerFinder(Common::shared_ptr<Core::Device> device) {
  return firstOf(device, {S::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                          S::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER});
}

Common::list<Common::shared_ptr<Core::Device>> logicalDriveFinder(
    Common::shared_ptr<Core::Device> device) {
  Core::DeviceList found;
  if (device.get() == nullptr) return found;
  Core::DeviceFinder finder(device);
  finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE,
                                      Core::AttributeValue(S::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)));
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
  return found;
}

Common::shared_ptr<Core::Device> storageVolumeFinder(Common::shared_ptr<Core::Device> device) {
  return firstOf(device, {S::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME});
}
