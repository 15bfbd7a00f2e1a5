#include "velkor/tavor/storage/operations/write/WriteCacheSettings.h"

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
namespace Cache = Interface::CommandMod;
using CapPtr = Common::shared_ptr<Core::Capability>;

constexpr const char* kModRootType = "ATTR_VALUE_TYPE_MOD_ROOT";
constexpr const char* kControllerType = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";

CapPtr cacheClass(const char* name) {
  return CapPtr(new CapabilityClass(name, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE",
                                    "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

std::string handleOf(Core::Device& device) {
  auto* bmic = dynamic_cast<ConcreteBMICDevice*>(&device);
  return bmic ? bmic->handle() : std::string();
}

Core::FilterReturn cacheRefusal(Core::FilterReturn verdict, const char* reason) {
  verdict.setAvailable(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, reason));
  return verdict;
}

class WriteCacheSettingsFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    if (type != kModRootType && type != kControllerType)
      return cacheRefusal(Core::FilterReturn(), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    if (type == kModRootType) return Core::FilterReturn();
    Core::FilterReturn verdict = FilterOFAStatus(true).applyImpl(device);
    if (!Cache::GetCommandCacheState()) return cacheRefusal(verdict, "ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_CACHE_DISABLED");
    if (verdict.isAvailable() && !Cache::IsValidDeviceHandle(handleOf(*device)))
      return cacheRefusal(verdict, "ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_NOT_YET_CACHED");
    return verdict;
  }
};

}  // namespace

Core::OperationReturn WriteCacheSettings::visit(Core::Device& device) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  const std::string type = device.getValueFor("ATTR_NAME_TYPE");
  if (type == kControllerType) return updateCacheState(handleOf(device));
  if (type != kModRootType) return result;
  if (!hasArgument("ATTR_NAME_COMMAND_CACHE")) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_COMMAND_CACHE", result);
    return result;
  }
  const bool enable = getArgValue("ATTR_NAME_COMMAND_CACHE") == "ATTR_VALUE_COMMAND_CACHE_ENABLED";
  if (enable && !hasArgument("ATTR_NAME_DEVICE_CACHE_DEFAULT")) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_DEVICE_CACHE_DEFAULT", result);
    return result;
  }
  Cache::SetCommandCacheState(enable);
  if (hasArgument("ATTR_NAME_DEVICE_CACHE_DEFAULT"))
    Cache::SetDefaultCacheFlag(getArgValue("ATTR_NAME_DEVICE_CACHE_DEFAULT") == "ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED");
  return result;
}

Core::OperationReturn WriteCacheSettings::updateCacheState(const std::string& handle) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  if (!hasArgument("ATTR_NAME_DEVICE_CACHE")) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_DEVICE_CACHE", result);
    return result;
  }
  const bool enable = getArgValue("ATTR_NAME_DEVICE_CACHE") == "ATTR_VALUE_DEVICE_CACHE_ENABLED";
  Cache::SetCacheStateForDevice(handle, enable);
  if (enable && getArgValue("ATTR_NAME_CLEAR_DEVICE_CACHE") == "ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE")
    Cache::ClearCacheContentsForDevice(handle);
  return result;
}

Common::shared_ptr<Core::Capability> WriteCacheSettings::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
  CapPtr root(new Core::Capability);
  if (!device) return root;
  const std::string type = device->getValueFor("ATTR_NAME_TYPE");
  if (type == kModRootType) {
    const bool c = Cache::GetCommandCacheState(), d = Cache::GetDefaultCacheFlag();
    CapPtr commandCache = cacheClass("ATTR_NAME_COMMAND_CACHE");
    commandCache->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_COMMAND_CACHE_DISABLED", false, !c)));
    CapPtr enabled(new CapabilityInstance("ATTR_VALUE_COMMAND_CACHE_ENABLED", true, c));
    commandCache->Subscribe(enabled);
    CapPtr defaultFlag = cacheClass("ATTR_NAME_DEVICE_CACHE_DEFAULT");
    defaultFlag->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED", false, !d)));
    defaultFlag->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED", true, d)));
    enabled->Subscribe(defaultFlag);
    root->Subscribe(commandCache);
  } else if (type == kControllerType) {
    const std::string handle = handleOf(*device);
    const bool s = Cache::GetCacheStateForDevice(handle);
    CapPtr deviceCache = cacheClass("ATTR_NAME_DEVICE_CACHE");
    deviceCache->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_DEVICE_CACHE_DISABLED", false, !s)));
    CapPtr enabled(new CapabilityInstance("ATTR_VALUE_DEVICE_CACHE_ENABLED", true, s));
    deviceCache->Subscribe(enabled);
    if (Cache::GetCacheHasContentsForDevice(handle)) {
      CapPtr clear = cacheClass("ATTR_NAME_CLEAR_DEVICE_CACHE");
      clear->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_CLEAR_DEVICE_CACHE_FALSE", true, false)));
      clear->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE", false, false)));
      enabled->Subscribe(clear);
    }
    root->Subscribe(deviceCache);
  }
  return root;
}

Common::shared_ptr<Core::Filter> WriteCacheSettings::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteCacheSettingsFilter);
}

}  // namespace Operations
