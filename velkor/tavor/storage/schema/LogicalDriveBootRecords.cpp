// The start of a volume: its master boot record's boot and disk signatures
// and its GPT headers, and the configuration stamp.
#include <cstring>
#include <vector>

#include "velkor/tavor/common/Conversion.h"
#include "common/ByteView.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;

namespace {

// The MBR is 512 bytes whatever the block size: its boot signature is at
// 510-511 of block 0.
constexpr std::size_t kBootSignature = 510;
constexpr char kGptSignature[] = "EFI PART";
constexpr char kGptDefaced[] = "DEADDEAD";

bool readBlock(LogicalDrive& drive, uint64_t lba, std::vector<uint8_t>& block) {
  block.assign(drive.logicalDriveBlockSize(), 0);
  LogicalIOCommand read(false, block.data(), static_cast<unsigned>(block.size()),
                        drive.logicalDriveBlockSize(), lba);
  return block.size() >= 512 && read(drive);
}

bool writeBlock(LogicalDrive& drive, uint64_t lba, std::vector<uint8_t>& block) {
  LogicalIOCommand write(true, block.data(), static_cast<unsigned>(block.size()),
                         drive.logicalDriveBlockSize(), lba);
  return write(drive);
}

bool swapSignature(LogicalDrive& drive, uint8_t fromA, uint8_t fromB, uint8_t toA, uint8_t toB) {
  std::vector<uint8_t> block;
  if (!readBlock(drive, 0, block)) return false;
  if (block[kBootSignature] != fromA || block[kBootSignature + 1] != fromB) return false;
  block[kBootSignature] = toA;
  block[kBootSignature + 1] = toB;
  writeBlock(drive, 0, block);
  return true;
}

bool hasGptSignature(const std::vector<uint8_t>& block) {
  return block.size() >= 40 && std::memcmp(block.data(), kGptSignature, 8) == 0;
}

uint64_t backupLba(const std::vector<uint8_t>& header) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | header[32 + i];
  return v;
}

bool controllerSays(const Core::Device& controller, const char* name) {
  // "ATTR_NAME_X" holds "ATTR_VALUE_X_TRUE" when set
  return controller.getValueFor(name) == "ATTR_VALUE_" + std::string(name).substr(10) + "_TRUE";
}

template <uint32_t Size>
void zeroFirstBlock(BMICDevice& controller, uint16_t number) {
  ReadLogicalDriveCommand<Size> read(number);
  if (!read(controller)) return;
  std::vector<uint8_t> block(read.data(), read.data() + Size);
  std::fill(block.begin(), block.end(), 0);
  WriteLogicalDriveCommand<Size> write(block.data(), number);
  write(controller);
}

template <uint32_t Size>
void signFirstBlock(BMICDevice& controller, uint16_t number, bool noCount, uint32_t signature) {
  ReadLogicalDriveCommand<Size> read(number);
  if (noCount) read.setBlockCount(0);
  if (!read(controller)) return;
  std::vector<uint8_t> block(read.data(), read.data() + Size);
  if (block[440] != 0 || block[441] != 0 || block[442] != 0 || block[443] != 0) return;
  for (int i = 0; i < 4; ++i) block[440 + i] = static_cast<uint8_t>(signature >> (24 - 8 * i));
  WriteLogicalDriveCommand<Size> write(block.data(), number);
  if (noCount) write.setBlockCount(0);
  write(controller);
}

}  // namespace

bool LogicalDrive::HasMBR(LogicalDrive& drive) {
  std::vector<uint8_t> block;
  return readBlock(drive, 0, block) && block[kBootSignature] == 0x55 &&
         block[kBootSignature + 1] == 0xAA;
}

bool LogicalDrive::DeleteMBR(LogicalDrive& drive) { return swapSignature(drive, 0x55, 0xAA, 0xDE, 0xAD); }

bool LogicalDrive::RestoreMBR(LogicalDrive& drive) { return swapSignature(drive, 0xDE, 0xAD, 0x55, 0xAA); }

std::vector<uint64_t> LogicalDrive::DeleteGPT(LogicalDrive& drive) {
  std::vector<uint64_t> defaced;
  std::vector<uint8_t> header;
  if (!readBlock(drive, 1, header) || !hasGptSignature(header)) return defaced;
  const uint64_t backup = backupLba(header);
  std::memcpy(header.data(), kGptDefaced, 8);
  if (writeBlock(drive, 1, header)) defaced.push_back(1);
  if (backup == 0 || backup == 1) return defaced;
  std::vector<uint8_t> copy;
  if (!readBlock(drive, backup, copy) || !hasGptSignature(copy)) return defaced;
  std::memcpy(copy.data(), kGptDefaced, 8);
  if (writeBlock(drive, backup, copy)) defaced.push_back(backup);
  return defaced;
}

void LogicalDrive::RestoreGPT(LogicalDrive& drive, const std::vector<uint64_t>& blocks) {
  for (uint64_t lba : blocks) {
    std::vector<uint8_t> header;
    if (!readBlock(drive, lba, header) || std::memcmp(header.data(), kGptDefaced, 8) != 0) continue;
    std::memcpy(header.data(), kGptSignature, 8);
    writeBlock(drive, lba, header);
  }
}

void LogicalDrive::ZeroMBR(BMICDevice& controller, uint16_t number, const uint8_t* config,
                           std::size_t capacity) {
  if (capacity < 26) return;
  const uint16_t blockSize = static_cast<uint16_t>(config[24] | config[25] << 8);
  if (blockSize == 512) zeroFirstBlock<512>(controller, number);
  if (blockSize == 4096) zeroFirstBlock<4096>(controller, number);
}

void LogicalDrive::SetMBRSignatureIfZero(BMICDevice& controller, uint16_t number, bool noCount,
                                         const uint8_t* config, std::size_t capacity) {
  if (capacity < 26) return;
  const uint16_t blockSize = static_cast<uint16_t>(config[24] | config[25] << 8);
  const uint32_t signature = common::ByteView(config, capacity).u32le(0).value_or(0);
  if (blockSize == 512) signFirstBlock<512>(controller, number, noCount, signature);
  if (blockSize == 4096) signFirstBlock<4096>(controller, number, noCount, signature);
}

void LogicalDrive::ZeroGPT(Common::shared_ptr<Core::Device> array, uint16_t number) {
  if (array.get() == nullptr) return;
  Core::DeviceFinder finder(array);
  finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE,
                                      Core::AttributeValue(LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE)));
  finder.AddAttribute(Core::Attribute(LD::ATTR_NAME_DRIVE_NUMBER,
                                      Core::AttributeValue(std::to_string(number))));
  auto* drive = dynamic_cast<LogicalDrive*>(finder.find(Core::DeviceFinder::DIRECTION_DOWN).get());
  if (drive == nullptr) return;
  std::vector<uint8_t> header;
  // Only a GPT header is cleared, and its backup only where it lies inside
  // the volume: leftover bytes must not choose a block to destroy.
  if (!readBlock(*drive, 1, header) || !hasGptSignature(header)) return;
  const uint64_t backup = backupLba(header);
  std::fill(header.begin(), header.end(), 0);
  writeBlock(*drive, 1, header);
  const uint64_t total = Conversion::toNumber<uint64_t>(drive->getValueFor(LD::ATTR_NAME_TOTAL_BLOCKS));
  if (backup <= 1 || total == 0 || backup >= total) return;
  std::vector<uint8_t> copy;
  if (!readBlock(*drive, backup, copy) || !hasGptSignature(copy)) return;
  std::fill(copy.begin(), copy.end(), 0);
  writeBlock(*drive, backup, copy);
}

void LogicalDrive::Stamp(Common::shared_ptr<Core::Device> controllerDevice, BMICDevice& controller,
                         uint8_t* config, std::size_t capacity) {
  if (capacity < 275) return;
  config[84] = 0;
  config[85] = 0;
  config[86] = 8;
  config[82] = 4;
  PhysicalDriveDriveMap3 spares(controller, drive_map_layout::kConfigSpare, config, capacity);
  const std::size_t spareCount = spares.valid() ? spares.count() : 0;
  const Core::Device* c = controllerDevice.get();
  auto says = [c](const char* name) { return c != nullptr && controllerSays(*c, name); };
  uint64_t size = 0;
  for (int i = 7; i >= 0; --i) size = size << 8 | config[16 + i];
  const uint16_t cylinders = static_cast<uint16_t>(config[30] | config[31] << 8);
  uint8_t stamp = 4;
  if (says(AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT)) stamp = 20;
  else if (says(AC::ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED)) stamp = 19;
  else if (says(AC::ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION)) stamp = 18;
  else if (says(AC::ATTR_NAME_4K_RAID_SUPPORTED)) stamp = 17;
  else if (config[274] == 3) stamp = 16;
  else if (config[88] != 0) stamp = 15;
  else if (says(AC::ATTR_NAME_ENCRYPTION_SUPPORTED)) stamp = 15;
  else if (config[26] & 0x08) stamp = 14;
  else if ((config[87] & 0x04) || (config[26] & 0x01)) stamp = 13;
  else if ((config[87] & 0x02) || (config[28] & 0x01)) stamp = 11;
  else if (isGreaterThan2TiBPDDriveRequired(controller, config, capacity)) stamp = 10;
  else if (size > MAX_LOGICAL_DRIVE_BOUNDARY) stamp = 9;
  else if (config[44] == 32 && cylinders == MAX_CYLINDERS && size != 0) stamp = 8;
  else if (spareCount >= 2) stamp = 7;
  else if (size != 0) stamp = 5;
  config[82] = stamp;
}

}  // namespace Schema
