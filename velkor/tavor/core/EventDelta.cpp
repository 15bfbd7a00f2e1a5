#include "velkor/tavor/core/EventDelta.h"

#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/EventTime.h"
#include "velkor/tavor/core/Names.h"

namespace Event = Interface::TAVORMod::Event;
using Core::Attribute;
using Core::AttributeValue;

void EventDelta::GenerateEventDeltas(Subscriber subscriber, DevicePtr earlier, DevicePtr current) {
  if (earlier && current && *earlier == *current)
    GenerateChangeEventDeltas(subscriber, earlier, current);
  if (static_cast<bool>(earlier) != static_cast<bool>(current))
    GenerateNewOrDeleteEventDeltas(subscriber, earlier, current);
  Core::DeviceList remaining;
  if (current)
    for (auto it = current->beginChild(); it != current->endChild(); ++it) remaining.push_back(*it);
  if (earlier) {
    Core::DeviceList before;
    for (auto it = earlier->beginChild(); it != earlier->endChild(); ++it) before.push_back(*it);
    for (const DevicePtr& d : before) {
      auto match = Core::Device::findDevice(remaining.begin(), remaining.end(), d);
      DevicePtr m;
      if (match != remaining.end()) {
        m = *match;
        remaining.erase(match);
      }
      GenerateEventDeltas(subscriber, d, m);
    }
  }
  for (const DevicePtr& m : remaining) GenerateEventDeltas(subscriber, DevicePtr(), m);
}

void EventDelta::GenerateNewOrDeleteEventDeltas(Subscriber subscriber, DevicePtr earlier,
                                                DevicePtr current) {
  if (earlier && !current) {
    CreateEventDelta(subscriber, earlier, Event::ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE, "",
                     AttributeValue(), AttributeValue());
  } else if (current && !earlier) {
    CreateEventDelta(subscriber, current, Event::ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE, "",
                     AttributeValue(), AttributeValue());
  }
}

void EventDelta::GenerateChangeEventDeltas(Subscriber subscriber, DevicePtr earlier,
                                           DevicePtr current) {
  Core::AttributeSource now;
  now.Receive(static_cast<const Core::AttributeSource&>(*current));
  for (auto a = earlier->beginAttribute(); a != earlier->endAttribute(); ++a) {
    const std::string& name = a->first;
    if (!now.hasAttribute(name)) {
      CreateEventDelta(subscriber, earlier, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, name,
                       a->second, AttributeValue());
      continue;
    }
    const AttributeValue value = now.getPublicValueFor(name);
    if (value.value() != a->second.value())
      CreateEventDelta(subscriber, earlier, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, name,
                       a->second, value);
    now.Clear(name);
  }
  for (auto a = now.beginAttribute(); a != now.endAttribute(); ++a)
    CreateEventDelta(subscriber, current, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, a->first,
                     AttributeValue(), a->second);
}

void EventDelta::CreateEventDelta(Subscriber subscriber, DevicePtr device,
                                  const std::string& qualifier, const std::string& attributeName,
                                  const AttributeValue& oldValue, const AttributeValue& newValue) {
  Core::AttributeSource record;
  if (attributeName.empty())
    for (auto a = device->beginAttribute(); a != device->endAttribute(); ++a)
      Publish(record, *a, false);
  Publish(record, Attribute(Event::ATTR_NAME_EVENT_TIME_STAMP, AttributeValue(Common::time().toString())),
          false);
  Publish(record, Attribute(Event::ATTR_NAME_TYPE, AttributeValue(device->getValueFor("ATTR_NAME_TYPE"))),
          false);
  Publish(record, Attribute(Event::ATTR_NAME_EVENT_QUALIFIER, AttributeValue(qualifier)), false);
  Publish(record,
          Attribute(Event::ATTR_NAME_UNIQUE_ID, AttributeValue(device->getValueFor("ATTR_NAME_UNIQUE_ID"))),
          false);
  Publish(record, Attribute(Event::ATTR_NAME_ATTR_NAME, AttributeValue(attributeName)), false);
  Publish(record, Attribute(Event::ATTR_NAME_OLD_VALUE, oldValue), false);
  Publish(record, Attribute(Event::ATTR_NAME_NEW_VALUE, newValue), false);
  if (subscriber) subscriber->ReceiveEvent(record);
}
