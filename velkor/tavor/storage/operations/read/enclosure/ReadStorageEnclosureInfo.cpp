#include "velkor/tavor/storage/operations/read/enclosure/ReadStorageEnclosureInfo.h"

#include <vector>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace SE = Interface::StorageMod::StorageEnclosure;

void publishEnclosureText(Core::Device& device, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(device, Core::Attribute(name, Core::AttributeValue(value)), false);
}
void storeEnclosureText(Core::Device& device, const char* name, const std::string& value) {
  device.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

// The worst condition wins: a failed fan or a critical temperature is never
// reported as merely degraded.
std::string fanStatusOf(const BusParameters& r) {
  if ((r.validAlarmBits() & 0x01) == 0) return std::string();
  if ((r.alarmStatus() & 0x01) != 0) return SE::ATTR_VALUE_FAN_STATUS_FAILURE;
  if ((r.alarmStatus() & 0x10) != 0) return SE::ATTR_VALUE_FAN_STATUS_DEGRADED;
  return SE::ATTR_VALUE_FAN_STATUS_OK;
}

std::string powerSupplyStatusOf(const BusParameters& r) {
  std::string status;
  if (r.sepType(0) == 3) status = SE::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT;
  if ((r.validAlarmBits() & 0x08) != 0)
    status = (r.alarmStatus() & 0x08) != 0 ? SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED
                                           : SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT;
  return status;
}

std::string temperatureStatusOf(const BusParameters& r) {
  if ((r.validAlarmBits() & 0x02) == 0) return std::string();
  if ((r.temperatureStatus() & 0x02) != 0) return SE::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION;
  if ((r.temperatureStatus() & 0x01) != 0) return SE::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION;
  return SE::ATTR_VALUE_TEMPERATURE_STATUS_OK;
}

std::string overallStatusOf(const std::string& fan, const std::string& power, const std::string& temperature) {
  if (fan == SE::ATTR_VALUE_FAN_STATUS_FAILURE || temperature == SE::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION)
    return SE::ATTR_VALUE_STATUS_CRITICAL;
  if (fan == SE::ATTR_VALUE_FAN_STATUS_DEGRADED || power == SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED ||
      temperature == SE::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION)
    return SE::ATTR_VALUE_STATUS_DEGRADED;
  return SE::ATTR_VALUE_STATUS_OK;
}

bool controllerFlag(const Common::shared_ptr<Core::Device>& controller, const char* name) {
  return controller && controller->hasAttributeAndIsTrue(name);
}

class ReadStorageEnclosureInfoFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> owner = storageSystemFinder(device);
    if (owner && owner->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") return verdict;
    verdict.setAvailable(false);
    verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                    "ATTR_VALUE_UNAVAILABLE_REASON_NOT_IMPLEMENTED"));
    return verdict;
  }
};

}  // namespace

const char* const ReadStorageEnclosureInfo::kReadAttributes[] = {
    "ATTR_NAME_FAN_STATUS", "ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_NAME_TEMPERATURE_STATUS", "ATTR_NAME_STATUS",
    "ATTR_NAME_LOCATION", "ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_VENDOR_ID",
    "ATTR_NAME_FIRMWARE_REVISION", "ATTR_NAME_MARKETING_NAME", "ATTR_NAME_MULTI_DOMAIN_STATUS",
    "ATTR_NAME_MULTI_DOMAIN_PATHS", "ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION",
    "ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION", "ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER",
    "ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME",
    // A backplane that no longer shows a UBM controller loses its data.
    "ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION", "ATTR_NAME_BACKPLANE_PIC_PCI_VENDOR_ID",
    "ATTR_NAME_BACKPLANE_PIC_MANAGER_DEVICE_CODE", "ATTR_NAME_BACKPLANE_PIC_PART_NUMBER",
    "ATTR_NAME_BACKPLANE_PIC_TYPE"};
const std::size_t ReadStorageEnclosureInfo::kReadAttributeCount = std::size(kReadAttributes);

Core::OperationReturn ReadStorageEnclosureInfo::visit(Schema::StorageEnclosure& enclosure) {
  Core::OperationReturn result;
  for (const char* name : kReadAttributes) enclosure.Clear(name);
  Common::shared_ptr<Core::Device> owner = storageSystemFinder(enclosure.getDevicePtr());
  if (!owner) return result;
  const std::string type = owner->getValueFor("ATTR_NAME_TYPE");
  if (type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") {
    if (auto* controller = dynamic_cast<Schema::ArrayController*>(owner.get())) visit(*controller, enclosure);
  } else if (type == "ATTR_VALUE_TYPE_HBA") {
    if (auto* adapter = dynamic_cast<Schema::HostBusAdapter*>(owner.get())) visit(*adapter, enclosure);
  }
  return result;
}

Core::OperationReturn ReadStorageEnclosureInfo::visit(Schema::ArrayController& controller,
                                                      Schema::StorageEnclosure& enclosure) {
  Core::OperationReturn result;
  if (!enclosure.hasAttribute("ATTR_NAME_BOX_INDEX")) return result;
  const uint8_t box = Conversion::toNumber<uint8_t>(enclosure.getValueFor("ATTR_NAME_BOX_INDEX"));
  SenseControllerCommand<SenseBusParametersTrait> sense;
  sense.setAddress(box);
  BMICDevice& bmic = controller;
  if (!sense(bmic)) return result;
  const BusParameters record(common::ByteView(sense.data(), sense.capacity()));
  if (!record.inquiryValid() && record.bayCount() == 0 && record.expanderCount() == 0) return result;
  publishStatus(enclosure, record);
  publishLocation(enclosure, record);
  publishPathInfo(enclosure, record);
  publishProductInfo(enclosure, record);
  publishBackplaneInfo(enclosure, record);
  publishMarketingName(enclosure);
  return result;
}

Core::OperationReturn ReadStorageEnclosureInfo::visit(Schema::HostBusAdapter&, Schema::StorageEnclosure&) {
  return Core::OperationReturn();
}

void ReadStorageEnclosureInfo::publishProductInfo(Schema::StorageEnclosure& enclosure, const BusParameters& r) {
  if (r.inquiryValid()) {
    storeEnclosureText(enclosure, "ATTR_NAME_PRODUCT_ID", r.productId());
    storeEnclosureText(enclosure, "ATTR_NAME_VENDOR_ID", r.vendorId());
    storeEnclosureText(enclosure, "ATTR_NAME_FIRMWARE_REVISION", r.productRevision());
  }
  storeEnclosureText(enclosure, "ATTR_NAME_SERIAL_NUMBER", r.chassisSerial());
}

void ReadStorageEnclosureInfo::publishStatus(Schema::StorageEnclosure& enclosure, const BusParameters& r) {
  for (const char* name : {"ATTR_NAME_FAN_STATUS", "ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_NAME_TEMPERATURE_STATUS",
                           "ATTR_NAME_STATUS"})
    enclosure.Clear(name);
  const std::string fan = fanStatusOf(r), power = powerSupplyStatusOf(r), temperature = temperatureStatusOf(r);
  publishEnclosureText(enclosure, "ATTR_NAME_FAN_STATUS", fan);
  publishEnclosureText(enclosure, "ATTR_NAME_POWER_SUPPLY_STATUS", power);
  publishEnclosureText(enclosure, "ATTR_NAME_TEMPERATURE_STATUS", temperature);
  publishEnclosureText(enclosure, "ATTR_NAME_STATUS", overallStatusOf(fan, power, temperature));
}

void ReadStorageEnclosureInfo::publishLocation(Schema::StorageEnclosure& enclosure, const BusParameters& r) {
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(enclosure.getDevicePtr());
  std::string port;
  // An active path number past the eight entries names no connector.
  if (controllerFlag(controller, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED"))
    port = Common::Trim(r.longConnectorName(r.activePathNumber()));
  if (port.empty()) port = r.physicalPort();
  publishEnclosureText(enclosure, "ATTR_NAME_PORT", port);
  storeEnclosureText(enclosure, "ATTR_NAME_BOX", Conversion::toString(static_cast<unsigned>(r.physicalBox())));
  publishEnclosureText(enclosure, "ATTR_NAME_LOCATION",
                       (r.connectionFlags() & 1) != 0 ? SE::ATTR_VALUE_LOCATION_EXTERNAL
                                                      : SE::ATTR_VALUE_LOCATION_INTERNAL);
}

void ReadStorageEnclosureInfo::publishPathInfo(Schema::StorageEnclosure& enclosure, const BusParameters& r) {
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(enclosure.getDevicePtr());
  if (r.pathPresentMap() != 0 || r.pathFailureMap() != 0) {
    const char* status = r.pathFailureMap() != 0                ? SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                         : (r.connectionFlags() & 0x6000) != 0 ? SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED
                                                                : SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK;
    storeEnclosureText(enclosure, "ATTR_NAME_MULTI_DOMAIN_STATUS", status);
  }
  if (!controllerFlag(controller, "ATTR_NAME_DUAL_DOMAIN_ENABLED")) return;
  uint8_t active = r.activePathBit();
  uint8_t paths = static_cast<uint8_t>(r.pathPresentMap() | r.pathFailureMap() | active);
  if (r.connectorMapsValid()) {
    active |= r.activeConnectorMap();
    paths |= r.connectorMap();
  }
  const bool longNames = controllerFlag(controller, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED");
  Common::list<Core::AttributeValue> activeList, inactiveList;
  for (unsigned n = 0; n < BusParameters::kPaths; ++n) {
    const std::string name = Common::Trim(longNames ? r.longConnectorName(n) : r.multiPathPort(n));
    if ((paths >> n & 1) == 0) continue;
    const bool isActive = (active >> n & 1) != 0;
    Common::map<std::string, Core::AttributeValue> path;
    path["ATTR_NAME_PORT"] = Core::AttributeValue(name);
    path["ATTR_NAME_BOX"] = Core::AttributeValue(Conversion::toString(static_cast<unsigned>(r.multiPathBox(n))));
    const char* status = (r.pathFailureMap() >> n & 1) != 0 ? SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                                            : SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK;
    const char* activeValue = isActive ? SE::ATTR_VALUE_IS_PATH_ACTIVE_TRUE : SE::ATTR_VALUE_IS_PATH_ACTIVE_FALSE;
    path["ATTR_NAME_MULTI_DOMAIN_STATUS"] = Core::AttributeValue(Common::Any(status));
    path["ATTR_NAME_IS_PATH_ACTIVE"] = Core::AttributeValue(Common::Any(activeValue));
    (isActive ? activeList : inactiveList).push_back(Core::AttributeValue(Common::Any(path)));
  }
  Common::list<Core::AttributeValue> all = activeList;
  for (const auto& path : inactiveList) all.push_back(path);
  // The list's text is empty whatever it holds: whether it is published is
  // told by its paths, so that a single remaining path is shown too.
  if (!all.empty())
    enclosure.Receive(Core::Attribute("ATTR_NAME_MULTI_DOMAIN_PATHS", Core::AttributeValue(Common::Any(all))));
}

void ReadStorageEnclosureInfo::publishBackplaneInfo(Schema::StorageEnclosure& enclosure, const BusParameters& r) {
  bool hollin = false, ubm = false;
  const unsigned count = std::min<unsigned>(r.sepCount(), BusParameters::kSepTypes);
  for (unsigned n = 0; n < count; ++n) {
    const uint8_t type = r.sepType(n);
    hollin = hollin || type == 5;
    ubm = ubm || type == 6 || type == 7;
  }
  if (!hollin && !ubm) {
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_PRESENT", SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE);
    return;
  }
  const std::size_t h = BusParameters::kHollin, u = BusParameters::kUbm;
  if (hollin) {
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_PRESENT", SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE);
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION",
                         Conversion::toString(static_cast<unsigned>(r.u8(h))));
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION",
                         Conversion::toString(static_cast<unsigned>(r.u8(h + 1))));
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER",
                         r.u8(h + 3) == 1 ? SE::ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_TRUE
                                          : SE::ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_FALSE);
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME", r.text(h + 4, 16));
  }
  if (ubm) {
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_PRESENT", SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE);
    char version[16];
    std::snprintf(version, sizeof version, "%u.%02u", static_cast<unsigned>(r.u8(u)),
                  static_cast<unsigned>(r.u8(u + 1)));
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION", version);
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_PCI_VENDOR_ID",
                         Conversion::toString(static_cast<unsigned>(r.u16(u + 2))));
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_MANAGER_DEVICE_CODE",
                         Conversion::toString(static_cast<unsigned>(r.u32(u + 4))));
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_PART_NUMBER", r.text(u + 8, 32));
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME", r.text(u + 40, 32));
    publishEnclosureText(enclosure, "ATTR_NAME_BACKPLANE_PIC_TYPE", SE::ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM);
  }
}

std::string ReadStorageEnclosureInfo::nameImpl() const { return SE::OPERATION_READ_STORAGE_ENCLOSURE_INFO; }

Common::shared_ptr<Core::Filter> ReadStorageEnclosureInfo::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new ReadStorageEnclosureInfoFilter);
}

}  // namespace Operations
