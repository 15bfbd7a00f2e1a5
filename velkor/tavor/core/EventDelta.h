// Event records of the differences between two states of a device subtree:
// a device that appeared, one that disappeared, an attribute that changed.
// Each record is an attribute set handed to the subscriber, which copies
// what it keeps.
#pragma once

#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Attributes.h"

namespace Core {

class Device;

class EventSubscriber {
 public:
  virtual ~EventSubscriber() = default;
  virtual void ReceiveEvent(const AttributeSource& event) = 0;
};

class EventPublisher {
 public:
  virtual ~EventPublisher() = default;
};

}  // namespace Core

class EventDelta : public Core::AttributePublisher, public Core::EventPublisher {
 public:
  using Subscriber = Common::shared_ptr<Core::EventSubscriber>;
  using DevicePtr = Common::shared_ptr<Core::Device>;

  // Every event for two states of one subtree (a null device is absent):
  // a device's own events before those of its children; children are
  // matched by equality, not position.
  void GenerateEventDeltas(Subscriber subscriber, DevicePtr earlier, DevicePtr current);
  void GenerateNewOrDeleteEventDeltas(Subscriber subscriber, DevicePtr earlier, DevicePtr current);
  void GenerateChangeEventDeltas(Subscriber subscriber, DevicePtr earlier, DevicePtr current);
  void CreateEventDelta(Subscriber subscriber, DevicePtr device, const std::string& qualifier,
                        const std::string& attributeName, const Core::AttributeValue& oldValue,
                        const Core::AttributeValue& newValue);
};
