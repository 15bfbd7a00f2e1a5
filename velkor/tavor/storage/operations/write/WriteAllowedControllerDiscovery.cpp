#include "velkor/tavor/storage/operations/write/WriteAllowedControllerDiscovery.h"

#include <algorithm>
#include <vector>

#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Names.h"

namespace Operations {

namespace {

namespace Result = Interface::TAVORMod::OperationReturn;

constexpr const char* kMaskTypeName = "ATTR_NAME_MASK_TYPE";
constexpr const char* kMaskEnabled = "ATTR_VALUE_MASK_TYPE_ENABLED";
constexpr const char* kMaskDisabled = "ATTR_VALUE_MASK_TYPE_DISABLED";
constexpr const char* kControllerName = "ATTR_NAME_CONTROLLER_NAME";

Common::shared_ptr<Core::Capability> nameClass(const char* name, const char* cardinality) {
  return Common::shared_ptr<Core::Capability>(new CapabilityClass(
      name, "ATTR_VALUE_INSTANCE_TYPE_STRING", cardinality, "ATTR_VALUE_ACTION_ABSOLUTE",
      "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

Common::shared_ptr<Core::Capability> instance(const std::string& value, bool isDefault, bool isCurrent) {
  return Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent));
}

}  // namespace

Core::OperationReturn WriteAllowedControllerDiscovery::visit(Schema::ModRoot&) {
  const std::string type = getArgValue(kMaskTypeName);
  std::vector<std::string> names;
  for (auto it = beginArgument(); it != endArgument(); ++it)
    if (it->first == SET && it->second.first == kControllerName) names.push_back(it->second.second.text());
  if (ControllerIdentity::setControllerMask(type, names)) return Core::OperationReturn();
  Core::OperationReturn failure(hasArgument(kMaskTypeName) ? Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID
                                                           : Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
  failure.Receive(Core::Attribute(Result::ATTR_NAME_ARGUMENT_NAME, kMaskTypeName));
  return failure;
}

Common::shared_ptr<Core::Capability> WriteAllowedControllerDiscovery::getCapabilityPtr(
    Common::shared_ptr<Core::Device>) {
  const std::vector<std::string> mapNames = ControllerIdentity::identifierMapNames();
  const bool enabled = ControllerIdentity::controllerMaskType() == kMaskEnabled;
  Common::shared_ptr<Core::Capability> capability(new Core::Capability);

  Common::shared_ptr<Core::Capability> type = nameClass(kMaskTypeName, "ATTR_VALUE_CARDINALITY_SINGLE");
  capability->Subscribe(type);
  type->Subscribe(instance(kMaskDisabled, true, !enabled));
  type->Subscribe(instance(kMaskEnabled, false, enabled));

  Common::shared_ptr<Core::Capability> names = nameClass(kControllerName, "ATTR_VALUE_CARDINALITY_MULTIPLE");
  capability->Subscribe(names);
  const std::vector<std::string>& listed = ControllerIdentity::controllerMaskList();
  for (const std::string& name : mapNames) {
    const bool current = std::find(listed.begin(), listed.end(), name) != listed.end();
    names->Subscribe(instance(name, false, current));
  }
  for (const auto& row : ControllerIdentity::staticControllerMap()) names->Subscribe(instance(row.name, false, false));
  return capability;
}

std::string WriteAllowedControllerDiscovery::controllerIDTostring(const std::string& subsystem, const std::string& pci) {
  return ControllerIdentity::controllerIDTostring(subsystem, pci);
}
std::string WriteAllowedControllerDiscovery::controllerNameToFamilyString(const std::string& name) {
  return ControllerIdentity::controllerNameToFamilyString(name);
}
std::string WriteAllowedControllerDiscovery::controllerNameToOEMIDString(const std::string& name) {
  return ControllerIdentity::controllerNameToOEMIDString(name);
}
bool WriteAllowedControllerDiscovery::searchStaticTableForName(const std::string& subsystem, const std::string& pci,
                                                               std::string& name) {
  return ControllerIdentity::searchStaticTableForName(subsystem, pci, name);
}
bool WriteAllowedControllerDiscovery::searchStaticTableForFamily(const std::string& name, std::string& family) {
  return ControllerIdentity::searchStaticTableForFamily(name, family);
}
bool WriteAllowedControllerDiscovery::isControllerEnabled(const std::string& name) {
  return ControllerIdentity::isControllerEnabled(name);
}
bool WriteAllowedControllerDiscovery::isControllerNodeDisallowedBSG(const std::string& name, const std::string& node) {
  return ControllerIdentity::isControllerNodeDisallowedBSG(name, node);
}
bool WriteAllowedControllerDiscovery::isControllerDriverMismatch(const std::string& name, const uint32_t& adapterType) {
  return ControllerIdentity::isControllerDriverMismatch(name, adapterType);
}

}  // namespace Operations
