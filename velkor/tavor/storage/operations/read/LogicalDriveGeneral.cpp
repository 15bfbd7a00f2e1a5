// A logical drive's general attributes from its configuration buffer, its
// label and identifier from IDENTIFY LOGICAL DRIVE (or the VPD 83h page).
#include <cstdio>
#include <string>

#include "velkor/tavor/command/scsi/ScsiPageReaders.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadLogicalDriveInfo.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
using namespace controller_info;

namespace config {
constexpr std::size_t kSignature = 0, kDistributionMode = 6, kFaultToleranceMode = 12, kFaultToleranceDrives = 14;
constexpr std::size_t kBlockSize = 24, kMoreUnitFlags = 26, kParityGroups = 29, kDistributionBlocks = 50;
constexpr std::size_t kConfigurationFlags = 57, kOtherSignature = 58, kParityDistribution = 71, kParityShift = 72;
constexpr std::size_t kBiosDisable = 73, kBackupTimestamp = 89, kDriveTypeMix = 131;
}  // namespace config

constexpr std::size_t kLabel = 30, kLabelLength = 64, kPage83Identifier = 102;

// The 64-character label walked from its end: trailing NULs and unprintable
// characters go, inner ones become blanks.
std::string labelOf(const ReadLogicalDriveInfo::Bytes& identify) {
  char text[kLabelLength + 1] = {};
  bool trimming = u8At(identify, kLabel + kLabelLength - 1) == 0;
  for (std::size_t i = kLabelLength; i-- > 0;) {
    const uint8_t c = u8At(identify, kLabel + i);
    if (c >= 32 && c <= 126) {
      text[i] = static_cast<char>(c);
      trimming = false;
    } else {
      text[i] = trimming ? '\0' : ' ';
    }
  }
  return std::string(text);
}

std::string hexOf(const uint8_t* bytes, std::size_t count) {
  return Conversion::arrayToString(bytes, count, "");
}

bool allZero(const uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

std::string timestampText(uint32_t packed) {
  char text[40];
  std::snprintf(text, sizeof text, "%u-%02u-%02u %02u:%02u", packed >> 20, (packed >> 16) & 0x0F, (packed >> 11) & 0x1F,
                (packed >> 6) & 0x1F, packed & 0x3F);
  return text;
}

}  // namespace

void ReadLogicalDriveInfo::publishGeneralInfo(Schema::LogicalDrive& drive, const Bytes& c) {
  publish(drive, LD::ATTR_NAME_SIGNATURE, decimal(u32At(c, config::kSignature)));
  publish(drive, LD::ATTR_NAME_SIGNATURE_OTHER, decimal(u32At(c, config::kOtherSignature)));
  const uint8_t biosFlags = u8At(c, config::kBiosDisable);
  publish(drive, LD::ATTR_NAME_IS_VOLUME_HIDDEN, flagValue(LD::ATTR_NAME_IS_VOLUME_HIDDEN, biosFlags & 0x02));
  const uint8_t mix = u8At(c, config::kDriveTypeMix);
  publish(drive, LD::ATTR_NAME_DRIVE_MIX, flagValue(LD::ATTR_NAME_DRIVE_MIX, mix == 1));
  publish(drive, LD::ATTR_NAME_DRIVE_MIX_FLAG, u8Value(mix));

  const uint8_t distribution = u8At(c, config::kDistributionMode);
  const uint16_t faultToleranceDrives = u16At(c, config::kFaultToleranceDrives);
  const std::string raid = Schema::LogicalDrive::faultTolerance(u8At(c, config::kFaultToleranceMode), distribution,
                                                                faultToleranceDrives);
  publish(drive, LD::ATTR_NAME_RAID, raid);
  drive.Clear(LD::ATTR_NAME_PARITY_GROUP_COUNT);
  if (distribution == 7) publish(drive, LD::ATTR_NAME_PARITY_GROUP_COUNT, u8Value(u8At(c, config::kParityGroups)));

  const uint16_t stripe = u16At(c, config::kDistributionBlocks);
  publish(drive, LD::ATTR_NAME_STRIPE_SIZE, u32Value(stripe));
  publish(drive, LD::ATTR_NAME_STRIPE_SIZE_KB,
          u32Value(static_cast<uint32_t>(stripe) * u16At(c, config::kBlockSize) >> 10));
  uint64_t dataOffset = 0, blocksPerDrive = 0;
  if (c.size() >= 250) Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(drive, c.data(), dataOffset, blocksPerDrive);
  publish(drive, LD::ATTR_NAME_DATA_OFFSET, std::to_string(dataOffset));
  publish(drive, LD::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE, decimal(faultToleranceDrives));

  drive.Clear(LD::ATTR_NAME_PARITY_SHIFT);
  drive.Clear(LD::ATTR_NAME_PARITY_DISTRIBUTION);
  if (raid != LD::ATTR_VALUE_RAID_0 && raid != LD::ATTR_VALUE_RAID_1 && raid != LD::ATTR_VALUE_RAID_10 &&
      raid != LD::ATTR_VALUE_RAID_1E) {
    const uint8_t shift = u8At(c, config::kParityShift);
    publish(drive, LD::ATTR_NAME_PARITY_SHIFT,
            shift == 0    ? LD::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE
            : shift == 4  ? LD::ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES
            : shift == 64 ? LD::ATTR_VALUE_PARITY_SHIFT_NEVER
                          : LD::ATTR_VALUE_PARITY_SHIFT_UNKNOWN);
    static const char* const kDistributions[] = {
        LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC, LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC,
        LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC, LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC};
    publish(drive, LD::ATTR_NAME_PARITY_DISTRIBUTION, kDistributions[u8At(c, config::kParityDistribution) & 3]);
  }
  publish(drive, LD::ATTR_NAME_BOOT_SUPPORT,
          (biosFlags & 0x01) ? LD::ATTR_VALUE_BOOT_SUPPORT_DISABLED : LD::ATTR_VALUE_BOOT_SUPPORT_ENABLED);
  if (u8At(c, config::kConfigurationFlags) & 0x01) drive.AddState(LD::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP);

  drive.Clear(LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
  SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(drive.logicalDriveNumber());
  if (identify(drive)) {
    const Bytes id(identify.data(), identify.data() + identify.capacity());
    publish(drive, LD::ATTR_NAME_LOGICAL_DRIVE_NAME, labelOf(id));
    if (id.size() >= kPage83Identifier + 16 && !allZero(id.data() + kPage83Identifier, 16))
      publish(drive, LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, hexOf(id.data() + kPage83Identifier, 16));
  }
  if (!drive.hasAttribute(LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER)) {
    _VolumeIdentifier record = {};
    VolumeIdentification inquiry(record);
    if (inquiry(drive) && !allZero(record.bytes, 16))
      publish(drive, LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, hexOf(record.bytes, 16));
  }
  const uint32_t backup = u32At(c, config::kBackupTimestamp);
  if (backup != 0) publish(drive, LD::ATTR_NAME_BACKUP_TIMESTAMP, timestampText(backup));
  publish(drive, "ATTR_NAME_SPARE_REBUILD_MODE",
          (u8At(c, config::kMoreUnitFlags) & 0x01) ? "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"
                                                   : "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED");

  drive.Clear(AC::ATTR_NAME_ENCRYPTION_TRENDAL_MIXING_WARNING);
  Core::DeviceFinder arrayFinder(drive.getDevicePtr());
  arrayFinder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY"));
  Common::shared_ptr<Core::Device> array = arrayFinder.find(Core::DeviceFinder::DIRECTION_UP);
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.getDevicePtr());
  if (array.get() != nullptr && controller.get() != nullptr &&
      array->getValueFor(AR::ATTR_NAME_ACCELERATION_MODE) == AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH &&
      drive.getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION) == LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON &&
      controller->getValueFor(AC::ATTR_NAME_ENCRYPTION_KELMIR_MIXING_SUPPORTED) ==
          AC::ATTR_VALUE_ENCRYPTION_KELMIR_MIXING_SUPPORTED_FALSE)
    publish(drive, AC::ATTR_NAME_ENCRYPTION_TRENDAL_MIXING_WARNING, AC::ATTR_VALUE_ENCRYPTION_TRENDAL_MIXING_WARNING_TRUE);
}

}  // namespace Operations
