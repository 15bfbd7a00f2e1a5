#include "velkor/tavor/storage/operations/write/WriteDeviceBlink.h"

#include <map>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/ControllerFacts.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/helpers/MaintenanceRecord.h"
#include "velkor/tavor/storage/operations/helpers/Numbers.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* kInterval = "ATTR_NAME_BLINK_INTERVAL";
constexpr const char* kConcatenate = "ATTR_NAME_CONCATENATE";
constexpr uint64_t kMaxInterval = 86400;

bool isType(const Core::Device& d, const char* type) { return d.getValueFor("ATTR_NAME_TYPE") == type; }

// A map of the drive numbers the device's controller addresses.
DriveMap emptyMap(BMICDevice& bmic) {
  DriveMap map;
  const uint16_t units = bmic.maxPhysicalUnits();
  map.length = units > 128 ? (units + 7u) / 8u : 16u;
  map.InitializeDriveMap();
  return map;
}

void setIn(DriveMap& map, std::size_t drive) {
  if (drive < map.size()) map.set(drive);
}

void unite(DriveMap& into, const DriveMap& other) {
  for (std::size_t i = 0; i < std::min(into.size(), other.size()); ++i)
    if (other.test(i)) into.set(i);
}

template <class Visit>
void walk(const DevicePtr& device, const Visit& visit) {
  for (auto it = device->beginChild(); it != device->endChild(); ++it) {
    visit(*it);
    walk(*it, visit);
  }
}

// Rules 2 to 4 of the HBA-port exclusion (rule 1, mixed mode, the caller's).
bool behindHbaPort(const Core::Device& controller, const Core::Device& drive) {
  if (facts::isTrue(controller, "ATTR_NAME_HBA_MODE_LED_SUPPORT")) return false;
  if (!drive.hasAssociation("ASSOCIATION_PORT_DEVICE")) return false;
  auto ports = drive.getAssociation("ASSOCIATION_PORT_DEVICE");
  for (auto it = ports->beginDevice(); it != ports->endDevice(); ++it)
    if ((*it)->getValueFor("ATTR_NAME_PORT_MODE") == "ATTR_VALUE_PORT_MODE_HBA") return true;
  return false;
}

}  // namespace

void WriteDeviceBlink::FilterDriveMapForMixedMode(DevicePtr device, const DriveMap& in, DriveMap& out) {
  DevicePtr controller = arrayControllerFinder(device);
  if (!controller || !facts::isTrue(*controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED")) {
    out = in;
    return;
  }
  // The drives by number, found once.
  std::map<std::string, DevicePtr> drives;
  walk(controller, [&](const DevicePtr& d) {
    if (isType(*d, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")) drives.emplace(d->getValueFor("ATTR_NAME_DEVICE_NUMBER"), d);
  });
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!in.test(i)) continue;
    auto it = drives.find(std::to_string(i));
    if (it != drives.end() && behindHbaPort(*controller, *it->second)) continue;
    setIn(out, i);
  }
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::ArrayController& controller) {
  DriveMap map = emptyMap(controller);
  const std::string family = controller.getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY");
  if (family == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS" || family == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TARVISH" ||
      family == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BOLLARD")
    setIn(map, 0);
  const bool mixed = facts::isTrue(controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED");
  walk(controller.getDevicePtr(), [&](const DevicePtr& d) {
    auto* drive = dynamic_cast<Schema::PhysicalDrive*>(d.get());
    if (drive == nullptr || !isType(*d, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")) return;
    if (mixed && behindHbaPort(controller, *d)) return;
    setIn(map, drive->physicalDriveNumber());
  });
  return blinkDevices(controller, map);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::PhysicalDrive& drive) {
  DriveMap map = emptyMap(drive);
  setIn(map, drive.physicalDriveNumber());
  DriveMap out = emptyMap(drive);
  FilterDriveMapForMixedMode(drive.getDevicePtr(), map, out);
  return blinkDevices(drive, out);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::StorageEnclosure& enclosure) {
  DriveMap map = emptyMap(enclosure);
  walk(enclosure.getDevicePtr(), [&](const DevicePtr& d) {
    if (auto* cage = dynamic_cast<Schema::DriveCage*>(d.get()); cage && isType(*d, "ATTR_VALUE_TYPE_DRIVE_CAGE"))
      unite(map, cage->installedDriveList());
  });
  DriveMap out = emptyMap(enclosure);
  FilterDriveMapForMixedMode(enclosure.getDevicePtr(), map, out);
  return blinkDevices(enclosure, out);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::DriveCage& cage) {
  DriveMap map = emptyMap(cage);
  unite(map, cage.installedDriveList());
  DriveMap out = emptyMap(cage);
  FilterDriveMapForMixedMode(cage.getDevicePtr(), map, out);
  return blinkDevices(cage, out);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::LogicalDrive& logicalDrive) {
  DriveMap map = emptyMap(logicalDrive);
  DevicePtr at = logicalDrive.hasParent() ? logicalDrive.pParent() : DevicePtr();
  while (at && !isType(*at, "ATTR_VALUE_TYPE_ARRAY")) at = at->hasParent() ? at->pParent() : DevicePtr();
  if (auto* array = dynamic_cast<Schema::Array*>(at.get())) {
    unite(map, array->dataDriveList());
    if (logicalDrive.hasAttribute("ATTR_NAME_RAID") && logicalDrive.getValueFor("ATTR_NAME_RAID") != "ATTR_VALUE_RAID_0")
      unite(map, array->spareDriveList());
  }
  return blinkDevices(logicalDrive, map);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::Array& array) {
  DriveMap map = emptyMap(array);
  unite(map, array.dataDriveList());
  unite(map, array.spareDriveList());
  return blinkDevices(array, map);
}

Core::OperationReturn WriteDeviceBlink::blinkDevices(BMICDevice& bmic, const DriveMap& drives) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  // The interval in seconds; the stop word and an absent interval are 0.
  const std::string intervalText = getArgValue(kInterval);
  uint64_t interval = 0;
  if (!intervalText.empty() && intervalText != "ATTR_VALUE_DURATION_STOP" &&
      !numbers::parseDecimal(intervalText, kMaxInterval, interval)) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kInterval, result);
    return result;
  }
  const uint32_t duration = static_cast<uint32_t>(interval * 10 + 1);
  const bool concatenate = getArgValue(kConcatenate) == "ATTR_VALUE_CONCATENATE_TRUE";

  maintenance::SenseMaintenanceCommand sense;
  sense.NoCache(true);
  sense.PassThrough(true);
  if (!DeviceCommandReturn::executeCommand(sense, bmic, result)) return result;
  std::vector<uint8_t> record(sense.data(), sense.data() + sense.capacity());
  maintenance::FlagView flags(bmic.maxPhysicalUnits());
  if (!flags.ReadFrom(record.data(), record.size())) {
    // The controller's record has no place for these drives' flags.
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_FAILURE)));
    return result;
  }
  if (concatenate && duration == 1) {
    for (std::size_t i = 0; i < flags.size(); ++i)
      if (drives.test(i)) flags[i] = static_cast<uint8_t>(flags[i] & ~maintenance::kBlinking);
  } else {
    common::ByteWriter(record).u32le(maintenance::kElapsedOffset, 0);
    common::ByteWriter(record).u32le(maintenance::kDurationOffset, duration);
    // Only the blink bit is ours: the load-test bits go back as read.
    if (!concatenate)
      for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = static_cast<uint8_t>(flags[i] & ~maintenance::kBlinking);
    for (std::size_t i = 0; i < flags.size() && i < drives.size(); ++i)
      if (drives.test(i)) flags[i] = static_cast<uint8_t>(flags[i] | maintenance::kBlinking);
  }
  if (!flags.WriteTo(record.data(), record.size())) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_FAILURE)));
    return result;
  }
  maintenance::SetMaintenanceCommand set(record.data(), record.size());
  set.PassThrough(true);
  DeviceCommandReturn::executeCommand(set, bmic, result);
  return result;
}

// --- availability and capability ---------------------------------------------

namespace {

class WriteDeviceBlinkFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(DevicePtr device) const override {
    DevicePtr controller = device;
    while (controller && !isType(*controller, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"))
      controller = controller->hasParent() ? controller->pParent() : DevicePtr();
    if (!controller) return refuse("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Parent controller not found - probably an HBA.");
    Core::FilterReturn verdict = FilterOFAStatus(false).applyImpl(controller);
    if (!verdict.isAvailable()) return verdict;
    const Core::Device& c = *controller;
    if (facts::isTrue(c, "ATTR_NAME_HBA_MODE_LED_SUPPORT")) return verdict;
    const std::string adapter = c.getValueFor("ATTR_NAME_ADAPTER_TYPE");
    if (adapter != "ATTR_VALUE_ADAPTER_TYPE_VANTLE_ARRAY" && adapter != "ATTR_VALUE_ADAPTER_TYPE_VANTLE_HBA")
      return refuse("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                    "Top level device must be a Vantle RAID/HBA controller or support HBA mode blinking.");
    if (c.getValueFor("ATTR_NAME_CONTROLLER_MODE") == "ATTR_VALUE_CONTROLLER_MODE_HBA")
      return refuse("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE", "Cannot blink LEDs in HBA mode");
    if (c.getValueFor("ATTR_NAME_PENDING_CONTROLLER_MODE") == "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA")
      return refuse("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_PENDING_HBA_MODE",
                    "Cannot blink LEDs if the controller is scheduled to be in HBA mode after the next reboot");
    if (facts::isTrue(c, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED")) {
      bool raidPort = false;
      walk(controller, [&](const DevicePtr& d) {
        const std::string mode = d->getValueFor("ATTR_NAME_PORT_MODE");
        if (isType(*d, "ATTR_VALUE_TYPE_PORT") &&
            (mode == "ATTR_VALUE_PORT_MODE_VANTLEARRAY" || mode == "ATTR_VALUE_PORT_MODE_MIXED"))
          raidPort = true;
      });
      if (!raidPort)
        return refuse("ATTR_VALUE_UNAVAILABLE_REASON_ALL_PORTS_IN_HBA_MODE", "Cannot blink LEDs if all ports are in HBA mode");
      if (isType(*device, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE") || isType(*device, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE") ||
          isType(*device, "ATTR_VALUE_TYPE_DRIVE_CAGE")) {
        if (!device->hasAssociation("ASSOCIATION_PORT_DEVICE"))
          return refuse("ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN_PORT_MODE", "Cannot determine mode for associated port.");
        auto ports = device->getAssociation("ASSOCIATION_PORT_DEVICE");
        for (auto it = ports->beginDevice(); it != ports->endDevice(); ++it)
          if ((*it)->getValueFor("ATTR_NAME_PORT_MODE") == "ATTR_VALUE_PORT_MODE_HBA")
            return refuse("ATTR_VALUE_UNAVAILABLE_REASON_PORT_IN_HBA_MODE", "Device is connected to HBA mode port");
      }
    }
    return verdict;
  }

 private:
  static Core::FilterReturn refuse(const char* reason, const char* comment) {
    Core::FilterReturn verdict(false);
    verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, reason));
    verdict.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", comment));
    return verdict;
  }
};

}  // namespace

Common::shared_ptr<Core::Filter> WriteDeviceBlink::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteDeviceBlinkFilter);
}

Common::shared_ptr<Core::Capability> WriteDeviceBlink::getCapabilityPtr(DevicePtr) {
  using CapPtr = Common::shared_ptr<Core::Capability>;
  CapPtr root(new Core::Capability);
  CapPtr interval(new CapabilityClass(kInterval, "ATTR_VALUE_INSTANCE_TYPE_TIME", "ATTR_VALUE_CARDINALITY_SINGLE",
                                      "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
  interval->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", Core::AttributeValue("0")));
  interval->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", Core::AttributeValue("86400")));
  interval->Subscribe(CapPtr(new CapabilityInstance("0", true, false)));
  root->Subscribe(interval);
  CapPtr concatenate(new CapabilityClass(kConcatenate, "ATTR_VALUE_INSTANCE_TYPE_STRING",
                                         "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
                                         "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
  concatenate->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_CONCATENATE_FALSE", true, false)));
  concatenate->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_CONCATENATE_TRUE", false, false)));
  root->Subscribe(concatenate);
  return root;
}

}  // namespace Operations
