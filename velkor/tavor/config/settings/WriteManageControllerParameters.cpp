#include "velkor/tavor/config/settings/WriteManageControllerParameters.h"
#include "common/ByteView.h"

#include <cstdio>
#include <vector>

#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/config/filters/FilterConfiguredController.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/flash/FilterControllerStatus.h"
#include "velkor/tavor/storage/operations/helpers/ControllerFacts.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/helpers/Numbers.h"
#include "velkor/tavor/storage/operations/helpers/ReadModifyWrite.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;

constexpr std::size_t kRebuildPriority = 14;
constexpr std::size_t kExpandPriority = 15;
constexpr std::size_t kPostPromptTimeout = 120;
constexpr std::size_t kDriveConfigurationFlags = 125;
constexpr std::size_t kMoreNvramFlags = 200;
constexpr std::size_t kBlockEnd = 204;  // the fields written lie below

constexpr uint32_t kRightPhys = 0x20;
constexpr uint32_t kLookForMissingSpares = 0x200;
constexpr uint32_t kNotifyDriverOnEvent = 0x4000;

const char* const kPostPrompt = "ATTR_NAME_POST_PROMPT_TIMEOUT";
const char* const kExpand = "ATTR_NAME_EXPAND_PRIORITY";
const char* const kRebuild = "ATTR_NAME_REBUILD_PRIORITY";
const char* const kDriveWriteCache = "ATTR_NAME_DRIVE_WRITE_CACHE";
const char* const kRightPhysName = "ATTR_NAME_RIGHT_PHYS_ENABLED";
const char* const kMissingSpares = "ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT";
const char* const kNotify = "ATTR_NAME_NOTIFY_DRIVER_ON_EVENT";
const char* const kDelayExtended = "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED";
const char* const kDelay = "ATTR_NAME_SURFACE_ANALYSIS_DELAY";
const char* const kParallelCount = "ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT";

uint8_t rebuildCode(const std::string& v, bool rapid) {
  if (rapid) {
    if (v == "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH") return 0x4C;
    if (v == "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM" || v == "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM") return 0x48;
    if (v == "ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW") return 0x40;
    if (v == "ATTR_VALUE_REBUILD_PRIORITY_LOW") return 0x00;
    return 0x76;
  }
  if (v == "ATTR_VALUE_REBUILD_PRIORITY_HIGH") return 0x76;
  if (v == "ATTR_VALUE_REBUILD_PRIORITY_LOW") return 0x00;
  return 0x40;
}

uint8_t expandCode(const std::string& v) {
  if (v == "ATTR_VALUE_EXPAND_PRIORITY_HIGH") return 0x76;
  if (v == "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM") return 0x40;
  return 0x00;
}

void setBit(uint32_t& flags, uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

// A number argument that fits `maximum`; otherwise the argument is refused.
bool numberArgument(const Core::DeviceOperation& op, const char* name, uint64_t maximum, uint64_t& value,
                    Core::OperationReturn& result) {
  if (numbers::parseDecimal(op.getArgValue(name), maximum, value)) return true;
  DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name, result);
  return false;
}

// A published number of the controller (0 when it publishes none usable).
uint64_t publishedNumber(const Core::Device& device, const char* name, uint64_t maximum) {
  uint64_t v = 0;
  return numbers::parseDecimal(device.getValueFor(name), maximum, v) ? v : 0;
}

bool succeeded(const Core::OperationReturn& r) {
  return r.getValueFor(R::ATTR_NAME_STATUS) == R::ATTR_VALUE_STATUS_SUCCESS;
}

}  // namespace

Core::OperationReturn WriteManageControllerParameters::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));

  // Every number is checked before anything is sent.
  uint64_t postPrompt = 0, delay = 0, count = 0;
  if (hasArgument(kPostPrompt) && !numberArgument(*this, kPostPrompt, 255, postPrompt, result)) return result;
  const bool hasDelayExtended = hasArgument(kDelayExtended), hasDelay = hasArgument(kDelay);
  const bool hasCount = hasArgument(kParallelCount);
  if (hasDelayExtended) {
    if (!numberArgument(*this, kDelayExtended, 0xFFFF, delay, result)) return result;
  } else if (hasDelay) {
    if (!numberArgument(*this, kDelay, 0xFFFF, delay, result)) return result;
  }
  if (hasCount && !numberArgument(*this, kParallelCount, 255, count, result)) return result;

  SenseControllerCommand<SenseControllerParametersTrait> sense;
  if (!DeviceCommandReturn::executeCommand(sense, controller, result)) return result;
  if (!read_modify_write::senseIsWhole(sense, result) || sense.capacity() < kBlockEnd) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_FAILURE)));
    return result;
  }
  std::vector<uint8_t> block(sense.data(), sense.data() + sense.capacity());
  bool changed = false;

  if (hasArgument(kPostPrompt)) {
    block[kPostPromptTimeout] = static_cast<uint8_t>(postPrompt);
    changed = true;
  }
  if (hasArgument(kExpand)) {
    block[kExpandPriority] = expandCode(getArgValue(kExpand));
    changed = true;
  }
  if (hasArgument(kRebuild)) {
    block[kRebuildPriority] = rebuildCode(getArgValue(kRebuild), facts::isTrue(controller, "ATTR_NAME_RAPID_REBUILD_SUPPORTED"));
    changed = true;
  }
  if (hasArgument(kDriveWriteCache)) {
    if (facts::isTrue(controller, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT")) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kDriveWriteCache, result);
      return result;
    }
    if (getArgValue(kDriveWriteCache) == "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED")
      block[kDriveConfigurationFlags] |= 0x01;
    else
      block[kDriveConfigurationFlags] &= static_cast<uint8_t>(~0x01);
    changed = true;
  }
  uint32_t nvram = common::ByteView(block).u32le(kMoreNvramFlags).value_or(0);
  if (hasArgument(kRightPhysName) && facts::isTrue(controller, "ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED")) {
    setBit(nvram, kRightPhys, getArgValue(kRightPhysName) == "ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE");
    changed = true;
  }
  if (hasArgument(kMissingSpares) && facts::isTrue(controller, "ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED")) {
    // The controller reads a clear bit as "look for missing spares": write
    // it the same way, so that the value written is the value read back.
    setBit(nvram, kLookForMissingSpares, getArgValue(kMissingSpares) == "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE");
    changed = true;
  }
  if (hasArgument(kNotify) && facts::isTrue(controller, "ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED")) {
    setBit(nvram, kNotifyDriverOnEvent, getArgValue(kNotify) != "ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_FALSE");
    changed = true;
  }
  common::ByteWriter(block).u32le(kMoreNvramFlags, nvram);

  if (changed) {
    SetControllerCommand<SetControllerParametersTrait> set(block.data(), block.size());
    if (!DeviceCommandReturn::executeCommand(set, controller, result)) return result;
  }

  if (!succeeded(result) || (!hasDelayExtended && !hasDelay && !hasCount)) return result;
  std::vector<uint8_t> surface(512, 0);
  uint64_t wDelay = 30;
  if (hasDelayExtended)
    wDelay = std::min<uint64_t>(delay, SURFACE_DELAY_MAX_EX);
  else if (hasDelay)
    wDelay = std::min<uint64_t>(delay, SURFACE_DELAY_MAX) * 10;
  else if (controller.hasAttribute(kDelayExtended))
    wDelay = publishedNumber(controller, kDelayExtended, 0xFFFF);
  else if (controller.hasAttribute(kDelay))
    wDelay = publishedNumber(controller, kDelay, 0xFFFF / 10) * 10;
  surface[0] = static_cast<uint8_t>(wDelay);
  surface[1] = static_cast<uint8_t>(wDelay >> 8);
  if (hasCount && controller.getValueFor("ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED") ==
                      "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE" &&
      controller.hasAttribute("ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT")) {
    const uint64_t maximum = publishedNumber(controller, "ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", 255);
    surface[2] = static_cast<uint8_t>(count > maximum ? maximum : count == 0 ? 1 : count);
  }
  SetControllerCommand<SetSurfaceAnalysisDelayTrait> setDelay(surface.data(), surface.size());
  DeviceCommandReturn::executeCommand(setDelay, controller, result);
  return result;
}

// --- availability and capability ------------------------------------------------

namespace {

class WriteManageControllerParametersFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict = FilterControllerStatus().applyImpl(device);
    if (!verdict.isAvailable()) return verdict;
    verdict = FilterOFAStatus(false).applyImpl(device);
    if (!verdict.isAvailable()) return verdict;
    if (device->getValueFor("ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED") !=
        "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE")
      verdict = FilterConfiguredController().applyImpl(device);
    return verdict;
  }
};

using CapPtr = Common::shared_ptr<Core::Capability>;

CapPtr argumentClass(const char* name, const char* type, bool open) {
  return CapPtr(new CapabilityClass(name, type, "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
                                    open ? "ATTR_VALUE_INSTANCE_RANGE_OPEN" : "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

void addInstance(const CapPtr& cls, const std::string& value, bool isDefault, bool isCurrent) {
  cls->Subscribe(CapPtr(new CapabilityInstance(value, isDefault, isCurrent)));
}

void limits(const CapPtr& cls, const std::string& maximum, const std::string& minimum) {
  if (!maximum.empty()) cls->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", Core::AttributeValue(maximum)));
  if (!minimum.empty()) cls->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", Core::AttributeValue(minimum)));
}

// Current then default, or one instance when they are the same text.
void mergedInstances(const CapPtr& cls, const std::string& current, const std::string& fallback) {
  if (current == fallback) {
    addInstance(cls, current, true, true);
  } else {
    addInstance(cls, current, false, true);
    addInstance(cls, fallback, true, false);
  }
}

void twoValued(const CapPtr& root, const Core::Device& c, const char* name, const char* first, const char* second,
               bool firstIsDefault) {
  CapPtr cls = argumentClass(name, "ATTR_VALUE_INSTANCE_TYPE_STRING", false);
  const bool firstCurrent = c.getValueFor(name) == first;
  addInstance(cls, first, firstIsDefault, firstCurrent);
  addInstance(cls, second, !firstIsDefault, !firstCurrent);
  root->Subscribe(cls);
}

}  // namespace

Common::shared_ptr<Core::Filter> WriteManageControllerParameters::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteManageControllerParametersFilter);
}

Common::shared_ptr<Core::Capability> WriteManageControllerParameters::getCapabilityPtr(
    Common::shared_ptr<Core::Device> device) {
  CapPtr root(new Core::Capability);
  if (!device) return root;
  const Core::Device& c = *device;
  if (FilterConfiguredController().applyImpl(device).isAvailable()) {
    auto* controller = dynamic_cast<Schema::ArrayController*>(device.get());
    if (controller != nullptr &&
        (controller->getTransformationMemorySize() != 0 || controller->getPowerlessTransformSupport())) {
      CapPtr cls = argumentClass(kExpand, "ATTR_VALUE_INSTANCE_TYPE_STRING", false);
      const std::string current = c.getValueFor(kExpand);
      for (const char* v : {"ATTR_VALUE_EXPAND_PRIORITY_HIGH", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM",
                            "ATTR_VALUE_EXPAND_PRIORITY_LOW"})
        addInstance(cls, v, std::string(v) == "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM", current == v);
      root->Subscribe(cls);
    }
    {
      CapPtr cls = argumentClass(kRebuild, "ATTR_VALUE_INSTANCE_TYPE_STRING", false);
      const std::string current = c.getValueFor(kRebuild);
      if (c.getValueFor("ATTR_NAME_RAPID_REBUILD_SUPPORTED") == "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE") {
        for (const char* v : {"ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH",
                              "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW"})
          addInstance(cls, v, std::string(v) == "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH", current == v);
      } else {
        for (const char* v : {"ATTR_VALUE_REBUILD_PRIORITY_HIGH", "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM",
                              "ATTR_VALUE_REBUILD_PRIORITY_LOW"})
          addInstance(cls, v, std::string(v) == "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM", current == v);
      }
      root->Subscribe(cls);
    }
    {
      CapPtr cls = argumentClass(kPostPrompt, "ATTR_VALUE_INSTANCE_TYPE_TIME", true);
      limits(cls, "255", "0");
      addInstance(cls, c.getValueFor(kPostPrompt), false, true);
      addInstance(cls, "15", true, false);
      root->Subscribe(cls);
    }
    if (c.hasAttribute(kDelay)) {
      const bool update = c.getValueFor("ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE") ==
                          "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE";
      CapPtr coarse = argumentClass(kDelay, "ATTR_VALUE_INSTANCE_TYPE_TIME", true);
      limits(coarse, "30", "0");
      mergedInstances(coarse, c.getValueFor(kDelay), update ? "15" : "3");
      root->Subscribe(coarse);
      CapPtr fine = argumentClass(kDelayExtended, "ATTR_VALUE_INSTANCE_TYPE_TIME", true);
      limits(fine, "300", "0");
      mergedInstances(fine, c.getValueFor(kDelayExtended), update ? "150" : "30");
      root->Subscribe(fine);
    }
    if (c.getValueFor("ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED") == "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE" &&
        c.hasAttribute(kParallelCount) && c.hasAttribute("ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT")) {
      CapPtr cls = argumentClass(kParallelCount, "ATTR_VALUE_INSTANCE_TYPE_NUMERIC", true);
      limits(cls, c.getValueFor("ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT"), "1");
      addInstance(cls, c.getValueFor(kParallelCount), false, true);
      addInstance(cls, "1", true, false);
      root->Subscribe(cls);
    }
    if (c.hasAttribute(kDriveWriteCache) && !facts::isTrue(c, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT"))
      twoValued(root, c, kDriveWriteCache, "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED",
                "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED", false);
  }
  if (c.getValueFor("ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED") == "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE")
    twoValued(root, c, kRightPhysName, "ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE", "ATTR_VALUE_RIGHT_PHYS_ENABLED_FALSE",
              false);
  if (facts::isTrue(c, "ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED"))
    twoValued(root, c, kMissingSpares, "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE",
              "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE", true);
  if (facts::isTrue(c, "ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED"))
    twoValued(root, c, kNotify, "ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_TRUE", "ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_FALSE",
              false);
  return root;
}

}  // namespace Operations
