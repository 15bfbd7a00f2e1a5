#include "velkor/tavor/core/EventBroker.h"

#include <list>
#include <mutex>

namespace {

using Mutex = Common::Synchronization::RecursiveProcessMutex;
using Hold = Common::Synchronization::ScopedMutexLock<Mutex>;

// Records in registration order; never shrinks, destroyed at exit.
std::list<_EVENT_SOURCE_CREATOR>& eventSourceList() {
  static std::list<_EVENT_SOURCE_CREATOR> records;
  return records;
}

Core::DeviceEventSource* deviceSourceOf(const std::string& name) {
  _EVENT_SOURCE_CREATOR* record = nullptr;
  if (!getEventSourceCreator(name, record) || !record->source) return nullptr;
  return dynamic_cast<Core::DeviceEventSource*>(record->source.get());
}

}  // namespace

Common::shared_ptr<Mutex> brokerMutex() {
  static Common::shared_ptr<Mutex> mutex(new Mutex);
  return mutex;
}

bool getEventSourceCreator(const std::string& name, _EVENT_SOURCE_CREATOR*& record) {
  for (_EVENT_SOURCE_CREATOR& r : eventSourceList()) {
    if (r.name == name) {
      record = &r;
      return true;
    }
  }
  return false;
}

void RegisterEventSource(const std::string& name, Common::shared_ptr<EventSourceCreatorBase> creator) {
  Common::shared_ptr<Mutex> mutex = brokerMutex();
  Hold hold(*mutex);
  _EVENT_SOURCE_CREATOR* existing = nullptr;
  if (getEventSourceCreator(name, existing)) return;
  _EVENT_SOURCE_CREATOR record;
  record.name = name;
  record.creator = creator;
  eventSourceList().push_back(std::move(record));
}

namespace Core {

Common::shared_ptr<EventBroker> EventBroker::getEventBrokerPtrFor(const SourceMap& sources) {
  Common::shared_ptr<Mutex> mutex = brokerMutex();
  Hold hold(*mutex);
  return Common::shared_ptr<EventBroker>(new EventBroker(sources));
}

EventBroker::EventBroker(const SourceMap& sources) : sources_(sources) {
  Common::shared_ptr<Mutex> mutex = brokerMutex();
  Hold hold(*mutex);
  for (const auto& entry : sources_) {
    _EVENT_SOURCE_CREATOR* record = nullptr;
    if (!getEventSourceCreator(entry.first, record)) continue;
    if (record->useCount == 0 && record->creator)
      record->source.reset(record->creator->createPtr());
    ++record->useCount;
  }
}

EventBroker::~EventBroker() {
  Common::shared_ptr<Mutex> mutex = brokerMutex();
  Hold hold(*mutex);
  for (const auto& entry : sources_) {
    _EVENT_SOURCE_CREATOR* record = nullptr;
    if (!getEventSourceCreator(entry.first, record)) continue;
    if (DeviceEventSource* source = deviceSourceOf(entry.first)) {
      for (const auto& pair : pairs_)
        if (pair.source == entry.first) source->UnregisterForEvents(pair.device, pair.subscriber);
    }
    if (record->useCount > 0 && --record->useCount == 0) record->source.reset();
  }
}

bool EventBroker::supportsEventsFor(Common::shared_ptr<Device> device) const {
  Common::shared_ptr<Mutex> mutex = brokerMutex();
  Hold hold(*mutex);
  for (const auto& entry : sources_) {
    DeviceEventSource* source = deviceSourceOf(entry.first);
    if (source && source->supportsEventsFor(device)) return true;
  }
  return false;
}

void EventBroker::RegisterForEvents(Common::shared_ptr<Device> device,
                                    Common::shared_ptr<EventSubscriber> subscriber,
                                    Common::shared_ptr<EventFilterPredicate> predicate) {
  Common::shared_ptr<Mutex> mutex = brokerMutex();
  Hold hold(*mutex);
  for (auto& entry : sources_) {
    DeviceEventSource* source = deviceSourceOf(entry.first);
    if (!source || !source->supportsEventsFor(device)) continue;
    pairs_.push_back(_BROKERED_DEVICE_SUBSCRIBER_PAIR{device, subscriber, entry.first});
    source->RegisterForEvents(entry.second, device, subscriber, predicate);
  }
}

}  // namespace Core
