#include "velkor/tavor/core/CapabilityFinder.h"

#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Names.h"

namespace Core {

namespace Caps = Interface::TAVORMod::Capability;

CapabilityFinder::CapabilityFinder(Common::shared_ptr<Capability> root) : root_(root) {}

void CapabilityFinder::Add(const Attribute& criterion) { criteria_.Receive(criterion); }

bool CapabilityFinder::isMatchFound(Common::shared_ptr<Capability> node) const {
  for (auto c = criteria_.beginAttribute(); c != criteria_.endAttribute(); ++c)
    if (!node->hasAttribute(c->first) || node->getValueFor(c->first) != c->second.text())
      return false;
  return true;
}

void CapabilityFinder::find(Nodes& found) const {
  if (!root_) return;
  for (auto it = root_->beginChild(); it != root_->endChild(); ++it)
    if (isMatchFound(*it)) found.push_back(*it);
}

Common::shared_ptr<Capability> CapabilityFinder::find() const {
  if (root_)
    for (auto it = root_->beginChild(); it != root_->endChild(); ++it)
      if (isMatchFound(*it)) return *it;
  return Common::shared_ptr<Capability>();
}

Common::shared_ptr<Capability> CapabilityFinder::findAttributeName(const std::string& name) {
  Add(Attribute(Caps::ATTR_NAME_ATTRIBUTE_NAME, AttributeValue(name)));
  return find();
}

void CapabilityFinder::findRecursive(Nodes& found) const {
  if (!root_) return;
  for (auto it = root_->beginChild(); it != root_->endChild(); ++it) {
    if (isMatchFound(*it)) {
      found.push_back(*it);
    } else {
      CapabilityFinder(*it).find(found);
    }
  }
}

std::string CapabilityFinder::label(const Capability& node) {
  const std::string type = node.type();
  if (type == Caps::ATTR_NAME_CAPABILITY) return "ROOT";
  if (type == Caps::ATTR_NAME_CAPABILITY_CLASS)
    return node.getValueFor(Caps::ATTR_NAME_ATTRIBUTE_NAME);
  if (type == Caps::ATTR_NAME_CAPABILITY_INSTANCE) {
    for (auto a = node.beginAttribute(); a != node.endAttribute(); ++a)
      if (a->first != Caps::ATTR_NAME_CURRENT_VALUE && a->first != Caps::ATTR_NAME_DEFAULT_VALUE)
        return a->second.text();
  }
  return std::string();
}

void CapabilityFinder::findRecursive(Nodes& found, Paths& paths, const std::string& prefix) const {
  if (!root_) return;
  for (auto it = root_->beginChild(); it != root_->endChild(); ++it) {
    const std::string path = prefix + "|" + label(**it);
    if (isMatchFound(*it)) {
      found.push_back(*it);
      paths.push_back(path);
    } else {
      CapabilityFinder nested(*it);
      nested.criteria_ = criteria_;
      nested.findRecursive(found, paths, path);
    }
  }
}

void CapabilityFinder::findRecursive(Nodes& found, Paths& paths) const {
  if (!root_) return;
  findRecursive(found, paths, label(*root_));
}

}  // namespace Core
