#include "velkor/tavor/core/DeviceFinder.h"

namespace Core {

bool DeviceFinder::matches(const Device& device) const {
  for (auto f = filters_.beginAttribute(); f != filters_.endAttribute(); ++f)
    if (!device.hasAttribute(f->first) || device.getValueFor(f->first) != f->second.text())
      return false;
  return true;
}

bool DeviceFinder::walkDown(const Common::shared_ptr<Device>& device, DeviceList& found,
                            bool first) const {
  if (!device || !device->isValid()) return false;
  if (matches(*device)) {
    found.push_back(device);
    if (first) return true;
  }
  for (auto it = device->beginChild(); it != device->endChild(); ++it)
    if (walkDown(*it, found, first)) return true;
  return false;
}

Common::shared_ptr<Device> DeviceFinder::find(EnDirection direction) const {
  DeviceList found;
  if (direction == UP) {
    for (Common::shared_ptr<Device> d = start_; d && d->isValid(); d = d->pParent())
      if (matches(*d)) return d;
    return Common::shared_ptr<Device>();
  }
  walkDown(start_, found, true);
  return found.empty() ? Common::shared_ptr<Device>() : found.front();
}

void DeviceFinder::find(DeviceList& found, EnDirection direction) const {
  if (direction == UP) {
    for (Common::shared_ptr<Device> d = start_; d && d->isValid(); d = d->pParent())
      if (matches(*d)) found.push_back(d);
    return;
  }
  walkDown(start_, found, false);
}

}  // namespace Core
