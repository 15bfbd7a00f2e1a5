#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"

#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/discover/DriveBits.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace Layout = drive_map_layout;
using Schema::PhysicalDrive;

constexpr PhysicalDriveDriveMap3::Layout kBusMap{200, 4, 232, 16, 407, 2};
constexpr const char* kTypeName = "ATTR_NAME_TYPE";
constexpr const char* kDriveCageType = "ATTR_VALUE_TYPE_DRIVE_CAGE";
constexpr const char* kArrayType = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* kPhysicalDriveType = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";


class DiscoverPhysicalDriveFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

struct Maps {
  explicit Maps(std::size_t length)
      : installed(length), present(length), nonDisk(length), data(length), original(length), spare(length),
        activeSpare(length), arrayData(length), arraySpare(length) {}
  DriveBits installed, present, nonDisk, data, original, spare, activeSpare, arrayData, arraySpare;
};

// The boxes the controller reports: at most 16 probes, until as many boxes
// as it counts answer present. A failed probe leaves its box out.
void probeBoxes(BMICDevice& bmic, uint8_t boxes, std::size_t length, DriveBits& installed) {
  unsigned found = 0;
  for (uint32_t box = 0; found < boxes && box <= 15; ++box) {
    SenseControllerCommand<SenseBusParametersTrait> sense;
    sense.setAddress(box);
    if (!sense(bmic)) continue;
    const uint8_t* b = sense.data();
    if (sense.capacity() < 268 || (b[36] | b[266] | b[267]) == 0) continue;
    installed |= DriveBits::read(bmic, kBusMap, b, sense.capacity(), length);
    ++found;
  }
}

// Drives of arrays that have no logical drive.
void arrayDrives(Common::shared_ptr<Core::Device> controller, Maps& maps) {
  if (!controller) return;
  Core::DeviceFinder finder(controller);
  finder.AddAttribute(Core::Attribute(kTypeName, kArrayType));
  Core::DeviceList arrays;
  finder.find(arrays, Core::DeviceFinder::DIRECTION_DOWN);
  for (const auto& device : arrays) {
    auto* array = dynamic_cast<Schema::Array*>(device.get());
    if (array == nullptr || !array->isValid() || array->logicalDriveMap().count() != 0) continue;
    maps.arrayData |= array->dataDriveList();
    maps.arraySpare |= array->spareDriveList();
  }
}

// The logical drives' data, original, spare and active-spare drives. A
// failed command ends the walk and stays in the result.
void DiscoverDataAndSpareDrives(BMICDevice& bmic, common::ByteView identify, std::size_t length, Maps& maps,
                                Core::OperationReturn& result) {
  const unsigned first = identify.u8(0).value_or(0);
  const unsigned configured = first == 255 ? identify.u16le(154).value_or(0) : first;
  unsigned found = 0;
  for (uint32_t i = 0; result && i < bmic.maxLogicalUnits() && found < configured; ++i) {
    const uint16_t number = static_cast<uint16_t>(i);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> config(number);
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(number);
    if (!DeviceCommandReturn::executeCommand(config, bmic, result) ||
        !DeviceCommandReturn::executeCommand(status, bmic, result))
      break;
    if (common::ByteView(config.data(), config.capacity()).u16le(10).value_or(0) == 0) continue;
    maps.data |= DriveBits::read(bmic, Layout::kConfigData, config.data(), config.capacity(), length);
    maps.spare |= DriveBits::read(bmic, Layout::kConfigSpare, config.data(), config.capacity(), length);
    maps.activeSpare |= DriveBits::read(bmic, Layout::kStatus494, status.data(), status.capacity(), length);
    if ((config.data()[57] & 2) != 0) {
      SenseLogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait> original(number);
      if (!DeviceCommandReturn::executeCommand(original, bmic, result)) break;
      if (common::ByteView(original.data(), original.capacity()).u16le(10).value_or(0) != 0)
        maps.original |= DriveBits::read(bmic, Layout::kConfigData, original.data(), original.capacity(), length);
    }
    ++found;
  }
}

// Where a drive number is reported: on a controller the numbers outside
// the boxes, on a drive cage its own.
bool placedHere(const Core::Device& device, const DriveBits& installed, std::size_t n) {
  const std::string type = device.getValueFor(kTypeName);
  if (type == kDriveCageType) return installed.test(n);
  if (type == Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) return !installed.test(n);
  return false;
}

// Block devices outside the maps: the system's tape-class devices that are
// direct-access or zoned disks with a block size.
void discoverDrivesInNonDriveMap(Common::shared_ptr<Core::Device> controller, Core::Device& device,
                                 BMICDevice& bmic, ConcreteSCSIDevice& scsi, const DriveBits& installed) {
  PhysicalDeviceIterator devices(scsi);
  std::vector<std::string> tapes(devices.begin(1), devices.end(1));
  for (const std::string& handle : tapes) {
    Core::SysMod::HandleFields fields;
    Core::SysMod::toPropertyTable(handle, fields);
    const uint16_t n = static_cast<uint16_t>(Conversion::toNumber<unsigned>(fields[Core::SysMod::FIELD_DEVICE_INDEX]));
    if (!placedHere(device, installed, n)) continue;
    SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> inquiry(n);
    if (!inquiry(bmic) || inquiry.capacity() <= 280) continue;
    const uint8_t type = inquiry.data()[280] & 0x7F;
    if (type != 0 && type != 20) continue;
    std::vector<uint8_t> status(3072, 0);
    PhysicalDrive::identifyPhysicalDrive(controller, bmic, n, status);
    if (common::ByteView(status).u16le(2).value_or(0) == 0) continue;
    device.receive(Common::shared_ptr<Core::Device>(new PhysicalDrive(handle, n, PhysicalDrive::UNSUPPORTED_FOR_RAID)));
  }
}

Core::OperationReturn discover(Core::Device& device, BMICDevice& bmic, ConcreteSCSIDevice& scsi) {
  Core::OperationReturn result;
  SenseControllerCommand<IdentifyControllerTrait> identify;
  if (!DeviceCommandReturn::executeCommand(identify, bmic, result) || identify.capacity() < 168) {
    keepChildrenOfType(device, kPhysicalDriveType);
    return result;
  }
  const std::size_t length = DriveBits::lengthFor(bmic);
  Maps maps(length);
  const uint8_t* id = identify.data();
  if (auto* cage = dynamic_cast<Schema::DriveCage*>(&device))
    maps.installed |= cage->installedDriveList();
  else if (id[160] != 0)
    probeBoxes(bmic, id[160], length, maps.installed);
  maps.present = DriveBits::read(bmic, Layout::kIdentify18, id, identify.capacity(), length);
  maps.nonDisk = DriveBits::read(bmic, Layout::kIdentify31, id, identify.capacity(), length);

  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device.getDevicePtr());
  arrayDrives(controller, maps);
  DiscoverDataAndSpareDrives(bmic, common::ByteView(id, identify.capacity()), length, maps, result);
  if (!result) {
    keepChildrenOfType(device, kPhysicalDriveType);
    return result;
  }

  DriveBits unassigned = maps.present;
  unassigned -= maps.nonDisk;
  DriveBits transient = maps.original;
  for (const DriveBits* used : {&maps.data, &maps.arrayData, &maps.spare, &maps.arraySpare}) {
    unassigned -= *used;
    transient -= *used;
  }
  transient -= maps.activeSpare;

  const bool hbaEnabled = controller && controller->getValueFor("ATTR_NAME_HBA_MODE_ENABLED") ==
                                            "ATTR_VALUE_HBA_MODE_ENABLED_TRUE";
  const bool hbaMode = controller && (controller->hasAttribute("ATTR_NAME_CONTROLLER_MODE")
                                          ? controller->getValueFor("ATTR_NAME_CONTROLLER_MODE") ==
                                                "ATTR_VALUE_CONTROLLER_MODE_HBA"
                                          : hbaEnabled);
  const bool hbaPending = controller && (controller->hasAttribute("ATTR_NAME_PENDING_CONTROLLER_MODE")
                                             ? controller->getValueFor("ATTR_NAME_PENDING_CONTROLLER_MODE") ==
                                                   "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA"
                                             : hbaEnabled);

  PhysicalDeviceIterator devices(scsi);
  for (std::size_t n = 0; n < 8 * length; ++n) {
    const bool data = maps.data.test(n), arrayData = maps.arrayData.test(n), isTransient = transient.test(n),
               spare = maps.spare.test(n), arraySpare = maps.arraySpare.test(n), free = unassigned.test(n);
    if (!(data || arrayData || isTransient || spare || arraySpare || free)) continue;
    if (!placedHere(device, maps.installed, n)) continue;
    const uint16_t number = static_cast<uint16_t>(n);
    std::string handle = devices.find(number);
    if (handle.empty()) handle = devices.GetDeviceInfo(scsi, number, 0);
    PhysicalDrive::EnDriveType kind;
    if (data) kind = arrayData ? PhysicalDrive::DATA_ALT : PhysicalDrive::DATA;
    else if (arrayData) kind = PhysicalDrive::DATA_ALT;
    else if (isTransient) kind = PhysicalDrive::DATA;
    else if (spare) kind = arraySpare ? PhysicalDrive::SPARE_ALT : PhysicalDrive::SPARE;
    else if (arraySpare) kind = PhysicalDrive::SPARE_ALT;
    else kind = hbaMode ? PhysicalDrive::HBA_MODE : hbaPending ? PhysicalDrive::HBA_MODE_PENDING : PhysicalDrive::UNASSIGNED;
    auto* drive = new PhysicalDrive(handle, number, kind);
    Common::shared_ptr<Core::Device> child(drive);
    if (data || arrayData || isTransient) {
      if (isTransient) publishText(*drive, "ATTR_NAME_TRANSIENT_DATA_DRIVE", "ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE");
    } else if (spare || arraySpare) {
      publishText(*drive, "ATTR_NAME_IS_ACTIVE_SPARE",
              maps.activeSpare.test(n) ? "ATTR_VALUE_IS_ACTIVE_SPARE_TRUE" : "ATTR_VALUE_IS_ACTIVE_SPARE_FALSE");
    }
    device.receive(child);
  }
  discoverDrivesInNonDriveMap(controller, device, bmic, scsi, maps.installed);
  return result;
}

}  // namespace

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::ArrayController& controller) {
  return discover(controller, controller, controller);
}

Common::shared_ptr<Core::Filter> DiscoverPhysicalDrive::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverPhysicalDriveFilter);
}

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::DriveCage& cage) {
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(cage.getDevicePtr());
  auto* scsi = dynamic_cast<ConcreteSCSIDevice*>(controller.get());
  if (scsi == nullptr) return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
  return discover(cage, cage, *scsi);
}

void DiscoverPhysicalDrive::keepChildrenWhenRefused(Core::Device& device) const { keepChildrenOfType(device, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"); }

}  // namespace Operations
