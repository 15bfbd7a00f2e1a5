#include "velkor/tavor/core/DeviceOperation.h"

#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/core/OperationContext.h"

namespace Core {

OperationReturn VisitorDevice::visit(Device& device) { return device.performImpl(*this); }

DeviceOperation::~DeviceOperation() = default;

Common::shared_ptr<Capability> DeviceOperation::getCapabilityPtr(Common::shared_ptr<Device>) {
  return Common::shared_ptr<Capability>(new Capability);
}

Common::shared_ptr<Filter> DeviceOperation::pFilterImpl() const {
  return Common::shared_ptr<Filter>(new NullFilter);
}

bool DeviceOperation::operator==(const DeviceOperation& other) const {
  return name() == other.name() && eType() == other.eType();
}

namespace {
bool identical(const DeviceOperation::Argument& a, const DeviceOperation::Argument& b) {
  return a.first == b.first && a.second.first == b.second.first && a.second.second == b.second.second;
}
}  // namespace

void DeviceOperation::SetArgument(const Argument& argument) {
  ClearArgument(argument);
  arguments_.push_back(argument);
}

void DeviceOperation::ClearArgument(const Argument& argument) {
  for (auto it = arguments_.begin(); it != arguments_.end(); ++it) {
    if (identical(*it, argument)) {
      arguments_.erase(it);
      return;
    }
  }
}

const DeviceOperation::Argument* DeviceOperation::firstNamed(const std::string& name) const {
  for (const Argument& a : arguments_)
    if (a.second.first == name) return &a;
  return nullptr;
}

bool DeviceOperation::hasArgument(const std::string& name) const {
  return firstNamed(name) != nullptr;
}

std::string DeviceOperation::getArgValue(const std::string& name) const {
  const Argument* a = firstNamed(name);
  return a ? a->second.second.text() : std::string();
}

AttributeValue DeviceOperation::getArgAnyValue(const std::string& name) const {
  const Argument* a = firstNamed(name);
  return a ? a->second.second : AttributeValue();
}

bool DeviceOperation::hasArgumentAndIs(const std::string& name, const std::string& value) const {
  return hasArgument(name) && getArgValue(name) == value;
}

void DeviceOperation::SetOperationContext(const Common::shared_ptr<OperationContext>& context) {
  if (context.get() == context_.get()) return;
  context_ = context;
}

}  // namespace Core
