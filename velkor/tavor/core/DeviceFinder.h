// Finds devices by attribute filters, up the parents or down a subtree.
// A device that is not valid is neither tested nor searched through.
#pragma once

#include "velkor/tavor/core/Device.h"

namespace Core {

class DeviceFinder {
 public:
  // 1: the start device, then its ancestors; 2: the start device, then its
  // subtree depth first in child order.
  enum EnDirection : int { UP = 1, DOWN = 2 };

  explicit DeviceFinder(Common::shared_ptr<Device> start) : start_(start) {}
  // A device matches when it has every filter's attribute with its text.
  void AddAttribute(const Attribute& filter) { filters_.Receive(filter); }
  Common::shared_ptr<Device> find(EnDirection direction) const;
  void find(DeviceList& found, EnDirection direction) const;

 private:
  bool matches(const Device& device) const;
  // Collects matches below and at the device; stops at the first when
  // first is set. Returns true when it stopped.
  bool walkDown(const Common::shared_ptr<Device>& device, DeviceList& found, bool first) const;

  Common::shared_ptr<Device> start_;
  AttributeSource filters_;
};

}  // namespace Core
