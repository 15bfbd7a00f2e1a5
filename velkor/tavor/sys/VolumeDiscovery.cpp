#include "velkor/tavor/sys/VolumeDiscovery.h"
#include "common/ByteView.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/sys/DeviceHandle.h"
#include "velkor/tavor/sys/FMItem.h"
#include "velkor/tavor/sys/MountTable.h"
#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/SCSICommandHandler.h"
#include "velkor/tavor/sys/SendIOCTL.h"
#include "velkor/tavor/sys/VolumeLock.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

PartitionMountMap s_PartitionMountMap;

std::mutex& volumeLock() {
  static std::mutex lock;
  return lock;
}

namespace {

using namespace Core::SysMod;

constexpr int kLogicalVolumeInfo = static_cast<int>(0x800C4211u);
constexpr int kAtaIdentify = 0x030D;
constexpr std::size_t kPageSize = 96;

void addMount(const std::string& device, const std::string& mountPoint) {
  const std::string value = Common::Trim(mountPoint);
  auto it = s_PartitionMountMap.find(device);
  if (it != s_PartitionMountMap.end())
    it->second += "," + value;
  else
    s_PartitionMountMap.insert(PartitionMountMap::value_type(device, value));
}

// Every mounted file system, and the swap areas fstab names.
void rebuildMountMap() {
  s_PartitionMountMap.clear();
  if (const auto mtab = readMountTable("/etc/mtab"))
    for (const MountEntry& e : *mtab) addMount(e.device, e.mountPoint);
  if (const auto fstab = readMountTable("/etc/fstab"))
    for (const MountEntry& e : *fstab)
      if (e.mountPoint == "swap") addMount(e.device, e.mountPoint);
}

std::string firstLine(const std::string& path) {
  FMRegularFile file(path);
  return file.isRegularFile() ? Common::Trim(file.ReadLine()) : std::string();
}

// The size test (a size file that reads "0" fails) and the removable test
// (a removable device fails, unless the driver is kelraid).
bool usable(const std::string& directory, const std::string& driver) {
  FMRegularFile size(directory + "/size");
  if (size.isRegularFile() && Common::Trim(size.ReadLine()) == "0") return false;
  FMRegularFile removable(directory + "/removable");
  if (driver != "kelraid" && removable.isRegularFile() && Common::Trim(removable.ReadLine()) == "1")
    return false;
  return true;
}

// INQUIRY of one vital product data page into a zeroed 96-byte buffer;
// true when the transport carried it. `good`: the device answered GOOD.
bool inquiry(OpenDeviceNode& node, uint8_t page, uint8_t (&answer)[kPageSize], bool& good) {
  std::memset(answer, 0, sizeof answer);
  uint8_t cdb[6] = {0x12, 0x01, page, 0x00, static_cast<uint8_t>(kPageSize), 0x00};
  uint32_t length = kPageSize;
  uint8_t sense[32] = {};
  uint32_t senseLength = sizeof sense;
  uint8_t status = 0;
  SCSICommandHandler scsi;
  const bool carried = scsi.SendSCSICommand(node, 5, "", "", "STORAGE_VOLUME",
                                            Interface::SysMod::Command::TRANSFER_IN, cdb,
                                            sizeof cdb, answer, length, 1, sense, senseLength,
                                            status, nullptr);
  good = carried && status == 0;
  return carried;
}

struct Answered {
  bool scsi = false;
  bool ata = false;
};

// The SCSI step: the serial number page and the NAA designator of the
// device identification page.
void askScsi(OpenDeviceNode& node, HandleFields& volume, Answered& answered, bool& done) {
  uint8_t answer[kPageSize];
  bool good = false;
  if (!inquiry(node, 0x00, answer, good)) return;
  answered.scsi = true;
  bool serialPage = false, identificationPage = false;
  if (good) {
    const std::size_t count = std::min<std::size_t>({answer[3], 255, kPageSize - 4});
    for (std::size_t i = 0; i < count; ++i) {
      serialPage = serialPage || answer[4 + i] == 0x80;
      identificationPage = identificationPage || answer[4 + i] == 0x83;
    }
  }
  if (serialPage && inquiry(node, 0x80, answer, good) && good && answer[3] > 4) {
    const std::size_t count = std::min<std::size_t>(answer[3], kPageSize - 4);
    volume[FIELD_SERIAL] = Common::Trim(std::string(reinterpret_cast<const char*>(answer + 4), count));
  }
  if (!volume[FIELD_IDENTIFIER].empty()) {
    done = true;
    return;
  }
  if (identificationPage && inquiry(node, 0x83, answer, good) && good && answer[3] > 7 &&
      answer[4] == 0x01 && answer[5] == 0x03 && answer[6] == 0x00 && answer[7] == 16) {
    volume[FIELD_IDENTIFIER] = Conversion::arrayToString(answer + 8, 16, "");
    done = true;
  }
}

// The ATA step, for IDE, ATA and SATA controllers: serial number and
// world-wide name from the drive's identify data.
void askAta(OpenDeviceNode& node, const std::string& pciClass, HandleFields& volume,
            Answered& answered) {
  if (pciClass.size() < 4) return;
  const std::string subclass = pciClass.substr(2, 2);
  if (subclass != "01" && subclass != "05" && subclass != "06") return;
  uint8_t identify[512] = {};
  uint32_t error = 0;
  if (!SendIOCTL(node.fd, kAtaIdentify, identify, error, kIoctlTries)) return;
  answered.ata = true;
  if (volume[FIELD_SERIAL].empty())
    volume[FIELD_SERIAL] = Common::Trim(std::string(reinterpret_cast<const char*>(identify + 20), 20));
  if (volume[FIELD_IDENTIFIER].empty()) {
    const uint8_t wwn[8] = {identify[217], identify[216], identify[219], identify[218],
                            identify[221], identify[220], identify[223], identify[222]};
    const std::string text = Conversion::arrayToString(wwn, 8, "");
    if (text != "0000000000000000") volume[FIELD_IDENTIFIER] = text;
  }
}

// Whether the volume is in use, from the legacy driver's logical volume
// information (its open count).
void askInUse(OpenDeviceNode& node, HandleFields& volume) {
  uint8_t info[12] = {};
  uint32_t error = 0;
  if (!SendIOCTL(node.fd, kLogicalVolumeInfo, info, error, kIoctlTries)) return;
  const auto openCount = static_cast<int32_t>(common::ByteView(info).u32le(4).value_or(0));
  volume[FIELD_IN_USE] = openCount <= 1 ? "NO" : "YES";
}

}  // namespace

uint32_t DiscoverStorageVolumes(const std::string& controller, Common::list<std::string>& volumes) {
  std::lock_guard<std::mutex> guard(volumeLock());
  rebuildMountMap();
  HandleFields c;
  toPropertyTable(controller, c);
  const std::string& key = c[FIELD_UNIQUE_KEY];
  const std::string& pciClass = c[FIELD_CLASS_CODE];
  const std::string& driver = c[FIELD_DRIVER];
  const std::string& controllerType = c[FIELD_DEVICE_TYPE];

  const std::string pattern = driver == "fciss" ? "fciss*" : driver == "nvme" ? "nvme*" : "*";
  Common::list<FMItem> children;
  FMDirectory("/sys/block").FindChildren(pattern, children, false, false);
  uint32_t count = 0;
  for (FMItem& child : children) {
    std::string canonical = child.canonicalName();
    std::string deviceDirectory;
    if (child.isSymLink()) {
      if (!usable(canonical, driver)) continue;
    } else if (child.isDirectory()) {
      if (!usable(child.path, driver)) continue;
      if (FMItem(child.path + "/device").UpdateStatInfo(false)) {
        canonical = FMItem(child.path + "/device").canonicalName();
        deviceDirectory = canonical;
      }
    }
    if (canonical.empty() || canonical.compare(0, key.size(), key) != 0) continue;

    HandleFields volume;
    volume[FIELD_UNIQUE_KEY] = canonical;
    volume[FIELD_DRIVER] = driver;
    volume[FIELD_IN_USE] = "UNKNOWN";
    std::string name = child.baseName();
    const std::size_t bang = name.find('!');
    if (bang != std::string::npos) name[bang] = '/';
    const std::string node = "/dev/" + name;
    volume[FIELD_NODE] = node;
    volume[FIELD_SECONDARY_NAME] = node;

    if (deviceDirectory.empty()) deviceDirectory = FMItem(canonical + "/device").canonicalName();
    if (deviceDirectory.empty() || !FMDirectory(deviceDirectory).isDirectory()) continue;

    volume[FIELD_IDENTIFIER] = firstLine(deviceDirectory + "/unique_id");
    if (driver == "kelraid" && volume[FIELD_IDENTIFIER] == std::string(32, '0'))
      volume[FIELD_IDENTIFIER].clear();
    const std::string vendor =
        Common::Trim(FMRegularFile(deviceDirectory + "/vendor").ReadLineToFirstWhitespace());
    const std::string model =
        Common::Trim(FMRegularFile(deviceDirectory + "/model").ReadLineToFirstWhitespace());
    if (!vendor.empty() && !model.empty())
      volume[FIELD_MODEL] = vendor + std::string(vendor.size() < 8 ? 8 - vendor.size() : 0, ' ') + model;
    else
      volume[FIELD_MODEL] = node;

    Answered answered;
    {
      OpenDeviceNode opened(volume, true);
      if (opened.isOpen()) {
        if (driver == "nvme") {
          if (volume[FIELD_IDENTIFIER].empty()) volume[FIELD_IDENTIFIER] = node;
        } else {
          if (controllerType == "ARRAY_CONTROLLER" && driver == "fciss" && !opened.isBsg)
            askInUse(opened, volume);
          bool done = false;
          askScsi(opened, volume, answered, done);
          if (!done) askAta(opened, pciClass, volume, answered);
        }
      }
    }
    if (controllerType == "ARRAY_CONTROLLER") {
      volume[FIELD_BUS_TYPE] = "RAID";
    } else if (controllerType == "CSMI_HBA") {
      volume[FIELD_BUS_TYPE] = "SCSI";
    } else if (driver == "nvme") {
      volume[FIELD_BUS_TYPE] = "NVME";
      volume[FIELD_PROTOCOL] = "5";
    } else {
      volume[FIELD_BUS_TYPE] = answered.scsi ? "SCSIPT" : answered.ata ? "ATA" : "OTHER";
    }
    volumes.push_back(toDeviceInfo(volume));
    ++count;
  }
  return count;
}

}  // namespace Discovery
}  // namespace SysMod
}  // namespace Interface
