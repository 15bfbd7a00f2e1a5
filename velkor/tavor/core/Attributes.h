// Attribute sets: the named values that devices, operation results, filter
// verdicts and capability nodes carry. Entries stay in ascending name order;
// a one-entry cache remembers the last name looked up or stored (a miss too).
#pragma once

#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/AttributeValue.h"
#include "velkor/tavor/core/Lists.h"
#include "velkor/tavor/core/Sync.h"

namespace Core {

class AttributeSubscriber {
 public:
  virtual ~AttributeSubscriber() = default;
  virtual void Receive(const Attribute& attribute) = 0;
  virtual void Clear(const std::string& name) = 0;
};

class AttributePublisher {
 public:
  virtual ~AttributePublisher() = default;
  // Hands the attribute to the subscriber; unless publishEmpty is set, an
  // attribute whose value has an empty text is dropped.
  static void Publish(AttributeSubscriber& subscriber, const Attribute& attribute,
                      bool publishEmpty);
};

class AttributeSource : public AttributeSubscriber {
 public:
  using Entries = List<Attribute>;
  using const_iterator = Entries::const_iterator;

  AttributeSource() = default;
  AttributeSource(const AttributeSource& other);
  AttributeSource& operator=(const AttributeSource& other);
  ~AttributeSource() override = default;

  // Stores the value under the name: an existing entry keeps its place.
  void Receive(const Attribute& attribute) override;
  // Stores every attribute of the other set, in its order.
  void Receive(const AttributeSource& other);
  void Clear(const std::string& name) override;
  void Clear();

  bool hasAttribute(const std::string& name) const;
  // The value's text; the empty text when the name is absent.
  std::string getValueFor(const std::string& name) const;
  // A copy of the value; a value holding the empty text when absent.
  AttributeValue getPublicValueFor(const std::string& name) const;
  // Boolean attributes: "ATTR_NAME_<stem>" holds "ATTR_VALUE_<stem>_TRUE" or
  // "_FALSE"; only the tail after the name's length + 1 is compared. A value
  // shorter than that throws std::out_of_range.
  bool hasAttributeAndIsTrue(const std::string& name) const;
  bool hasAttributeAndIsFalse(const std::string& name) const;
  bool hasAttributeAndIs(const std::string& name, const std::string& value) const;
  // The value is a list of values one of which holds the text (as text,
  // not as a number or another type).
  bool hasAttributeAndHasValue(const std::string& name, const std::string& value) const;

  const_iterator beginAttribute() const { return entries_.begin(); }
  const_iterator endAttribute() const { return entries_.end(); }

 private:
  Entries::iterator lookup(const std::string& name) const;
  bool hasAttributeAndTail(const std::string& name, const char* tail) const;

  mutable Entries entries_;
  mutable bool cacheValid_ = false;
  mutable std::string cacheName_;
  mutable Entries::iterator cachePosition_;
};

// The process-wide mutex that guards registrations between event sources
// and their subscribers.
Common::shared_ptr<RecursiveMutex> subscriberSourceMutex();

}  // namespace Core
