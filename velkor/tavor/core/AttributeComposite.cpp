#include "velkor/tavor/core/AttributeComposite.h"

namespace Core {

AttributeComposite& AttributeComposite::operator=(const AttributeComposite& other) {
  if (this == &other) return *this;
  first = other.first;
  second = other.second;
  children_.clear();
  for (const auto& child : other.children_) children_.push_back(child);
  return *this;
}

void AttributeComposite::Receive(Common::shared_ptr<AttributeComposite> child) {
  children_.push_back(child);
}

void AttributeComposite::clear(Common::shared_ptr<AttributeComposite> child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child.get()) {
      children_.erase(it);
      return;
    }
  }
}

}  // namespace Core
