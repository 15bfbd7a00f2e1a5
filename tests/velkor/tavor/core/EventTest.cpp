#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/core/DeviceEventPublisher.h"
#include "velkor/tavor/core/EventDelta.h"
#include "velkor/tavor/core/EventTime.h"

namespace {

using faketree::DevicePtr;
using faketree::Node;
using faketree::set;

// Keeps every record as "name=value" lines, without the time stamp, which
// it checks for its form.
class Recorder : public Core::EventSubscriber {
 public:
  void ReceiveEvent(const Core::AttributeSource& event) override {
    std::string text;
    for (auto a = event.beginAttribute(); a != event.endAttribute(); ++a) {
      if (a->first == "ATTR_NAME_EVENT_TIME_STAMP") {
        EXPECT_EQ(a->second.text().size(), 19u);
        continue;
      }
      text += a->first + "=" + a->second.text() + ";";
    }
    events.push_back(text);
  }
  std::vector<std::string> events;
};

// A small tree: a controller with two drives.
DevicePtr node(const char* type, const char* prefix, const char* key) {
  return DevicePtr(new Node(type, prefix, key, faketree::newRegistry()));
}

struct States {
  States() {
    for (DevicePtr* root : {&earlier, &current}) {
      *root = node("C", "AC:", "1");
      set(**root, "ATTR_NAME_UNIQUE_ID", "AC:1");
      (*root)->receive(node("D", "PD:", "1"));
      (*root)->receive(node("D", "PD:", "2"));
    }
  }
  DevicePtr earlier, current;
};

std::vector<std::string> deltas(const DevicePtr& a, const DevicePtr& b) {
  auto* recorder = new Recorder;
  Common::shared_ptr<Core::EventSubscriber> subscriber(recorder);
  EventDelta().GenerateEventDeltas(subscriber, a, b);
  return recorder->events;
}

TEST(EventDelta, IdenticalStatesGiveNoEventAndSwappedEqualChildrenNone) {
  States s;
  EXPECT_TRUE(deltas(s.earlier, s.current).empty());
  DevicePtr swapped = node("C", "AC:", "1");
  set(*swapped, "ATTR_NAME_UNIQUE_ID", "AC:1");
  swapped->receive(node("D", "PD:", "2"));
  swapped->receive(node("D", "PD:", "1"));
  EXPECT_TRUE(deltas(s.earlier, swapped).empty());
}

TEST(EventDelta, NewAndDeletedDevicesCarryTheirAttributesParentFirst) {
  States s;
  DevicePtr extra = node("D", "PD:", "3");
  s.current->receive(extra);
  extra->receive(node("P", "PT:", "9"));
  s.current->clear(*s.current->beginChild());  // PD:1 is gone
  EXPECT_EQ(deltas(s.earlier, s.current),
            (std::vector<std::string>{
                "ATTR_NAME_EVENT_QUALIFIER=ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE;"
                "ATTR_NAME_TYPE=D;ATTR_NAME_UNIQUE_ID=PD:1;",
                "ATTR_NAME_EVENT_QUALIFIER=ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE;"
                "ATTR_NAME_TYPE=D;ATTR_NAME_UNIQUE_ID=PD:3;",
                "ATTR_NAME_EVENT_QUALIFIER=ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE;"
                "ATTR_NAME_TYPE=P;ATTR_NAME_UNIQUE_ID=PT:9;",
            }));
}

TEST(EventDelta, AttributeChangesRemovalsAndAdditions) {
  States s;
  set(*s.earlier, "ATTR_NAME_A", "1");
  set(*s.earlier, "ATTR_NAME_B", "gone");
  set(*s.earlier, "ATTR_NAME_E", "");
  set(*s.current, "ATTR_NAME_A", "2");
  set(*s.current, "ATTR_NAME_C", "new");
  set(*s.current, "ATTR_NAME_E", "filled");
  const std::string head =
      "ATTR_NAME_EVENT_QUALIFIER=ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE;";
  EXPECT_EQ(deltas(s.earlier, s.current),
            (std::vector<std::string>{
                "ATTR_NAME_ATTR_NAME=ATTR_NAME_A;" + head +
                    "ATTR_NAME_NEW_VALUE=2;ATTR_NAME_OLD_VALUE=1;ATTR_NAME_TYPE=C;"
                    "ATTR_NAME_UNIQUE_ID=AC:1;",
                "ATTR_NAME_ATTR_NAME=ATTR_NAME_B;" + head +
                    "ATTR_NAME_OLD_VALUE=gone;ATTR_NAME_TYPE=C;ATTR_NAME_UNIQUE_ID=AC:1;",
                // Empty to filled reads as an addition: no old value.
                "ATTR_NAME_ATTR_NAME=ATTR_NAME_E;" + head +
                    "ATTR_NAME_NEW_VALUE=filled;ATTR_NAME_TYPE=C;ATTR_NAME_UNIQUE_ID=AC:1;",
                "ATTR_NAME_ATTR_NAME=ATTR_NAME_C;" + head +
                    "ATTR_NAME_NEW_VALUE=new;ATTR_NAME_TYPE=C;ATTR_NAME_UNIQUE_ID=AC:1;",
            }));
}

TEST(EventTime, TextForm) {
  // 2014-03-07 09:05:02 in the local time zone of this process.
  struct tm when = {};
  when.tm_year = 114;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 2;
  when.tm_isdst = -1;
  EXPECT_EQ(Common::time(mktime(&when)).toString(), "2014:03:07:09:05:02");
}

class Told : public Core::DeviceEventSubscriber {
 public:
  explicit Told(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnDeviceEvent(DevicePtr device) override { log_.push_back(name_ + ":" + device->toString()); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(DeviceEventPublisher, AttachesOnceAndNotifiesInOrder) {
  std::vector<std::string> log;
  Core::DeviceEventPublisher publisher;
  publisher.Notify(node("C", "AC:", "0"));  // nobody attached
  Common::shared_ptr<Core::DeviceEventSubscriber> a(new Told(log, "a")), b(new Told(log, "b"));
  EXPECT_FALSE(publisher.findSubscriber(a));
  publisher.Attach(a);
  publisher.Attach(b);
  publisher.Attach(a);
  EXPECT_TRUE(publisher.findSubscriber(a));
  EXPECT_FALSE(publisher.findSubscriber(Common::shared_ptr<Core::DeviceEventSubscriber>()));
  publisher.Notify(node("C", "AC:", "1"));
  EXPECT_EQ(log, (std::vector<std::string>{"a:AC:1", "b:AC:1"}));
}

}  // namespace
