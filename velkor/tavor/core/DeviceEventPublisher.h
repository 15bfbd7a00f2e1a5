// A list of subscribers told about device events, in the order attached.
#pragma once

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Lists.h"

namespace Core {

class Device;

class DeviceEventSubscriber {
 public:
  virtual ~DeviceEventSubscriber() = default;
  virtual void OnDeviceEvent(Common::shared_ptr<Device> device) = 0;
};

class DeviceEventPublisher {
 public:
  virtual ~DeviceEventPublisher() = default;
  // Whether the very same subscriber object is attached.
  bool findSubscriber(Common::shared_ptr<DeviceEventSubscriber> subscriber) const;
  // Appends the subscriber unless it is attached already.
  void Attach(Common::shared_ptr<DeviceEventSubscriber> subscriber);
  // Tells every subscriber, in attachment order. A subscriber must not
  // attach to or destroy the publisher from inside its notification.
  void Notify(Common::shared_ptr<Device> device);

 private:
  List<Common::shared_ptr<DeviceEventSubscriber>> subscribers_;
};

}  // namespace Core
