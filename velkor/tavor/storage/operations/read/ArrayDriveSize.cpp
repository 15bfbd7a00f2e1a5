// The array's data drives: the geometry they share, and the spare-size,
// predictive-failure and boot-connector checks.
#include <numeric>
#include <string>
#include <vector>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadArrayInfo.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace AR = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
using namespace controller_info;

constexpr uint8_t kHotPlugDriveTypeMix = 0x25;
constexpr std::size_t kIdentifySize = 3072;

Common::shared_ptr<Core::Device> arrayControllerBelow(const Common::shared_ptr<Core::Device>& system) {
  if (system.get() == nullptr) return system;
  Core::DeviceFinder finder(system);
  finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
  return finder.find(Core::DeviceFinder::DIRECTION_DOWN);
}

// The data or spare drives below the array's controller device.
std::vector<Schema::PhysicalDrive*> drivesOfKind(Schema::Array& array, const char* driveType) {
  std::vector<Schema::PhysicalDrive*> out;
  Common::shared_ptr<Core::Device> system = storageSystemFinder(array.getDevicePtr());
  if (system.get() == nullptr) return out;
  Core::DeviceFinder finder(system);
  finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
  finder.AddAttribute(Core::Attribute(PD::ATTR_NAME_DRIVE_TYPE, driveType));
  Core::DeviceList found;
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
  for (const auto& d : found)
    if (auto* pd = dynamic_cast<Schema::PhysicalDrive*>(d.get())) out.push_back(pd);
  return out;
}

bool inMap(const Schema::PhysicalDriveMap& map, uint16_t number) { return number < map.size() && map.test(number); }


}  // namespace

uint64_t ReadArrayInfo::driveAlignment(uint16_t logicalBlockSize, uint8_t exponent) {
  if (exponent > 15) return 0;
  const uint64_t logical = logicalBlockSize != 0 ? logicalBlockSize : 1;
  const uint64_t physical = logical << exponent;
  return physical / std::gcd(physical, logical) * logical;
}

// With no data drive at all nothing is published: no figure describes such
// an array.
bool ReadArrayInfo::publishCommonDriveSize(Schema::Array& array, bool& erasing, Core::OperationReturn&) {
  array.Clear(AR::ATTR_NAME_ARRAY_HAS_HOTPLUG_ERROR_DRIVE);
  Common::shared_ptr<Core::Device> system = storageSystemFinder(array.getDevicePtr());
  Common::shared_ptr<Core::Device> controller = arrayControllerBelow(system);
  const bool big = controller.get() != nullptr &&
                   controller->getValueFor(AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED) ==
                       AC::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE;
  uint64_t smallest = ~0ull, alignment = 0;
  uint32_t reserved = 0;
  uint16_t bs = 0;
  std::string interfaceText, shingledText;
  bool ok = true, anyDrive = false;
  const Schema::PhysicalDriveMap& data = array.dataDriveList();
  auto identify = [&](uint16_t i, Bytes& buffer) {
    buffer.assign(kIdentifySize, 0);
    return static_cast<bool>(Schema::PhysicalDrive::identifyPhysicalDrive(system, array, i, buffer));
  };
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (!data.test(i)) continue;
    anyDrive = true;
    Bytes b;
    const bool identified = identify(static_cast<uint16_t>(i), b);
    const bool usable = identified && (u8At(b, 103) & 0x01);
    if (u16At(b, 1222) & 0x0010) erasing = true;
    const uint32_t blocks32 = u32At(b, 4);
    const uint64_t size = big && blocks32 == 0xFFFFFFFFu ? common::ByteView(b).u64le(122).value_or(0) : blocks32;
    const uint16_t blockSize = u16At(b, 2);
    if (usable) {
      if (size < smallest) {
        smallest = size;
        reserved = u32At(b, 8);
      }
      if (blockSize != 0) bs = blockSize;
      alignment = std::max(alignment, driveAlignment(blockSize, u8At(b, 1795)));
    } else {
      if (u8At(b, 102) == kHotPlugDriveTypeMix)
        publish(array, AR::ATTR_NAME_ARRAY_HAS_HOTPLUG_ERROR_DRIVE, AR::ATTR_VALUE_ARRAY_HAS_HOTPLUG_ERROR_DRIVE_TRUE);
      else
        bs = blockSize;
      smallest = 0;
      reserved = 0;
      alignment = blockSize;
    }
    interfaceText = Schema::PhysicalDrive::interfaceTypeEx(b);
    shingledText = Schema::PhysicalDrive::shingledMagneticRecordingSupport(b);
    if (!usable) {
      ok = false;
      for (std::size_t j = 0; j < data.size(); ++j) {
        if (!data.test(j)) continue;
        Bytes again;
        identify(static_cast<uint16_t>(j), again);
        if (!(u8At(again, 103) & 0x01)) continue;
        shingledText = Schema::PhysicalDrive::shingledMagneticRecordingSupport(again);
        interfaceText = Schema::PhysicalDrive::interfaceTypeEx(again);
        if (u16At(again, 2) != 0 && u8At(again, 102) != kHotPlugDriveTypeMix) bs = u16At(again, 2);
        break;
      }
      break;
    }
  }
  if (!anyDrive) return ok;
  publish(array, AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, std::to_string(smallest));
  publish(array, AR::ATTR_NAME_TOTAL_KB_PER_PHYSICAL_DRIVE, u64Value(static_cast<uint64_t>(bs) * smallest / 1024));
  publish(array, AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, decimal(reserved));
  publish(array, AR::ATTR_NAME_RIS_KB_PER_PHYSICAL_DRIVE, u64Value(static_cast<uint64_t>(bs) * reserved / 1024));
  publish(array, AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, decimal(bs));
  publish(array, AR::ATTR_NAME_INTERFACE, interfaceText);
  publish(array, AR::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, shingledText);
  publish(array, AR::ATTR_NAME_ALIGNMENT_SIZE, std::to_string(alignment));
  return ok;
}

bool ReadArrayInfo::checkSpareDriveSize(Schema::Array& array) {
  const uint64_t need = Common::toQWord(array.getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE));
  for (Schema::PhysicalDrive* spare : drivesOfKind(array, PD::ATTR_VALUE_DRIVE_TYPE_SPARE)) {
    if (!inMap(array.spareDriveList(), spare->physicalDriveNumber()) || !spare->hasAttribute(PD::ATTR_NAME_TOTAL_BLOCKS))
      continue;
    uint64_t blocks = 0;
    Conversion::toNumber(blocks, spare->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS));
    if (blocks < need) return false;
  }
  return true;
}

bool ReadArrayInfo::checkForPredictiveFailedDataDrive(Schema::Array& array) {
  for (Schema::PhysicalDrive* drive : drivesOfKind(array, PD::ATTR_VALUE_DRIVE_TYPE_DATA))
    if (drive->getValueFor(PD::ATTR_NAME_STATUS) == PD::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA &&
        inMap(array.dataDriveList(), drive->physicalDriveNumber()))
      return true;
  return false;
}

bool ReadArrayInfo::arrayIsOnBootconnector(Schema::Array& array) {
  for (Schema::PhysicalDrive* drive : drivesOfKind(array, PD::ATTR_VALUE_DRIVE_TYPE_DATA))
    if (drive->hasAttributeAndIsTrue(PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR) &&
        inMap(array.dataDriveList(), drive->physicalDriveNumber()))
      return true;
  return false;
}

}  // namespace Operations
