#include "velkor/tavor/core/DeviceFinder.h"

#include "velkor/tavor/core/Filter.h"

namespace Core {

void DeviceFinder::AddAttribute(const Attribute& criterion) {
  attributes_.insert(Common::map<std::string, AttributeValue>::value_type(criterion.first, criterion.second));
}

bool DeviceFinder::isMatchFound(Common::shared_ptr<Device> device) const {
  if (!device) return false;
  size_t count = 0;
  for (const auto& criterion : attributes_)
    if (device->hasAttribute(criterion.first) &&
        device->getValueFor(criterion.first) == criterion.second.text())
      ++count;
  if (count != attributes_.size()) return false;
  count = 0;
  for (const std::string& name : operations_)
    if (device->hasOperation(name)) ++count;
  if (count != operations_.size()) return false;
  count = 0;
  for (const auto& filter : filters_)
    if (filter && filter->applyImpl(device).isAvailable()) ++count;
  if (count != filters_.size()) return false;
  count = 0;
  for (const std::string& name : associations_)
    if (device->hasAssociation(name)) ++count;
  return count == associations_.size();
}

void DeviceFinder::searchOn(Common::shared_ptr<Device> device, DeviceList& found, int direction) const {
  if (isMatchFound(device)) found.push_back(device);
  if (direction == DIRECTION_UP) {
    if (device->hasParent()) recursiveFind(device->pParent(), found, direction);
  } else if (direction == DIRECTION_DOWN) {
    DeviceList children;
    for (auto it = device->beginChild(); it != device->endChild(); ++it) children.push_back(*it);
    for (const auto& child : children) recursiveFind(child, found, direction);
  }
}

void DeviceFinder::recursiveFind(Common::shared_ptr<Device> device, DeviceList& found, int direction) const {
  if (!device || !device->isValid()) return;
  searchOn(device, found, direction);
}

void DeletedDeviceFinder::recursiveFind(Common::shared_ptr<Device> device, DeviceList& found,
                                        int direction) const {
  if (!device) return;
  searchOn(device, found, direction);
}

void DeviceFinder::find(DeviceList& found, int direction) const { recursiveFind(start_, found, direction); }

Common::shared_ptr<Device> DeviceFinder::find(int direction) const { return find(start_, direction); }

Common::shared_ptr<Device> DeviceFinder::find(Common::shared_ptr<Device> device, int direction) const {
  if (!device || !device->isValid()) return Common::shared_ptr<Device>();
  if (isMatchFound(device)) return device;
  if (direction == DIRECTION_UP) {
    if (device->hasParent()) return find(device->pParent(), direction);
  } else if (direction == DIRECTION_DOWN) {
    DeviceList children;
    for (auto it = device->beginChild(); it != device->endChild(); ++it) children.push_back(*it);
    for (const auto& child : children) {
      Common::shared_ptr<Device> hit = find(child, direction);
      if (hit) return hit;
    }
  }
  return Common::shared_ptr<Device>();
}

}  // namespace Core
