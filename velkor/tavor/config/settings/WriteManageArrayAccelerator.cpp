#include "velkor/tavor/config/settings/WriteManageArrayAccelerator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/config/filters/FilterConfiguredController.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/flash/FilterControllerStatus.h"
#include "velkor/tavor/storage/operations/helpers/CacheConfig.h"
#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"
#include "velkor/tavor/storage/operations/helpers/ControllerFacts.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/helpers/Numbers.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using DevicePtr = Common::shared_ptr<Core::Device>;
using namespace cache_config;

constexpr const char* kRatio = "ATTR_NAME_CACHE_RATIO";
constexpr const char* kReadPercent = "ATTR_NAME_CACHE_RATIO_READ_PERCENT";
constexpr const char* kNoBattery = "ATTR_NAME_NO_BATTERY_WRITE_CACHE";
constexpr const char* kWaitRoom = "ATTR_NAME_WAIT_FOR_CACHE_ROOM";
constexpr const char* kUniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* kBypass = "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE";
constexpr std::size_t kBypassLimitOffset = 224;

bool acceleratorGood(const Core::OperationReturn& r) { return r.getValueFor(R::ATTR_NAME_STATUS) == R::ATTR_VALUE_STATUS_SUCCESS; }

// A failure with a reason: a fresh return of status FAILED.
void failWith(Core::OperationReturn& result, const char* reason) {
  result = Core::OperationReturn();
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue("ATTR_VALUE_STATUS_FAILED")));
  result.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON", Core::AttributeValue(reason)));
}

void invalid(Core::OperationReturn& result, const char* argument) {
  DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argument, result);
}

bool is(const Core::Device& d, const char* name, const char* value) { return d.getValueFor(name) == value; }

}  // namespace

Core::OperationReturn WriteManageArrayAccelerator::visit(Schema::ArrayController& ac) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  const DevicePtr controller = ac.getDevicePtr();
  BMICDevice& bmic = ac;

  // Arguments that cannot be applied are refused before anything is sent.
  const bool ratioAsked = hasArgument(kRatio) || hasArgument(kReadPercent);
  double readShare = 0, writeShare = 0;
  if (hasArgument(kReadPercent)) {
    uint64_t read = 0;
    if (!numbers::parseDecimal(getArgValue(kReadPercent), 100, read)) {
      invalid(result, kReadPercent);
      return result;
    }
    readShare = static_cast<double>(read);
    writeShare = 100 - readShare;
  } else if (hasArgument(kRatio)) {
    if (!cache_ratio::RatioDecoder(getArgValue(kRatio), readShare, writeShare) || readShare + writeShare != 100) {
      invalid(result, kRatio);
      return result;
    }
  }
  uint64_t bypassLimit = 0;
  const bool bypassAsked = hasArgument(kBypass) && facts::isTrue(ac, "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED");
  if (bypassAsked && (!numbers::parseDecimal(getArgValue(kBypass), 65, bypassLimit) || bypassLimit == 0)) {
    invalid(result, kBypass);
    return result;
  }
  for (auto it = beginArgument(); it != endArgument(); ++it) {
    if (it->second.first != kUniqueId) continue;
    unsigned short number = 0;
    if (!cache_ratio::logicalDriveNumberFrom(controller, it->second.first, it->second.second, number)) {
      invalid(result, kUniqueId);  // a request for a logical drive that is not there
      return result;
    }
  }

  bool ratioAllowed = false;
  if (ratioAsked) {
    if (cache_ratio::AcousticCachingExists(controller)) {
      failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_AVAILABLE_WITH_OSTRELVANTLECACHE");
      return result;
    }
    if (is(ac, "ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_TRUE")) {
      failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_SPLIT_CACHE");
      return result;
    }
    ratioAllowed = true;
  }

  SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
  if (!DeviceCommandReturn::executeCommand(sense, bmic, result)) return result;
  std::vector<uint8_t> block(sense.data(), sense.data() + sense.capacity());
  if (block.size() < kMinimumLength) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_FAILURE)));
    return result;
  }

  auto action = Schema::ArrayController::NBWC_CONTROLLER;
  if (hasArgument(kNoBattery)) {
    const std::string v = getArgValue(kNoBattery);
    if (v == "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED") action = Schema::ArrayController::NBWC_NONE;
    else if (v == "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED") action = Schema::ArrayController::NBWC_BATTERY_BACKED;
    else {
      invalid(result, kNoBattery);
      return result;
    }
  }

  const uint16_t total = u16(block, kTotalMemorySize);
  const unsigned shift = block[kShiftFactor] & 0x1F;
  if (ratioAllowed) {
    if (writeShare > Schema::ArrayController::calculateMaxWritePercent(ac, action)) {
      failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_CACHE_RATIO");
      return result;
    }
    const uint64_t scaled = static_cast<uint64_t>(total) << shift;
    const uint64_t writeScaled = static_cast<uint64_t>(static_cast<double>(scaled) * writeShare / 100.0);
    const uint16_t writeSize = static_cast<uint16_t>(writeScaled >> shift);
    put16(block, kWriteCacheSize, writeSize);
    put16(block, kReadCacheSize, readShare > 0 ? static_cast<uint16_t>(total - writeSize) : 0);
  }

  // The logical drives' cache switches and the configuration flags.
  const bool firmwareNoBattery = facts::isTrue(ac, "ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE");
  cache_ratio::CacheDisableMap map;
  if (!map.ReadFrom(block)) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_FAILURE)));
    return result;
  }
  map.clear();
  cache_ratio::CreateCachingEnabledList(controller, map, false);
  bool touched = false, addedCurrent = false;
  for (auto it = beginArgument(); it != endArgument(); ++it) {
    const std::string& name = it->second.first;
    const std::string value = it->second.second.text();
    if (name == kWaitRoom && it->first == SET) {
      if (!ac.hasAttribute(kWaitRoom)) continue;
      if (value == "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE") block[kConfigurationFlags] |= kWaitForCacheRoom;
      if (value == "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE")
        block[kConfigurationFlags] = static_cast<uint8_t>(block[kConfigurationFlags] & ~kWaitForCacheRoom);
    } else if (name == kNoBattery && it->first == SET) {
      if (!firmwareNoBattery) {
        invalid(result, kNoBattery);
        continue;
      }
      if (value == "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED") {
        block[kConfigurationFlags] |= kNoBatteryWriteCache;
      } else if (value == "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED") {
        const int64_t nonBacked = static_cast<int64_t>(u16(block, kNonBackedSize)) << shift;
        const int64_t read = static_cast<int64_t>(u16(block, kReadCacheSize)) << shift;
        if (u16(block, kNonBackedSize) == total || read >= nonBacked)
          block[kConfigurationFlags] = static_cast<uint8_t>(block[kConfigurationFlags] & ~kNoBatteryWriteCache);
        else
          failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_CACHE_RATIO");
      }
    } else if (name == kUniqueId) {
      touched = true;
      if ((it->first == ADD || it->first == REMOVE) && !addedCurrent) {
        cache_ratio::CreateCachingEnabledList(controller, map, true);
        addedCurrent = true;
      }
      unsigned short number = 0;
      if (cache_ratio::logicalDriveNumberFrom(controller, name, it->second.second, number))
        map.set(number, it->first == SET || it->first == ADD);
    }
  }
  bool cachingVolumes = false;
  for (const DevicePtr& ld : logicalDriveFinder(controller))
    if (is(*ld, "ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE") ||
        is(*ld, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"))
      cachingVolumes = true;
  bool writeMap = true;
  if (touched) {
    for (const DevicePtr& ld : logicalDriveFinder(controller)) {
      uint64_t number = 0;
      if (!numbers::parseDecimal(ld->getValueFor("ATTR_NAME_DRIVE_NUMBER"), 0xFFFF, number)) continue;
      if (is(*ld, "ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE")) map.set(number, false);
      else if (is(*ld, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN")) map.set(number, true);
      else if (ld->hasAttribute("ATTR_NAME_ARRAY_ACCELERATOR") &&
               is(*ld, "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"))
        map.set(number, false);
    }
  } else if (ratioAllowed) {
    cache_ratio::CreateCachingEnabledList(controller, map, true);
  } else {
    writeMap = false;
  }
  if (writeMap) {
    block[kDisableFlag] = map.any() ? 0 : 1;
    map.WriteTo(block);
  }
  // Without a good battery (and without no-battery write cache) the whole
  // cache serves reads. A ratio the caller asked for that this would undo
  // is refused rather than reported done.
  const bool noBatteryOn = firmwareNoBattery && (block[kConfigurationFlags] & kNoBatteryWriteCache) != 0;
  const std::string packs = ac.getValueFor("ATTR_NAME_BATTERY_PACK_COUNT");
  const bool batteryGood = ac.hasAttribute("ATTR_NAME_BATTERY_PACK_COUNT") && packs != "0" &&
                           is(ac, "ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK");
  if (!noBatteryOn && !batteryGood && !cachingVolumes && facts::isFalse(ac, "ATTR_NAME_CACHE_DISABLED") &&
      u16(block, kWriteCacheSize) != 0) {
    if (ratioAllowed && writeShare > 0) {
      failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_CACHE_RATIO");
    } else {
      put16(block, kWriteCacheSize, 0);
      put16(block, kReadCacheSize, total);
    }
  }

  if (!acceleratorGood(result)) return result;
  SetControllerCommand<SetControllerCacheConfigStatusTrait> set(block.data(), block.size());
  if (!DeviceCommandReturn::executeCommand(set, bmic, result)) return result;
  cache_ratio::AdjustCacheRatioToIncrement(controller, bmic, result);
  if (!acceleratorGood(result) || !bypassAsked) return result;
  SenseControllerCommand<SenseControllerParametersTrait> senseParameters;
  if (!DeviceCommandReturn::executeCommand(senseParameters, bmic, result)) return result;
  std::vector<uint8_t> parameters(senseParameters.data(), senseParameters.data() + senseParameters.capacity());
  if (parameters.size() < kBypassLimitOffset + 4) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_FAILURE)));
    return result;
  }
  put32(parameters, kBypassLimitOffset, static_cast<uint32_t>(bypassLimit));
  SetControllerCommand<SetControllerParametersTrait> setParameters(parameters.data(), parameters.size());
  DeviceCommandReturn::executeCommand(setParameters, bmic, result);
  return result;
}

// --- availability and capability -------------------------------------------------

namespace {

class WriteManageArrayAcceleratorFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(DevicePtr device) const override {
    const Core::Device& c = *device;
    if (!facts::isTrue(c, "ATTR_NAME_CACHE_OPERATIONS_SUPPORTED"))
      return refuse("ATTR_VALUE_UNAVAILABLE_REASON_CACHE_OPERATIONS_NOT_SUPPORTED",
                    "Cache Operations not supported - ATTR_NAME_CACHE_OPERATIONS_SUPPORTED == FALSE");
    bool cachingVolumes = false;
    for (const DevicePtr& ld : logicalDriveFinder(device))
      if (is(*ld, "ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE") ||
          is(*ld, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"))
        cachingVolumes = true;
    if (c.getValueFor("ATTR_NAME_BATTERY_PACK_COUNT") == "0" &&
        is(c, "ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED") && cachingVolumes) {
      Core::FilterReturn v = refuse("ATTR_VALUE_UNAVAILABLE_REASON_ACOUSTIC_PRESENT_WITHOUT_BATTERY",
                                    "Cannot change the array accel settings when Acoustics is ON with no battery and NBWC enabled");
      v.Receive(Core::Attribute("ATTR_NAME_FIX_ADVICE", "Replace or reconnect the battery"));
      return v;
    }
    Core::FilterReturn verdict = FilterControllerStatus().applyImpl(device);
    if (!verdict.isAvailable()) return verdict;
    verdict = FilterOFAStatus(false).applyImpl(device);
    if (!verdict.isAvailable()) return verdict;
    verdict = FilterConfiguredController().applyImpl(device);
    if (!verdict.isAvailable()) return verdict;
    bool allBypass = true;
    for (const DevicePtr& ld : logicalDriveFinder(device)) {
      bool bypass = false;
      const bool cacheable = cache_ratio::IsLogicalDriveCacheable(ld, bypass);
      allBypass = allBypass && bypass;
      if (is(*ld, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED"))
        return refuse("ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE",
                      "The array has a logical volume with a missing or misconnected cable.");
      if (cacheable) return verdict;
    }
    if (allBypass)
      return refuse("ATTR_VALUE_UNAVAILABLE_REASON_VANTLE_PATH_ENABLED",
                    "Vantle Path is enabled for all volumes on this controller");
    return refuse("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                  "No cacheable volumes - ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA && !ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN "
                  "&& !ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS");
  }

 private:
  static Core::FilterReturn refuse(const char* reason, const char* comment) {
    Core::FilterReturn v(false);
    v.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, reason));
    v.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", comment));
    return v;
  }
};

using CapPtr = Common::shared_ptr<Core::Capability>;

CapPtr acceleratorClass(const char* name, const char* type, bool open) {
  return CapPtr(new CapabilityClass(name, type, "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
                                    open ? "ATTR_VALUE_INSTANCE_RANGE_OPEN" : "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

void acceleratorAttribute(const CapPtr& c, const char* name, const std::string& value) {
  c->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

std::string acceleratorNumber(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  return text;
}

}  // namespace

Common::shared_ptr<Core::Filter> WriteManageArrayAccelerator::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteManageArrayAcceleratorFilter);
}

Common::shared_ptr<Core::Capability> WriteManageArrayAccelerator::getCapabilityPtr(DevicePtr device) {
  CapPtr root(new Core::Capability);
  if (!device) return root;
  const Core::Device& c = *device;
  const bool cacheDisabled = facts::isTrue(c, "ATTR_NAME_CACHE_DISABLED");
  const bool ratioOffered =
      is(c, "ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_FALSE") && !cache_ratio::AcousticCachingExists(device) &&
      facts::isTrue(c, "ATTR_NAME_CACHE_OPERATIONS_SUPPORTED") &&
      ((c.hasAttribute("ATTR_NAME_BATTERY_PACK_COUNT") && c.getValueFor("ATTR_NAME_BATTERY_PACK_COUNT") != "0") ||
       is(c, "ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED")) &&
      !cacheDisabled;
  if (ratioOffered) {
    const unsigned minimumRead = static_cast<uint16_t>(
        100 - static_cast<int>(Schema::ArrayController::calculateMaxWritePercent(c, Schema::ArrayController::NBWC_CONTROLLER)));
    const std::string defaultRatio =
        c.hasAttribute("ATTR_NAME_DEFAULT_CACHE_RATIO") ? c.getValueFor("ATTR_NAME_DEFAULT_CACHE_RATIO") : "ATTR_VALUE_CACHE_RATIO_100_0";
    double currentRead = 0, currentWrite = 0, defaultRead = 0, defaultWrite = 0;
    cache_ratio::RatioDecoder(c.getValueFor("ATTR_NAME_CACHE_RATIO"), currentRead, currentWrite);
    cache_ratio::RatioDecoder(defaultRatio, defaultRead, defaultWrite);
    const unsigned current = static_cast<uint16_t>(currentRead);
    if (minimumRead != 100 || current != 100) {
      CapPtr cls = acceleratorClass("ATTR_NAME_CACHE_RATIO_READ_PERCENT", "ATTR_VALUE_INSTANCE_TYPE_NUMERIC", true);
      acceleratorAttribute(cls, "ATTR_NAME_MINIMUM_VALUE", "0");
      acceleratorAttribute(cls, "ATTR_NAME_MAXIMUM_VALUE", "100");
      acceleratorAttribute(cls, "ATTR_NAME_WRITE_CACHE_RATIO_MINIMUM_VALUE", "0");
      char maximum[32];
      std::snprintf(maximum, sizeof maximum, "%g",
                    Schema::ArrayController::calculateMaxWritePercent(c, Schema::ArrayController::NBWC_BATTERY_BACKED));
      acceleratorAttribute(cls, "ATTR_NAME_WRITE_CACHE_RATIO_MAXIMUM_VALUE", maximum);
      acceleratorAttribute(cls, "ATTR_NAME_CACHE_RATIO_INCREMENT",
                is(c, "ATTR_NAME_ALTERNATE_QRB_CACHE_ALGORITHM", "ATTR_VALUE_ALTERNATE_QRB_CACHE_ALGORITHM_TRUE") ? "50" : "5");
      const unsigned dflt = static_cast<unsigned>(defaultRead) >= minimumRead
                                ? std::min(100u, static_cast<unsigned>(defaultRead))
                                : minimumRead;
      cls->Subscribe(CapPtr(new CapabilityInstance(acceleratorNumber(current), false, true)));
      cls->Subscribe(CapPtr(new CapabilityInstance(acceleratorNumber(dflt), true, false)));
      root->Subscribe(cls);
    }
  }
  CapPtr ids = acceleratorClass("ATTR_NAME_UNIQUE_ID", "ATTR_VALUE_INSTANCE_TYPE_STRING", false);
  for (const DevicePtr& ld : logicalDriveFinder(device)) {
    bool bypass = false;
    if (!cache_ratio::IsLogicalDriveCacheable(ld, bypass) || !ld->hasAttribute("ATTR_NAME_ARRAY_ACCELERATOR")) continue;
    const bool enabled = is(*ld, "ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED");
    ids->Subscribe(CapPtr(new CapabilityInstance(ld->getValueFor("ATTR_NAME_UNIQUE_ID"), enabled, enabled)));
  }
  root->Subscribe(ids);
  if (facts::isTrue(c, "ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE") &&
      facts::isTrue(c, "ATTR_NAME_CACHE_OPERATIONS_SUPPORTED") &&
      (facts::isFalse(c, "ATTR_NAME_IS_SOFTWARE_RAID") || facts::isTrue(c, "ATTR_NAME_CACHE_BOARD_PRESENT")) &&
      !cacheDisabled) {
    const bool enabled = is(c, "ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED");
    CapPtr cls = acceleratorClass(kNoBattery, "ATTR_VALUE_INSTANCE_TYPE_STRING", false);
    cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED", true, !enabled)));
    cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED", false, enabled)));
    root->Subscribe(cls);
  }
  if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableZARNMasking == 0 && c.hasAttribute(kWaitRoom) &&
      !cacheDisabled) {
    const bool on = is(c, kWaitRoom, "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE");
    CapPtr cls = acceleratorClass(kWaitRoom, "ATTR_VALUE_INSTANCE_TYPE_STRING", false);
    cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE", false, on)));
    cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE", true, !on)));
    root->Subscribe(cls);
  }
  if (facts::isTrue(c, "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED") && !cacheDisabled) {
    CapPtr cls = acceleratorClass(kBypass, "ATTR_VALUE_INSTANCE_TYPE_NUMERIC", true);
    acceleratorAttribute(cls, "ATTR_NAME_MAXIMUM_VALUE", "65");
    acceleratorAttribute(cls, "ATTR_NAME_MINIMUM_VALUE", "1");
    uint64_t current = 0;
    numbers::parseDecimal(c.getValueFor(kBypass), 0xFFFFFFFFu, current);
    cls->Subscribe(CapPtr(new CapabilityInstance("65", true, current == 65)));
    if (current != 65) cls->Subscribe(CapPtr(new CapabilityInstance(acceleratorNumber(static_cast<unsigned>(current)), false, true)));
    root->Subscribe(cls);
  }
  return root;
}

}  // namespace Operations
