// The process-wide registry of event sources and the event broker, which
// binds a set of sources to devices and subscribers. A source is created
// when the first broker naming it is built and destroyed with the last such
// broker. Every registry and broker operation holds the one recursive
// broker mutex, so a source may call back into the broker on its thread.
#pragma once

#include <memory>
#include <string>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/common/ProcessMutex.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/EventSource.h"

// One registered source: its name, its creator, the live source (owned,
// empty while no broker uses it) and the number of brokers using it.
struct _EVENT_SOURCE_CREATOR {
  std::string name;
  Common::shared_ptr<EventSourceCreatorBase> creator;
  std::unique_ptr<Core::EventSource> source;
  uint64_t useCount = 0;
};

Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> brokerMutex();
// The record of that name (exact text). Callers hold the broker mutex.
bool getEventSourceCreator(const std::string& name, _EVENT_SOURCE_CREATOR*& record);
// Adds a record unless the name is registered already (the first stays).
void RegisterEventSource(const std::string& name, Common::shared_ptr<EventSourceCreatorBase> creator);

namespace Core {

class EventBroker {
 public:
  using EventFilterPredicate = Core::EventFilterPredicate;
  // Source name to the attributes handed to that source.
  using SourceMap = Common::map<std::string, DeviceEventSource::Arguments>;

  struct _BROKERED_DEVICE_SUBSCRIBER_PAIR {
    Common::shared_ptr<Device> device;
    Common::shared_ptr<EventSubscriber> subscriber;
    // The source the pair was registered with: unregistration reaches each
    // source once per registration made with it.
    std::string source;
  };

  // A new broker for the sources of the map; every call makes a new one.
  static Common::shared_ptr<EventBroker> getEventBrokerPtrFor(const SourceMap& sources);

  explicit EventBroker(const SourceMap& sources);
  ~EventBroker();
  EventBroker(const EventBroker&) = delete;
  EventBroker& operator=(const EventBroker&) = delete;

  // Whether one of the broker's sources supports the device.
  bool supportsEventsFor(Common::shared_ptr<Device> device) const;
  // Registers the device and subscriber with every source that supports
  // the device.
  void RegisterForEvents(Common::shared_ptr<Device> device,
                         Common::shared_ptr<EventSubscriber> subscriber,
                         Common::shared_ptr<EventFilterPredicate> predicate);

 private:
  SourceMap sources_;
  Common::list<_BROKERED_DEVICE_SUBSCRIBER_PAIR> pairs_;
};

}  // namespace Core
