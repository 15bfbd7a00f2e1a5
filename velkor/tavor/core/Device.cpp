#include "velkor/tavor/core/Device.h"

namespace Core {

std::string AttributeSource::getValueFor(const std::string& name) const {
  auto value = attributes_.find(name);
  return value == attributes_.end() ? std::string() : value->second.toString();
}

bool AttributeSource::hasAttribute(const std::string& name) const {
  return attributes_.find(name) != attributes_.end();
}

void AttributeSource::setAttribute(const std::string& name, const std::string& value) {
  attributes_.insert(Common::pair<std::string, AttributeValue>(name, AttributeValue(value)));
}

void DeviceOperation::SetArgument(const Argument& argument) {
  for (Argument& a : arguments_)
    if (a.second.first == argument.second.first) {
      a.second.second = argument.second.second;
      return;
    }
  arguments_.push_back(argument);
}

std::string DeviceOperation::argument(const std::string& name) const {
  for (const Argument& a : arguments_)
    if (a.second.first == name) return a.second.second.toString();
  return std::string();
}

Common::shared_ptr<Capability> DeviceOperation::getCapabilityPtr(Common::shared_ptr<Device>) {
  return capability;
}

void CapabilityFinder::Add(const Common::pair<std::string, AttributeValue>& criterion) {
  criteria_.push_back(criterion);
}

namespace {
bool matches(const Capability& c,
             const std::vector<Common::pair<std::string, AttributeValue>>& criteria) {
  for (const auto& k : criteria)
    if (!c.hasAttribute(k.first) || c.getValueFor(k.first) != k.second.toString()) return false;
  return true;
}

Common::shared_ptr<Capability> search(
    const Common::shared_ptr<Capability>& node,
    const std::vector<Common::pair<std::string, AttributeValue>>& criteria) {
  if (!node) return {};
  for (const auto& child : node->children) {
    if (child && matches(*child, criteria)) return child;
    Common::shared_ptr<Capability> hit = search(child, criteria);
    if (hit) return hit;
  }
  return {};
}
}  // namespace

Common::shared_ptr<Capability> CapabilityFinder::find() const { return search(root_, criteria_); }

bool Device::hasOperation(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  return operations_.count(name) != 0;
}

Common::shared_ptr<DeviceOperation> Device::getOperation(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  auto it = operations_.find(name);
  return it == operations_.end() ? Common::shared_ptr<DeviceOperation>() : it->second;
}

Common::shared_ptr<AttributeSource> Device::getUnavailableOperationReason(
    const std::string& name) const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  auto it = unavailable_.find(name);
  return it == unavailable_.end() ? Common::shared_ptr<AttributeSource>() : it->second;
}

OperationReturn Device::perform(Common::shared_ptr<DeviceOperation> operation) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (!operation) return OperationReturn("ATTR_VALUE_STATUS_FAILURE");
  OperationReturn r = operation->visit(*this);
  operation->clearArguments();
  return r;
}

void Device::addOperation(const std::string& name, Common::shared_ptr<DeviceOperation> operation) {
  operations_[name] = operation;
}

void Device::setUnavailableReason(const std::string& name, const std::string& reason) {
  Common::shared_ptr<AttributeSource> source(new AttributeSource);
  source->setAttribute("ATTR_NAME_UNAVAILABLE_REASON", reason);
  unavailable_[name] = source;
}

}  // namespace Core
