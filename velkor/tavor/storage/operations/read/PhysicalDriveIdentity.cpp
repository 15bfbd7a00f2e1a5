// Identity, location and capacity of a physical drive.
#include <cstdio>

#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"
#include "velkor/tavor/storage/operations/helpers/DrivePresentation.h"
#include "velkor/tavor/storage/operations/helpers/RIS.h"
#include "velkor/tavor/storage/operations/read/PhysicalDriveSteps.h"
#include "velkor/tavor/storage/operations/read/ReadPhysicalDriveInfo.h"

namespace Operations::drive_read {

namespace {

// Model and firmware revisions of one drive whose recorded minimum good
// firmware is missing: the older revisions and the revision they need.
constexpr const char* kMinimumExceptionModel = "MAKER   HD2000SAS";
constexpr const char* kMinimumExceptionOld[] = {"HD01", "HD02", "HD03"};
constexpr const char* kMinimumExceptionNew = "HD04";

void storeOrRemove(Core::Device& drive, const char* name, bool set, const char* value) {
  if (set)
    storeText(drive, name, value);
  else
    drive.Clear(name);
}

}  // namespace

uint64_t Run::totalBlocks() const {
  const uint32_t blocks = status.totalBlocks32();
  return over2TiB && blocks == 0xFFFFFFFFu ? status.bigTotalBlocks() : blocks;
}

bool isTrue(const Common::shared_ptr<Core::Device>& device, const char* name) {
  return device && device->hasAttributeAndIsTrue(name);
}

void publishText(Core::Device& device, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(device, Core::Attribute(name, Core::AttributeValue(value)), false);
}

void storeText(Core::Device& device, const char* name, const std::string& value) {
  device.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

std::string decimal(unsigned long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llu", value);
  return text;
}

void publishInterface(Run& run) {
  const std::vector<uint8_t>& b = run.status.bytes();
  run.interface = Schema::PhysicalDrive::interfaceTypeEx(b);
  run.protocol = Schema::PhysicalDrive::protocolType(b);
  run.smr = Schema::PhysicalDrive::shingledMagneticRecordingSupport(b);
  publishText(run.drive, "ATTR_NAME_INTERFACE", run.interface);
  if (run.interface == "ATTR_VALUE_INTERFACE_UNKNOWN")
    publishText(run.drive, "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID");
  publishText(run.drive, "ATTR_NAME_PROTOCOL", run.protocol);
  publishText(run.drive, "ATTR_NAME_MEDIA_TYPE", Schema::PhysicalDrive::mediaType(b));
  publishText(run.drive, "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT", run.smr);
}

void publishWriteBufferModes(Run& run) {
  static const struct {
    uint32_t bit;
    const char* name;
    const char* value;
  } kModes[] = {
      {0x04, "ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_D", "ATTR_VALUE_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_D_TRUE"},
      {0x08, "ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_E", "ATTR_VALUE_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_E_TRUE"},
      {0x10, "ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_7", "ATTR_VALUE_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_7_TRUE"},
      {0x20, "ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_5", "ATTR_VALUE_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_5_TRUE"},
  };
  for (const auto& m : kModes) storeOrRemove(run.drive, m.name, (run.status.miscDriveFlags() & m.bit) != 0, m.value);
}

void publishUniqueIds(Run& run) {
  const std::string shortId = run.status.hex(2015, 8), longId = run.status.hex(2015, 16);
  if (shortId != std::string(16, '0')) publishText(run.drive, "ATTR_NAME_DRIVE_UNIQUE_ID", shortId);
  if (longId != std::string(32, '0')) publishText(run.drive, "ATTR_NAME_DRIVE_UNIQUE_ID_LONG", longId);
}

void publishIdentity(Run& run) {
  const DriveStatus& s = run.status;
  Schema::PhysicalDrive& d = run.drive;
  const std::string serial = s.text(52, 40);
  publishText(d, "ATTR_NAME_SERIAL_NUMBER", serial);
  publishText(d, "ATTR_NAME_DRIVE_MODEL", isTrue(run.pathController, "ATTR_NAME_DRIVE_LONG_PRODUCT_ID_SUPPORT")
                                             ? s.text(2560, 48)
                                             : s.text(12, 40));
  // Drives pad their serial numbers differently: the trimmed texts are
  // compared, and only when both were read now.
  const bool pageRead = ReadPhysicalDriveInfo::GetVPDPage80(d.getDevicePtr());
  const std::string page = d.getValueFor("ATTR_NAME_VPD80_SERIAL_NUMBER");
  if (pageRead && !Common::Trim(serial).empty() && !Common::Trim(page).empty())
    publishText(d, "ATTR_NAME_SERIAL_NUMBER_MISMATCH", Common::Trim(serial) == Common::Trim(page)
                                                          ? "ATTR_VALUE_SERIAL_NUMBER_MISMATCH_FALSE"
                                                          : "ATTR_VALUE_SERIAL_NUMBER_MISMATCH_TRUE");
  const std::string firmware = Common::Trim(s.text(92, 8));
  std::string minimum = Common::Trim(s.text(1764, 8));
  if (minimum.empty() && Common::Trim(s.text(12, 40)) == kMinimumExceptionModel)
    for (const char* old : kMinimumExceptionOld)
      if (firmware == old) minimum = kMinimumExceptionNew;
  if (!minimum.empty()) publishText(d, "ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", minimum);
  publishText(d, "ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", !minimum.empty() && firmware < minimum
                                                           ? "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"
                                                           : "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_FALSE");
  const std::string wwid = s.hex(142, 8);
  if (wwid != std::string(16, '0')) publishText(d, "ATTR_NAME_WWID", wwid);
  publishText(d, "ATTR_NAME_FIRMWARE_REVISION", s.text(92, 8));
  publishText(d, "ATTR_NAME_STAMPED", s.stamped() != 0 ? "ATTR_VALUE_STAMPED_YES" : "ATTR_VALUE_STAMPED_NO");
  publishText(d, "ATTR_NAME_LAST_FAILURE_REASON", Schema::PhysicalDrive::lastFailureReason(s.lastFailureReason()));
  publishText(d, "ATTR_NAME_PHY_COUNT", decimal(s.phyCount()));
  const uint8_t type = s.deviceType();
  if (s.rpm() > 1 && (type == 0 || type == 1 || type == 2 || type == 10))
    publishText(d, "ATTR_NAME_ROTATIONAL_SPEED", decimal((s.rpm() + 50u) / 100u * 100u));
  if (type == 1) {
    const bool capable = (s.evenMoreDeviceFlags() & 0x40) != 0;
    storeText(d, "ATTR_NAME_NCQ_CAPABLE", capable ? "ATTR_VALUE_NCQ_CAPABLE_TRUE" : "ATTR_VALUE_NCQ_CAPABLE_FALSE");
    if (capable)
      storeText(d, "ATTR_NAME_NCQ_ENABLED",
                (s.evenMoreDeviceFlags() & 0x80) != 0 ? "ATTR_VALUE_NCQ_ENABLED_TRUE" : "ATTR_VALUE_NCQ_ENABLED_FALSE");
  }
}

void publishUnsupportedConfig(Run& run) {
  storeText(run.drive, "ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER", (run.status.extraDeviceFlags() & 0x40) != 0
                                                                  ? "ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE"
                                                                  : "ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_FALSE");
}

void publishRpiCapable(Run& run) {
  if (!isTrue(run.controller, "ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED")) return;
  publishText(run.drive, "ATTR_NAME_RPI_CAPABLE", (run.status.extraDeviceFlags() & 0x4000) != 0
                                                      ? "ATTR_VALUE_RPI_CAPABLE_TRUE"
                                                      : "ATTR_VALUE_RPI_CAPABLE_FALSE");
}

void publishPortBoxBay(Run& run) {
  const DriveStatus& s = run.status;
  std::string port;
  if (isTrue(run.owner, "ATTR_NAME_LONG_BOX_CONNECTOR_NAME_SUPPORTED"))
    port = Common::Trim(s.text(2543, 8));
  else if (isTrue(run.owner, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED"))
    port = Common::Trim(s.longConnectorName(s.activePathNumber()));  // no name past the eight paths
  if (port.empty() || port == "  ") port = s.physicalPort();
  publishText(run.drive, "ATTR_NAME_PORT", port == "??" ? "ATTR_VALUE_PORT_UNKNOWN" : port);
  publishText(run.drive, "ATTR_NAME_BOX",
              s.physicalBox() == 255 ? "ATTR_VALUE_BOX_UNKNOWN" : decimal(s.physicalBox()));
  publishText(run.drive, "ATTR_NAME_BAY",
              s.physicalBay() == 255 ? "ATTR_VALUE_BAY_UNKNOWN" : decimal(s.physicalBay()));
}

void publishSizes(Run& run) {
  const DriveStatus& s = run.status;
  Schema::PhysicalDrive& d = run.drive;
  auto number = [&d](const char* name, uint64_t value) {
    Core::AttributePublisher::Publish(
        d, Core::Attribute(name, Core::AttributeValue(Common::Any(static_cast<unsigned long long>(value)))), false);
  };
  publishText(d, "ATTR_NAME_RIS_BLOCKS", decimal(s.reservedBlocks()));
  number("ATTR_NAME_RIS_KB", (uint64_t{s.blockSize()} * s.reservedBlocks()) >> 10);
  number("ATTR_NAME_BLOCK_SIZE", s.blockSize());
  publishText(d, "ATTR_NAME_TOTAL_BLOCKS", decimal(run.totalBlocks()));
  number("ATTR_NAME_TOTAL_KB", (uint64_t{s.blockSize()} * run.totalBlocks()) >> 10);
  publishText(d, "ATTR_NAME_MARKETING_BLOCKS", StoragePres::PhysicalDrive::marketingBlocksFor(d));
  publishText(d, "ATTR_NAME_LOCATION_HINT", StoragePres::PhysicalDrive::locationHintFor(run.owner, d));
  publishText(d, "ATTR_NAME_NATIVE_BLOCK_SIZE",
              decimal(static_cast<uint32_t>((uint64_t{1} << (s.blockExponent() % 32)) * s.blockSize())));
}

void publishCreatingController(Run& run) {
  if (Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo == 0) return;
  RIS ris(&run.drive);
  Schema::PhysicalDrive& d = run.drive;
  if (!ris.IsValidRIS()) {
    storeText(d, "ATTR_NAME_RIS_VALID", "ATTR_VALUE_RIS_VALID_FALSE");
    return;
  }
  storeText(d, "ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER", ris.GetCtrlSerialNumber());
  d.Receive(Core::Attribute("ATTR_NAME_CREATING_CONTROLLER_DRIVE_BOX",
                            Core::AttributeValue(Common::Any(static_cast<unsigned char>(ris.GetBoxIndex())))));
  d.Receive(Core::Attribute("ATTR_NAME_CREATING_CONTROLLER_DRIVE_BAY",
                            Core::AttributeValue(Common::Any(static_cast<unsigned char>(ris.GetBayInBox())))));
  d.Receive(Core::Attribute("ATTR_NAME_CREATING_CONTROLLER_DRIVE_INDEX",
                            Core::AttributeValue(Common::Any(static_cast<unsigned char>(ris.GetDriveIndex())))));
  storeText(d, "ATTR_NAME_RIS_VALID", "ATTR_VALUE_RIS_VALID_TRUE");
}

void publishBootTarget(Run& run) {
  if (!run.controller || !run.controller->hasAttribute("ATTR_NAME_BOOT_VOLUME_PRIMARY") ||
      !run.drive.hasAttribute("ATTR_NAME_DRIVE_UNIQUE_ID_LONG"))
    return;
  const std::string id = run.drive.getValueFor("ATTR_NAME_DRIVE_UNIQUE_ID_LONG");
  if (id == run.controller->getValueFor("ATTR_NAME_BOOT_VOLUME_PRIMARY") ||
      id == run.controller->getValueFor("ATTR_NAME_BOOT_VOLUME_SECONDARY"))
    publishText(run.drive, "ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE");
}

}  // namespace Operations::drive_read
