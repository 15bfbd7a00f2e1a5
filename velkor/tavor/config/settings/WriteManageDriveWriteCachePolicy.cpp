#include "velkor/tavor/config/settings/WriteManageDriveWriteCachePolicy.h"

#include <vector>

#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/flash/FilterControllerStatus.h"
#include "velkor/tavor/storage/operations/helpers/ControllerFacts.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;

constexpr std::size_t kPolicyBytes = 280;
constexpr std::size_t kDriveTypes = 6;

struct PolicyState {
  const char* argument;
  unsigned shift;
  const char* supported;
  const char* current;
};
const PolicyState kPolicyStates[] = {
    {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED", 0, "ATTR_NAME_DWC_POLICY_SUPPORTS_CONFIGURED",
     "ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED"},
    {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED", 2, "ATTR_NAME_DWC_POLICY_SUPPORTS_UNCONFIGURED",
     "ATTR_NAME_DWC_POLICY_SAS_HDD_UNCONFIGURED"},
    {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_HBA", 4, "ATTR_NAME_DWC_POLICY_SUPPORTS_HBA", "ATTR_NAME_DWC_POLICY_SAS_HDD_HBA"},
};

int policyCode(const std::string& value) {
  if (value == "ATTR_VALUE_ACTION_DEFAULT") return 0;
  if (value == "ATTR_VALUE_ACTION_ENABLE") return 1;
  if (value == "ATTR_VALUE_ACTION_DISABLE") return 2;
  return -1;
}

class WriteManageControllerDriveWriteCachePolicyFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    if (!facts::isTrue(*device, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT")) {
      Core::FilterReturn v(false);
      v.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
      v.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT",
                                "This controller does not support the Drive Write Cache Policy feature"));
      return v;
    }
    Core::FilterReturn verdict = FilterControllerStatus().applyImpl(device);
    if (!verdict.isAvailable()) return verdict;
    return FilterOFAStatus(true).applyImpl(device);
  }
};

}  // namespace

Core::OperationReturn WriteManageDriveWriteCachePolicy::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  int codes[3] = {-1, -1, -1};
  bool any = false;
  for (std::size_t s = 0; s < 3; ++s) {
    if (!hasArgument(kPolicyStates[s].argument)) continue;
    any = true;
    codes[s] = policyCode(getArgValue(kPolicyStates[s].argument));
    if (codes[s] < 0) {  // a misspelt policy is refused, not ignored
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kPolicyStates[s].argument, result);
      return result;
    }
  }
  if (!any) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                         "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED", result);
    return result;
  }
  SenseControllerCommand<SenseControllerParametersTrait> sense;
  if (!DeviceCommandReturn::executeCommand(sense, controller, result)) return result;
  std::vector<uint8_t> block(sense.data(), sense.data() + sense.capacity());
  if (block.size() < kPolicyBytes + kDriveTypes) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_FAILURE)));
    return result;
  }
  // Each drive type keeps its own policy; only the fields asked for change.
  for (std::size_t type = 0; type < kDriveTypes; ++type) {
    uint8_t byte = static_cast<uint8_t>(block[kPolicyBytes + type] & 0x3F);
    for (std::size_t s = 0; s < 3; ++s)
      if (codes[s] >= 0)
        byte = static_cast<uint8_t>((byte & ~(3u << kPolicyStates[s].shift)) | codes[s] << kPolicyStates[s].shift);
    block[kPolicyBytes + type] = byte;
  }
  SetControllerCommand<SetControllerParametersTrait> set(block.data(), block.size());
  DeviceCommandReturn::executeCommand(set, controller, result);
  return result;
}

void WriteManageDriveWriteCachePolicy::publishConfigStatesAction(Common::shared_ptr<Core::Capability> cls,
                                                                 const std::string& current) {
  using CapPtr = Common::shared_ptr<Core::Capability>;
  cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_ACTION_DEFAULT", true, current == "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT")));
  cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_ACTION_ENABLE", false, current == "ATTR_VALUE_DWC_POLICY_DWC_ENABLE")));
  cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_ACTION_DISABLE", false, current == "ATTR_VALUE_DWC_POLICY_DWC_DISABLE")));
}

Common::shared_ptr<Core::Capability> WriteManageDriveWriteCachePolicy::getCapabilityPtr(
    Common::shared_ptr<Core::Device> device) {
  Common::shared_ptr<Core::Capability> root(new Core::Capability);
  if (!device) return root;
  for (const PolicyState& s : kPolicyStates) {
    if (!facts::isTrue(*device, s.supported)) continue;
    Common::shared_ptr<Core::Capability> cls(new CapabilityClass(s.argument, "ATTR_VALUE_INSTANCE_TYPE_STRING",
                                                                 "ATTR_VALUE_CARDINALITY_SINGLE",
                                                                 "ATTR_VALUE_ACTION_ABSOLUTE",
                                                                 "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    publishConfigStatesAction(cls, device->getValueFor(s.current));
    root->Subscribe(cls);
  }
  return root;
}

Common::shared_ptr<Core::Filter> WriteManageDriveWriteCachePolicy::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteManageControllerDriveWriteCachePolicyFilter);
}

}  // namespace Operations
