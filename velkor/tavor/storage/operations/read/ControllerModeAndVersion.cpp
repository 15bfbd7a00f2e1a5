// Controller and HBA mode, firmware versions, MNP delay and reboot status.
#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/Lists.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerSenseCommands.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PortNames = Interface::StorageMod::Port;
using namespace controller_info;

// Bytes of the controller parameters and of the OOB message interface read here.
constexpr std::size_t kParametersNvramFlags = 123;
constexpr std::size_t kParametersBypassLimit = 224;
constexpr uint32_t kDefaultBypassLimit = 65;

// "0512" -> "5.12", "1234" -> "12.34"; any other length stays as it is.
std::string dottedFamilyVersion(const std::string& version) {
  if (version.size() != 4) return version;
  std::string out;
  if (version[0] != '0') out.push_back(version[0]);
  out.push_back(version[1]);
  out.push_back('.');
  out += version.substr(2);
  return out;
}

}  // namespace

void ReadArrayControllerInfo::publishControllerAndHBAModeInfo(Schema::ArrayController& controller,
                                                              const Bytes& identify, const Bytes& senseFeature,
                                                              bool useSenseFeature) {
  const bool hbaSupported = bitAt(identify, identify::kYetMoreControllerFlags, 25);
  const bool vantleHbaSupported = identify::extraFlag(identify, 5);
  const bool mixedSupported = identify::extraFlag(identify, 12);
  setFlag(controller, AC::ATTR_NAME_HBA_MODE_SUPPORTED, hbaSupported);
  setFlag(controller, AC::ATTR_NAME_VANTLE_HBA_MODE_SUPPORTED, vantleHbaSupported);
  setFlag(controller, AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, mixedSupported);

  if (mixedSupported) {
    set(controller, AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_MIXED);
  } else if (Schema::ArrayController::isControllerModeFieldValid(identify)) {
    const uint8_t mode = u8At(identify, identify::kCurrentControllerMode);
    if (mode > 1) {
      set(controller, AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_UNKNOWN);
      return;
    }
    set(controller, AC::ATTR_NAME_CONTROLLER_MODE,
        mode == 0 ? AC::ATTR_VALUE_CONTROLLER_MODE_VANTLEARRAY : AC::ATTR_VALUE_CONTROLLER_MODE_HBA);
  }
  if (!hbaSupported && !vantleHbaSupported && !mixedSupported) return;

  SenseControllerParameters sense;
  Core::OperationReturn local;
  if (!DeviceCommandReturn::executeCommand(sense, controller, local)) return;
  const Bytes parameters(sense.data(), sense.data() + sense.capacity());

  const FeaturePage cachePage(senseFeature, useSenseFeature, 0x01, 0x01);
  setFlag(controller, AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED,
          cachePage.counts() && cachePage.bit(4, 3));
  if (controller.hasAttributeAndIsTrue(AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED)) {
    const uint32_t limit = u32At(parameters, kParametersBypassLimit);
    set(controller, AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE,
        u32Value(limit != 0 ? limit : kDefaultBypassLimit));
  }
  if (mixedSupported) return;
  const uint8_t nvram = u8At(parameters, kParametersNvramFlags);
  setFlag(controller, AC::ATTR_NAME_HBA_MODE_CHANGED, u8At(identify, identify::kPowerUpNvramFlags) != nvram);
  const bool hbaBit = nvram & 0x08, mixedBit = nvram & 0x04;
  if (vantleHbaSupported) {
    setFlag(controller, AC::ATTR_NAME_HBA_MODE_ENABLED, hbaBit);
    setFlag(controller, AC::ATTR_NAME_HBA_MIXED_MODE_ENABLED, mixedBit);
    const char* pending = AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_UNKNOWN;
    if (hbaBit && !mixedBit) pending = AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA;
    if (!hbaBit && !mixedBit) pending = AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_VANTLEARRAY;
    set(controller, AC::ATTR_NAME_PENDING_CONTROLLER_MODE, pending);
  } else {
    setFlag(controller, AC::ATTR_NAME_HBA_MODE_ENABLED, hbaBit || mixedBit);
  }
}

// The running version is cut at its first NUL and trimmed for every family,
// so that a zero-filled identify (a failed command) publishes no version
// rather than four NUL characters, and a stale version does not stay.
void ReadArrayControllerInfo::publishFirmwareVersion(Schema::ArrayController& controller,
                                                     const std::string& controllerName, const Bytes& identify) {
  std::string running = Common::Trim(textAt(identify, identify::kRamFirmwareRev, 4));
  std::string pending = textAt(identify, identify::kRomFirmwareRev, 4);
  if (bitAt(identify, identify::kExtraControllerFlags, 29))
    running = Common::Trim(textAt(identify, identify::kFirmwareTag, 32));
  if (ControllerIdentity::controllerNameToFamilyString(controllerName) ==
      AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QRB_HOLBRIN)
    running = dottedFamilyVersion(running);
  if (u32At(identify, identify::kFixedStructureLength) > identify::kPendingFirmwareVersion)
    pending = textAt(identify, identify::kPendingFirmwareVersion, 32);
  controller.Clear(AC::ATTR_NAME_FIRMWARE_VERSION);
  publish(controller, AC::ATTR_NAME_FIRMWARE_VERSION, running);
  controller.Clear(AC::ATTR_NAME_FIRMWARE_VERSION_PENDING);
  publish(controller, AC::ATTR_NAME_FIRMWARE_VERSION_PENDING, Common::Trim(pending));
}

void ReadArrayControllerInfo::publishMNPStatusInfo(Core::Device& controller, const Bytes& identify,
                                                   const Bytes& mnpStatus) {
  const bool softwareRaid = controller.getValueFor(AC::ATTR_NAME_IS_SOFTWARE_RAID) == AC::ATTR_VALUE_IS_SOFTWARE_RAID_TRUE;
  controller.Clear(AC::ATTR_NAME_MNP_DELAY);
  const bool vod = controller.getValueFor(AC::ATTR_NAME_VOD_SUPPORTED) == AC::ATTR_VALUE_VOD_SUPPORTED_TRUE;
  if (!vod && !softwareRaid) return;
  const uint16_t delay = identify::configuredLogicalDrives(identify) != 0 ? u16At(mnpStatus, 4) : MNP_DEFAULT;
  publish(controller, AC::ATTR_NAME_MNP_DELAY, decimal(delay));
}

void ReadArrayControllerInfo::publishRebootStatus(Schema::ArrayController& controller, const Bytes& identify) {
  controller.Clear(AC::ATTR_NAME_CONTROLLER_REBOOT_STATUS);
  controller.Clear(AC::ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED);
  uint32_t reasons = 0;
  if (controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS))
    reasons = u32At(identify, identify::kRebootReasons);
  bool firmware = reasons & 0x01, cpld = reasons & 0x02, powerMode = reasons & 0x04, backplane = reasons & 0x08;
  bool oob = reasons & 0x10, sed = reasons & 0x20, relaxedOrdering = reasons & 0x40, cold = reasons & 0x80000000u;
  bool savings = false, performance = false;
  const bool portMode = controller.hasAttributeAndIsTrue(PortNames::ATTR_NAME_PORT_MODE_CHANGED) &&
                        controller.hasAttributeAndIsFalse(AC::ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED);
  if (controller.hasAttributeAndIsTrue(AC::ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL)) backplane = true;
  if (controller.hasAttributeAndIsTrue(AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED)) {
    SenseOOBMessageInterface sense;
    Core::OperationReturn local;
    if (DeviceCommandReturn::executeCommand(sense, controller, local)) {
      const uint8_t* b = sense.data();
      if (sense.capacity() >= 7 && (b[0] != b[4] || b[1] != b[5] || b[2] != b[6])) oob = true;
    }
  }
  if (controller.hasAttribute(AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT)) {
    const std::string v = controller.getValueFor(AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT);
    if (v.find("COLD_") != std::string::npos) cold = true;
    if (v.find("PERFORMANCE") != std::string::npos) {
      performance = true;
      powerMode = savings = false;
    } else if (v.find("POWER_SAVINGS") != std::string::npos) {
      savings = true;
      powerMode = performance = false;
    } else {
      if (v != AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED) powerMode = true;
      savings = performance = false;
    }
  }
  const std::pair<bool, const char*> order[] = {
      {firmware, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_FW_UPDATE},
      {cpld, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_CPLD_UPDATE},
      {powerMode, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE},
      {portMode, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_PORT_MODE_CHANGE},
      {backplane, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_BACKPLANE_DISCOVERY_PROTOCOL},
      {oob, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_OOB_MESSAGING_CHANGE},
      {sed, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_UNLOCKED_SED_WITH_RIS},
      {savings, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_SAVINGS},
      {performance, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_PERFORMANCE},
      {relaxedOrdering, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_PCIE_RELAXED_ORDERING},
  };
  Core::List<Core::AttributeValue> list;
  for (const auto& [on, value] : order)
    if (on) list.push_back(Core::AttributeValue(value));
  if (list.empty())
    list.push_back(Core::AttributeValue(cold ? AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_UNKNOWN
                                             : AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED));
  Core::AttributePublisher::Publish(
      controller, Core::Attribute(AC::ATTR_NAME_CONTROLLER_REBOOT_STATUS, Core::AttributeValue(Common::Any(list))), true);
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED, cold);
}

}  // namespace Operations
