#include "velkor/tavor/core/Device.h"

namespace Core {

std::string AttributeSource::getValueFor(const std::string& name) const {
  auto it = attributes_.find(name);
  return it == attributes_.end() ? std::string() : it->second;
}

bool AttributeSource::hasAttribute(const std::string& name) const {
  return attributes_.count(name) != 0;
}

void AttributeSource::setAttribute(const std::string& name, const std::string& value) {
  attributes_[name] = value;
}

}  // namespace Core
