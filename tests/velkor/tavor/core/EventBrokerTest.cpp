// The event-source registry, the event broker and the tree-delta source:
// sources live while brokers use them, registrations reach the sources that
// support the device and are undone once per source, and a watched root's
// changes reach every subscriber.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Os.h"
#include "tests/support/TempMachine.h"
#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/core/EventBroker.h"
#include "velkor/tavor/core/EventSourceTreeDelta.h"
#include "velkor/tavor/core/ModRoot.h"

namespace eventbrokertest {

using faketree::DevicePtr;
using Subscriber = Common::shared_ptr<Core::EventSubscriber>;
using Predicate = Common::shared_ptr<Core::EventFilterPredicate>;

// A source that supports devices of one type and logs what it is asked.
struct Log {
  int created = 0, destroyed = 0;
  std::vector<std::string> calls;
};

template <int N>
class TypeSource : public Core::DeviceEventSource {
 public:
  static Log log;
  static std::string type;
  TypeSource() { ++log.created; }
  ~TypeSource() override { ++log.destroyed; }
  bool supportsEventsFor(DevicePtr device) const override {
    return device && device->getValueFor("ATTR_NAME_TYPE") == type;
  }
  void RegisterForEvents(Arguments& arguments, DevicePtr device, Subscriber,
                         Predicate) override {
    log.calls.push_back("register " + device->toString() + " " + arguments["ATTR_NAME_X"].text());
  }
  void UnregisterForEvents(DevicePtr device, Subscriber) override {
    log.calls.push_back("unregister " + device->toString());
  }
};
template <int N>
Log TypeSource<N>::log;
template <int N>
std::string TypeSource<N>::type = "DRIVE";

// Not a device event source: it only takes part in the use count.
struct PlainSource : Core::EventSource {};

template <class T>
Common::shared_ptr<EventSourceCreatorBase> creator() {
  return Common::shared_ptr<EventSourceCreatorBase>(new EventSourceCreator<T>);
}

Core::EventBroker::SourceMap sources(const std::vector<std::string>& names) {
  Core::EventBroker::SourceMap map;
  for (const auto& n : names) {
    Core::DeviceEventSource::Arguments arguments;
    arguments["ATTR_NAME_X"] = Core::AttributeValue("for " + n);
    map[n] = arguments;
  }
  return map;
}

TEST(EventSourceRegistry, TheFirstCreatorOfANameStays) {
  RegisterEventSource("SOURCE_FIRST_STAYS", creator<TypeSource<1>>());
  _EVENT_SOURCE_CREATOR* record = nullptr;
  ASSERT_TRUE(getEventSourceCreator("SOURCE_FIRST_STAYS", record));
  EventSourceCreatorBase* first = record->creator.get();
  RegisterEventSource("SOURCE_FIRST_STAYS", creator<PlainSource>());
  _EVENT_SOURCE_CREATOR* again = nullptr;
  ASSERT_TRUE(getEventSourceCreator("SOURCE_FIRST_STAYS", again));
  EXPECT_EQ(again, record);
  EXPECT_EQ(again->creator.get(), first);
  EXPECT_FALSE(getEventSourceCreator("SOURCE_FIRST_STAY", again));
}

TEST(EventBroker, SourcesLiveWhileBrokersUseThem) {
  RegisterEventSource("SOURCE_LIFETIME", creator<TypeSource<2>>());
  Log& log = TypeSource<2>::log;
  log = Log();
  auto first = Core::EventBroker::getEventBrokerPtrFor(sources({"SOURCE_LIFETIME"}));
  auto second = Core::EventBroker::getEventBrokerPtrFor(sources({"SOURCE_LIFETIME"}));
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(log.created, 1);
  first = Common::shared_ptr<Core::EventBroker>();
  EXPECT_EQ(log.destroyed, 0);
  second = Common::shared_ptr<Core::EventBroker>();
  EXPECT_EQ(log.destroyed, 1);
  auto third = Core::EventBroker::getEventBrokerPtrFor(sources({"SOURCE_LIFETIME"}));
  EXPECT_EQ(log.created, 2);
}

TEST(EventBroker, UnregisteredNamesSupportNothingAndRegisterNothing) {
  faketree::Tree tree;
  DevicePtr d = tree.add(new faketree::Node("DRIVE", "D:", "1", faketree::newRegistry()));
  Core::EventBroker broker(sources({"SOURCE_NEVER_REGISTERED"}));
  EXPECT_FALSE(broker.supportsEventsFor(d));
  broker.RegisterForEvents(d, Subscriber(), Predicate());
  RegisterEventSource("SOURCE_PLAIN", creator<PlainSource>());
  Core::EventBroker plain(sources({"SOURCE_PLAIN"}));
  EXPECT_FALSE(plain.supportsEventsFor(d));
}

TEST(EventBroker, RegistrationsReachSupportingSourcesAndAreUndoneOncePerSource) {
  RegisterEventSource("SOURCE_A", creator<TypeSource<3>>());
  RegisterEventSource("SOURCE_B", creator<TypeSource<4>>());
  TypeSource<3>::log = Log();
  TypeSource<4>::log = Log();
  faketree::Tree tree;
  auto registry = faketree::newRegistry();
  DevicePtr drive = tree.add(new faketree::Node("DRIVE", "D:", "1", registry));
  DevicePtr port = tree.add(new faketree::Node("PORT", "P:", "1", registry));
  {
    Core::EventBroker broker(sources({"SOURCE_B", "SOURCE_A", "SOURCE_UNKNOWN"}));
    EXPECT_TRUE(broker.supportsEventsFor(drive));
    EXPECT_FALSE(broker.supportsEventsFor(port));
    broker.RegisterForEvents(port, Subscriber(), Predicate());
    broker.RegisterForEvents(drive, Subscriber(), Predicate());
    EXPECT_EQ(TypeSource<3>::log.calls, std::vector<std::string>{"register D:1 for SOURCE_A"});
    EXPECT_EQ(TypeSource<4>::log.calls, std::vector<std::string>{"register D:1 for SOURCE_B"});
  }
  EXPECT_EQ(TypeSource<3>::log.calls,
            (std::vector<std::string>{"register D:1 for SOURCE_A", "unregister D:1"}));
  EXPECT_EQ(TypeSource<4>::log.calls,
            (std::vector<std::string>{"register D:1 for SOURCE_B", "unregister D:1"}));
}

// A root whose class registry is the test's: the discovery reads a machine
// that the test changes.
class TestRoot : public Schema::ModRoot {
 public:
  explicit TestRoot(faketree::Registry registry) : registry_(registry) {}
  TestRoot(const TestRoot& other) = default;
  iterator beginRegisteredOperation() const override { return registry_->begin(); }
  iterator endRegisteredOperation() const override { return registry_->end(); }
  DevicePtr cloneImpl() const override { return (new TestRoot(*this))->getDevicePtr(); }

 private:
  faketree::Registry registry_;
};

struct Recorder : Core::EventSubscriber {
  void ReceiveEvent(const Core::AttributeSource& event) override {
    std::lock_guard<std::mutex> hold(mutex);
    events.push_back(event.getValueFor("ATTR_NAME_EVENT_QUALIFIER") + " " +
                     event.getValueFor("ATTR_NAME_UNIQUE_ID") + " " + event.getValueFor("ATTR_NAME_ATTR_NAME") +
                     " " + event.getValueFor("ATTR_NAME_NEW_VALUE"));
  }
  std::vector<std::string> seen() {
    std::lock_guard<std::mutex> hold(mutex);
    return events;
  }
  // Waits (real time, bounded) until at least n events came.
  std::vector<std::string> await(size_t n) {
    for (int i = 0; i < 500 && seen().size() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return seen();
  }
  std::mutex mutex;
  std::vector<std::string> events;
};

// One controller per key of the machine, with its status attribute.
struct WatchedTree {
  WatchedTree() {
    auto* discover = new faketree::Operation("OPERATION_DISCOVER_CONTROLLERS", Core::DeviceOperation::DISCOVER);
    discover->onVisit = [this](Core::Device& root, faketree::Operation&) {
      cycles.push_back(platform::os().time(nullptr));
      for (const auto& c : machine) {
        DevicePtr d(new faketree::Node("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "AC:", c.first, controllerOps));
        faketree::set(*d, "ATTR_NAME_STATUS", c.second);
        root.receive(d);
      }
      return Core::OperationReturn();
    };
    rootOps->push_back(Common::shared_ptr<Core::DeviceOperation>(discover));
    root = (new TestRoot(rootOps))->getDevicePtr();
    root->Reenumerate(Core::Device::ReenumeratePredicate());
  }
  // Changes the machine between two poll cycles.
  void change(const std::vector<std::pair<std::string, std::string>>& next) {
    Common::shared_ptr<Core::RecursiveMutex> mutex = Core::subscriberSourceMutex();
    Common::Synchronization::ScopedMutexLock<Core::RecursiveMutex> hold(*mutex);
    machine = next;
  }
  std::vector<std::pair<std::string, std::string>> machine{{"1", "ATTR_VALUE_STATUS_OK"}};
  // The machine's clock (whole seconds) at each discovery.
  std::vector<time_t> cycles;
  faketree::Registry rootOps = faketree::newRegistry(), controllerOps = faketree::newRegistry();
  DevicePtr root;
};

TEST(TreeDeltaSource, SupportsOnlyTheRoot) {
  EventSourceTAVORModTreeDelta source;
  faketree::Tree tree;
  EXPECT_FALSE(source.supportsEventsFor(DevicePtr()));
  EXPECT_FALSE(source.supportsEventsFor(tree.rootPtr()));  // a root type, but not the root class
  EXPECT_TRUE(source.supportsEventsFor((new Schema::ModRoot)->getDevicePtr()));
}

TEST(TreeDeltaSource, TheShortestIntervalAsked) {
  WatchedTree w;
  EventSourceTAVORModTreeDelta source;
  EXPECT_EQ(source.pollInterval(), EventSourceTAVORModTreeDelta::kIntervalUnset);
  Subscriber s(new Recorder);
  const std::vector<std::pair<std::string, unsigned>> steps = {{"1000", 1000}, {"5000", 1000}, {"200", 200},
                                                               {"0", 200}, {"junk", 200}};
  for (const auto& step : steps) {
    Core::DeviceEventSource::Arguments arguments;
    arguments["ATTR_NAME_POLL_INTERVAL_DELAY"] = Core::AttributeValue(step.first);
    source.RegisterForEvents(arguments, w.root, s, Predicate());
    EXPECT_EQ(source.pollInterval(), step.second) << step.first;
  }
  for (size_t i = 0; i < steps.size(); ++i) source.UnregisterForEvents(w.root, s);
}

TEST(TreeDeltaSource, AFirstRegistrationWithoutIntervalPollsContinuously) {
  WatchedTree w;
  EventSourceTAVORModTreeDelta source;
  Core::DeviceEventSource::Arguments arguments;
  Subscriber s(new Recorder);
  source.RegisterForEvents(arguments, w.root, s, Predicate());
  EXPECT_EQ(source.pollInterval(), 0u);
  EXPECT_NE(arguments.find("ATTR_NAME_POLL_INTERVAL_DELAY"), arguments.end());
  source.UnregisterForEvents(w.root, s);
}

TEST(TreeDeltaSource, EverySubscriberGetsTheDifferencesUntilItLeaves) {
  WatchedTree w;
  EventSourceTAVORModTreeDelta source;
  auto* first = new Recorder;
  auto* second = new Recorder;
  Subscriber s1(first), s2(second);
  Core::DeviceEventSource::Arguments arguments;
  arguments["ATTR_NAME_POLL_INTERVAL_DELAY"] = Core::AttributeValue("0");
  source.RegisterForEvents(arguments, w.root, s1, Predicate());
  source.RegisterForEvents(arguments, w.root, s2, Predicate());
  w.change({{"1", "ATTR_VALUE_STATUS_FAILED"}, {"2", "ATTR_VALUE_STATUS_OK"}});
  const std::vector<std::string> expected = {
      "ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE AC:1 ATTR_NAME_STATUS ATTR_VALUE_STATUS_FAILED",
      "ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE AC:2  "};
  EXPECT_EQ(first->await(2), expected);
  EXPECT_EQ(second->await(2), expected);
  // The live tree itself was not re-enumerated.
  EXPECT_EQ(faketree::Module::child(w.root, "AC:1")->getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_OK");

  source.UnregisterForEvents(w.root, s1);
  w.change({{"1", "ATTR_VALUE_STATUS_FAILED"}});
  const std::vector<std::string> gone = {"ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE AC:2  "};
  std::vector<std::string> later = second->await(3);
  EXPECT_EQ(std::vector<std::string>(later.begin() + 2, later.end()), gone);
  EXPECT_EQ(first->seen().size(), 2u);
  source.UnregisterForEvents(w.root, s2);
  // Stopped: no further cycle reaches anyone.
  w.change({});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(second->seen().size(), 3u);
}

// On an emulated machine's clock, which sleeping moves at once: a poller
// waits in 500 ms steps until the clock's seconds count has advanced by the
// interval rounded up to whole seconds.
TEST(TreeDeltaSource, WaitsWholeSecondsOnTheMachinesClock) {
  for (unsigned interval : {1500u, 1000u}) {
    SCOPED_TRACE(interval);
    testsupport::TempMachine machine("{}");
    testsupport::EmulatedOsGuard guard(machine.directory());
    WatchedTree w;
    std::vector<time_t> seen;
    {
      EventSourceTAVORModTreeDelta source;
      Core::DeviceEventSource::Arguments arguments;
      arguments["ATTR_NAME_POLL_INTERVAL_DELAY"] = Core::AttributeValue(std::to_string(interval));
      Subscriber s(new Recorder);
      source.RegisterForEvents(arguments, w.root, s, Predicate());
      for (int i = 0; i < 500; ++i) {
        {
          Common::shared_ptr<Core::RecursiveMutex> mutex = Core::subscriberSourceMutex();
          Common::Synchronization::ScopedMutexLock<Core::RecursiveMutex> hold(*mutex);
          seen = w.cycles;
        }
        if (seen.size() >= 4) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      source.UnregisterForEvents(w.root, s);
    }
    ASSERT_GE(seen.size(), 4u);
    // The first discovery is the live tree's own; then one per poll cycle.
    EXPECT_EQ(seen[2] - seen[1], interval == 1500u ? 2 : 1);
    EXPECT_EQ(seen[3] - seen[2], interval == 1500u ? 2 : 1);
  }
}

// The source stops its pollers when it goes, even with subscribers left:
// they read the source's interval.
TEST(TreeDeltaSource, DestroyingTheSourceStopsItsPollers) {
  WatchedTree w;
  auto* recorder = new Recorder;
  Subscriber s(recorder);
  {
    EventSourceTAVORModTreeDelta source;
    Core::DeviceEventSource::Arguments arguments;
    arguments["ATTR_NAME_POLL_INTERVAL_DELAY"] = Core::AttributeValue("0");
    source.RegisterForEvents(arguments, w.root, s, Predicate());
  }
  w.change({{"1", "ATTR_VALUE_STATUS_OK"}, {"4", "ATTR_VALUE_STATUS_OK"}});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(recorder->seen().empty());
}

TEST(EventBroker, DeliversTreeChangesAndStopsWhenItGoes) {
  RegisterEventSource("SOURCE_TREE_DELTA_TEST", creator<EventSourceTAVORModTreeDelta>());
  WatchedTree w;
  auto* recorder = new Recorder;
  Subscriber s(recorder);
  Core::EventBroker::SourceMap map;
  map["SOURCE_TREE_DELTA_TEST"]["ATTR_NAME_POLL_INTERVAL_DELAY"] = Core::AttributeValue("0");
  {
    auto broker = Core::EventBroker::getEventBrokerPtrFor(map);
    ASSERT_TRUE(broker->supportsEventsFor(w.root));
    broker->RegisterForEvents(w.root, s, Predicate());
    w.change({{"1", "ATTR_VALUE_STATUS_OK"}, {"3", "ATTR_VALUE_STATUS_OK"}});
    EXPECT_EQ(recorder->await(1),
              std::vector<std::string>{"ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE AC:3  "});
  }
  _EVENT_SOURCE_CREATOR* record = nullptr;
  ASSERT_TRUE(getEventSourceCreator("SOURCE_TREE_DELTA_TEST", record));
  EXPECT_FALSE(record->source);
  w.change({});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(recorder->seen().size(), 1u);
}

}  // namespace eventbrokertest
