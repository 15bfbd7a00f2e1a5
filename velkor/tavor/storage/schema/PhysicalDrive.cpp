#include "velkor/tavor/storage/schema/PhysicalDrive.h"

#include <cstdio>

#include "common/ByteView.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace PD = Interface::StorageMod::PhysicalDrive;

namespace {

const char* driveTypeValue(PhysicalDrive::EnDriveType type) {
  switch (type) {
    case PhysicalDrive::DATA:
    case PhysicalDrive::DATA_ALT: return "ATTR_VALUE_DRIVE_TYPE_DATA";
    case PhysicalDrive::SPARE:
    case PhysicalDrive::SPARE_ALT: return "ATTR_VALUE_DRIVE_TYPE_SPARE";
    case PhysicalDrive::UNASSIGNED: return "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED";
    case PhysicalDrive::HBA_MODE: return "ATTR_VALUE_DRIVE_TYPE_HBA_MODE";
    case PhysicalDrive::HBA_MODE_PENDING: return "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING";
    case PhysicalDrive::UNSUPPORTED_FOR_RAID: return "ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID";
  }
  return nullptr;
}

uint64_t field(const std::vector<uint8_t>& b, std::size_t at, unsigned width) {
  return common::ByteView(b).uintLe(at, width).value_or(0);
}

// Offsets in the drive status buffer.
constexpr std::size_t kBlockSize = 2, kLastFailure = 102, kDeviceFlags = 103, kRpm = 116,
                      kDeviceType = 120, kExtraFlags = 1222, kMiscFlags = 1932;

std::string rate(const char* prefix, uint8_t code, bool pcie) {
  static const char* const kSas[] = {"UNKNOWN", "PHY_DISABLED", "NEGOTIATION_FAILED", "SATA_SPIN_UP_HOLD"};
  static const char* const kFast[] = {"1_5_GBPS", "3_0_GBPS", "6_0_GBPS", "12_0_GBPS", "22_5_GBPS"};
  static const char* const kPcie[] = {"PCIE_GEN1", "PCIE_GEN2", "PCIE_GEN3", "PCIE_GEN4", "PCIE_GEN5"};
  const char* suffix = "UNKNOWN";
  if (code <= 3 && !pcie) suffix = kSas[code];
  if (code >= 8 && code <= 12) suffix = pcie ? kPcie[code - 8] : kFast[code - 8];
  return std::string(prefix) + suffix;
}

bool solidState(const std::vector<uint8_t>& b) {
  return field(b, kRpm, 4) == 1 || (field(b, kExtraFlags, 2) & 0x20) != 0;
}

const char* const kFailureReasons[] = {
    "NO_FAILURE", "INIT_REPLACEMENT_TOO_SMALL", "ERROR_ERASING_RIS", "ERROR_SAVING_RIS",
    "FAIL_DRIVE_COMMAND", "MARK_BAD_FAILED", "MARK_BAD_FAILED_IN_FINISH_REMAP", "TIMEOUT",
    "AUTOSENSE_FAILED", "MEDIUM_ERROR_1", "MEDIUM_ERROR_2", "NOT_READY_BAD_SENSE", "NOT_READY",
    "HARDWARE_ERROR", "ABORTED_COMMAND", "WRITE_PROTECTED", "SPIN_UP_FAILURE_IN_RECOVER",
    "REBUILD_WRITE_ERROR", "HOT_PLUG_REPLACEMENT_TOO_SMALL", "BUS_RESET_RECOVERY_ABORTED",
    "HOT_REMOVED", "INIT_REQUEST_SENSE_FAILED", "INIT_START_UNIT_FAILED", "INQUIRY_FAILED",
    "NON_DISK_DEVICE", "READ_CAPACITY_FAILED", "INVALID_BLOCK_SIZE", "HOT_PLUG_REQUEST_SENSE_FAILED",
    "HOT_PLUG_START_UNIT_FAILED", "WRITE_ERROR_AFTER_REMAP", "INIT_RESET_RECOVERY_ABORTED",
    "DEFERRED_WRITE_ERROR", "MISSING_IN_SAVE_RIS", "WRONG_REPLACE", "GDP_VPD_INQUIRY_FAILED",
    "GDP_MODE_SENSE_FAILED", "DRIVE_NOT_IN_48BIT_MODE", "HOT_PLUG_DRIVE_TYPE_MIX",
    "INIT_DRIVE_TYPE_MIX", "PROTOCOL_ADAPTER_FAILED", "FAULTY_ID_BAY_EMPTY",
    "FAULTY_ID_BAY_OCCUPIED", "FAULTY_ID_INVALID_BAY", "WRITE_RETRIES_FAILED",
    // 44 to 47 unknown
    nullptr, nullptr, nullptr, nullptr, "INVALID_TARGET_TSH", "CHIM_HUNG_BUS",
    "HOT_PLUG_DOMAIN_VALIDATION_FAILED", "INIT_DOMAIN_VALIDATION_FAILED", "INIT_HOT_PLUG_PROBE_FAILED",
    "CHIM_SCAN_FAILED", "QUEUE_FULL_ON_ZERO", "SMART_ERROR_REPORTED", "PHY_RESET_FAILED",
    // 57 to 63 unknown
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "ONLY_ONE_CTLR_CAN_SEE_DRIVE",
    "KC_VOLUME_FAILED", "UNEXPECTED_REPLACEMENT"};
const char* const kOfflineReasons[] = {"OFFLINE_ERASE", "OFFLINE_TOO_SMALL", "OFFLINE_DRIVE_TYPE_MIX",
                                       "OFFLINE_ERASE_COMPLETE"};

}  // namespace

PhysicalDrive::PhysicalDrive(const std::string& handle, uint16_t number, EnDriveType type)
    : ConcreteSCSIDevice(handle), ConcreteATADevice(handle), m_number(number), m_driveType(type) {
  publishType(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
  char text[8];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(number));
  publish(PD::ATTR_NAME_DEVICE_NUMBER, text);
  if (const char* value = driveTypeValue(type)) publish(PD::ATTR_NAME_DRIVE_TYPE, value);
}

bool PhysicalDrive::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const PhysicalDrive*>(&other);
  return o != nullptr && o->m_number == m_number;
}

void PhysicalDrive::UpdateWith(Common::shared_ptr<Core::Device> discovered) {
  Clear();
  if (const auto* o = dynamic_cast<const PhysicalDrive*>(discovered.get())) m_driveType = o->m_driveType;
}

std::string PhysicalDrive::toStringImpl() const {
  std::string prefix;
  if (hasParent()) {
    Common::shared_ptr<Core::Device> controller = storageSystemFinder(pParent());
    if (controller.get() != nullptr) prefix = controller->toString();
  }
  return prefix + ",PD:" + getValueFor(PD::ATTR_NAME_DEVICE_NUMBER);
}

Core::OperationReturn PhysicalDrive::identifyPhysicalDrive(Common::shared_ptr<Core::Device> /*drive*/,
                                                          BMICDevice& target, uint16_t index,
                                                          std::vector<uint8_t>& buffer) {
  SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> command(index);
  Core::OperationReturn result;
  DeviceCommandReturn::executeCommand(command, target, result);
  buffer.assign(command.data(), command.data() + command.capacity());
  return result;
}

std::string PhysicalDrive::maximumLinkRate(uint8_t code, bool pcie) {
  return rate("ATTR_VALUE_MAXIMUM_LINK_RATE_", code, pcie);
}
std::string PhysicalDrive::negotiatedLinkRate(uint8_t code, bool pcie) {
  return rate("ATTR_VALUE_NEGOTIATED_LINK_RATE_", code, pcie);
}
std::string PhysicalDrive::negotiatedPhysicalLinkRate(uint8_t code, bool pcie) {
  return rate("ATTR_VALUE_NEGOTIATED_PHYSICAL_LINK_RATE_", code, pcie);
}

std::string PhysicalDrive::interfaceType(uint8_t code) {
  switch (code) {
    case 1: return "ATTR_VALUE_INTERFACE_SATA";
    case 2: return "ATTR_VALUE_INTERFACE_SAS";
    case 5: return "ATTR_VALUE_INTERFACE_EXPANDER";
    case 6: return "ATTR_VALUE_INTERFACE_SEP";
    case 7: return "ATTR_VALUE_INTERFACE_CONTROLLER";
    case 8: return "ATTR_VALUE_INTERFACE_SMP";
    case 9: return "ATTR_VALUE_INTERFACE_NVME_HDD";
    case 255: return "ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED";
    default: return "ATTR_VALUE_INTERFACE_UNKNOWN";
  }
}

std::string PhysicalDrive::interfaceTypeEx(const std::vector<uint8_t>& status) {
  std::string value = interfaceType(static_cast<uint8_t>(field(status, kDeviceType, 1)));
  const bool drive = value == "ATTR_VALUE_INTERFACE_SATA" || value == "ATTR_VALUE_INTERFACE_SAS" ||
                     value == "ATTR_VALUE_INTERFACE_NVME_HDD";
  if (drive) {
    const std::string base = value == "ATTR_VALUE_INTERFACE_NVME_HDD" ? "ATTR_VALUE_INTERFACE_NVME" : value;
    if (solidState(status))
      value = base + "_SSD";
    else if ((field(status, kDeviceFlags, 1) & 1) == 0 && field(status, kRpm, 4) == 0)
      value = base + "_UNKNOWN";
  }
  if (field(status, kBlockSize, 2) == 4096) value += "_4K";
  return value;
}

std::string PhysicalDrive::protocolType(const std::vector<uint8_t>& status) {
  switch (field(status, kDeviceType, 1)) {
    case 1: return "ATTR_VALUE_PROTOCOL_SATA";
    case 2: return "ATTR_VALUE_PROTOCOL_SAS";
    case 9: return "ATTR_VALUE_PROTOCOL_NVME";
    default: return "ATTR_VALUE_PROTOCOL_OTHER";
  }
}

std::string PhysicalDrive::mediaType(const std::vector<uint8_t>& status) {
  const std::string i = interfaceType(static_cast<uint8_t>(field(status, kDeviceType, 1)));
  if (i != "ATTR_VALUE_INTERFACE_SATA" && i != "ATTR_VALUE_INTERFACE_SAS" && i != "ATTR_VALUE_INTERFACE_NVME_HDD")
    return "ATTR_VALUE_MEDIA_TYPE_OTHER";
  if (solidState(status)) return "ATTR_VALUE_MEDIA_TYPE_SSD";
  if ((field(status, kDeviceFlags, 1) & 1) != 0 || field(status, kRpm, 4) != 0) return "ATTR_VALUE_MEDIA_TYPE_HDD";
  return "ATTR_VALUE_MEDIA_TYPE_OTHER";
}

std::string PhysicalDrive::shingledMagneticRecordingSupport(const std::vector<uint8_t>& status) {
  const uint64_t flags = field(status, kMiscFlags, 4);
  const char* suffix = (flags & 0x800) ? "HA" : (flags & 0x1000) ? "HM" : (flags & 0x2000) ? "DM" : "NONE";
  return std::string("ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_") + suffix;
}

std::string PhysicalDrive::lastFailureReason(uint8_t code) {
  const char* suffix = nullptr;
  if (code < sizeof kFailureReasons / sizeof kFailureReasons[0]) suffix = kFailureReasons[code];
  if (code >= 128 && code <= 131) suffix = kOfflineReasons[code - 128];
  return std::string("ATTR_VALUE_LAST_FAILURE_REASON_") + (suffix != nullptr ? suffix : "UNKNOWN");
}

}  // namespace Schema
