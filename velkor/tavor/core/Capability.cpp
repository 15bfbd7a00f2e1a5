#include "velkor/tavor/core/Capability.h"

#include <cstdio>

#include "velkor/tavor/core/Names.h"

namespace Core {

namespace Caps = Interface::TAVORMod::Capability;

namespace {
// Indentation depth of the text form, shared by every call.
int counter = 0;
}  // namespace

Capability::Capability() : type_(Caps::ATTR_NAME_CAPABILITY) {}

Capability::Capability(const Capability& other)
    : AttributePublisher(other),
      AttributeSource(other),
      CapabilitySubscriber(other),
      type_(other.type_),
      children_(other.children_) {}

Capability& Capability::operator=(const Capability& other) {
  if (this == &other) return *this;
  AttributeSource::operator=(other);
  type_ = other.type_;
  children_ = other.children_;
  return *this;
}

void Capability::Subscribe(Common::shared_ptr<Capability> child) {
  if (child && type_ == Caps::ATTR_NAME_CAPABILITY_CLASS &&
      child->type_ == Caps::ATTR_NAME_CAPABILITY_INSTANCE) {
    const std::string name = getValueFor(Caps::ATTR_NAME_ATTRIBUTE_NAME);
    const std::string value = child->getValueFor(Caps::ATTR_NAME_CAPABILITY_INSTANCE);
    child->Receive(Attribute(name, AttributeValue(value)));
    child->Clear(std::string(Caps::ATTR_NAME_CAPABILITY_INSTANCE));
    for (auto it = children_.begin(); it != children_.end();) {
      if ((*it)->getValueFor(name) == value) {
        it = children_.erase(it);
      } else {
        ++it;
      }
    }
  }
  children_.push_back(child);
}

void Capability::Unsubscribe(Common::shared_ptr<Capability> child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child.get()) {
      children_.erase(it);
      return;
    }
  }
}

bool Capability::reject(const std::string& name) {
  static const char* const rejected[] = {
      Caps::ATTR_NAME_ACTION,
      Caps::ATTR_NAME_CURRENT_VALUE,
      Caps::ATTR_NAME_DEFAULT_VALUE,
      Caps::ATTR_NAME_MAXIMUM_VALUE,
      Caps::ATTR_NAME_MINIMUM_VALUE,
      Caps::ATTR_NAME_CARDINALITY,
      Caps::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT,
      Caps::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM,
      Caps::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM,
      Caps::ATTR_NAME_INSTANCE_TYPE,
      Caps::ATTR_NAME_INSTANCE_RANGE,
  };
  for (const char* r : rejected)
    if (name == r) return true;
  return false;
}

std::string Capability::getDefaultInstanceChild(std::string name) {
  for (const auto& child : children_)
    if (child->hasAttribute(name) && child->hasAttributeAndIsTrue(Caps::ATTR_NAME_DEFAULT_VALUE))
      return child->getValueFor(name);
  return std::string();
}

Common::shared_ptr<Capability> Capability::findInstanceAttribute(std::string value) {
  const Common::Any wanted(value);
  for (const auto& child : children_)
    for (auto a = child->beginAttribute(); a != child->endAttribute(); ++a)
      if (a->second.value() == wanted) return child;
  return Common::shared_ptr<Capability>();
}

bool Capability::hasInstanceAttribute(std::string value) {
  return static_cast<bool>(findInstanceAttribute(std::move(value)));
}

Common::shared_ptr<Capability> Capability::findChildCapabilityClass(std::string className, bool,
                                                                    bool printTree) {
  if (printTree) std::printf("Caps:\n%s\n\n", getCapsTree(0).c_str());
  Common::shared_ptr<Capability> found;
  for (const auto& child : children_)
    if (child->getValueFor(Caps::ATTR_NAME_ATTRIBUTE_NAME) == className) found = child;
  return found;
}

Common::shared_ptr<Capability> Capability::findClassWithThisInstanceValue(std::string className,
                                                                          std::string value,
                                                                          bool unused,
                                                                          bool printTree) {
  if (printTree) std::printf("Caps:\n%s\n\n", getCapsTree(0).c_str());
  Common::shared_ptr<Capability> cls = findChildCapabilityClass(className, unused, false);
  if (!cls || !cls->hasInstanceAttribute(value)) return Common::shared_ptr<Capability>();
  return cls->findInstanceAttribute(value);
}

Common::shared_ptr<Capability> Capability::clone() const {
  Common::shared_ptr<Capability> copy(new Capability(*this));
  copy->children_.clear();
  for (const auto& child : children_) copy->children_.push_back(child->clone());
  return copy;
}

std::string Capability::getAttrs(Common::shared_ptr<Capability> node) {
  std::string text, indent, minimum, maximum;
  bool isDefault = false;
  for (auto a = node->beginAttribute(); a != node->endAttribute(); ++a) {
    const std::string& name = a->first;
    std::string v = a->second.text();
    if (name == Caps::ATTR_NAME_DEFAULT_VALUE && v == Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE)
      isDefault = true;
    if (reject(name)) {
      if (name == Caps::ATTR_NAME_MINIMUM_VALUE) minimum = v;
      if (name == Caps::ATTR_NAME_MAXIMUM_VALUE) maximum = v;
      continue;
    }
    for (int i = 0; i < counter; ++i) indent += "   ";
    const char* label = "Unknown";
    if (node->type_ == Caps::ATTR_NAME_CAPABILITY_CLASS) {
      label = "Class";
      v += " ";
    } else if (node->type_ == Caps::ATTR_NAME_CAPABILITY_INSTANCE) {
      label = "Instance";
    }
    text += indent + label + ": " + v;
  }
  if (isDefault) {
    const size_t space = text.rfind(' ');
    if (space == std::string::npos) {
      text = "default, not text";
    } else {
      text = text.substr(0, space) + "\t" + text.substr(space) + " (default)";
    }
  }
  if (!minimum.empty() || !maximum.empty()) text += " [MIN: " + minimum + " MAX: " + maximum + "]";
  return text;
}

std::string Capability::getCapsTree(int step) { return getCapsTreeHelper(this, step); }

std::string Capability::getCapsTreeHelper(Capability* node, int step) {
  std::string text;
  counter += step;
  for (const auto& child : node->children_) {
    text += getAttrs(child) + "\n";
    ++counter;
    text += getCapsTreeHelper(child.get(), step);
    --counter;
  }
  counter -= step;
  return text;
}

}  // namespace Core

CapabilityClass::CapabilityClass(const Core::AttributeValue& attributeName,
                                 const Core::AttributeValue& instanceType,
                                 const Core::AttributeValue& cardinality,
                                 const Core::AttributeValue& action,
                                 const Core::AttributeValue& instanceRange)
    : Core::Capability(Core::Caps::ATTR_NAME_CAPABILITY_CLASS) {
  Receive(Core::Attribute(Core::Caps::ATTR_NAME_ATTRIBUTE_NAME, attributeName));
  Receive(Core::Attribute(Core::Caps::ATTR_NAME_INSTANCE_TYPE, instanceType));
  Receive(Core::Attribute(Core::Caps::ATTR_NAME_CARDINALITY, cardinality));
  Receive(Core::Attribute(Core::Caps::ATTR_NAME_ACTION, action));
  Receive(Core::Attribute(Core::Caps::ATTR_NAME_INSTANCE_RANGE, instanceRange));
}

CapabilityInstance::CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault,
                                       const bool& isCurrent)
    : Core::Capability(Core::Caps::ATTR_NAME_CAPABILITY_INSTANCE) {
  Receive(Core::Attribute(Core::Caps::ATTR_NAME_CAPABILITY_INSTANCE, value));
  if (isCurrent)
    Receive(Core::Attribute(Core::Caps::ATTR_NAME_CURRENT_VALUE,
                            Core::AttributeValue(Core::Caps::ATTR_VALUE_CURRENT_VALUE_TRUE)));
  if (isDefault)
    Receive(Core::Attribute(Core::Caps::ATTR_NAME_DEFAULT_VALUE,
                            Core::AttributeValue(Core::Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
}
