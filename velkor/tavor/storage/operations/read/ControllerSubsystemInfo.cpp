// The controller's subsystem information: port WWN, serial numbers, HBA
// revisions, driver version, port counts, temperatures, the backup power
// kind the cache needs (one cache configuration sense of its own) and the
// port modes the ports support.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations::controller_info {

namespace {


// A firmware text as it may be shown: up to its first NUL, non-printable
// bytes replaced by '?', blanks trimmed.
std::string cleanText(const Bytes& b, std::size_t offset, std::size_t width) {
  std::string text = textAt(b, offset, width);
  for (char& c : text)
    if (std::isprint(static_cast<unsigned char>(c)) == 0) c = '?';
  return Common::Trim(text);
}

std::string hexBytes(const Bytes& b, std::size_t offset, std::size_t count) {
  std::string text;
  char cell[3];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(cell, sizeof cell, "%02X", u8At(b, offset + i));
    text += cell;
  }
  return text;
}

std::string backupPowerType(uint8_t code) {
  switch (code) {
    case 0: return "ATTR_VALUE_BACKUP_POWER_TYPE_NONE";
    case 1: return "ATTR_VALUE_BACKUP_POWER_TYPE_SUPERCAP";
    case 2: return "ATTR_VALUE_BACKUP_POWER_TYPE_BATTERY";
    case 3: return "ATTR_VALUE_BACKUP_POWER_TYPE_OSTREL_HALCETT";
    default: return "ATTR_VALUE_BACKUP_POWER_TYPE_UNKNOWN";
  }
}

constexpr std::size_t kInternalPorts = 708, kExternalPorts = 964, kPortRecord = 32, kMaxPorts = 8;

// The port modes of the first `count` records of a list (at most 8).
uint8_t portModes(const Bytes& subsystem, std::size_t list, uint8_t count) {
  uint8_t modes = 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(count, kMaxPorts); ++i)
    modes |= u8At(subsystem, list + i * kPortRecord + 10);
  return modes;
}

void publishTemperaturesAndBackup(Schema::ArrayController& controller, const Bytes& subsystem,
                                  const std::string& stem) {
  if (!familyIsOneOf(stem, {"BRACKEL", "CORBEL", "TAMBLE", "QUILLON", "BARROWE", "PYXEN", "OEM1", "SALTERN"})) return;
  if (const uint8_t t = u8At(subsystem, 1220); t != 0) set(controller, "ATTR_NAME_CONTROLLER_TEMPERATURE", u8Value(t));
  if (stem == "CORBEL" || stem == "TAMBLE") return;
  if (const uint8_t t = u8At(subsystem, 1221); t != 0) set(controller, "ATTR_NAME_CACHE_MODULE_TEMPERATURE", u8Value(t));
  SenseControllerCommand<SenseControllerCacheConfigStatusTrait> command;
  Core::OperationReturn own;
  const bool cacheRead = DeviceCommandReturn::executeCommand(command, controller, own) && own;
  const uint8_t required = cacheRead && command.capacity() > 256 ? command.data()[256] : 0;
  if (cacheRead) set(controller, "ATTR_NAME_BACKUP_POWER_TYPE", backupPowerType(required));
  const uint8_t supercap = u8At(subsystem, 1222);
  if (supercap == 0) return;
  if (familyIsOneOf(stem, {"BRACKEL", "QUILLON"}) || (cacheRead && required == 1))
    set(controller, "ATTR_NAME_SUPERCAP_TEMPERATURE", u8Value(supercap));
}

}  // namespace

std::string familyStemOf(const std::string& family) {
  if (family == "DEVE_VAREV_ERERODIZIZ_IZAVIZID_IZERIV_OZO1") return "OEM1";
  static const std::string prefix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_";
  return family.compare(0, prefix.size(), prefix) == 0 ? family.substr(prefix.size()) : std::string();
}

bool familyIsOneOf(const std::string& stem, std::initializer_list<const char*> stems) {
  return std::any_of(stems.begin(), stems.end(), [&](const char* s) { return stem == s; });
}

void publishSubsystemSystemInfo(Schema::ArrayController& controller, const Bytes& subsystem) {
  const std::string stem = familyStemOf(controller.getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY"));
  // What this read does not publish is not left from an earlier one.
  for (const char* name : {"ATTR_NAME_WWN_PORT", "ATTR_NAME_HOST_SERIAL_NUMBER", "ATTR_NAME_CONTROLLER_SERIAL_NUMBER",
                           "ATTR_NAME_CORBEL_HBA_FIRMWARE_REV", "ATTR_NAME_CORBEL_HBA_MODE_OPTION_ROM_REV",
                           "ATTR_NAME_DRIVER_VERSION", "ATTR_NAME_CONTROLLER_TEMPERATURE",
                           "ATTR_NAME_CACHE_MODULE_TEMPERATURE", "ATTR_NAME_BACKUP_POWER_TYPE",
                           "ATTR_NAME_SUPERCAP_TEMPERATURE"})
    controller.Clear(name);

  const std::string wwn = hexBytes(subsystem, 36, 8);
  if (wwn != "0000000000000000") publish(controller, "ATTR_NAME_WWN_PORT", wwn);
  // The chassis serial counts when any of its 32 bytes is more than a blank.
  publish(controller, "ATTR_NAME_HOST_SERIAL_NUMBER", cleanText(subsystem, 4, 32));
  publish(controller, "ATTR_NAME_CONTROLLER_SERIAL_NUMBER", cleanText(subsystem, 44, 32));
  set(controller, "ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER", cleanText(subsystem, 76, 32));
  if (stem == "CORBEL") {
    set(controller, "ATTR_NAME_CORBEL_HBA_FIRMWARE_REV", cleanText(subsystem, 1224, 16));
    set(controller, "ATTR_NAME_CORBEL_HBA_MODE_OPTION_ROM_REV", cleanText(subsystem, 1240, 16));
  }
  const std::string driver = Common::UpperCase(controller.getValueFor("ATTR_NAME_DRIVER_NAME"));
  if ((driver.find("VANTLEPQI") != std::string::npos || driver.find("VANTLEMPDR") != std::string::npos) &&
      u8At(subsystem, 1712) != 0)
    set(controller, "ATTR_NAME_DRIVER_VERSION", cleanText(subsystem, 1712, 32));
  const uint8_t internal = u8At(subsystem, 492), external = u8At(subsystem, 493);
  publish(controller, "ATTR_NAME_PORTS_INTERNAL", decimal(internal));
  publish(controller, "ATTR_NAME_PORTS_EXTERNAL", decimal(external));
  // Summed wide: 200 and 100 ports are 300, not 44.
  publish(controller, "ATTR_NAME_PORTS", decimal(static_cast<uint32_t>(internal) + external));
  publishTemperaturesAndBackup(controller, subsystem, stem);

  bool raid = true, hba = controller.hasAttributeAndIsTrue("ATTR_NAME_HBA_MODE_SUPPORTED"), mixed = false;
  if (controller.hasAttributeAndIsTrue("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED")) {
    const uint8_t modes = portModes(subsystem, kInternalPorts, internal) | portModes(subsystem, kExternalPorts, external);
    raid = (modes & 0x01) != 0;
    hba = (modes & 0x02) != 0;
    mixed = (modes & 0x04) != 0;
  }
  setFlag(controller, "ATTR_NAME_CONTROLLER_PORT_SUPPORTS_RAID", raid);
  setFlag(controller, "ATTR_NAME_CONTROLLER_PORT_SUPPORTS_HBA", hba);
  setFlag(controller, "ATTR_NAME_CONTROLLER_PORT_SUPPORTS_MIXED", mixed);
}

}  // namespace Operations::controller_info
