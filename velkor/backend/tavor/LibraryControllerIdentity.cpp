// The identity, state and modes of a library controller from its library
// device. The plain text rows are a table (attribute, where the text goes,
// what an absent attribute gives, whether a refresh re-reads the row); the
// rows that combine attributes follow it in code.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "velkor/backend/TextEdits.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/AttributeTranslation.h"
#include "velkor/support/StorDebug.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/DeviceOperation.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

// The float-truncated conversion: a decimal floating-point text rounded to
// single precision and truncated toward zero; out of range gives INT32_MIN.
int32_t floatTruncated(const std::string& text) {
  const float f = static_cast<float>(std::strtod(text.c_str(), nullptr));
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

// The decimal conversion: a 64-bit value that stops at the 64-bit limits.
int64_t decimal64(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t value = 0;
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  return negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
}

template <size_t N>
void putText(char (&field)[N], const std::string& text, size_t maxChars = N - 1) {
  const size_t n = std::min(text.size(), std::min(maxChars, N - 1));
  text.copy(field, n);
  field[n] = '\0';
}

bool read(const DevicePtr& d, const char* name, std::string& value) { return GetValueForAttribute(d, name, value); }

const char* kNoBootVolume = "00000000000000000000000000000000";

}  // namespace

void TavorAdapterLine::readIdentity(VelkAdapter& a, bool refresh) {
  const DevicePtr d = a.getVantleArrayAdapterDevicePtr();
  if (!d) return;
  std::string text;

  // Status and state: the first matching status text decides.
  struct Status {
    const char* text;
    int code;
  };
  static const Status kStatuses[] = {
      {"ATTR_VALUE_STATUS_OK", 0},
      {"ATTR_VALUE_STATUS_NOT_OK", 14},
      {"ATTR_VALUE_STATUS_LOCKED_UP", 9},
      {"ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT", 10},
      {"ATTR_VALUE_STATUS_MISSING_NODE", 11},
      {"ATTR_VALUE_STATUS_COMMUNICATION_FAILED", 5},
      {"ATTR_VALUE_STATUS_OFFLINE", 7},
      {"ATTR_VALUE_STATUS_POWEROFF", 12},
  };
  static const Status kStates[] = {
      {"ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR", 3},
      {"ATTR_VALUE_CONTROLLER_STATE_HBA_HAS_NO_ACCESS_ID", 4},
      {"ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM", 1},
      {"ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE", 5},
      {"ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED", 6},
      {"ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED", 2},
      {"ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION", 8},
  };
  int status = 6;
  for (const Status& s : kStatuses)
    if (d->hasAttributeAndIs("ATTR_NAME_STATUS", s.text)) {
      status = s.code;
      break;
    }
  a.adapterStatus_ = static_cast<EnumControllerStatus>(status);
  if (status == 14) {
    int state = 255;
    for (const Status& s : kStates)
      if (d->hasAttributeAndIs("ATTR_NAME_CONTROLLER_STATE", s.text)) {
        state = s.code;
        break;
      }
    a.adapterState_ = static_cast<EnumControllerState>(state);
    if (state == 255 && !refresh && d->hasAttribute("ATTR_NAME_CONTROLLER_STATE"))
      VelkErrorPrintf(__FILE__, __LINE__, "Controller state is %s",
                      d->getValueFor("ATTR_NAME_CONTROLLER_STATE").c_str());
  } else if (status == 9) {
    a.failedControllerLockupCode_ = "Not Applicable";
    if (d->hasAttribute("ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE")) {
      const auto code =
          Conversion::toNumber<unsigned short>(d->getValueFor("ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE"));
      if (code != 0) a.failedControllerLockupCode_ = Conversion::hexToString<unsigned short>(code) + "h";
    }
  } else if (status == 6 && !refresh && d->hasAttribute("ATTR_NAME_STATUS") &&
             !d->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNKNOWN")) {
    VelkErrorPrintf(__FILE__, __LINE__, "Controller status is %s", d->getValueFor("ATTR_NAME_STATUS").c_str());
  }

  // Names and identity texts.
  if (read(d, "ATTR_NAME_CONTROLLER_NAME", text)) {
    Replace(text, "ATTR_VALUE_CONTROLLER_NAME_", "");
    a.extendedControllerName_ = text;
  }
  putText(a.deviceVendor_, read(d, "ATTR_NAME_CONTROLLER_VENDOR_ID", text) ? text : std::string("Unknown"));
  std::string model;
  if (read(d, "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", text)) {
    std::string readableName, readable;
    TranslateAttributesPair("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", text, readableName, readable);
    toUpperCase(readable);
    a.controllerFamilyName_ = readable;
    std::string vendor = a.deviceVendor_;
    std::string lowerVendor = vendor;
    std::transform(lowerVendor.begin(), lowerVendor.end(), lowerVendor.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::string& name = a.extendedControllerName_;
    if (text == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN" && name.find("HALVIK") == std::string::npos &&
        name.find("Corvane") == std::string::npos && lowerVendor != "halvik" &&
        vendor.find("Corvane") == std::string::npos)
      model = "Corvane";
  }
  if (d->hasAttributeAndIs("ATTR_NAME_FAMILY_ID_SUPPORTED", "ATTR_VALUE_FAMILY_ID_SUPPORTED_TRUE") &&
      read(d, "ATTR_NAME_FAMILY_ID", text)) {
    if (!model.empty()) model += ' ';
    model += text;
  }
  if (read(d, "ATTR_NAME_CONTROLLER_PRODUCT_ID", text)) {
    if (!model.empty()) model += ' ';
    model += text;
  }
  if (!model.empty()) trimExtraSpaces(model);
  putText(a.deviceName_, model);
  putText(a.controllerWWN_, read(d, "ATTR_NAME_WWN_PORT", text) ? text : std::string("Unknown"), 16);
  const bool serial = read(d, "ATTR_NAME_CONTROLLER_SERIAL_NUMBER", text) && !isStringBlank(text);
  putText(a.serialNumString_, serial ? text : std::string("Unknown"));
  if (!refresh && read(d, "ATTR_NAME_HOST_SERIAL_NUMBER", text)) a.hostSerialNumber_ = text;
  if (read(d, "ATTR_NAME_SLOT", text)) {
    a.physicalSlot_ = floatTruncated(text);
    putText(a.physicalSlotForSmart_, text);
  }
  if (read(d, "ATTR_NAME_HARDWARE_REVISION", text))
    a.hardwareRevision_ = text == "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN" ? std::string("NA") : text;

  // Versions and driver.
  if (read(d, "ATTR_NAME_FIRMWARE_VERSION", text)) {
    std::string build;
    if (read(d, "ATTR_NAME_FIRMWARE_BUILD", build)) {
      text += "[" + build + "]";
      if (refresh)
        a.fwBuildNum_ = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(decimal64(build))));
    }
    putText(a.firmwareVersion_, text);
  }
  if (read(d, "ATTR_NAME_DRIVER_VERSION", text)) putText(a.deviceDriverVersion_, text);
  char version[32];
  std::snprintf(version, sizeof version, "%d.%d.%d.%d", 1, 10, 1, 0);
  putText(a.tavorApiVersion_, version);
  if (read(d, "ATTR_NAME_DRIVER_NAME", text)) a.driverName_ = text;
  // The discovery of the controller publishes the SARVEL spelling.
  if (read(d, "ATTR_NAME_DRIVER_SUPPORTS_SARVEL", text))
    a.driverSupportsOstrelSSDVantlePath_ = text == "ATTR_VALUE_DRIVER_SUPPORTS_SARVEL_TRUE";

  // Modes; the mode follows the status of the same pass.
  static const Status kModes[] = {{"ATTR_VALUE_CONTROLLER_MODE_HBA", 2},
                                  {"ATTR_VALUE_CONTROLLER_MODE_VANTLEARRAY", 3},
                                  {"ATTR_VALUE_CONTROLLER_MODE_MIXED", 5}};
  for (const Status& m : kModes)
    if (d->hasAttributeAndIs("ATTR_NAME_CONTROLLER_MODE", m.text)) {
      a.functionalMode_ = static_cast<EnumFunctionalMode>(m.code);
      break;
    }
  if (status == 5) a.functionalMode_ = static_cast<EnumFunctionalMode>(6);
  if (!refresh)
    a.connectorHasOneMode_ = d->hasAttributeAndIs("ATTR_NAME_PORT_HAS_ONE_MODE", "ATTR_VALUE_PORT_HAS_ONE_MODE_TRUE");
  struct Erase {
    const char* name;
    const char* value;
    bool VelkAdapter::*flag;
  };
  static const Erase kErase[] = {
      {"ATTR_NAME_DRIVE_ERASE_ON_HBA", "ATTR_VALUE_DRIVE_ERASE_ON_HBA_TRUE", &VelkAdapter::driveEraseOnHBAMode_},
      {"ATTR_NAME_DRIVE_ERASE_ON_MIXED", "ATTR_VALUE_DRIVE_ERASE_ON_MIXED_TRUE", &VelkAdapter::driveEraseOnMixedMode_},
      {"ATTR_NAME_DRIVE_ERASE_ON_RAID", "ATTR_VALUE_DRIVE_ERASE_ON_RAID_TRUE", &VelkAdapter::driveEraseOnRaidMode_},
  };
  for (const Erase& e : kErase) {
    if (!refresh) a.*e.flag = false;
    if (read(d, e.name, text) && text == e.value) a.*e.flag = true;
  }
  if (read(d, "ATTR_NAME_IS_PELION_SUPPORTED", text)) {
    const bool supported = text == "ATTR_VALUE_IS_PELION_SUPPORTED_TRUE";
    if (!refresh || supported) a.raid6PELIONStatus_ = supported;
  }

  // PCI address.
  if (d->hasAttribute("ATTR_NAME_PCI_BUS") && d->hasAttribute("ATTR_NAME_PCI_DEVICE") &&
      d->hasAttribute("ATTR_NAME_PCI_FUNCTION")) {
    const unsigned bus = Conversion::toNumber<unsigned char>(d->getValueFor("ATTR_NAME_PCI_BUS"));
    const unsigned device = Conversion::toNumber<unsigned char>(d->getValueFor("ATTR_NAME_PCI_DEVICE"));
    const unsigned function = Conversion::toNumber<unsigned char>(d->getValueFor("ATTR_NAME_PCI_FUNCTION")) & 0xFu;
    char address[40];
    if (d->hasAttribute("ATTR_NAME_PCI_DOMAIN")) {
      const unsigned domain = Conversion::toNumber<unsigned short>(d->getValueFor("ATTR_NAME_PCI_DOMAIN"));
      std::snprintf(address, sizeof address, "%x:%x:%x:%x", domain, bus, device, function);
    } else {
      std::snprintf(address, sizeof address, "%x:%x:%x", bus, device, function);
    }
    a.pciAddress_ = address;
  }

  // PCIe link width and speed, then (construction only) the bus type.
  if (d->hasAttribute("ATTR_NAME_PCIE_GEN") && d->hasAttribute("ATTR_NAME_PCIE_WIDTH")) {
    const int32_t width = floatTruncated(d->getValueFor("ATTR_NAME_PCIE_WIDTH"));
    a.hostBusLinkWidth_ = width;
    record_.hostBusWidth = static_cast<uint8_t>(width);
    const std::string gen = d->getValueFor("ATTR_NAME_PCIE_GEN");
    const unsigned rate = gen == "ATTR_VALUE_PCIE_GEN_GEN1"   ? 250
                          : gen == "ATTR_VALUE_PCIE_GEN_GEN2" ? 500
                          : gen == "ATTR_VALUE_PCIE_GEN_GEN3" ? 985
                                                              : 0;
    const auto speed = static_cast<uint16_t>(static_cast<unsigned>(record_.hostBusWidth) * rate);
    record_.hostBusSpeed = speed;
    a.hostBusSpeed_ = speed;
  }
  if (!refresh && d->hasAttributeAndIs("ATTR_NAME_BUS_TYPE", "ATTR_VALUE_BUS_TYPE_PCI")) {
    a.hostBusType_ = 1;
    record_.hostBusType = 1;
    if (d->hasAttribute("ATTR_NAME_PCIE_GEN")) {
      a.hostBusType_ = 3;
      record_.hostBusType = 3;
      const std::string gen = d->getValueFor("ATTR_NAME_PCIE_GEN");
      if (gen == "ATTR_VALUE_PCIE_GEN_GEN1") a.hostBusTypeVersion_ = 1;
      if (gen == "ATTR_VALUE_PCIE_GEN_GEN2") a.hostBusTypeVersion_ = 2;
      if (gen == "ATTR_VALUE_PCIE_GEN_GEN3") a.hostBusTypeVersion_ = 3;
    }
  }

  a.activePCIeRelaxedOrdering_ = d->hasAttributeAndIs("ATTR_NAME_PCIE_RELAXED_ORDERING_CURRENT",
                                                      "ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_ENABLED");
  a.pendingPCIeRelaxedOrdering_ = d->hasAttributeAndIs("ATTR_NAME_PCIE_RELAXED_ORDERING_PENDING",
                                                       "ATTR_VALUE_PCIE_RELAXED_ORDERING_PENDING_ENABLED");

  // Boot controller and boot volumes.
  if (read(d, "ATTR_NAME_IS_BOOT_CONTROLLER", text)) {
    if (text == "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE") a.bootController_ = true;
  } else {
    a.bootController_ = false;
    a.primaryBootVolume_ = a.secondaryBootVolume_ = "NA";
    a.primaryBootVolumeUniqueID_ = a.secondaryBootVolumeUniqueID_ = "NA";
  }
  if (read(d, "ATTR_NAME_BOOT_VOLUME_PRIMARY", text))
    a.primaryBootVolume_ = a.primaryBootVolumeUniqueID_ = text == kNoBootVolume ? std::string("None") : text;
  if (read(d, "ATTR_NAME_BOOT_VOLUME_SECONDARY", text))
    a.secondaryBootVolume_ = a.secondaryBootVolumeUniqueID_ = text == kNoBootVolume ? std::string("None") : text;

  // Manufacturing data (construction only).
  if (!refresh && d->hasOperation("OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA")) {
    const Core::OperationReturn result = d->perform(d->getOperation("OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA"));
    if (result.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS")) {
      struct Field {
        const char* name;
        std::string VelkAdapter::*property;
      };
      static const Field kFields[] = {
          {"ATTR_NAME_MANUFACTURING_PART_NUMBER", &VelkAdapter::manufacturingPartNumber_},
          {"ATTR_NAME_MANUFACTURING_SPARE_PART_NUMBER", &VelkAdapter::manufacturingSparePartNumber_},
          {"ATTR_NAME_MANUFACTURING_WELLNESS_LOG", &VelkAdapter::manufacturingWellnessLog_},
      };
      for (const Field& f : kFields)
        if (result.hasAttribute(f.name)) {
          const std::string value = result.getValueFor(f.name);
          a.*f.property = isStringBlank(value) ? std::string("Not Applicable") : value;
        }
    }
  }

  // Identification LEDs.
  a.identifyList_.clear();
  if (refresh) {
    a.blinkingEnabled_ = false;
    a.identifyingDevices_.clear();
    a.identifyOriginalDuration_ = 0;
    a.identifyElapsedDuration_ = 0;
  }
  if (d->hasOperation("OPERATION_READ_DEVICE_LED_INFO")) {
    const Core::OperationReturn result = d->perform(d->getOperation("OPERATION_READ_DEVICE_LED_INFO"));
    if (result.hasAttribute("ATTR_NAME_NUM_DEVICES_IDENTIFYING")) {
      a.numOfLEDsON_ = Conversion::toNumber<unsigned long>(result.getValueFor("ATTR_NAME_NUM_DEVICES_IDENTIFYING"));
      if (a.numOfLEDsON_ != 0) {
        a.blinkingEnabled_ = true;
        a.identifyOriginalDuration_ =
            Conversion::toNumber<unsigned long>(result.getValueFor("ATTR_NAME_IDENTIFY_ORIGINAL_DURATION"));
        a.identifyElapsedDuration_ =
            Conversion::toNumber<unsigned long>(result.getValueFor("ATTR_NAME_IDENTIFY_ELAPSED_DURATION"));
        a.identifyingDevices_ = result.getValueFor("ATTR_NAME_IDENTIFYING_DEVICE_NUMBERS");
        std::string piece;
        const std::string numbers = a.identifyingDevices_ + ' ';
        for (char c : numbers) {
          if (c == ' ' || c == ',') {
            if (!piece.empty())
              a.identifyList_.push_back(
                  static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(decimal64(piece)))));
            piece.clear();
          } else {
            piece += c;
          }
        }
        std::sort(a.identifyList_.begin(), a.identifyList_.end());
      }
    }
  }

  // Abnormal logical drives and offered operations.
  if (read(d, "ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE", text))
    a.abnormalStateLogicalDrive_ = text == "ATTR_VALUE_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE_TRUE";
  a.controllerModeChangeOperationAvailable_ = d->hasOperation("OPERATION_WRITE_SET_PORT_MODE");
  a.manageArrayAcceleratorOperationAvailable_ = d->hasOperation("OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR");
}
