// A SATA drive behind a host bus adapter, read with ATA IDENTIFY DEVICE.
#include <cstring>
#include <string>

#include "common/ByteView.h"
#include "velkor/tavor/command/ata/ATACommand.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/operations/discover/DiscoverNonVantleArrayPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DriveIdentityText.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"

namespace Operations {

namespace {

constexpr uint32_t kSataSmallBlock = 512, kSataLargeBlock = 4096;

uint16_t sataIdentifyWord(const uint8_t (&data)[512], unsigned word) {
  return common::ByteView(data).u16le(2 * std::size_t{word}).value_or(0);
}

const char* sataInterfaceOf(bool ssd, bool large) {
  if (ssd) return large ? "ATTR_VALUE_INTERFACE_SATA_SSD_4K" : "ATTR_VALUE_INTERFACE_SATA_SSD";
  return large ? "ATTR_VALUE_INTERFACE_SATA_4K" : "ATTR_VALUE_INTERFACE_SATA";
}

}  // namespace

bool DiscoverNonVantleArrayPhysicalDrive::ReadSATADeviceInfo(Common::shared_ptr<Core::Device> device) {
  auto* drive = dynamic_cast<Schema::NonVantleArrayPhysicalDrive*>(device.get());
  if (drive == nullptr) return false;
  ATAIdentify identify;
  if (!identify(*drive)) return false;
  uint8_t data[512];
  std::memcpy(data, identify.data(), sizeof data);

  const bool large = (sataIdentifyWord(data, 106) & 0x1000) != 0;
  const bool ssd = sataIdentifyWord(data, 217) == 1;
  const uint64_t blocks = common::ByteView(data).u64le(200).value_or(0);
  const uint32_t blockSize = large ? kSataLargeBlock : kSataSmallBlock;
  const std::string wwid = Conversion::arrayToString(data + 216, 8, "");
  std::string firmware = drive_identity::rightTrimmedField(data + 46, 8);
  // An eight-character revision is known by its last four.
  if (firmware.size() == 8) firmware = firmware.substr(4);

  Core::Device& d = *drive;
  if (wwid != "0000000000000000") publishText(d, "ATTR_NAME_WWID", wwid);
  publishText(d, "ATTR_NAME_INTERFACE", sataInterfaceOf(ssd, large));
  publishText(d, "ATTR_NAME_PROTOCOL", "ATTR_VALUE_PROTOCOL_SATA");
  publishText(d, "ATTR_NAME_MEDIA_TYPE", ssd ? "ATTR_VALUE_MEDIA_TYPE_SSD" : "ATTR_VALUE_MEDIA_TYPE_HDD");
  publishText(d, "ATTR_NAME_TOTAL_BLOCKS", std::to_string(blocks));
  publishText(d, "ATTR_NAME_BLOCK_SIZE", std::to_string(blockSize));
  drive_identity::publishNumber(d, "ATTR_NAME_TOTAL_KB", (blocks * blockSize) >> 10);
  drive_identity::publishMarketingBlocks(d);
  publishText(d, "ATTR_NAME_DRIVE_MODEL", drive_identity::trimmedField(data + 54, 40));
  publishText(d, "ATTR_NAME_SERIAL_NUMBER", drive_identity::trimmedField(data + 20, 20));
  publishText(d, "ATTR_NAME_FIRMWARE_REVISION", firmware);
  return true;
}

}  // namespace Operations
