// The task, scan, sanitize and power settings of a library controller. The
// settings that turn a value text into a code are one table; the flags and
// numbers follow in code, in the order the rows stand.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/AttributeTranslation.h"
#include "velkor/tavor/common/Conversion.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

using CodeSetter = void (*)(VelkAdapter&, int32_t);

template <auto Member>
void setCode(VelkAdapter& a, int32_t value) {
  a.*Member = static_cast<std::remove_reference_t<decltype(a.*Member)>>(value);
}

struct ValueCode {
  const char* value;
  int32_t code;
};

// A value read whose text picks a code; another text leaves the property.
struct CodeRow {
  const char* attribute;
  CodeSetter set;
  std::initializer_list<ValueCode> codes;
};

void applyCodes(VelkAdapter& a, const DevicePtr& d, const CodeRow& row) {
  std::string text;
  if (!GetValueForAttribute(d, row.attribute, text)) return;
  for (const ValueCode& c : row.codes)
    if (text == c.value) {
      row.set(a, c.code);
      return;
    }
}

int32_t decimal(const std::string& text) { return static_cast<int32_t>(Conversion::toNumber<int64_t>(text)); }

}  // namespace

void TavorAdapterLine::readTaskSettings(VelkAdapter& a, bool refresh) {
  const DevicePtr d = a.getVantleArrayAdapterDevicePtr();
  if (!d) return;
  std::string text;
  auto read = [&](const char* name) { return GetValueForAttribute(d, name, text); };
  auto readFlag = [&](const char* name, const char* trueText, bool& flag) {
    if (read(name)) flag = text == trueText;
  };

  const CodeRow rebuild = {"ATTR_NAME_REBUILD_PRIORITY", &setCode<&VelkAdapter::rebuildPriority_>,
                           {{"ATTR_VALUE_REBUILD_PRIORITY_LOW", 0},
                            {"ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW", 0},
                            {"ATTR_VALUE_REBUILD_PRIORITY_MEDIUM", 1},
                            {"ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM", 1},
                            {"ATTR_VALUE_REBUILD_PRIORITY_HIGH", 2},
                            {"ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH", 2},
                            {"ATTR_VALUE_REBUILD_PRIORITY_MEDIUM_HIGH", 3},
                            {"ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH", 3}}};
  const CodeRow expand = {"ATTR_NAME_EXPAND_PRIORITY", &setCode<&VelkAdapter::expandPriority_>,
                          {{"ATTR_VALUE_EXPAND_PRIORITY_LOW", 0},
                           {"ATTR_VALUE_EXPAND_PRIORITY_MEDIUM", 1},
                           {"ATTR_VALUE_EXPAND_PRIORITY_HIGH", 2}}};
  applyCodes(a, d, rebuild);
  applyCodes(a, d, expand);

  if (read("ATTR_NAME_SURFACE_ANALYSIS_DELAY")) a.consistencyCheckDelay_ = decimal(text);
  if (read("ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED")) {
    const bool supported = text == "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE";
    if (!refresh || supported) a.parallelConsistency_ = supported;
  }
  if (read("ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT")) a.maxParallelConsistencyChecks_ = decimal(text);
  if (read("ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT")) a.parallelConsistencyCheckCount_ = decimal(text);
  readFlag("ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED",
           a.inconsistencyRepairPolicy_);
  readFlag("ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
           "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE",
           a.consistencyCheckInconsistencyNotification_);

  if (read("ATTR_NAME_QUEUE_DEPTH")) {
    std::string readableName, readable;
    TranslateAttributesPair("ATTR_NAME_QUEUE_DEPTH", text, readableName, readable);
    a.queueDepth_ = static_cast<EnumQueueDepth>(readable == "Automatic" ? 0 : decimal(readable));
  }
  if (read("ATTR_NAME_MNP_DELAY")) a.monitorAndPerformanceDelay_ = decimal(text);
  readFlag("ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED", a.elevatorSort_);
  readFlag("ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED",
           a.degradedPerformanceOptimization_);
  if (read("ATTR_NAME_POST_PROMPT_TIMEOUT")) a.postPromptTimeout_ = decimal(text);

  // Power modes, with the sanitize lock between the configured and the
  // operational mode (read by a refresh only while sanitize is supported).
  const std::initializer_list<ValueCode> powerCodes = {{"ATTR_VALUE_POWER_MODE_LOW", 1},
                                                       {"ATTR_VALUE_POWER_MODE_LOW_AUTOMATED", 2},
                                                       {"ATTR_VALUE_POWER_MODE_PERFORMANT", 3}};
  applyCodes(a, d, {"ATTR_NAME_POWER_MODE_CONFIGURED", &setCode<&VelkAdapter::controllerPowerMode_>, powerCodes});
  if (!refresh || a.getFeature(featControllerSanitizeSupport) == 1) {
    applyCodes(a, d, {"ATTR_NAME_SANITIZE_LOCK", &setCode<&VelkAdapter::sanitizeLockSetting_>,
                      {{"ATTR_VALUE_SANITIZE_LOCK_NONE", 0},
                       {"ATTR_VALUE_SANITIZE_LOCK_FREEZE", 1},
                       {"ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE", 2}}});
    applyCodes(a, d, {"ATTR_NAME_PENDING_SANITIZE_LOCK", &setCode<&VelkAdapter::pendingSanitizeLockSetting_>,
                      {{"ATTR_VALUE_PENDING_SANITIZE_LOCK_NONE", 0},
                       {"ATTR_VALUE_PENDING_SANITIZE_LOCK_FREEZE", 1},
                       {"ATTR_VALUE_PENDING_SANITIZE_LOCK_ANTIFREEZE", 2}}});
    const bool changed = d->hasAttributeAndIs("ATTR_NAME_SANITIZE_LOCK_CHANGED", "ATTR_VALUE_SANITIZE_LOCK_CHANGED_TRUE");
    if (refresh || changed) a.sanitizeLockSettingChanged_ = changed;
  }
  applyCodes(a, d,
             {"ATTR_NAME_POWER_MODE_OPERATIONAL", &setCode<&VelkAdapter::controllerPowerModeOperational_>, powerCodes});
  if (read("ATTR_NAME_POWER_MODE_WARNING_REBOOT"))
    a.powerModeRebootRequired_ = text != "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED";
  struct Support {
    const char* name;
    const char* trueText;
    const char* falseText;
    bool VelkAdapter::*flag;
  };
  static const Support kSupport[] = {
      {"ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED_SUPPORTED_TRUE",
       "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED_SUPPORTED_FALSE", &VelkAdapter::controllerlowAutomatedPowerModeSupport_},
      {"ATTR_NAME_POWER_MODE_LOW_SUPPORTED", "ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_TRUE",
       "ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_FALSE", &VelkAdapter::controllerlowPowerModeSupport_},
      {"ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED", "ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_TRUE",
       "ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_FALSE", &VelkAdapter::controllerPerformantPowerModeSupport_},
  };
  for (const Support& s : kSupport)
    if (read(s.name)) {
      if (text == s.trueText) a.*s.flag = true;
      if (text == s.falseText) a.*s.flag = false;
    }
  if (!refresh && read("ATTR_NAME_POWER_CONSUMPTION"))
    a.controllerPowerConsumption_ = text == "0" ? std::string("Not Available") : text;
  if (read("ATTR_NAME_SURVIVAL_MODE_ENABLED"))
    a.controllerSurvivalMode_ = static_cast<EnumSurvivalMode>(text == "ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE" ? 1 : 0);
  readFlag("ATTR_NAME_SURVIVAL_MODE_CONFIGURABLE", "ATTR_VALUE_SURVIVAL_MODE_CONFIGURABLE_TRUE",
           a.survivalModeConfigurable_);

  // Performance profile.
  if (d->hasAttribute("ATTR_NAME_PERFORMANCE_PROFILE")) {
    for (const ValueCode& c : {ValueCode{"ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT", 0},
                               ValueCode{"ATTR_VALUE_PERFORMANCE_PROFILE_VOD", 21},
                               ValueCode{"ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM", 29}})
      if (d->hasAttributeAndIs("ATTR_NAME_PERFORMANCE_PROFILE", c.value)) {
        a.performanceMode_ = static_cast<EnumPerformanceMode>(c.code);
        break;
      }
  }
  a.supportedPerformanceModes_ |= 0x20200001u;

  // Surface analysis mode and the flexible latency setting, one block.
  if (d->hasAttribute("ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE")) {
    if (d->getValueFor("ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE") != "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE") {
      a.consistencyCheckMode_ = static_cast<EnumConsistencyCheckMode>(2);
    } else {
      uint32_t delay = 0;
      if (read("ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED"))
        delay = static_cast<uint32_t>(decimal(text)) / 10u;
      else if (read("ATTR_NAME_SURFACE_ANALYSIS_DELAY"))
        delay = static_cast<uint32_t>(decimal(text));
      a.consistencyCheckDelay_ = static_cast<int32_t>(delay);
      a.consistencyCheckMode_ = static_cast<EnumConsistencyCheckMode>(delay != 0 ? 1 : 0);
    }
    applyCodes(a, d, {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", &setCode<&VelkAdapter::latency_>,
                      {{"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT", 0},
                       {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250", 1},
                       {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100", 2},
                       {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50", 3},
                       {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30", 4},
                       {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10", 5}}});
  }
}
