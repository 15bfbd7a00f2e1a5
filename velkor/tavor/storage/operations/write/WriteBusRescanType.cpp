#include "velkor/tavor/storage/operations/write/WriteBusRescanType.h"

#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
constexpr const char* kRescanType = "ATTR_NAME_BUS_RESCAN_TYPE";

struct RescanChoice {
  const char* value;
  bool busScans, discoveryScans;
};
const RescanChoice kRescanChoices[] = {
    {"ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED", true, true},
    {"ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED", false, false},
    {"ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED", true, false},
};

}  // namespace

bool WriteBusRescanType::isBusScanAllowed() { return s_allowBusScans; }
bool WriteBusRescanType::isDiscoveryBusScanAllowed() { return s_allowDiscoveryBusScans; }

Core::OperationReturn WriteBusRescanType::visit(Schema::ModRoot&) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  if (!hasArgument(kRescanType)) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, kRescanType, result);
    return result;
  }
  const std::string value = getArgValue(kRescanType);
  bool known = false;
  for (const RescanChoice& c : kRescanChoices)
    if (value == c.value) {
      s_allowBusScans = c.busScans;
      s_allowDiscoveryBusScans = c.discoveryScans;
      known = true;
    }
  if (!known) DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kRescanType, result);
  Common::DebugLogger::Log(1, "Rescan flags updated. AllowBusScans: %s, AllowDiscoveryBusScans: %s",
                           s_allowBusScans ? "Enabled" : "Disabled", s_allowDiscoveryBusScans ? "Enabled" : "Disabled");
  return result;
}

Common::shared_ptr<Core::Capability> WriteBusRescanType::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
  using CapPtr = Common::shared_ptr<Core::Capability>;
  CapPtr root(new Core::Capability);
  CapPtr cls(new CapabilityClass(kRescanType, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE",
                                 "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
  cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED", false,
                                               !s_allowBusScans && !s_allowDiscoveryBusScans)));
  cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED", true,
                                               s_allowBusScans && s_allowDiscoveryBusScans)));
  cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED", false,
                                               s_allowBusScans && !s_allowDiscoveryBusScans)));
  root->Subscribe(cls);
  return root;
}

}  // namespace Operations
