#include "velkor/tavor/storage/operations/discover/ControllerAttributes.h"

#include <string>
#include <vector>

#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/ControllerMarketingName.h"

namespace Operations {

namespace {

using Core::SysMod::HandleFields;

constexpr const char* kUnknown = "UNKNOWN";
constexpr const char* kGenericName = "Vantle Array";
constexpr const char* kTambleFamily = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TAMBLE";

// The location text cut into its form's fields: each field but the last
// takes the remainder up to its next colon; without a colon left, it takes
// the whole remainder and the remainder stays, so the next fields get the
// same text; the last field takes the whole remainder, colons included.
std::vector<std::string> cutFields(std::string rest, std::size_t count) {
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 1 == count) {
      fields.push_back(rest);
      break;
    }
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) {
      fields.push_back(rest);
      continue;
    }
    fields.push_back(rest.substr(0, colon));
    rest = rest.substr(colon + 1);
  }
  return fields;
}

struct Location {
  std::string prefix;
  std::string slot = kUnknown;
  std::string bladeSlot = "NA";
  // "M" form: root port, cabinet, blade, mezzanine information.
  std::string rootPort = kUnknown, cabinet = kUnknown, blade = kUnknown, mezzanine = kUnknown;
  // "C" form: cabinet, cell, I/O cabinet, I/O bay, I/O chassis, slot.
  std::string cForm[6] = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown};
};

Location readLocation(const std::string& text) {
  Location location;
  if (text == kUnknown) return location;
  const std::size_t colon = text.find(':');
  location.prefix = colon == std::string::npos ? text : text.substr(0, colon);
  const std::string rest = colon == std::string::npos ? text : text.substr(colon + 1);
  if (location.prefix == "S") {
    location.slot = cutFields(rest, 1)[0];
  } else if (location.prefix == "T") {
    const auto f = cutFields(rest, 2);
    location.bladeSlot = f[0];
    location.slot = f[1];
  } else if (location.prefix == "M") {
    const auto f = cutFields(rest, 5);
    location.rootPort = f[0];
    location.slot = f[1];
    location.cabinet = f[2];
    location.blade = f[3];
    location.mezzanine = f[4];
  } else if (location.prefix == "C") {
    const auto f = cutFields(rest, 6);
    for (std::size_t i = 0; i < 6; ++i) location.cForm[i] = f[i];
  }
  return location;
}

std::string hexToDecimal(const std::string& hex) {
  unsigned value = 0;
  if (Conversion::xtoi(hex, value) != Conversion::XTOI_OK) value = 0;
  return std::to_string(value);
}

std::string orMinusOne(const std::string& value) { return value == kUnknown ? "-1" : value; }

}  // namespace

void publishControllerAttributes(Core::Device& device, const HandleFields& fields,
                                 const ControllerIdentification& identity) {
  using namespace Core::SysMod;
  std::string domain = "FFFF", bus = "FF", pciDevice = "FF", function = "FF";
  const std::string& pci = fields[FIELD_PCI_LOCATION];
  if (pci.size() == 10) {
    domain = pci.substr(0, 4);
    bus = pci.substr(4, 2);
    pciDevice = pci.substr(6, 2);
    function = pci.substr(8, 2);
  }
  Location location = readLocation(fields[FIELD_SLOT]);
  // The marker by which the firmware says it knows no slot (255 in the
  // short layout, 65535 in the long one) is never a slot number, whatever
  // the location text looks like.
  const char* noSlot = identity.shortLayout ? "255" : "65535";
  const bool firmwareKnowsSlot = identity.firmwareSlot != noSlot;
  if (location.slot == kUnknown && firmwareKnowsSlot) location.slot = identity.firmwareSlot;

  const std::string& sarvel = fields[FIELD_SSD_IO_PATH];
  publishText(device, "ATTR_NAME_DRIVER_VERSION", fields[FIELD_DRIVER_VERSION]);
  publishText(device, "ATTR_NAME_DRIVER_NAME", fields[FIELD_DRIVER_NAME]);
  publishText(device, "ATTR_NAME_DRIVER_SUPPORTS_SARVEL",
              sarvel.rfind("YES", 0) == 0 ? "ATTR_VALUE_DRIVER_SUPPORTS_SARVEL_TRUE"
                                           : "ATTR_VALUE_DRIVER_SUPPORTS_SARVEL_FALSE");
  publishText(device, "ATTR_NAME_DRIVER_ENABLES_SARVEL",
              sarvel == "YES:ENABLED" ? "ATTR_VALUE_DRIVER_ENABLES_SARVEL_TRUE"
                                      : "ATTR_VALUE_DRIVER_ENABLES_SARVEL_FALSE");
  publishText(device, "ATTR_NAME_BUS_TYPE", "ATTR_VALUE_BUS_TYPE_PCI");
  if (location.bladeSlot != "NA") publishText(device, "ATTR_NAME_BLADE_SLOT", location.bladeSlot);
  if (domain != "FFFF") publishText(device, "ATTR_NAME_PCI_DOMAIN", hexToDecimal(domain));
  if (bus != "FF") publishText(device, "ATTR_NAME_PCI_BUS", hexToDecimal(bus));
  if (pciDevice != "FF") publishText(device, "ATTR_NAME_PCI_DEVICE", hexToDecimal(pciDevice));
  if (function != "FF") publishText(device, "ATTR_NAME_PCI_FUNCTION", hexToDecimal(function));

  // The firmware's slot wins at an "S" location unless it is the marker
  // that says the firmware knows no slot.
  std::string slot = location.slot;
  if (location.prefix == "S" && firmwareKnowsSlot) slot = identity.firmwareSlot;
  publishText(device, "ATTR_NAME_SLOT", slot);
  if (location.prefix == "C") {
    const char* names[6] = {"ATTR_NAME_CABINET", "ATTR_NAME_CELL",       "ATTR_NAME_IO_CABINET",
                            "ATTR_NAME_IO_BAY",  "ATTR_NAME_IO_CHASSIS", "ATTR_NAME_SLOT"};
    for (std::size_t i = 0; i < 6; ++i) publishText(device, names[i], orMinusOne(location.cForm[i]));
  }
  if (location.prefix == "M") {
    publishText(device, "ATTR_NAME_SLOT", location.slot);
    publishText(device, "ATTR_NAME_CABINET", location.cabinet);
    publishText(device, "ATTR_NAME_BLADE", location.blade);
    publishText(device, "ATTR_NAME_ROOT_PORT", location.rootPort);
    publishText(device, "ATTR_NAME_MEZZ_INFO", location.mezzanine);
  }
  publishText(device, "ATTR_NAME_SUBSYSTEM_ID", std::to_string(identity.subsystem));
  publishText(device, "ATTR_NAME_SUBSYSTEM_ID_HEX", fields[FIELD_SUBSYSTEM_ID]);
  publishText(device, "ATTR_NAME_DEVICE_ID", std::to_string(identity.device));
  publishText(device, "ATTR_NAME_DEVICE_ID_HEX", fields[FIELD_VENDOR_DEVICE_ID]);
  if (ControllerIdentity::controllerNameToFamilyString(identity.controllerName) == kTambleFamily)
    publishText(device, "ATTR_NAME_SLOT", "0b");
  publishText(device, "ATTR_NAME_CONTROLLER_NAME", identity.controllerName);
  std::string marketing = ArrayControllerMarketingNameFor(&device);
  if ((marketing.empty() || marketing == kGenericName) && !fields[FIELD_DESCRIPTION].empty())
    marketing = fields[FIELD_DESCRIPTION];
  publishText(device, "ATTR_NAME_MARKETING_NAME", marketing);
}

}  // namespace Operations
