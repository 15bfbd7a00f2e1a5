// An NVMe drive, read with IDENTIFY controller and IDENTIFY namespace 1
// through its adapter's node.
#include <cstring>
#include <string>

#include "common/ByteView.h"
#include "velkor/tavor/command/nvme/NVMECommand.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/operations/discover/DiscoverNonVantleArrayPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DriveIdentityText.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace Operations {

namespace {

constexpr unsigned kNvmeFirmwareUpdates = 260, kNvmeFormattedSize = 26, kNvmeFormats = 128,
                   kNvmeExtendedId = 120;

const char* nvmeTruth(bool value, const char* yes, const char* no) { return value ? yes : no; }

}  // namespace

bool DiscoverNonVantleArrayPhysicalDrive::ReadNVMEDeviceInfo(Common::shared_ptr<Core::Device> adapter,
                                                             Common::shared_ptr<Core::Device> device,
                                                             const std::string& volumeHandle) {
  publishText(*adapter, "ATTR_NAME_NVME_DATA_EXTRACTION_METHOD", "ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_NONE");
  auto* drive = dynamic_cast<Schema::NonVantleArrayPhysicalDrive*>(device.get());
  if (drive == nullptr) return false;
  NVMEIdentifyController controller;
  const bool identified = controller(*drive);
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(volumeHandle, fields);
  Core::Device& d = *drive;
  publishText(d, "ATTR_NAME_DEVICE_NODE_NAME", fields[Core::SysMod::FIELD_NODE]);
  if (!identified) return false;

  uint8_t data[NVMEIdentify::kSize];
  std::memcpy(data, controller.data(), sizeof data);
  std::string interface = "ATTR_VALUE_INTERFACE_NVME_SSD";
  publishText(*adapter, "ATTR_NAME_NVME_DATA_EXTRACTION_METHOD", "ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_NATIVE");
  publishText(d, "ATTR_NAME_INTERFACE", interface);
  publishText(d, "ATTR_NAME_PROTOCOL", "ATTR_VALUE_PROTOCOL_NVME");
  publishText(d, "ATTR_NAME_MEDIA_TYPE", "ATTR_VALUE_MEDIA_TYPE_SSD");
  publishText(d, "ATTR_NAME_SERIAL_NUMBER", drive_identity::trimmedField(data + 4, 20));
  publishText(d, "ATTR_NAME_DRIVE_MODEL", drive_identity::trimmedField(data + 24, 40));
  publishText(d, "ATTR_NAME_FIRMWARE_REVISION", drive_identity::trimmedField(data + 64, 8));
  const uint8_t updates = data[kNvmeFirmwareUpdates];
  publishText(d, "ATTR_NAME_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT",
              nvmeTruth(updates > 15, "ATTR_VALUE_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT_TRUE",
                        "ATTR_VALUE_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT_FALSE"));
  Core::AttributePublisher::Publish(
      d,
      Core::Attribute("ATTR_NAME_NVME_FW_SLOT_COUNT",
                      Core::AttributeValue(Common::Any(static_cast<unsigned char>((updates >> 1) & 7)))),
      false);
  publishText(d, "ATTR_NAME_NVME_FW_SLOT_1_READ_ONLY",
              nvmeTruth((updates & 1) != 0, "ATTR_VALUE_NVME_FW_SLOT_1_READ_ONLY_TRUE",
                        "ATTR_VALUE_NVME_FW_SLOT_1_READ_ONLY_FALSE"));

  NVMEIdentifyNamespace space;
  if (space(*drive)) {
    std::memcpy(data, space.data(), sizeof data);
    const uint64_t blocks = common::ByteView(data).u64le(0).value_or(0);
    const unsigned format = data[kNvmeFormattedSize] & 0x0F;
    const unsigned shift = data[kNvmeFormats + 2 + 4 * format] & 0x1F;
    // The size is held in 16 bits: a format of 64 KiB or more reads as 0.
    const uint16_t blockSize = static_cast<uint16_t>(1u << shift);
    if (blockSize == 4096) interface += "_4K";
    drive_identity::publishCapacity(d, blocks, blockSize);
    publishText(d, "ATTR_NAME_INTERFACE", interface);
    drive_identity::publishMarketingBlocks(d);
    publishText(d, "ATTR_NAME_WWID", Conversion::arrayToString(data + kNvmeExtendedId, 8, ""));
  }
  return true;
}

}  // namespace Operations
