#include "velkor/tavor/core/DeviceOperation.h"

#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/CapabilityFinder.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/core/Names.h"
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

namespace Caps = Interface::TAVORMod::Capability;

namespace {
bool isDefaultInstance(const Capability& instance) {
  return instance.getValueFor(Caps::ATTR_NAME_DEFAULT_VALUE) == Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE;
}
}  // namespace

DeviceOperation::EnSetDefaultArguments DeviceOperation::setDefaultArguments(
    Common::shared_ptr<Device> device) {
  EnSetDefaultArguments status = DEFAULTS_COMPLETE;
  Common::shared_ptr<Capability> tree = getCapabilityPtr(device);
  if (tree) SetArgumentsFromCapabilityClassParent(status, tree);
  return status;
}

void DeviceOperation::SetArgumentsFromCapabilityClassParent(EnSetDefaultArguments& status,
                                                           Common::shared_ptr<Capability> parent) {
  if (!parent) return;
  // A copy of the children: completing an argument never changes the tree,
  // but the walk must not depend on that.
  List<Common::shared_ptr<Capability>> classes;
  for (auto it = parent->beginChild(); it != parent->endChild(); ++it) classes.push_back(*it);
  for (const auto& cls : classes) {
    const std::string argument = cls->getValueFor(Caps::ATTR_NAME_ATTRIBUTE_NAME);
    const std::string action = cls->getValueFor(Caps::ATTR_NAME_ACTION);
    if (hasArgument(argument)) {
      List<std::string> given;
      for (const Argument& a : arguments_)
        if (a.second.first == argument) given.push_back(a.second.second.text());
      for (const std::string& value : given) {
        CapabilityFinder finder(cls);
        finder.Add(Attribute(argument, AttributeValue(value)));
        Common::shared_ptr<Capability> instance = finder.find();
        if (instance) {
          SetArgumentsFromCapabilityClassParent(status, instance);
        } else {
          status = DEFAULTS_VALUE_NOT_OFFERED;
        }
      }
    } else if (action == Caps::ATTR_VALUE_ACTION_ABSOLUTE || action == Caps::ATTR_VALUE_ACTION_BOTH) {
      List<Common::shared_ptr<Capability>> defaults;
      for (auto it = cls->beginChild(); it != cls->endChild(); ++it)
        if (isDefaultInstance(**it)) defaults.push_back(*it);
      if (defaults.empty()) {
        if (status == DEFAULTS_COMPLETE) status = DEFAULTS_MISSING;
      }
      for (const auto& instance : defaults) {
        SetArgument(Argument(SET, NamedValue(argument, AttributeValue(instance->getValueFor(argument)))));
        SetArgumentsFromCapabilityClassParent(status, instance);
      }
    } else if (action == Caps::ATTR_VALUE_ACTION_RELATIVE) {
      List<Common::shared_ptr<Capability>> instances;
      for (auto it = cls->beginChild(); it != cls->endChild(); ++it) instances.push_back(*it);
      for (const auto& instance : instances) {
        const EnAction how = isDefaultInstance(*instance) ? ADD : REMOVE;
        SetArgument(Argument(how, NamedValue(argument, AttributeValue(instance->getValueFor(argument)))));
        SetArgumentsFromCapabilityClassParent(status, instance);
      }
    } else {
      List<Common::shared_ptr<Capability>> defaults;
      for (auto it = cls->beginChild(); it != cls->endChild(); ++it)
        if (isDefaultInstance(**it)) defaults.push_back(*it);
      for (const auto& instance : defaults) SetArgumentsFromCapabilityClassParent(status, instance);
    }
  }
}

void DeviceOperation::SetOperationContext(const Common::shared_ptr<OperationContext>& context) {
  if (context.get() == context_.get()) return;
  context_ = context;
}

}  // namespace Core
