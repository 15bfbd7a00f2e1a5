#include "velkor/tavor/storage/operations/discover/DiscoverArray.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/helpers/ControllerStatusFilter.h"
#include "velkor/tavor/storage/operations/discover/DriveBits.h"
#include "velkor/tavor/storage/operations/discover/HbaModeFilter.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace Operations {

namespace array_discovery_steps {

constexpr const char* kDiscoveredArrayType = "ATTR_VALUE_TYPE_ARRAY";

// Controller status, then online firmware activation, then HBA mode: the
// first refusal stands.
class DiscoverArrayFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict = FilterControllerStatusNoEncryptionLockoutCheck().applyImpl(device);
    if (!verdict.isAvailable()) return verdict;
    verdict = FilterOFAStatus(false).applyImpl(device);
    if (!verdict.isAvailable()) return verdict;
    return FilterControllerStatusHBAMode().applyImpl(device);
  }
};

Schema::PhysicalDriveMap arrayEmptyMap(std::size_t length) {
  Schema::PhysicalDriveMap map;
  map.length = length;
  map.InitializeDriveMap();
  return map;
}

Schema::PhysicalDriveMap arrayMapOf(const DriveBits& bits, std::size_t length) {
  Schema::PhysicalDriveMap map = arrayEmptyMap(length);
  for (std::size_t n = 0; n < bits.size(); ++n)
    if (bits.test(n)) map.set(n);
  return map;
}

DriveBits arrayBitsOf(const Schema::PhysicalDriveMap& map) {
  DriveBits bits(map.bits.size());
  bits |= map;
  return bits;
}

bool arrayMapsOverlap(const Schema::PhysicalDriveMap& a, const Schema::PhysicalDriveMap& b) {
  const std::size_t n = std::min(a.bits.size(), b.bits.size());
  for (std::size_t i = 0; i < n; ++i)
    if ((a.bits[i] & b.bits[i]) != 0) return true;
  return false;
}

bool arrayMapAnySet(const Schema::PhysicalDriveMap& map) {
  return std::any_of(map.bits.begin(), map.bits.end(), [](uint8_t b) { return b != 0; });
}

void arrayMapOrInto(Schema::PhysicalDriveMap& into, const Schema::PhysicalDriveMap& from) {
  const std::size_t n = std::min(into.bits.size(), from.bits.size());
  for (std::size_t i = 0; i < n; ++i) into.bits[i] |= from.bits[i];
}

void absorbArrayInfo(_ArrayInfo& into, const _ArrayInfo& from) {
  arrayMapOrInto(into.logicalDriveMap, from.logicalDriveMap);
  arrayMapOrInto(into.dataDriveList, from.dataDriveList);
  arrayMapOrInto(into.transientDataDriveList, from.transientDataDriveList);
  arrayMapOrInto(into.spareDriveList, from.spareDriveList);
  arrayMapOrInto(into.activeSpareList, from.activeSpareList);
  arrayMapOrInto(into.failedDriveList, from.failedDriveList);
  if (from.spareType == Schema::Array::SPARE_ROAMING) into.spareType = Schema::Array::SPARE_ROAMING;
  into.acceleratedIOMode = (into.acceleratedIOMode == 1 && from.acceleratedIOMode == 1) ? 1 : 0;
}

std::size_t arrayLogicalMapLength(BMICDevice& bmic) {
  const uint16_t units = bmic.maxLogicalUnits();
  return units > 32 ? (static_cast<std::size_t>(units) + 7) / 8 : 4;
}

// The arrays below the controller that carry no logical drive, in tree
// order, stale ones included (the pass has marked every child stale).
std::vector<Schema::Array*> arraysWithoutLogicalDrives(Core::Device& controller) {
  std::vector<Schema::Array*> out;
  Core::DeletedDeviceFinder finder(controller.getDevicePtr());
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(kDiscoveredArrayType)));
  Core::DeviceList found;
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
  for (const auto& device : found) {
    auto* array = dynamic_cast<Schema::Array*>(device.get());
    if (array == nullptr || arrayMapAnySet(array->logicalDriveMap()) || array->isDeleted()) continue;
    out.push_back(array);
  }
  return out;
}

}  // namespace array_discovery_steps

using namespace array_discovery_steps;

std::size_t DiscoverArray::AddArrayInfoToList(const _ArrayInfo& info, std::vector<_ArrayInfo>& list,
                                              const bool& findOnly) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!arrayMapsOverlap(list[i].dataDriveList, info.dataDriveList)) continue;
    if (!findOnly) absorbArrayInfo(list[i], info);
    return i;
  }
  list.push_back(info);
  return list.size() - 1;
}

void DiscoverArray::JoinOverlappingRecords(std::vector<_ArrayInfo>& list, std::map<uint16_t, std::size_t>& recordOf) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = i + 1; j < list.size();) {
      if (!arrayMapsOverlap(list[i].dataDriveList, list[j].dataDriveList)) {
        ++j;
        continue;
      }
      absorbArrayInfo(list[i], list[j]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
      for (auto& entry : recordOf) {
        if (entry.second == j) entry.second = i;
        else if (entry.second > j) --entry.second;
      }
      j = i + 1;  // the grown record may now reach records it passed
    }
  }
}

Core::OperationReturn DiscoverArray::visit(Schema::ArrayController& controller) {
  return visit(controller, controller, controller);
}

Core::OperationReturn DiscoverArray::visit(Core::Device& controller, ConcreteBMICDevice& bmic,
                                           ConcreteSCSIDevice& scsi) {
  Core::OperationReturn result;
  std::vector<_ArrayInfo> records;
  std::map<uint16_t, std::size_t> recordOf;  // logical-drive number to its record
  const std::size_t length = DriveBits::lengthFor(bmic);
  const std::size_t ldLength = arrayLogicalMapLength(bmic);
  DriveBits allData(length), allSpares(length);

  SenseControllerCommand<IdentifyControllerTrait> identify;
  if (!DeviceCommandReturn::executeCommand(identify, bmic, result) || identify.capacity() < 156) {
    keepChildrenOfType(controller, kDiscoveredArrayType);
    return result;
  }
  const common::ByteView id(identify.data(), identify.capacity());
  const unsigned configured = identify.data()[0] == 0xFF ? id.u16le(154).value_or(0) : identify.data()[0];
  const bool rpiSupported = controller.getValueFor("ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED") ==
                            "ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE";
  const bool bypassSupported =
      controller.getValueFor("ATTR_NAME_IO_BYPASS_SUPPORTED") == "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE";

  unsigned found = 0;
  for (uint32_t n = 0; result && n < bmic.maxLogicalUnits() && found < configured; ++n) {
    const uint16_t number = static_cast<uint16_t>(n);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> config(number);
    if (!DeviceCommandReturn::executeCommand(config, bmic, result)) continue;
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(number);
    if (!DeviceCommandReturn::executeCommand(status, bmic, result)) continue;
    const std::string volume = Schema::LogicalDrive::volumeStatus(status.data(), status.capacity());
    if ((volume == "ATTR_VALUE_STATUS_RPI_IN_PROGRESS" || volume == "ATTR_VALUE_STATUS_RPI_QUEUED") && !rpiSupported)
      continue;
    const common::ByteView cfg(config.data(), config.capacity());
    if (cfg.u16le(10).value_or(0) == 0) continue;
    ++found;

    using namespace drive_map_layout;
    const DriveBits data = DriveBits::read(bmic, kConfigData, config.data(), config.capacity(), length);
    const DriveBits spares = DriveBits::read(bmic, kConfigSpare, config.data(), config.capacity(), length);
    const DriveBits active = DriveBits::read(bmic, kStatus494, status.data(), status.capacity(), length);
    const DriveBits failed = DriveBits::read(bmic, kStatus1, status.data(), status.capacity(), length);
    allData |= data;
    allSpares |= spares;
    allSpares |= active;

    const uint8_t moreUnitFlags = cfg.u8(26).value_or(0);
    DriveBits transient(length);
    if ((cfg.u8(57).value_or(0) & 0x02) != 0) {
      SenseLogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait> original(number);
      if (DeviceCommandReturn::executeCommand(original, bmic, result)) {
        transient = DriveBits::read(bmic, kConfigData, original.data(), original.capacity(), length);
        transient -= data;
      }
    }

    _ArrayInfo info;
    info.logicalDriveMap = arrayEmptyMap(ldLength);
    info.logicalDriveMap.set(number);
    info.dataDriveList = arrayMapOf(data, length);
    info.transientDataDriveList = arrayMapOf(transient, length);
    info.spareDriveList = arrayMapOf(spares, length);
    info.activeSpareList = arrayMapOf(active, length);
    info.failedDriveList = arrayMapOf(failed, length);
    info.spareType = (spares.any() && (moreUnitFlags & 0x01) != 0) ? Schema::Array::SPARE_ROAMING
                                                                   : Schema::Array::SPARE_DEDICATED;
    info.acceleratedIOMode = (bypassSupported && (moreUnitFlags & 0x08) != 0) ? 1 : 0;
    const std::size_t at = AddArrayInfoToList(info, records, false);
    recordOf[number] = at;
  }

  if (!result) {
    keepChildrenOfType(controller, kDiscoveredArrayType);
    return result;
  }
  JoinOverlappingRecords(records, recordOf);

  for (Schema::Array* array : arraysWithoutLogicalDrives(controller)) {
    _ArrayInfo info;
    info.logicalDriveMap = arrayEmptyMap(ldLength);
    info.dataDriveList = arrayMapOf(arrayBitsOf(array->dataDriveList()), length);
    info.spareDriveList = arrayMapOf(arrayBitsOf(array->spareDriveList()), length);
    info.transientDataDriveList = arrayEmptyMap(length);
    info.activeSpareList = arrayEmptyMap(length);
    info.failedDriveList = arrayEmptyMap(length);
    info.spareType = arrayMapAnySet(info.spareDriveList) ? array->spareType() : Schema::Array::SPARE_DEDICATED;
    info.acceleratedIOMode = array->isAcceleratedIOMode() ? 1 : 0;
    AddArrayInfoToList(info, records, true);
  }

  LogicalDeviceIterator logicalDevices(scsi);
  for (const auto& [number, index] : recordOf) {
    auto entry = logicalDevices.findInternal(number);
    records[index].logicalDriveDetails.push_back(
        Schema::Array::LogicalDriveDetails{entry != logicalDevices.end() ? entry->second : std::string(), number});
  }

  for (std::size_t i = 0; i < records.size(); ++i) {
    _ArrayInfo& info = records[i];
    DriveBits transient = arrayBitsOf(info.transientDataDriveList);
    transient -= allData;
    transient -= allSpares;
    info.transientDataDriveList = arrayMapOf(transient, length);
    Common::shared_ptr<Core::Device> array(new Schema::Array(
        static_cast<uint16_t>(i), info.logicalDriveMap, info.dataDriveList, info.transientDataDriveList,
        info.spareDriveList, info.activeSpareList, info.failedDriveList, info.logicalDriveDetails, info.spareType,
        info.acceleratedIOMode == 1));
    controller.receive(array);
  }
  return result;
}

void DiscoverArray::keepChildrenWhenRefused(Core::Device& device) const {
  // A controller that runs as a host bus adapter has no arrays; any other
  // refusal (status, activation, HBA mode only scheduled) leaves the arrays
  // that still exist.
  if (device.getValueFor("ATTR_NAME_CONTROLLER_MODE") == "ATTR_VALUE_CONTROLLER_MODE_HBA") return;
  keepChildrenOfType(device, kDiscoveredArrayType);
}

Common::shared_ptr<Core::Filter> DiscoverArray::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverArrayFilter);
}

}  // namespace Operations
