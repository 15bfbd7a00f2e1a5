#include "velkor/tavor/storage/operations/write/WriteSetCapabilityMask.h"

#include <string>
#include <vector>

#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

using Interface::StorageMod::CapabilityMaskItem;
namespace R = Interface::TAVORMod::OperationReturn;

// The item's value text: "ATTR_NAME_X" gives "ATTR_VALUE_X_ENABLE" / "_DISABLE".
std::string valueText(const CapabilityMaskItem& item, bool enable) {
  return "ATTR_VALUE_" + std::string(item.name).substr(10) + (enable ? "_ENABLE" : "_DISABLE");
}

const CapabilityMaskItem* itemNamed(const std::string& name) {
  for (std::size_t i = 0; i < Interface::StorageMod::capabilityMaskItemCount(); ++i)
    if (name == Interface::StorageMod::capabilityMaskItems()[i].name) return &Interface::StorageMod::capabilityMaskItems()[i];
  return nullptr;
}

}  // namespace

Core::OperationReturn WriteSetCapabilityMask::visit(Schema::ModRoot&) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  // A half-applied request is worse than a refused one: check them all first.
  std::vector<std::pair<const CapabilityMaskItem*, bool>> changes;
  for (auto it = beginArgument(); it != endArgument(); ++it) {
    const CapabilityMaskItem* item = itemNamed(it->second.first);
    if (it->first != SET || item == nullptr) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, it->second.first.c_str(), result);
      return result;
    }
    const std::string value = it->second.second.text();
    if (value != valueText(*item, true) && value != valueText(*item, false)) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, item->name, result);
      return result;
    }
    changes.emplace_back(item, value == valueText(*item, true));
  }
  for (const auto& [item, enable] : changes) {
    Interface::StorageMod::setEnabled(*item, enable);
    // The identity tables name unknown controllers by this switch.
    if (item->value == &Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableGenericControllerSupport)
      ControllerIdentity::setGenericControllerSupport(enable);
  }
  return result;
}

Common::shared_ptr<Core::Capability> WriteSetCapabilityMask::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
  Common::shared_ptr<Core::Capability> root(new Core::Capability);
  for (std::size_t i = 0; i < Interface::StorageMod::capabilityMaskItemCount(); ++i) {
    const CapabilityMaskItem& item = Interface::StorageMod::capabilityMaskItems()[i];
    Common::shared_ptr<Core::Capability> cls(new CapabilityClass(item.name, "ATTR_VALUE_INSTANCE_TYPE_STRING",
                                                                 "ATTR_VALUE_CARDINALITY_SINGLE",
                                                                 "ATTR_VALUE_ACTION_ABSOLUTE",
                                                                 "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    const bool enabled = Interface::StorageMod::isEnabled(item);
    cls->Subscribe(Common::shared_ptr<Core::Capability>(
        new CapabilityInstance(valueText(item, true), item.enableIsDefault, enabled)));
    cls->Subscribe(Common::shared_ptr<Core::Capability>(
        new CapabilityInstance(valueText(item, false), !item.enableIsDefault, !enabled)));
    root->Subscribe(cls);
  }
  return root;
}

}  // namespace Operations
