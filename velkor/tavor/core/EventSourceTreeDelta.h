// The tree-delta event source: for each watched root it runs a poller thread
// that keeps a private copy of the tree, re-enumerates the copy at the poll
// interval and hands every difference (a device appeared, disappeared or
// changed an attribute) to the subscribers as an event record. The live tree
// is never re-enumerated by the poller.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "velkor/tavor/common/Thread.h"
#include "velkor/tavor/core/EventDelta.h"
#include "velkor/tavor/core/EventSource.h"
#include "velkor/tavor/core/Sync.h"

class EventSourceManager {
 public:
  struct _SUBSCRIBER_AND_PREDICATE {
    Common::shared_ptr<Core::EventSubscriber> subscriber;
    Common::shared_ptr<Core::EventFilterPredicate> predicate;
  };
  using Subscribers = std::vector<_SUBSCRIBER_AND_PREDICATE>;
  class EventPollerThread;

  // One watched device with its subscribers and its poller.
  struct _DEVICE_AND_SUBSCRIBER {
    std::shared_ptr<std::atomic<bool>> running;
    Common::shared_ptr<Core::Device> device;
    std::shared_ptr<Subscribers> subscribers;
    std::unique_ptr<EventPollerThread> poller;
    std::unique_ptr<Common::Synchronization::Thread> thread;
  };
  using Records = std::vector<std::unique_ptr<_DEVICE_AND_SUBSCRIBER>>;

  void Add(std::unique_ptr<_DEVICE_AND_SUBSCRIBER> record) { records_.push_back(std::move(record)); }
  // Takes the record out and hands it to the caller.
  std::unique_ptr<_DEVICE_AND_SUBSCRIBER> Erase(Records::iterator position);
  Records::iterator begin() { return records_.begin(); }
  Records::iterator end() { return records_.end(); }

 private:
  Records records_;
};

// The poll loop of one watched device.
class EventSourceManager::EventPollerThread : public Common::Synchronization::Threadable,
                                              public EventDelta {
 public:
  EventPollerThread(std::shared_ptr<std::atomic<bool>> running, const std::atomic<unsigned>* interval,
                    Common::shared_ptr<Core::Device> device,
                    std::shared_ptr<Subscribers> subscribers, Core::RecursiveMutex* mutex);
  void operator()() override;

 private:
  bool removedFromTree() const;
  void waitInterval() const;

  std::shared_ptr<std::atomic<bool>> running_;
  const std::atomic<unsigned>* interval_;
  Common::shared_ptr<Core::Device> device_;
  std::shared_ptr<Subscribers> subscribers_;
  Core::RecursiveMutex* mutex_;
};

class EventSourceTAVORModTreeDelta : public Core::DeviceEventSource {
 public:
  // The interval no subscriber has set yet.
  static constexpr unsigned kIntervalUnset = 300001;

  EventSourceTAVORModTreeDelta();
  // Stops and joins every poller: they read this source's interval.
  ~EventSourceTAVORModTreeDelta() override;

  // Only the root device is watched.
  bool supportsEventsFor(Common::shared_ptr<Core::Device> device) const override;
  // Reads "ATTR_NAME_POLL_INTERVAL_DELAY" (milliseconds; absent counts as 0
  // and is added empty to the arguments); a shorter interval than the
  // current one, or the first one given, becomes the interval of every
  // poller. Adds the subscriber to the device's poller, starting one for a
  // device not yet watched.
  void RegisterForEvents(Arguments& arguments, Common::shared_ptr<Core::Device> device,
                         Common::shared_ptr<Core::EventSubscriber> subscriber,
                         Common::shared_ptr<Core::EventFilterPredicate> predicate) override;
  // Removes the subscriber; the last one stops and joins the poller.
  void UnregisterForEvents(Common::shared_ptr<Core::Device> device,
                           Common::shared_ptr<Core::EventSubscriber> subscriber) override;

  unsigned pollInterval() const { return interval_; }

 private:
  EventSourceManager::Records::iterator recordFor(const Common::shared_ptr<Core::Device>& device);
  static void stop(std::unique_ptr<EventSourceManager::_DEVICE_AND_SUBSCRIBER> record);

  std::atomic<unsigned> interval_{kIntervalUnset};
  EventSourceManager records_;
  Core::RecursiveMutex* mutex_;
  Common::shared_ptr<Core::RecursiveMutex> mutexHold_;
};
