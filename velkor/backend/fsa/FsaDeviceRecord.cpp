#include "velkor/backend/fsa/FsaDeviceRecord.h"

#include <string>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/VelkHardDrive.h"
#include "velkor/backend/VelkOtherDevices.h"
#include "velkor/backend/VelkPhysicalDeviceAttach.h"
#include "velkor/backend/VelkSES2EnclosureDevice.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/fsa/devices/SmartInfo.h"
#include "velkor/fsa/devices/StorageDevice.h"

namespace {

// The bytes up to the first NUL with trailing blanks and NULs removed;
// bytes outside printable ASCII become '?'.
template <size_t N>
std::string text(const std::array<char, N>& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\0') break;
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u >= 0x7F) ? '?' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string revision(const FSA_STORAGE_DEVICE_INFO& info) {
  std::string out;
  for (char c : info.productRevision) out += c;
  for (uint8_t c : info.revisionExtension) out += static_cast<char>(c);
  while (!out.empty() && (out.back() == ' ' || out.back() == '\0')) out.pop_back();
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) c = '?';
  }
  return out;
}

constexpr uint32_t kUsageFailed = 3;
constexpr uint32_t kUsagePartitioned = 2;
constexpr uint32_t kUnsupportedDevice = 0x2;

void fillHardDrive(const FsaAdapterLine& line, HardDrive& drive, const FSA_STORAGE_DEVICE_INFO& info) {
  const uint64_t total = static_cast<uint64_t>(info.numBlocksHigh) << 32 | info.numBlocks;
  const uint64_t usable = static_cast<uint64_t>(info.numUsableBlocksHigh) << 32 | info.numUsableBlocks;
  const uint64_t maxUsable = static_cast<uint64_t>(info.maxUsableBlocksHigh) << 32 | info.maxUsableBlocks;
  drive.numOfUsableBlocks_ = usable + 128;
  drive.reservedBlocks_ = total >= usable + 128 ? total - 128 - usable : 0;
  drive.size_ = total;
  drive.selfTestSupported_ = false;
  drive.osPartition_ = false;
  drive.taskInProgress_ = info.taskInProgress != 0;
  drive.blockSize_ = info.bytesPerBlock;
  if ((info.rawCapable & 1) != 0) {
    if (info.storageDeviceUsage == 0) {
      drive.rawDevice_ = true;
      drive.setStateProperty(static_cast<EnumPhysicalDeviceState>(10));
    } else if (info.storageDeviceUsage != kUsageFailed) {
      drive.jbod_ = true;
      drive.setStateProperty(PHYSICAL_DEVICE_ONLINE);
    }
  }
  if ((line.record().supportedOptions & 0x02000000) != 0 && info.storageDeviceUsage != kUsageFailed &&
      info.passThroughFlag2 == 0) {
    drive.setStateProperty(static_cast<EnumPhysicalDeviceState>(
        (info.passThroughFlag3 & info.passThroughFlag4) != 0 ? 11 : 10));
  }
  for (size_t i = 0; i < info.connectorIds.size(); ++i) {
    if (info.connectorIds[i] != 0) drive.setConnectorIDVec(static_cast<int32_t>(i));
  }
  if (info.storageDeviceUsage != kUsageFailed && info.passThroughFlag1 != 0) {
    drive.setStateProperty(static_cast<EnumPhysicalDeviceState>(9));
  }
  int mode = 4;
  bool supported = false;
  switch (info.diskCacheSetting) {
    case 1: mode = 2; break;
    case 2: mode = 3; break;
    case 3: mode = 0; supported = true; break;
    case 4: mode = 1; supported = true; break;
    default: break;
  }
  drive.setWriteCacheMode(static_cast<EnumHardDriveCacheMode>(mode));
  drive.writeCacheEnableSupported_ = supported;
  drive.maxUsableBlocks_ = maxUsable;
  drive.candidateSpare_ = info.isCandidateSpare != 0;
  drive.pmState_ = info.pmState;
  drive.pmSupportedStates_ = info.pmSupportedStates;
  drive.nonSpinning_ = info.nonSpinning != 0;
  if (drive.isInstanceOf("VelkHardDrive")) {
    static_cast<VelkHardDrive&>(drive).setScsiAddress(info.device.target, info.device.lun, info.stdDevType);
  }
}

}  // namespace

void fillDeviceFromFsa(VelkAdapter& adapter, const FsaAdapterLine& line, VelkPhysicalDeviceAttach& record,
                       PhysicalDevice& device, const FSA_STORAGE_DEVICE_INFO& info, const FSA_SMART_DATA* smart) {
  (void)adapter;
  record.fsaBus = info.device.busNumber;
  record.fsaTarget = info.device.target;
  record.fsaLun = info.device.lun;
  record.reportedSlot = info.rawSlotNumber;
  record.slotKind = info.slotInfoVersion;
  record.hasSmartData = smart != nullptr;
  if (device.isInstanceOf("VelkSES2EnclosureDevice")) {
    record.fsaEnclosureId = static_cast<VelkSES2EnclosureDevice&>(device).getFsaEnclosureIndex();
  } else if (device.isInstanceOf("VelkEnclosure")) {
    record.fsaEnclosureId = static_cast<VelkEnclosure&>(device).getEnclosureIndex();
  }

  if (device.getVendor()[0] == '\0') device.setVendor(text(info.vendorId).c_str());
  device.setFirmwareLevel(revision(info).c_str());
  if (info.storageDeviceUsage == kUsageFailed) device.setStateProperty(PHYSICAL_DEVICE_FAILED);
  if (info.storageDeviceUsage == kUsagePartitioned) device.setStateProperty(PHYSICAL_DEVICE_PARTITIONED);
  if (device.getModel()[0] == '\0') device.setModel(text(info.productId).c_str());
  if (device.getWWN0() == 0 && device.getWWN1() == 0) {
    const uint64_t f = info.fingerprint;
    const auto byteAt = [&](int i) { return static_cast<uint32_t>((f >> (8 * i)) & 0xFF); };
    device.setWWN0(byteAt(4) << 24 | byteAt(5) << 16 | byteAt(6) << 8 | byteAt(7));
    device.setWWN1(byteAt(0) << 24 | byteAt(1) << 16 | byteAt(2) << 8 | byteAt(3));
    device.updateWWN();
  }
  if ((info.unsupportedDeviceReason & kUnsupportedDevice) != 0) device.setStateProperty(PHYSICAL_DEVICE_UNSUPPORTED);
  if (device.isInstanceOf("HardDrive")) fillHardDrive(line, static_cast<HardDrive&>(device), info);
}
