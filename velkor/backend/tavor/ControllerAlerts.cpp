// The alerts of a library controller, derived from its library device's
// attributes in a fixed order. The single-attribute rules are the data of
// ControllerAlertRules; the tests that combine attributes are here.
//
// A run first removes the alerts an earlier run raised, so that an alert
// whose condition has cleared goes, and one raised again carries the level
// and text of its present condition.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/ControllerAlertRules.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/AttributeTranslation.h"
#include "velkor/model/DeviceAlerts.h"
#include "velkor/support/StorDebug.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/DeviceFinder.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

bool hasValue(const DevicePtr& d, const char* name, const char* value) { return d->hasAttributeAndIs(name, value); }

// The true test, for which a value shorter than the name reads as false.
bool hasTrue(const DevicePtr& d, const char* name) {
  try {
    return d->hasAttributeAndIsTrue(name);
  } catch (const std::out_of_range&) {
    return false;
  }
}

void raiseAlert(VelkAdapter& adapter, const DevicePtr& device, const char* message, int32_t level, int32_t code) {
  DeviceAlerts::create(&adapter, &adapter, device, message, static_cast<EnumDeviceAlertLevel>(level), code);
}

void raiseAlert(VelkAdapter& adapter, const DevicePtr& device, const ControllerAlertText& alert) {
  raiseAlert(adapter, device, alert.message, alert.level, alert.code);
}

void raiseGroup(VelkAdapter& adapter, const DevicePtr& device, ControllerAlertGroup group) {
  for (size_t i = 0; i < group.count; ++i) {
    const ControllerAlertRule& rule = group.rules[i];
    if (hasValue(device, rule.attribute, rule.value)) raiseAlert(adapter, device, rule.message, rule.level, rule.code);
  }
}

// The alerts an earlier run left on the controller.
void removeEarlierAlerts(VelkAdapter& adapter) {
  std::vector<RaidObject*> stale;
  for (RaidObject* child : adapter.childList())
    if (child->isInstanceOf("DeviceAlerts") &&
        controller_alerts::isControllerAlertCode(static_cast<DeviceAlerts*>(child)->getDeviceAlertsCode()))
      stale.push_back(child);
  for (RaidObject* child : stale) adapter.deleteChild(child);
}

// Every device below (and including) start of type "ATTR_VALUE_TYPE_LOGICAL_DRIVE"
// with the given attribute values, appended to found.
void findLogicalDrives(const DevicePtr& start, std::initializer_list<std::pair<const char*, const char*>> criteria,
                       Core::DeviceList& found) {
  Core::DeviceFinder finder(start);
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_LOGICAL_DRIVE")));
  for (const auto& [name, value] : criteria) finder.AddAttribute(Core::Attribute(name, Core::AttributeValue(value)));
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
}

bool failedDeviceAlert(VelkAdapter& adapter, const DevicePtr& device) {
  const std::string status = device->getValueFor("ATTR_NAME_STATUS");
  ControllerAlertText alert = controller_alerts::failedController(status.c_str());
  std::string message = alert.message;
  if (controller_alerts::isLockedUp(status.c_str())) {
    std::string code;
    if (GetValueForAttribute(device, "ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", code)) {
      const auto lockup = Conversion::toNumber<unsigned short>(code);
      if (lockup != 0) message += "|" + Conversion::hexToString<unsigned short>(lockup) + "h";
    }
  }
  raiseAlert(adapter, device, message.c_str(), alert.level, alert.code);
  return true;
}

}  // namespace

bool TavorAdapterLine::cacheNotEnabledForAnyLogicalDrive(const VelkAdapter& adapter) const {
  const DevicePtr d = adapter.getVantleArrayAdapterDevicePtr();
  if (!hasValue(d, "ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED")) return false;
  const bool drivesPresent = !hasValue(d, "ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0");
  if (hasValue(d, "ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA")) return false;
  if (!d->hasAttribute("ATTR_NAME_CONTROLLER_MODE") &&
      hasValue(d, "ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"))
    return false;
  std::string text;
  if (!GetValueForAttribute(d, "ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", text)) return drivesPresent;
  const auto dataCount = Conversion::toNumber<unsigned long>(text);

  Core::DeviceList primaries;
  findLogicalDrives(d, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY"}},
                    primaries);
  const unsigned long eligible = dataCount + static_cast<unsigned long>(primaries.size());
  if (eligible == 0) return false;

  Core::DeviceList bypassing;
  findLogicalDrives(d,
                    {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                     {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"}},
                    bypassing);
  findLogicalDrives(d,
                    {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY"},
                     {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"}},
                    bypassing);
  if (bypassing.size() == eligible) return false;
  return drivesPresent;
}

void TavorAdapterLine::portSummary(VelkAdapter& adapter) const {
  const DevicePtr d = adapter.getVantleArrayAdapterDevicePtr();
  Core::DeviceFinder finder(d);
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_PORT")));
  Core::DeviceList ports;
  finder.find(ports, Core::DeviceFinder::DIRECTION_DOWN);

  bool pendingModeChange = false, mixedOrHba = false, ableToRunHba = false;
  for (const DevicePtr& port : ports) {
    if (hasValue(port, "ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE")) pendingModeChange = true;
    if (hasValue(port, "ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_MIXED") ||
        hasValue(port, "ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"))
      mixedOrHba = true;
    const auto bitmap = Conversion::toNumber<unsigned char>(port->getValueFor("ATTR_NAME_PORT_MODE_SUPPORT_BITMAP"));
    if ((bitmap & 2u) != 0) ableToRunHba = true;
    adapter.connectorHasOneMode_ = hasValue(port, "ATTR_NAME_PORT_HAS_ONE_MODE", "ATTR_VALUE_PORT_HAS_ONE_MODE_TRUE");
  }

  if (!hasValue(d, "ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_UNKNOWN") && pendingModeChange)
    raiseAlert(adapter, d, controller_alerts::kPortModePending);
  if (hasTrue(d, "ATTR_NAME_ENCRYPTION_ENABLED") && mixedOrHba) raiseAlert(adapter, d, controller_alerts::kEncryptionExposed);
  std::string count;
  if (ableToRunHba && GetValueForAttribute(d, "ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", count) &&
      Conversion::toNumber<unsigned long>(count) != 0)
    raiseAlert(adapter, d, controller_alerts::kHbaModeWithLogicals);
}

Ret TavorAdapterLine::deriveAlerts(VelkAdapter& adapter) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::getDeviceAlerts");
  Ret ret(0);
  if (adapter.getFeature(featVantleArrayController) != 1) {
    ret.returnCode = Ret::kNotSupported;
    return ret;
  }
  const DevicePtr d = adapter.getVantleArrayAdapterDevicePtr();
  if (!d) return ret;
  removeEarlierAlerts(adapter);

  const std::string type = d->getValueFor("ATTR_NAME_TYPE");
  if (type == "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER") {
    failedDeviceAlert(adapter, d);
    return ret;
  }
  if (type != "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") return ret;

  using namespace controller_alerts;
  std::string text;
  if (GetValueForAttribute(d, "ATTR_NAME_CACHE_ARRAY_COUNT", text) && Conversion::toNumber<unsigned short>(text) != 0)
    raiseAlert(adapter, d, kQuickstowInUse);
  if (hasValue(d, "ATTR_NAME_CORBEL_CACHE_SUPPORTED", "ATTR_VALUE_CORBEL_CACHE_SUPPORTED_TRUE") &&
      hasValue(d, "ATTR_NAME_CORBEL_CACHE_INSTALLED", "ATTR_VALUE_CORBEL_CACHE_INSTALLED_FALSE"))
    raiseAlert(adapter, d, kWriteCacheMissing);
  bool cacheProblem = false;
  if (!hasValue(d, "ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_CORBEL_CACHE") &&
      hasValue(d, "ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM")) {
    raiseAlert(adapter, d, kCacheProblem);
    cacheProblem = true;
  }
  if (hasValue(d, "ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0")) raiseAlert(adapter, d, kNoDrives);
  raiseGroup(adapter, d, nvramChecksum());
  raiseGroup(adapter, d, battery());
  raiseGroup(adapter, d, cacheState());
  if (cacheProblem && hasValue(d, "ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_DIRVA"))
    raiseAlert(adapter, d, kCacheError);
  raiseGroup(adapter, d, cacheFlags());
  if (cacheNotEnabledForAnyLogicalDrive(adapter)) raiseAlert(adapter, d, kCacheNotEnabled);
  raiseGroup(adapter, d, controllerState());
  raiseGroup(adapter, d, redundancyState());
  raiseGroup(adapter, d, disabledConfiguration());
  raiseGroup(adapter, d, singleFlags());
  raiseGroup(adapter, d, powerModeReboot());
  if (hasTrue(d, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED")) portSummary(adapter);
  return ret;
}

bool TavorAdapterLine::runsAsHba(const VelkAdapter& adapter) const {
  const DevicePtr d = adapter.getVantleArrayAdapterDevicePtr();
  return d && hasValue(d, "ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA");
}
