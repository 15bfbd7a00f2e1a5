// A SCSI-addressed drive behind a host bus adapter (SAS, SATA behind a
// translation layer, or NVMe through translation), read with INQUIRY, its
// vital product pages and READ CAPACITY.
#include <algorithm>
#include <cstring>
#include <string>

#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/command/scsi/ScsiPageReaders.h"
#include "velkor/tavor/command/scsi/ScsiRecords.h"
#include "velkor/tavor/storage/operations/discover/DiscoverNonVantleArrayPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DriveIdentityText.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"

namespace Operations {

namespace {

constexpr unsigned kSasTimeoutSeconds = 15;
constexpr std::size_t kSasMostPageCodes = 92;
constexpr uint16_t kNonRotating = 1;

template <class Command>
bool sasSendToDrive(Command& command, SCSIDevice& drive) {
  command.PassThrough(true);
  command.SetTimeout(kSasTimeoutSeconds);
  return command(drive);
}

struct SasPageList {
  bool serial = false, identification = false, ata = false, blockCharacteristics = false;
  bool listed = false;  // page 00h answered with a non-empty list
};

SasPageList sasSupportedPagesOf(SCSIDevice& drive) {
  SasPageList pages;
  uint8_t list[96] = {};
  SCSIReadVPDPage read(list, sizeof list, 0x00);
  if (!sasSendToDrive(read, drive)) return pages;
  const std::size_t length = static_cast<std::size_t>(list[2]) << 8 | list[3];
  if (length == 0) return pages;
  pages.listed = true;
  for (std::size_t i = 0; i < std::min(length, kSasMostPageCodes); ++i) {
    switch (list[4 + i]) {
      case 0x80: pages.serial = true; break;
      case 0x83: pages.identification = true; break;
      case 0x89: pages.ata = true; break;
      case 0xB1: pages.blockCharacteristics = true; break;
      default: break;
    }
  }
  return pages;
}

// The second binary NAA designator wins over the first; without one, the
// first SCSI name string or EUI-64.
std::string sasWwidOf(SCSIDevice& drive) {
  VPDPage83 page;
  if (!sasSendToDrive(page, drive)) return std::string();
  std::string wwid;
  int naa = 0;
  for (const DEVICE_IDENTIFICATION& d : page) {
    if (d.bCodeSet != 1 || d.bIdentifierType != 3) continue;
    wwid = d.bIdentifierHex;
    if (++naa == 2) break;
  }
  if (naa != 0) return wwid;
  for (const DEVICE_IDENTIFICATION& d : page) {
    if ((d.bCodeSet == 2 || d.bCodeSet == 3) && d.bIdentifierType == 8) {
      const std::string& name = d.bIdentifier;
      return name.substr(0, std::min<std::size_t>(name.find('\0'), d.bIdentifierLength));
    }
    if (d.bCodeSet == 1 && d.bIdentifierType == 2) return d.bIdentifierHex;
  }
  return std::string();
}

std::string sasSerialOf(SCSIDevice& drive) {
  _VPD_PAGE_80 page{};
  VPDPage80 read(page);
  if (!sasSendToDrive(read, drive)) return std::string();
  return drive_identity::trimmedField(page.bytes + 4, std::min<std::size_t>(page.bytes[3], sizeof page.bytes - 4));
}

uint16_t sasRotationRateOf(SCSIDevice& drive, const SasPageList& pages) {
  if (pages.listed && pages.blockCharacteristics) {
    uint8_t page[64] = {};
    SCSIReadVPDPage read(page, sizeof page, 0xB1);
    return sasSendToDrive(read, drive) ? static_cast<uint16_t>(page[4] << 8 | page[5]) : 0;
  }
  uint8_t sense[32] = {};
  SCSIModeSense read(sense, sizeof sense, 0x04, 0x00);
  if (!sasSendToDrive(read, drive) || (sense[8] & 0x3F) != 0x04) return 0;
  return static_cast<uint16_t>(sense[28] << 8 | sense[29]);
}

struct SasKind {
  const char* interface;
  const char* protocol;
  const char* media;
};

SasKind sasKindOf(bool nvmeMode, bool solid, bool ata) {
  if (nvmeMode)
    return solid ? SasKind{"ATTR_VALUE_INTERFACE_NVME_SSD", "ATTR_VALUE_PROTOCOL_NVME", "ATTR_VALUE_MEDIA_TYPE_SSD"}
                 : SasKind{"ATTR_VALUE_INTERFACE_NVME_HDD", "ATTR_VALUE_PROTOCOL_NVME", "ATTR_VALUE_MEDIA_TYPE_HDD"};
  const char* media = solid ? "ATTR_VALUE_MEDIA_TYPE_SSD" : "ATTR_VALUE_MEDIA_TYPE_HDD";
  if (ata) return {solid ? "ATTR_VALUE_INTERFACE_SATA_SSD" : "ATTR_VALUE_INTERFACE_SATA", "ATTR_VALUE_PROTOCOL_SATA", media};
  return {solid ? "ATTR_VALUE_INTERFACE_SAS_SSD" : "ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_PROTOCOL_SAS", media};
}

}  // namespace

bool DiscoverNonVantleArrayPhysicalDrive::ReadSASDeviceInfo(Common::shared_ptr<Core::Device> device, bool nvmeMode,
                                                            bool skip) {
  if (skip) return false;
  auto* drive = dynamic_cast<Schema::NonVantleArrayPhysicalDrive*>(device.get());
  if (drive == nullptr) return false;
  SCSIDevice& scsi = *drive;
  Core::Device& d = *drive;
  uint8_t inquiry[96] = {};
  SCSIIdentify identify(inquiry, sizeof inquiry);
  if (!sasSendToDrive(identify, scsi)) return false;

  bool result = false;
  std::string interface;
  if (inquiry[0] == 0) {
    const std::string model = drive_identity::trimmedField(inquiry + 8, 24);
    const std::string revision = drive_identity::trimmedField(inquiry + 32, 4);
    const SasPageList pages = sasSupportedPagesOf(scsi);
    const std::string wwid = pages.identification ? sasWwidOf(scsi) : std::string();
    const std::string serial = pages.serial ? sasSerialOf(scsi) : std::string();
    const uint16_t rate = sasRotationRateOf(scsi, pages);
    if (!wwid.empty()) {
      publishText(d, "ATTR_NAME_WWID", wwid);
      const SasKind kind = sasKindOf(nvmeMode, rate == kNonRotating, pages.ata);
      interface = kind.interface;
      publishText(d, "ATTR_NAME_PROTOCOL", kind.protocol);
      publishText(d, "ATTR_NAME_MEDIA_TYPE", kind.media);
      publishText(d, "ATTR_NAME_DRIVE_MODEL", model);
      publishText(d, "ATTR_NAME_SERIAL_NUMBER", serial);
      result = true;
      publishText(d, "ATTR_NAME_FIRMWARE_REVISION", revision);
    }
  }

  uint64_t blocks = 0;
  uint32_t blockSize = 512;
  READ_CAPACITY_10 capacity{};
  SCSIReadCapacity10 read10(0, capacity);
  if (sasSendToDrive(read10, scsi)) {
    result = true;
    if (capacity.lastLba == 0xFFFFFFFFu) {
      READ_CAPACITY_16 large{};
      SCSIReadCapacity16 read16(0, large);
      if (sasSendToDrive(read16, scsi)) {
        blocks = large.lastLba + 1;
        blockSize = static_cast<uint16_t>(large.blockLength);
      }
    } else {
      blocks = static_cast<uint32_t>(capacity.lastLba + 1);
      blockSize = static_cast<uint16_t>(capacity.blockLength);
    }
  }
  drive_identity::publishCapacity(d, blocks, blockSize);
  if (!interface.empty()) publishText(d, "ATTR_NAME_INTERFACE", blockSize == 4096 ? interface + "_4K" : interface);
  drive_identity::publishMarketingBlocks(d);
  return result;
}

}  // namespace Operations
