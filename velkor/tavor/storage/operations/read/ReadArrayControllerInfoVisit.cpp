// The visit of the controller information read: it sends the controller's
// sense commands and calls the publish functions in their fixed order.
//
// Decisions of this implementation, beyond the plain order of the steps:
// - A controller that does not answer IDENTIFY CONTROLLER fails the read
//   and is marked with a communication error; nothing is published from a
//   buffer the firmware never filled.
// - A failed SENSE FEATURE PAGES makes this read use the identify fall-backs
//   instead of finding no page at all.
// - The read sends no bus rescan: listing a controller changes nothing the
//   operating system sees.
// - Late identify words (the extra flags, the encryption status) are read
//   only when the identify structure vouches for them.
// - The RAID mode is the one the controller held when the read started
//   (discovery or the previous read set it); the identity step refreshes it
//   for the steps after it.
#include <string>

#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/CommandBytes.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"
#include "velkor/tavor/storage/operations/read/ControllerNameSets.h"
#include "velkor/tavor/storage/operations/read/ControllerPowerAndCache.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/ControllerMarketingName.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

using namespace controller_info;

namespace {

constexpr const char kUnknownFamily[] = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN";
constexpr const char kCommunicationError[] = "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR";

using GetSenseFeaturePages = SenseSubOperationCommand<SenseFeaturePagesTrait, 0xFFFF0000u>;

// The dwEncryptionStatus word (offset 282), when the identify structure
// reaches past it; 0 otherwise.
uint32_t encryptionStatusOf(const Bytes& identify) {
  return ReadArrayControllerInfo::isExtraControllerFlagsValid(identify) ? u32At(identify, 282) : 0;
}

std::string adapterTypeOf(const std::string& family, const std::string& name) {
  if (family == kUnknownFamily) return "ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER";
  return isHbaModelOf(family, name) ? "ATTR_VALUE_ADAPTER_TYPE_VANTLE_HBA" : "ATTR_VALUE_ADAPTER_TYPE_VANTLE_ARRAY";
}

// The expansion abilities: the transformation values kept on the
// controller and the four support flags; nothing when the sense fails.
void readExpansionAbility(Schema::ArrayController& controller) {
  SenseControllerCommand<SenseExpansionAbilityTrait> command;
  if (!command(controller)) return;
  const Bytes b = commandBytes(command);
  const uint32_t flags = u32At(b, 0);
  controller.setPowerlessTransformSupport((flags & 0x20) != 0);
  controller.setTransformationMemorySize(u32At(b, 4));
  setFlag(controller, "ATTR_NAME_SENSE_SUPPORT_VOLUME_EXPANSION", flags & 0x1);
  setFlag(controller, "ATTR_NAME_SENSE_SUPPORT_STRIPE_MIGRATION", flags & 0x2);
  setFlag(controller, "ATTR_NAME_SENSE_SUPPORT_RAID_MIGRATION", flags & 0x4);
  setFlag(controller, "ATTR_NAME_SENSE_SUPPORT_VOLUME_EXTENSION", flags & 0x8);
}

// Looks for the configured logical drives; false (with the controller's
// state set) when one was written by a newer configuration module.
bool configurationVersionsSupported(Schema::ArrayController& controller, uint16_t logicalDriveCount) {
  uint16_t found = 0;
  for (uint16_t n = 0; n < controller.maxLogicalUnits() && found < logicalDriveCount; ++n) {
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> command(n);
    if (!command(controller)) continue;
    const Bytes b = commandBytes(command);
    if (u16At(b, 10) == 0) continue;
    ++found;
    if (u8At(b, 82) > 20) {
      controller.SetControllerStatusNotOk("ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION");
      return false;
    }
  }
  return true;
}

// The feature publishers in their binding order (a later one reads what
// an earlier one published).
void publishControllerFeatures(Schema::ArrayController& c, const Bytes& identify, const Bytes& senseFeature,
                               bool pages) {
  using R = ReadArrayControllerInfo;
  publishCacheInfo(c, identify, senseFeature, pages);
  publishLUCacheSupport(c, identify, senseFeature, pages);
  publishSoftwareRAIDInfo(c, identify, senseFeature, pages);
  publishRAIDSupport(c, identify, senseFeature, pages);
  publishControllerBackupInfo(c, identify, senseFeature, pages);
  publishControllerConnectivityInfo(c, identify, senseFeature, pages);
  R::publishControllerIOInfo(c, identify, senseFeature, pages);
  publishPowerMode(c, identify, senseFeature, pages);
  R::publishTarrowInfo(c, identify, senseFeature, pages);
  publishPhysicalDriveInfo(c, identify, senseFeature, pages);
  R::publishBackgroundInfo(c, identify, senseFeature, pages);
  R::publishControllerMiscInfo(c, identify, senseFeature, pages);
  publishCommandInfo(c, identify, senseFeature, pages);
  R::publishOOBSupport(c, identify, senseFeature, pages);
  R::publishIdentifyControllerSupportInfo(c, identify, senseFeature, pages);
  R::publishControllerParamsInfo(c, identify, senseFeature, pages);
  R::publishOFAStatusInfo(c, identify, senseFeature, pages);
  publishNVMEInfo(c, identify, senseFeature, pages);
  publishBackplaneDiscoveryProtocolInfo(c, identify, senseFeature, pages);
  publishManufacturingDataInfo(c, identify, senseFeature, pages);
}

// SSD caching limits, from what the feature publishers said of the cache.
void publishSsdCachingLimits(Schema::ArrayController& controller) {
  const unsigned algorithm = controller.getValueFor("ATTR_NAME_SSD_CACHING_VERSION") == "1" ? 2 : 1;
  const uint64_t blocks = Schema::Array::MaxDataVolumePossibleIn512BlocksByAlgo(controller.getDevicePtr(), algorithm);
  publish(controller, "ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB",
          Core::AttributeValue(Common::Any(static_cast<unsigned long>(blocks / 2))));
  publish(controller, "ATTR_NAME_SSD_CACHING_MIN_CACHEABLE_DATA_VOLUME_SIZE_KB",
          Core::AttributeValue(Common::Any(static_cast<unsigned long>(16777216))));
}

// The chain of senses whose failure fails the read: each is sent only while
// the read still succeeds, and its buffer is published only when it came.
void sendLaterSenses(Schema::ArrayController& controller, Core::OperationReturn& result, const Bytes& identify,
                     const Bytes& senseFeature, bool pages, bool vantleMode, const std::string& family) {
  using R = ReadArrayControllerInfo;
  SenseControllerCommand<SenseSubsystemInformationTrait> subsystemCommand;
  if (!DeviceCommandReturn::executeCommand(subsystemCommand, controller, result) || !result) return;
  const Bytes subsystem = commandBytes(subsystemCommand);
  publishSubsystemSystemInfo(controller, subsystem);
  if (R::isExtraControllerFlagsValid(identify))
    set(controller, "ATTR_NAME_CONTROLLER_CURRENT_POWER_MW", u32Value(u32At(subsystem, 1580)));

  SenseControllerCommand<SenseControllerCacheConfigStatusTrait> cacheCommand;
  if (!DeviceCommandReturn::executeCommand(cacheCommand, controller, result) || !result) return;
  const Bytes cache = commandBytes(cacheCommand);
  setFlag(controller, "ATTR_NAME_CACHE_OPERATIONS_SUPPORTED",
          R::areCacheOperationsSupported(identify, cache, senseFeature, pages));
  R::publishAcceleratorInfo(controller, cache, identify, &subsystem, senseFeature, pages);
  publishFenlowBackupInfo(controller, cache);

  SenseControllerCommand<SenseControllerParametersTrait> parametersCommand;
  if (!DeviceCommandReturn::executeCommand(parametersCommand, controller, result) || !result) return;
  publishParameterInfo(controller, identify, commandBytes(parametersCommand), subsystem, senseFeature, pages);

  if (!vantleMode) return;
  SenseControllerCommand<SenseSurfaceStatusTrait> surfaceCommand;
  if (!DeviceCommandReturn::executeCommand(surfaceCommand, controller, result) || !result) return;
  publishSurfaceStatusInfo(controller, identify, commandBytes(surfaceCommand));

  if (family == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QRB_SEDGEL") return;
  SenseControllerCommand<SenseMNPStatusTrait> mnpCommand;
  if (!DeviceCommandReturn::executeCommand(mnpCommand, controller, result) || !result) return;
  R::publishMNPStatusInfo(controller, identify, commandBytes(mnpCommand));
}

}  // namespace

Core::OperationReturn ReadArrayControllerInfo::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  const Common::shared_ptr<Core::OperationContext> context = getOperationContext();
  const bool bottomUp = context && context->isBottomUpReenumerateContext();

  SenseControllerCommand<IdentifyControllerTrait> identifyCommand;
  if (!DeviceCommandReturn::executeCommand(identifyCommand, controller, result) || !result) {
    if (!bottomUp) controller.SetControllerStatusNotOk(kCommunicationError);
    return result;
  }
  const Bytes identify = commandBytes(identifyCommand);
  const bool vantleMode = controller.isVantleArrayMode();
  const std::string controllerName = controller.hasAttribute("ATTR_NAME_CONTROLLER_NAME")
                                         ? controller.getValueFor("ATTR_NAME_CONTROLLER_NAME")
                                         : std::string();
  publishFirmwareVersion(controller, controllerName, identify);

  bool featurePagesSupported = isSenseFeatureSupported(identify);
  Bytes senseFeature(SenseFeaturePagesTrait::size, 0);
  if (featurePagesSupported) {
    GetSenseFeaturePages pages;
    Core::OperationReturn own;
    if (DeviceCommandReturn::executeCommand(pages, controller, own) && own)
      senseFeature = commandBytes(pages);
    else
      featurePagesSupported = false;
  }

  if (bottomUp) {
    if (vantleMode) publishDriveTypeCounts(controller);
    else clearDriveTypeCounts(controller);
    publishRebootStatus(controller, identify);
    return result;
  }

  publish(controller, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
  controller.Clear("ATTR_NAME_CONTROLLER_STATE");
  const std::string family = ControllerIdentity::controllerNameToFamilyString(controllerName);
  set(controller, "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", family);
  set(controller, "ATTR_NAME_CONTROLLER_OEM_ID", ControllerIdentity::controllerNameToOEMIDString(controllerName));
  set(controller, "ATTR_NAME_ADAPTER_TYPE", adapterTypeOf(family, controllerName));

  if (isEarlyFirmwareModel(controllerName) && controller.getValueFor("ATTR_NAME_FIRMWARE_VERSION") == "7.31")
    controller.SetControllerStatusNotOk("ATTR_VALUE_CONTROLLER_STATE_QUISTRAL_731_FIRMWARE_NEEDS_UPGRADE");
  else if (controllerName == "ATTR_VALUE_CONTROLLER_NAME_GENERIC")
    controller.SetControllerStatusNotOk("ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED");
  if (identify::extraFlag(identify, 28))
    controller.SetControllerStatusNotOk("ATTR_VALUE_CONTROLLER_STATE_DIRTY_CACHE_NEEDS_FIRMWARE_DOWNGRADE");

  if (family != kUnknownFamily) {
    const bool canSense = featurePagesSupported ? FeaturePage(senseFeature, true, 4, 1).bit(4, 0)
                                                : bitAt(identify, identify::kYetMoreControllerFlags, 22);
    if (canSense) readExpansionAbility(controller);
    if (isLockoutModel(controllerName)) {
      controller.Clear("ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT");
      if ((encryptionStatusOf(identify) & 0x1) == 0)
        publish(controller, "ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT", "ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE");
    }
    if (identify::evenMoreFlag(identify, 8))
      controller.SetControllerStatusNotOk("ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE");
    setFlag(controller, "ATTR_NAME_PMS_RUNNING", (u16At(identify, 102) & 0x0400) != 0);
    publishControllerAndHBAModeInfo(controller, identify, senseFeature, featurePagesSupported);
    if (vantleMode) publishDisabledConfigInfo(controller, identify);
    const uint16_t logicalDriveCount = identify::configuredLogicalDrives(identify);
    if (controller.hasAttributeAndIs("ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_UNKNOWN")) {
      controller.SetControllerStatusNotOk("ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE");
    } else {
      checkForAbnormalLogicalDriveStatus(controller, identify, logicalDriveCount);
      if (configurationVersionsSupported(controller, logicalDriveCount)) {
        publishIdentifyInfo(controller, identify, senseFeature, featurePagesSupported);
        publishControllerFeatures(controller, identify, senseFeature, featurePagesSupported);
        publishMinStripSize(controller, identify);
        if (controller.hasAttributeAndIsTrue("ATTR_NAME_FAMILY_ID_SUPPORTED"))
          publish(controller, "ATTR_NAME_FAMILY_ID", textAt(identify, 389, 32));
        if (vantleMode && controller.hasAttributeAndIsTrue("ATTR_NAME_SSD_CACHING_SUPPORTED"))
          publishSsdCachingLimits(controller);
        sendLaterSenses(controller, result, identify, senseFeature, featurePagesSupported, vantleMode, family);
      }
    }
    publishOOBInfo(controller);
  }

  if (u32At(identify, 196) > 208) {
    publish(controller, "ATTR_NAME_CONTROLLER_VENDOR_ID", textAt(identify, 200, 8));
    publish(controller, "ATTR_NAME_CONTROLLER_PRODUCT_ID", textAt(identify, 208, 16));
  }
  publish(controller, "ATTR_NAME_MARKETING_NAME", ArrayControllerMarketingNameFor(&controller));
  if (!result) controller.SetControllerStatusNotOk(kCommunicationError);
  publishRebootStatus(controller, identify);
  return result;
}

}  // namespace Operations
