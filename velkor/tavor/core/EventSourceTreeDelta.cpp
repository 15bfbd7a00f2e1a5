#include "velkor/tavor/core/EventSourceTreeDelta.h"

#include "platform/Os.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Timer.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/core/Names.h"

namespace Names = Interface::TAVORMod;
using Core::Attribute;
using Core::AttributeValue;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Hold = Common::Synchronization::ScopedMutexLock<Core::RecursiveMutex>;

namespace {

// The poll re-enumeration: no association step, write operations left for
// later.
class EventRefreshPredicate : public Core::Device::ReenumeratePredicate {
 public:
  bool canPerformAssociateFor(DevicePtr, const std::string&) const override { return false; }
  bool deferWriteOperationRegistration() const override { return true; }
};

}  // namespace

std::unique_ptr<EventSourceManager::_DEVICE_AND_SUBSCRIBER> EventSourceManager::Erase(
    Records::iterator position) {
  std::unique_ptr<_DEVICE_AND_SUBSCRIBER> record = std::move(*position);
  records_.erase(position);
  return record;
}

EventSourceManager::EventPollerThread::EventPollerThread(
    std::shared_ptr<std::atomic<bool>> running, const std::atomic<unsigned>* interval,
    DevicePtr device, std::shared_ptr<Subscribers> subscribers, Core::RecursiveMutex* mutex)
    : running_(std::move(running)),
      interval_(interval),
      device_(device),
      subscribers_(std::move(subscribers)),
      mutex_(mutex) {}

bool EventSourceManager::EventPollerThread::removedFromTree() const {
  return !device_->hasParent() &&
         device_->getValueFor(Names::Device::ATTR_NAME_TYPE) != Names::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
}

void EventSourceManager::EventPollerThread::waitInterval() const {
  platform::Os& os = platform::os();
  const time_t noted = os.time(nullptr);
  const unsigned interval = *interval_;
  for (;;) {
    if (!*running_) return;
    const unsigned elapsed = static_cast<unsigned>(os.time(nullptr) - noted);
    if (elapsed * 1000u >= interval) return;
    Common::Synchronization::Sleep(500);
  }
}

void EventSourceManager::EventPollerThread::operator()() {
  Core::DeviceFinder up(device_);
  up.AddAttribute(Attribute(Names::Device::ATTR_NAME_TYPE,
                            AttributeValue(Names::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT)));
  DevicePtr root = up.find(Core::DeviceFinder::DIRECTION_UP);
  if (!root) return;
  DevicePtr snapshot = root->clone();
  if (!snapshot) return;
  Core::DeviceFinder down(snapshot);
  down.AddAttribute(Attribute(Names::Device::ATTR_NAME_UNIQUE_ID,
                              AttributeValue(device_->getValueFor(Names::Device::ATTR_NAME_UNIQUE_ID))));
  DevicePtr copy = down.find(Core::DeviceFinder::DIRECTION_DOWN);
  while (copy && *running_ && !removedFromTree()) {
    waitInterval();
    if (!*running_ || removedFromTree()) continue;
    Hold hold(*mutex_);
    // A stop requested while this thread waited for the mutex ends the loop
    // without another cycle.
    if (!*running_) continue;
    DevicePtr earlier = copy->clone();
    copy->Reenumerate(EventRefreshPredicate());
    for (const auto& entry : *subscribers_) GenerateEventDeltas(entry.subscriber, earlier, copy);
    if (earlier) earlier->Reset();
  }
  snapshot->Reset();
}

EventSourceTAVORModTreeDelta::EventSourceTAVORModTreeDelta()
    : mutex_(nullptr), mutexHold_(Core::subscriberSourceMutex()) {
  mutex_ = mutexHold_.get();
}

EventSourceTAVORModTreeDelta::~EventSourceTAVORModTreeDelta() {
  std::vector<std::unique_ptr<EventSourceManager::_DEVICE_AND_SUBSCRIBER>> stopping;
  {
    Hold hold(*mutex_);
    while (records_.begin() != records_.end()) {
      auto record = records_.Erase(records_.begin());
      *record->running = false;
      stopping.push_back(std::move(record));
    }
  }
  for (auto& record : stopping) stop(std::move(record));
}

bool EventSourceTAVORModTreeDelta::supportsEventsFor(DevicePtr device) const {
  Hold hold(*mutex_);
  return device && dynamic_cast<Schema::ModRoot*>(device.get()) != nullptr;
}

EventSourceManager::Records::iterator EventSourceTAVORModTreeDelta::recordFor(const DevicePtr& device) {
  for (auto it = records_.begin(); it != records_.end(); ++it)
    if ((*it)->device && device && *(*it)->device == *device) return it;
  return records_.end();
}

void EventSourceTAVORModTreeDelta::RegisterForEvents(Arguments& arguments, DevicePtr device,
                                                     Common::shared_ptr<Core::EventSubscriber> subscriber,
                                                     Common::shared_ptr<Core::EventFilterPredicate> predicate) {
  Hold hold(*mutex_);
  const std::string text = arguments[Names::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY].text();
  const unsigned requested = Conversion::toNumber<unsigned int>(text);
  const unsigned current = interval_;
  if ((requested != 0 && requested < current) || current == kIntervalUnset) interval_ = requested;
  if (!device) return;
  auto found = recordFor(device);
  if (found != records_.end()) {
    (*found)->subscribers->push_back({subscriber, predicate});
    return;
  }
  auto record = std::make_unique<EventSourceManager::_DEVICE_AND_SUBSCRIBER>();
  record->running = std::make_shared<std::atomic<bool>>(true);
  record->device = device;
  record->subscribers = std::make_shared<EventSourceManager::Subscribers>();
  record->subscribers->push_back({subscriber, predicate});
  record->poller = std::make_unique<EventSourceManager::EventPollerThread>(
      record->running, &interval_, device, record->subscribers, mutex_);
  record->thread = std::make_unique<Common::Synchronization::Thread>(*record->poller);
  records_.Add(std::move(record));
}

void EventSourceTAVORModTreeDelta::UnregisterForEvents(DevicePtr device,
                                                       Common::shared_ptr<Core::EventSubscriber> subscriber) {
  std::unique_ptr<EventSourceManager::_DEVICE_AND_SUBSCRIBER> stopping;
  {
    Hold hold(*mutex_);
    auto found = recordFor(device);
    if (found == records_.end()) return;
    auto& subscribers = *(*found)->subscribers;
    for (auto it = subscribers.begin(); it != subscribers.end(); ++it) {
      if (it->subscriber.get() == subscriber.get()) {
        subscribers.erase(it);
        break;
      }
    }
    if (!subscribers.empty()) return;
    stopping = records_.Erase(found);
    *stopping->running = false;
  }
  // Joined after the mutex is released: the poller may be waiting for it.
  stop(std::move(stopping));
}

void EventSourceTAVORModTreeDelta::stop(std::unique_ptr<EventSourceManager::_DEVICE_AND_SUBSCRIBER> record) {
  if (!record) return;
  *record->running = false;
  if (record->thread) record->thread->Join();
  record->thread.reset();
  record->poller.reset();
}
