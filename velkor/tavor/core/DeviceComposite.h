// A device with a child list: the base of every device class of the tree.
#pragma once

#include "velkor/tavor/core/Device.h"

namespace Core {

class DeviceComposite : public Device {
 public:
  DeviceComposite() = default;
  // Copies the device part only: the copy has no children.
  DeviceComposite(const DeviceComposite& other) : Device(other) {}
  // Deletes the associations of the whole subtree, then releases the
  // children.
  ~DeviceComposite() override;

  DeviceIterator beginChild() const override { return m_children.begin(); }
  DeviceIterator endChild() const override { return m_children.end(); }

 protected:
  // Appends the child; no duplicate test.
  bool addChildImpl(Common::shared_ptr<Device> child) override;
  // Removes the first entry holding the very same device.
  DeviceIterator removeChildImpl(Common::shared_ptr<Device> child) override;

 private:
  mutable DeviceList m_children;
};

}  // namespace Core
