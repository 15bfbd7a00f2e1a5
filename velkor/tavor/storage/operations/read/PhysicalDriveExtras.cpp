// The controller's statistics of a drive, its extended data, its exposure to
// the operating system and its own serial-number page.
#include <vector>

#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/storage/operations/read/PhysicalDriveSteps.h"
#include "velkor/tavor/storage/operations/read/ReadPhysicalDriveInfo.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

struct MnpCounter {
  const char* name;
  std::size_t offset;
  unsigned width;  // bytes; all ones for the width: not kept
};
// In the order they are published (the service hours and predictive
// failures first, never skipped).
const MnpCounter kMnpCounters[] = {
    {"ATTR_NAME_MNP_SECTORS_READ", 72, 8},         {"ATTR_NAME_MNP_SECTORS_WRITTEN", 96, 8},
    {"ATTR_NAME_MNP_HARD_READ_ERRORS", 80, 4},     {"ATTR_NAME_MNP_RETRY_RECOVERED_READ_ERRORS", 84, 4},
    {"ATTR_NAME_MNP_ECC_RECOVERED_READ_ERRORS", 88, 8}, {"ATTR_NAME_MNP_HARD_WRITE_ERRORS", 104, 4},
    {"ATTR_NAME_MNP_RETRY_RECOVERED_WRITE_ERRORS", 108, 4}, {"ATTR_NAME_MNP_SEEK_COUNT", 112, 8},
    {"ATTR_NAME_MNP_SEEK_ERRORS", 120, 8},         {"ATTR_NAME_MNP_HOT_PLUG_COUNT", 182, 4},
    {"ATTR_NAME_MNP_FAILED_READ_RECOVERS", 158, 2}, {"ATTR_NAME_MNP_SCSI_BUS_FAULTS", 178, 4},
    {"ATTR_NAME_MNP_DRQ_TIME_OUTS", 150, 2},       {"ATTR_NAME_MNP_OTHER_TIME_OUTS", 152, 2},
    {"ATTR_NAME_MNP_SPIN_UP_ERRORS", 156, 2},      {"ATTR_NAME_MNP_FORMAT_ERRORS", 162, 2},
    {"ATTR_NAME_MNP_NOT_READY_ERRORS", 166, 4},    {"ATTR_NAME_MNP_FAILED_WRITE_RECOVERS", 160, 2},
    {"ATTR_NAME_MNP_ABORTED_COMMANDS", 202, 2},    {"ATTR_NAME_MNP_HARDWARE_ERRORS", 200, 2},
    {"ATTR_NAME_MNP_MEDIA_FAILURES", 198, 2},      {"ATTR_NAME_MNP_BAD_TARGET_ERRORS", 206, 2},
};

// The drive-addressed reads whose address word carries more than the drive
// number.
template <class Trait>
class DriveRead : public SensePhysicalDriveCommand<Trait> {
 public:
  DriveRead(uint16_t drive, uint32_t low) : SensePhysicalDriveCommand<Trait>(drive) {
    this->setAddress(this->address() | low);
  }
};

}  // namespace

void ReadPhysicalDriveInfo::ReadMNPInfo(Common::shared_ptr<Core::Device>, Schema::PhysicalDrive& drive,
                                        const DriveStatus& status) {
  if (status.stamped() == 0) return;
  // Variation 0 (since the drive left the factory), byte 4 = 2.
  DriveRead<SenseMNPStatisticsTrait> request(drive.physicalDriveNumber(), 0x0200);
  BMICDevice& bmic = drive;
  if (!request(bmic)) return;
  const common::ByteView reply(request.data(), request.capacity());
  drive_read::publishText(drive, "ATTR_NAME_MNP_SERVICE_HOURS", drive_read::decimal(reply.u32le(68).value_or(0) / 60u));
  drive_read::publishText(drive, "ATTR_NAME_MNP_PREDICTIVE_FAILURES", drive_read::decimal(reply.u32le(208).value_or(0)));
  for (const MnpCounter& c : kMnpCounters) {
    const std::optional<uint64_t> value = reply.uintLe(c.offset, c.width);
    const uint64_t allOnes = c.width == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * c.width)) - 1;
    if (value && *value != allOnes) drive_read::publishText(drive, c.name, drive_read::decimal(*value));
  }
}

void ReadPhysicalDriveInfo::PublishExtendedDriveData(Schema::PhysicalDrive& drive, const DriveStatus& status,
                                                     Common::shared_ptr<Core::Device> controller) {
  if (!drive_read::isTrue(controller, "ATTR_NAME_EXTENDED_DRIVE_DATA_SUPPORTED") ||
      status.extendedDriveDataOemId() != 1)
    return;
  auto* array = dynamic_cast<Schema::ArrayController*>(controller.get());
  if (array == nullptr) return;
  Core::OperationReturn local;
  DriveRead<ExtendedDriveDataTrait> request(drive.physicalDriveNumber(), 1);
  BMICDevice& bmic = *array;
  if (!DeviceCommandReturn::executeCommand(request, bmic, local)) return;
  const DriveStatus reply(std::vector<uint8_t>(request.data(), request.data() + request.capacity()));
  drive_read::storeText(drive, "ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_SKU", reply.text(0, 13));
  drive_read::storeText(drive, "ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_PART_NUMBER", reply.text(13, 13));
}

void ReadPhysicalDriveInfo::PublishDriveExposureToOS(const DriveStatus& status,
                                                     Common::shared_ptr<Core::Device> controller,
                                                     Schema::PhysicalDrive& drive) {
  unsigned mode = 0;
  if (drive_read::isTrue(controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"))
    mode = status.connectorMode();
  else if (controller && controller->hasAttributeAndIs("ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"))
    mode = 1;
  const uint32_t flags = status.miscDriveFlags();
  const bool ris = (flags & 0x80) != 0, hba = (flags & 0x100) != 0, exposedBit = (flags & 0x4000) != 0;
  const bool bit14 = drive_read::isTrue(controller, "ATTR_NAME_BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT");
  const auto type = drive.driveType();
  const bool listed = type == Schema::PhysicalDrive::UNASSIGNED || type == Schema::PhysicalDrive::DATA_ALT ||
                      type == Schema::PhysicalDrive::SPARE_ALT || type == Schema::PhysicalDrive::UNSUPPORTED_FOR_RAID;
  bool exposed = false;
  if (mode == 1)
    exposed = !ris;
  else if (mode == 0)
    exposed = (hba && !ris) || (bit14 && exposedBit);
  else if (mode == 2)
    exposed = bit14 ? exposedBit : (!ris && (hba || listed));
  drive_read::storeText(drive, "ATTR_NAME_MASKED_FROM_HBA_HAS_RIS",
            ris ? "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE" : "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_FALSE");
  drive_read::publishText(drive, "ATTR_NAME_DRIVE_EXPOSED_TO_OS",
              exposed ? "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE" : "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE");
}

bool ReadPhysicalDriveInfo::GetVPDPage80(Common::shared_ptr<Core::Device> device) {
  auto* scsi = dynamic_cast<SCSIDevice*>(device.get());
  if (scsi == nullptr) return false;
  std::vector<unsigned char> page(255, 0);
  SCSIReadVPDPage inquiry(page.data(), 255, 0x80);
  if (!inquiry(*scsi)) return false;
  std::string serial;
  const unsigned length = page[3];
  for (std::size_t i = 4; i < page.size() && serial.size() < length && page[i] != 0; ++i)
    serial += static_cast<char>(page[i]);
  drive_read::publishText(*device, "ATTR_NAME_VPD80_SERIAL_NUMBER", serial);
  return !serial.empty();
}

}  // namespace Operations
