// Capability trees: what arguments an operation accepts. A root holds
// classes (one argument each), a class holds instances (allowed values), an
// instance may hold further classes. Every node is an attribute set.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Lists.h"
#include "velkor/tavor/core/Attributes.h"

namespace Core {

class Capability;

class CapabilitySubscriber {
 public:
  virtual ~CapabilitySubscriber() = default;
  virtual void Subscribe(Common::shared_ptr<Capability> child) = 0;
  virtual void Unsubscribe(Common::shared_ptr<Capability> child) = 0;
};

class Capability : public AttributePublisher, public AttributeSource, public CapabilitySubscriber {
 public:
  using Children = List<Common::shared_ptr<Capability>>;
  using const_iterator = Children::const_iterator;

  Capability();
  // Same attributes and type; shares the other node's children.
  Capability(const Capability& other);
  Capability& operator=(const Capability& other);
  ~Capability() override = default;

  std::string type() const { return type_; }
  uint32_t size() const { return static_cast<uint32_t>(children_.size()); }
  const_iterator beginChild() const { return children_.begin(); }
  const_iterator endChild() const { return children_.end(); }

  // Attaches a child; an instance attached to a class takes its value under
  // the class's attribute name and replaces earlier instances of that value.
  void Subscribe(Common::shared_ptr<Capability> child) override;
  void Unsubscribe(Common::shared_ptr<Capability> child) override;

  // The control attributes that the text form does not print as lines.
  static bool reject(const std::string& name);
  std::string getDefaultInstanceChild(std::string name);
  Common::shared_ptr<Capability> findInstanceAttribute(std::string value);
  bool hasInstanceAttribute(std::string value);
  // The last direct child whose attribute name is the class name.
  Common::shared_ptr<Capability> findChildCapabilityClass(std::string className, bool unused,
                                                          bool printTree);
  Common::shared_ptr<Capability> findClassWithThisInstanceValue(std::string className,
                                                                std::string value, bool unused,
                                                                bool printTree);
  // A deep copy made of plain nodes.
  Common::shared_ptr<Capability> clone() const;

  // The text form: one node, and every descendant of this node.
  std::string getAttrs(Common::shared_ptr<Capability> node);
  std::string getCapsTree(int step);
  std::string getCapsTreeHelper(Capability* node, int step);

 protected:
  explicit Capability(const char* type) : type_(type) {}

 private:
  std::string type_;
  Children children_;
};

}  // namespace Core

// A class: one argument with its value type, cardinality, action and range.
class CapabilityClass : public Core::Capability {
 public:
  CapabilityClass(const Core::AttributeValue& attributeName, const Core::AttributeValue& instanceType,
                  const Core::AttributeValue& cardinality, const Core::AttributeValue& action,
                  const Core::AttributeValue& instanceRange);
};

// An instance: one allowed value, possibly the default or the current one.
class CapabilityInstance : public Core::Capability {
 public:
  CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault,
                     const bool& isCurrent);
};
