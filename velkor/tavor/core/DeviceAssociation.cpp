#include "velkor/tavor/core/DeviceAssociation.h"

namespace Core {

DeviceIterator findSame(DeviceIterator begin, DeviceIterator end, const Device* device) {
  for (auto it = begin; it != end; ++it)
    if (it->get() == device) return it;
  return end;
}

bool DeviceAssociation::receive(Common::shared_ptr<Device> device) {
  members_.push_back(device);
  return true;
}

DeviceIterator DeviceAssociation::clear(Common::shared_ptr<Device> device) {
  auto it = findSame(members_.begin(), members_.end(), device.get());
  return it == members_.end() ? it : members_.erase(it);
}

}  // namespace Core
