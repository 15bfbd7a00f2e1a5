// Event sources: what delivers events about devices to subscribers, and the
// factories through which the event broker creates a source when it first
// needs it.
#pragma once

#include <string>

#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/AttributeValue.h"

namespace Core {

class Device;
class EventSubscriber;

class EventSource {
 public:
  virtual ~EventSource() = default;
};

// Decides which events reach a subscriber; the sources keep it with the
// subscriber.
class EventFilterPredicate {
 public:
  virtual ~EventFilterPredicate() = default;
};

class DeviceEventSource : public EventSource {
 public:
  // The attributes a broker hands to the source with every registration.
  using Arguments = Common::map<std::string, AttributeValue>;

  virtual bool supportsEventsFor(Common::shared_ptr<Device> device) const = 0;
  virtual void RegisterForEvents(Arguments& arguments, Common::shared_ptr<Device> device,
                                 Common::shared_ptr<EventSubscriber> subscriber,
                                 Common::shared_ptr<EventFilterPredicate> predicate) = 0;
  virtual void UnregisterForEvents(Common::shared_ptr<Device> device,
                                   Common::shared_ptr<EventSubscriber> subscriber) = 0;
};

}  // namespace Core

// Makes one kind of event source; the caller owns what createPtr returns.
class EventSourceCreatorBase {
 public:
  virtual ~EventSourceCreatorBase() = default;
  virtual Core::EventSource* createPtr() = 0;
};

template <class Source>
class EventSourceCreator : public EventSourceCreatorBase {
 public:
  Core::EventSource* createPtr() override { return new Source; }
};
