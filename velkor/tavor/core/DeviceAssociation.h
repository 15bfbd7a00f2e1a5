// A named, ordered set of devices associated with one device (the drives of
// an array, the ports of an enclosure...). Membership is object identity.
#pragma once

#include <cstddef>
#include <string>

#include "velkor/tavor/core/Device.h"

namespace Core {

class DeviceAssociation : public DeviceSubscriber {
 public:
  explicit DeviceAssociation(const std::string& name) : name_(name) {}
  std::string name() const { return name_; }
  // Appends the device; no duplicate test.
  bool receive(Common::shared_ptr<Device> device) override;
  // Removes the first entry holding the very same device.
  DeviceIterator clear(Common::shared_ptr<Device> device) override;
  size_t size() const { return members_.size(); }
  DeviceIterator beginDevice() const { return members_.begin(); }
  DeviceIterator endDevice() const { return members_.end(); }

 private:
  const std::string name_;
  mutable DeviceList members_;
};

// The first position in [begin, end) holding the very same device.
DeviceIterator findSame(DeviceIterator begin, DeviceIterator end, const Device* device);

}  // namespace Core
