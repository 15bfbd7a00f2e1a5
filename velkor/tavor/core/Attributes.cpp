#include "velkor/tavor/core/Attributes.h"

#include <typeinfo>
#include <utility>

namespace Core {

void AttributePublisher::Publish(AttributeSubscriber& subscriber, const Attribute& attribute,
                                 bool publishEmpty) {
  if (!publishEmpty && attribute.second.text().empty()) return;
  subscriber.Receive(attribute);
}

AttributeSource::AttributeSource(const AttributeSource& other)
    : AttributeSubscriber(other), entries_(other.entries_) {}

AttributeSource& AttributeSource::operator=(const AttributeSource& other) {
  if (this == &other) return *this;
  cacheValid_ = false;
  entries_ = other.entries_;
  return *this;
}

AttributeSource::Entries::iterator AttributeSource::lookup(const std::string& name) const {
  if (cacheValid_ && cacheName_ == name) return cachePosition_;
  auto it = entries_.begin();
  while (it != entries_.end() && it->first != name) ++it;
  cacheValid_ = true;
  cacheName_ = name;
  cachePosition_ = it;
  return it;
}

void AttributeSource::Receive(const Attribute& attribute) {
  const std::string& name = attribute.first;
  auto found = lookup(name);
  Entries::iterator inserted;
  if (found != entries_.end()) {
    auto next = entries_.erase(found);
    inserted = entries_.insert(next, Attribute(name, attribute.second));
  } else {
    auto at = entries_.begin();
    while (at != entries_.end() && at->first < name) ++at;
    inserted = entries_.insert(at, Attribute(name, attribute.second));
  }
  cacheValid_ = true;
  cacheName_ = name;
  cachePosition_ = inserted;
}

void AttributeSource::Receive(const AttributeSource& other) {
  if (&other == this) return;
  for (const Attribute& a : other.entries_) Receive(a);
}

void AttributeSource::Clear(const std::string& name) {
  auto found = lookup(name);
  if (found == entries_.end()) return;
  entries_.erase(found);
  cacheValid_ = true;
  cacheName_ = name;
  cachePosition_ = entries_.end();
}

void AttributeSource::Clear() {
  entries_.clear();
  cacheValid_ = false;
}

bool AttributeSource::hasAttribute(const std::string& name) const {
  return lookup(name) != entries_.end();
}

std::string AttributeSource::getValueFor(const std::string& name) const {
  auto it = lookup(name);
  return it == entries_.end() ? std::string() : it->second.text();
}

AttributeValue AttributeSource::getPublicValueFor(const std::string& name) const {
  auto it = lookup(name);
  return it == entries_.end() ? AttributeValue() : it->second;
}

bool AttributeSource::hasAttributeAndTail(const std::string& name, const char* tail) const {
  if (!hasAttribute(name)) return false;
  // The tail stands where "ATTR_VALUE_<stem>" ends; a shorter value (one
  // that is not of that form) is neither true nor false.
  const std::string value = getValueFor(name);
  if (value.size() < name.size() + 1) return false;
  return value.compare(name.size() + 1, std::string::npos, tail) == 0;
}

bool AttributeSource::hasAttributeAndIsTrue(const std::string& name) const {
  return hasAttributeAndTail(name, "_TRUE");
}

bool AttributeSource::hasAttributeAndIsFalse(const std::string& name) const {
  return hasAttributeAndTail(name, "_FALSE");
}

bool AttributeSource::hasAttributeAndIs(const std::string& name, const std::string& value) const {
  return hasAttribute(name) && getValueFor(name) == value;
}

bool AttributeSource::hasAttributeAndHasValue(const std::string& name,
                                              const std::string& value) const {
  if (!hasAttribute(name)) return false;
  const AttributeValue held = getPublicValueFor(name);
  if (held.value().type() != typeid(List<AttributeValue>)) return false;
  const List<AttributeValue> values = held.value().value<List<AttributeValue>>();
  const Common::Any wanted(value);
  for (const AttributeValue& v : values)
    if (v.value() == wanted) return true;
  return false;
}

Common::shared_ptr<RecursiveMutex> subscriberSourceMutex() {
  static const Common::shared_ptr<RecursiveMutex> mutex(new RecursiveMutex);
  return mutex;
}

}  // namespace Core
