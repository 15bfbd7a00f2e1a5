#include "velkor/backend/fsa/FsaDeviceRecord.h"

#include <cstring>
#include <memory>
#include <string>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/VelkChunk.h"
#include "velkor/backend/VelkHardDrive.h"
#include "velkor/backend/VelkOtherDevices.h"
#include "velkor/backend/VelkPhysicalDeviceAttach.h"
#include "velkor/backend/VelkSES2EnclosureDevice.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/backend/fsa/FsaConversions.h"
#include "velkor/fsa/devices/SmartInfo.h"
#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/model/Channel.h"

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
constexpr uint32_t kSataDevice = 2;
constexpr auto kMetadataChunk = static_cast<EnumChunkType>(1);
constexpr auto kChunkNormal = static_cast<EnumChunkState>(0);

// Steps of a speed family: the reported speed in Mbit/s against the bounds.
uint32_t step(uint32_t base, uint32_t s, uint32_t a, uint32_t b, uint32_t c) {
  if (s <= a) return base;
  if (s <= b) return base + 1;
  if (s <= c) return base + 2;
  return base + 3;
}

}  // namespace

uint32_t GetEnumSpeedFromFsaSpeed(PhysicalDevice& device, const FSA_STORAGE_DEVICE_INFO& info, uint32_t s) {
  const Channel* channel = device.getChannel();
  const auto family = channel != nullptr ? static_cast<uint32_t>(channel->getTransferSpeed()) : 0u;
  if (family < 100) {
    device.setInterfaceType(CHANNEL_SCSI);
    const uint32_t bounds[] = {9, 19, 39, 79, 159, 319};
    uint32_t v = 1;
    for (uint32_t b : bounds) {
      if (s <= b) return v;
      ++v;
    }
    return 7;
  }
  if (family < 200) {
    device.setInterfaceType(static_cast<EnumChannelType>(2));
    return step(100, s, 65, 99, 132);
  }
  if (family < 300) {
    device.setInterfaceType(static_cast<EnumChannelType>(3));
    return step(200, s, 199, 399, 999);
  }
  if (family < 400 || info.device.storageDeviceType == kSataDevice) {
    device.setInterfaceType(static_cast<EnumChannelType>(1));
    return step(300, s, 299, 599, 1199);
  }
  device.setInterfaceType(static_cast<EnumChannelType>(4));
  return step(400, s, 299, 599, 1199);
}

namespace {
constexpr uint32_t kUsagePartitioned = 2;
constexpr uint32_t kUnsupportedDevice = 0x2;

// Controllers that report their configuration carry the drive's serial
// number in the record (20 bytes from byte 0x178); the others would be asked
// through an INQUIRY, which the controller interface does not offer: their
// drives show none.
void setSerialNumber(const FsaAdapterLine& line, HardDrive& drive, const FSA_STORAGE_DEVICE_INFO& info) {
  if ((line.record().supportedOptions2 & 0x8) == 0) return;
  uint8_t raw[20];
  std::memcpy(raw, &info.passThrough3, 8);
  std::memcpy(raw + 8, &info.passThrough4, 8);
  std::memcpy(raw + 16, &info.passThrough5, 4);
  char text[21];
  SafeAsciiCopy(text, raw, 20);
  drive.setSerialNumber(text);
}

void fillHardDrive(const FsaAdapterLine& line, HardDrive& drive, const FSA_STORAGE_DEVICE_INFO& info) {
  setSerialNumber(line, drive, info);
  const uint64_t total = static_cast<uint64_t>(info.numBlocksHigh) << 32 | info.numBlocks;
  const uint64_t usable = static_cast<uint64_t>(info.numUsableBlocksHigh) << 32 | info.numUsableBlocks;
  const uint64_t maxUsable = static_cast<uint64_t>(info.maxUsableBlocksHigh) << 32 | info.maxUsableBlocks;
  drive.usableBlocks_ = usable + 128;
  drive.numOfUsableBlocks_ = usable;
  drive.reservedBlocks_ = total >= usable + 128 ? total - 128 - usable : 0;
  // The metadata the controller keeps at the start and at the end of the
  // drive, as chunks of the drive.
  if (info.beginMDBlockCount != 0) {
    drive.addChild(std::make_unique<VelkChunk>(nullptr, &drive, nullptr, 0, info.beginMDBlockCount, kMetadataChunk, 0,
                                               kChunkNormal, 0, 0)
                       .release());
  }
  if (!((info.rawCapable & 1) != 0 && info.storageDeviceUsage == 0) && total > usable + 128) {
    drive.addChild(std::make_unique<VelkChunk>(nullptr, &drive, nullptr, usable + 128, total - usable - 128,
                                               kMetadataChunk, 0, kChunkNormal, 0, 0)
                       .release());
  }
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
  if ((line.record().supportedOptions2 & (0x40u | 0x20000u)) != 0) {
    drive.quickstowCapable_ = info.quickstowCapable != 0;
    drive.quickstowAssigned_ = info.quickstowAssigned != 0;
  }
  drive.ataSecuritySupport_ = info.ataSecuritySupport != 0;
  drive.sataNCQEnabled_ = info.sataNcqEnabled != 0;
  // What the drive's temperature read gave: whether it is known, and its value.
  drive.temperatureIsSupported_ = info.temperatureIsSupported;
  drive.recentTemperature_ = static_cast<int32_t>(info.recentTemperature);
  if (drive.isInstanceOf("VelkHardDrive")) {
    static_cast<VelkHardDrive&>(drive).setScsiAddress(info.device.target, info.device.lun, info.stdDevType);
  }
}

}  // namespace

void fillDeviceFromFsa(VelkAdapter& adapter, const FsaAdapterLine& line, VelkPhysicalDeviceAttach& record,
                       PhysicalDevice& device, const FSA_STORAGE_DEVICE_INFO& info, const FSA_SMART_DATA* smart) {
  record.fsaBus = info.device.busNumber;
  record.fsaTarget = info.device.target;
  record.fsaLun = info.device.lun;
  record.reportedSlot = info.rawSlotNumber;
  record.slotKind = info.slotInfoVersion;
  record.hasSmartData = smart != nullptr && device.isInstanceOf("HardDrive");
  FsaDeviceValues& v = record.values;
  v.stdDevType = info.stdDevType;
  v.devSubType = static_cast<int32_t>(info.devSubType);
  v.numBlocks = static_cast<uint64_t>(info.numBlocksHigh) << 32 | info.numBlocks;
  v.bytesPerBlock = info.bytesPerBlock;
  v.maxUsableBlocks = static_cast<uint64_t>(info.maxUsableBlocksHigh) << 32 | info.maxUsableBlocks;
  v.numUsableBlocks = static_cast<uint64_t>(info.numUsableBlocksHigh) << 32 | info.numUsableBlocks;
  v.negotiatedSpeedInMbps = info.negotiatedSpeedInMbps;
  v.negotiatedBusType = static_cast<int32_t>(info.negotiatedBusType);
  v.diskCacheSetting = static_cast<int32_t>(info.diskCacheSetting);
  v.fingerprint = info.fingerprint;
  v.removableMedia = info.removableMedia != 0;
  v.failoverSpaceUsage = info.failoverSpaceUsage;
  v.storageDeviceClass = static_cast<int32_t>(info.storageDeviceClass);
  v.storageDeviceUsage = static_cast<int32_t>(info.storageDeviceUsage);
  v.unsupportedDeviceReason = info.unsupportedDeviceReason;
  v.rawSlotNumber = info.rawSlotNumber;
  v.enclNvsramIndex = info.enclNvsramIndex;
  v.storageDeviceType = static_cast<int32_t>(info.device.storageDeviceType);
  v.isCandidateSpare = info.isCandidateSpare != 0;
  v.taskInProgress = info.taskInProgress != 0;
  v.sharedBus = info.sharedBus != 0;
  v.adapterManaged = info.adapterManaged != 0;
  if (record.hasSmartData) {
    FsaSmartValues& m = record.smart;
    m.mrie = smart->smartMRIE;
    m.enabled = smart->smartEnabled != 0;
    m.perf = smart->smartPerf != 0;
    m.testError = smart->smartTestError != 0;
    m.disableException = smart->smartDisableException != 0;
    m.logError = smart->smartLogError != 0;
    m.errorCount = smart->smartErrorCount;
    m.intervalTimer = smart->smartIntervalTimer;
    m.rCount = smart->smartRCount;
    auto& drive = static_cast<HardDrive&>(device);
    drive.pfaSupported_ = true;
    drive.pfaEnabled_ = m.enabled;
    drive.setPFAError(m.errorCount != 0);
  }
  if (device.isInstanceOf("VelkSES2EnclosureDevice")) {
    record.fsaEnclosureId = static_cast<VelkSES2EnclosureDevice&>(device).getFsaEnclosureIndex();
  } else if (device.isInstanceOf("VelkEnclosure")) {
    auto& enclosure = static_cast<VelkEnclosure&>(device);
    record.fsaEnclosureId = enclosure.getEnclosureIndex();
    enclosure.build();
  }

  if (device.getVendor()[0] == '\0') device.setVendor(text(info.vendorId).c_str());
  device.setFirmwareLevel(revision(info).c_str());
  const uint32_t negotiated = GetEnumSpeedFromFsaSpeed(device, info, info.negotiatedSpeedInMbps);
  const uint32_t programmedMax = adapter.getFeature(featPhysicalDriveMaxSpeed) == 1
                                     ? GetEnumSpeedFromFsaSpeed(device, info, info.passThrough2)
                                     : 0x7FFFFFFFu;
  device.setSpeeds(static_cast<int32_t>(negotiated), static_cast<int32_t>(negotiated), negotiated, negotiated,
                   programmedMax);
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
