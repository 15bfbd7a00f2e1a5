#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"

#include <algorithm>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/ControllerStatusFilter.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/operations/read/enclosure/ReadStorageEnclosureInfo.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

constexpr const char* kEnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
constexpr std::size_t kEnclosureBusSize = 1536;

// The fields of one box's SENSE BUS PARAMETERS.
struct Box {
  explicit Box(const uint8_t* data) : b(data) {}
  const uint8_t* b;
  std::string text(std::size_t at, std::size_t width) const {
    std::string t;
    for (std::size_t i = 0; i < width && b[at + i] != 0; ++i) t += static_cast<char>(b[at + i]);
    return t;
  }
  bool present() const { return (b[36] | b[266] | b[267]) != 0; }
  uint8_t alarm() const { return b[107]; }
  uint8_t temperature() const { return b[108]; }
  uint8_t valid() const { return b[109]; }
  uint16_t connection() const { return common::ByteView(b, kEnclosureBusSize).u16le(128).value_or(0); }
  uint8_t pathPresent() const { return b[423]; }
  uint8_t pathFailure() const { return b[424]; }
  uint8_t activePath() const { return b[425]; }
  // Entry n (below 8) of the per-path tables.
  std::string pathPort(unsigned n) const { return text(426 + 2 * n, 2); }
  uint8_t pathBox(unsigned n) const { return b[442 + n]; }
  std::string longName(unsigned n) const { return text(1210 + 8 * n, 8); }
};

bool enclosureFlag(const Core::Device& device, const char* name, const char* trueValue) {
  return device.hasAttribute(name) && device.getValueFor(name) == trueValue;
}

std::string fanStatus(const Box& box) {
  if ((box.valid() & 1) == 0) return std::string();
  if ((box.alarm() & 0x10) != 0) return "ATTR_VALUE_FAN_STATUS_DEGRADED";
  if ((box.alarm() & 0x01) != 0) return "ATTR_VALUE_FAN_STATUS_FAILURE";
  return "ATTR_VALUE_FAN_STATUS_OK";
}

std::string powerSupplyStatus(const Box& box) {
  std::string status;
  if (box.b[325] == 3) status = "ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT";
  if ((box.valid() & 0x08) != 0)
    status = (box.alarm() & 0x08) != 0 ? "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED"
                                       : "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT";
  return status;
}

std::string temperatureStatus(const Box& box) {
  if ((box.valid() & 0x02) == 0) return std::string();
  if ((box.temperature() & 1) != 0) return "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION";
  if ((box.temperature() & 2) != 0) return "ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION";
  return "ATTR_VALUE_TEMPERATURE_STATUS_OK";
}

// Critical before degraded, whatever the order the parts were merged in.
std::string overallStatus(const std::string& fan, const std::string& power, const std::string& temperature) {
  if (fan == "ATTR_VALUE_FAN_STATUS_FAILURE" || temperature == "ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION")
    return "ATTR_VALUE_STATUS_CRITICAL";
  if (fan == "ATTR_VALUE_FAN_STATUS_DEGRADED" || power == "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED" ||
      temperature == "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION")
    return "ATTR_VALUE_STATUS_DEGRADED";
  return "ATTR_VALUE_STATUS_OK";
}

// The worse of two statuses of one part, by the part's order from worst to
// best; a known status wins over none.
std::string worse(const std::string& a, const std::string& b, std::initializer_list<const char*> worstFirst) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  for (const char* s : worstFirst)
    if (a == s || b == s) return s;
  return a;
}

std::string portName(const Box& box, bool longNames) {
  std::string name;
  if (longNames && box.activePath() < 8) name = Common::Trim(box.longName(box.activePath()));
  if (name.empty()) name = box.text(214, 2);
  return name;
}

void publishPaths(Core::Device& enclosure, const Box& box, bool longNames) {
  uint8_t active = box.activePath() < 8 ? static_cast<uint8_t>(1u << box.activePath()) : 0;
  uint8_t paths = box.pathFailure() | box.pathPresent() | active;
  if (common::ByteView(box.b, kEnclosureBusSize).u32le(482).value_or(0) > 1275) {
    active |= box.b[1274];
    paths |= box.b[1275];
  }
  Common::list<Core::AttributeValue> records;
  for (int group = 0; group < 2; ++group) {
    const bool wantActive = group == 0;
    for (unsigned n = 0; n < 8; ++n) {
      if ((paths >> n & 1) == 0 || ((active >> n & 1) != 0) != wantActive) continue;
      Common::map<std::string, Core::AttributeValue> path;
      path["ATTR_NAME_PORT"] = Core::AttributeValue(Common::Trim(longNames ? box.longName(n) : box.pathPort(n)));
      path["ATTR_NAME_BOX"] = Core::AttributeValue(std::to_string(box.pathBox(n)));
      path["ATTR_NAME_MULTI_DOMAIN_STATUS"] =
          Core::AttributeValue((box.pathFailure() >> n & 1) != 0 ? "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"
                                                                  : "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK");
      path["ATTR_NAME_IS_PATH_ACTIVE"] =
          Core::AttributeValue(wantActive ? "ATTR_VALUE_IS_PATH_ACTIVE_TRUE" : "ATTR_VALUE_IS_PATH_ACTIVE_FALSE");
      records.push_back(Core::AttributeValue(Common::Any(path)));
    }
  }
  // A list of one record has no text of its own: it is set whenever it
  // holds a record.
  if (!records.empty())
    enclosure.Receive(Core::Attribute("ATTR_NAME_MULTI_DOMAIN_PATHS", Core::AttributeValue(Common::Any(records))));
}

// Every attribute this operation gives an enclosure: an enclosure found
// again loses those it no longer reports.
const char* const kEnclosureAttributes[] = {
    "ATTR_NAME_LOCATION",         "ATTR_NAME_FAN_STATUS",   "ATTR_NAME_POWER_SUPPLY_STATUS",
    "ATTR_NAME_TEMPERATURE_STATUS", "ATTR_NAME_STATUS",     "ATTR_NAME_MULTI_DOMAIN_STATUS",
    "ATTR_NAME_PORT",             "ATTR_NAME_BOX_INDEX",    "ATTR_NAME_PRODUCT_ID",
    "ATTR_NAME_VENDOR_ID",        "ATTR_NAME_FIRMWARE_REVISION", "ATTR_NAME_MULTI_DOMAIN_PATHS",
    "ATTR_NAME_MARKETING_NAME",   "ATTR_NAME_BOX",          "ATTR_NAME_SERIAL_NUMBER",
    "ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION",
    "ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION", "ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER",
    "ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME", "ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION",
    "ATTR_NAME_BACKPLANE_PIC_PCI_VENDOR_ID", "ATTR_NAME_BACKPLANE_PIC_MANAGER_DEVICE_CODE",
    "ATTR_NAME_BACKPLANE_PIC_PART_NUMBER", "ATTR_NAME_BACKPLANE_PIC_TYPE"};

Common::list<Common::shared_ptr<Core::Device>> enclosuresBelow(Core::Device& controller) {
  Core::DeviceFinder finder(controller.getDevicePtr());
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", kEnclosureType));
  Core::DeviceList found;
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
  return found;
}

class DiscoverStorageEnclosureFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    if (type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") {
      Core::FilterReturn verdict = FilterControllerStatusNoEncryptionLockoutCheck().applyImpl(device);
      return verdict.isAvailable() ? FilterOFAStatus(false).applyImpl(device) : verdict;
    }
    Core::FilterReturn verdict;
    if (type == "ATTR_VALUE_TYPE_HBA" &&
        device->getValueFor("ATTR_NAME_ADAPTER_TYPE") == "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA")
      return verdict;
    verdict.setAvailable(false);
    verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                    "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
    return verdict;
  }
};

}  // namespace

std::string DiscoverStorageEnclosure::identityKey(const std::string& serial, const std::string& controllerId,
                                                  uint8_t boxIndex, uint8_t boxIndexHigh) {
  std::string key = Common::Trim(serial);
  if (key.empty()) key = controllerId;
  return key + "|" + std::to_string(boxIndex) + "|" + std::to_string(boxIndexHigh);
}

bool DiscoverStorageEnclosure::discover(Core::Device& controller, BMICDevice& bmic, const uint8_t& boxIndex,
                                        const uint8_t& boxIndexHigh, Common::list<std::string>& seenKeys,
                                        Common::list<Common::shared_ptr<Core::Device>>& unmatchedEnclosures,
                                        Common::shared_ptr<Core::Device> controllerPtr) {
  SenseControllerCommand<SenseBusParametersTrait> sense;
  sense.setAddress(static_cast<uint32_t>(boxIndexHigh) * 256 + boxIndex);
  if (!sense(bmic)) return false;
  // A reply shorter than the record reads as zeros past its end.
  std::vector<uint8_t> data(sense.data(), sense.data() + sense.capacity());
  data.resize(std::max<std::size_t>(data.size(), kEnclosureBusSize), 0);
  const Box box(data.data());
  if (!box.present()) return false;

  const bool longNames = enclosureFlag(*controllerPtr, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED",
                                "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE");
  const std::string serial = box.text(268, 24);
  auto* enclosure = new Schema::StorageEnclosure(
      box.b[105], serial, identityKey(serial, controller.getValueFor("ATTR_NAME_UNIQUE_ID"), boxIndex, boxIndexHigh));
  Common::shared_ptr<Core::Device> fresh(enclosure);
  // The key as the enclosure keeps it (a key with unprintable bytes is
  // replaced by its checksum), so that merging compares like with like.
  const std::string key = enclosure->uniqueIdentifier();
  std::string fan = fanStatus(box), power = powerSupplyStatus(box), temperature = temperatureStatus(box);

  if (std::find(seenKeys.begin(), seenKeys.end(), key) == seenKeys.end()) {
    seenKeys.push_back(key);
    enclosure->AddDriveCageLocation(Schema::StorageEnclosure::Location(boxIndex, boxIndexHigh));
    publishText(*enclosure, "ATTR_NAME_LOCATION",
                (box.connection() & 1) != 0 ? "ATTR_VALUE_LOCATION_EXTERNAL" : "ATTR_VALUE_LOCATION_INTERNAL");
    publishText(*enclosure, "ATTR_NAME_FAN_STATUS", fan);
    publishText(*enclosure, "ATTR_NAME_POWER_SUPPLY_STATUS", power);
    publishText(*enclosure, "ATTR_NAME_TEMPERATURE_STATUS", temperature);
    publishText(*enclosure, "ATTR_NAME_STATUS", overallStatus(fan, power, temperature));
    if (box.pathFailure() != 0 || box.pathPresent() != 0)
      enclosure->Receive(Core::Attribute(
          "ATTR_NAME_MULTI_DOMAIN_STATUS",
          box.pathFailure() != 0                ? "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"
          : (box.connection() & 0x6000) != 0 ? "ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED"
                                               : "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"));
    publishText(*enclosure, "ATTR_NAME_PORT", portName(box, longNames));
    enclosure->Receive(Core::Attribute("ATTR_NAME_BOX_INDEX", Core::AttributeValue(Common::Any(boxIndex))));
    if (box.b[36] != 0) {
      enclosure->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", Core::AttributeValue(box.text(16, 16))));
      enclosure->Receive(Core::Attribute("ATTR_NAME_VENDOR_ID", Core::AttributeValue(box.text(8, 8))));
      enclosure->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", Core::AttributeValue(box.text(32, 4))));
    }
    if (enclosureFlag(*controllerPtr, "ATTR_NAME_DUAL_DOMAIN_ENABLED", "ATTR_VALUE_DUAL_DOMAIN_ENABLED_TRUE"))
      publishPaths(*enclosure, box, longNames);
    ReadStorageEnclosureInfo::publishBackplaneInfo(*enclosure, BusParameters(common::ByteView(data)));
    for (auto it = unmatchedEnclosures.begin(); it != unmatchedEnclosures.end(); ++it)
      if (*enclosure == **it) {
        unmatchedEnclosures.erase(it);
        break;
      }
    ReadStorageEnclosureInfo::publishMarketingName(*enclosure);
    for (auto it = controller.beginChild(); it != controller.endChild(); ++it)
      if (**it == *enclosure)
        for (const char* name : kEnclosureAttributes) (*it)->Clear(name);
    controller.receive(fresh);
    return true;
  }

  // Another box of an enclosure found earlier in this visit: the enclosure
  // takes its location, and the worse status of each part.
  Common::shared_ptr<Core::Device> merged;
  for (const auto& candidate : enclosuresBelow(controller)) {
    auto* e = dynamic_cast<Schema::StorageEnclosure*>(candidate.get());
    if (e != nullptr && e->uniqueIdentifier() == key) {
      merged = candidate;
      break;
    }
  }
  if (!merged) return true;
  auto& target = static_cast<Schema::StorageEnclosure&>(*merged);
  target.AddDriveCageLocation(Schema::StorageEnclosure::Location(boxIndex, boxIndexHigh));
  fan = worse(target.getValueFor("ATTR_NAME_FAN_STATUS"), fan,
              {"ATTR_VALUE_FAN_STATUS_FAILURE", "ATTR_VALUE_FAN_STATUS_DEGRADED", "ATTR_VALUE_FAN_STATUS_OK"});
  power = worse(target.getValueFor("ATTR_NAME_POWER_SUPPLY_STATUS"), power,
                {"ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED", "ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT",
                 "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT"});
  temperature = worse(target.getValueFor("ATTR_NAME_TEMPERATURE_STATUS"), temperature,
                      {"ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION",
                       "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION", "ATTR_VALUE_TEMPERATURE_STATUS_OK"});
  publishText(target, "ATTR_NAME_FAN_STATUS", fan);
  publishText(target, "ATTR_NAME_POWER_SUPPLY_STATUS", power);
  publishText(target, "ATTR_NAME_TEMPERATURE_STATUS", temperature);
  publishText(target, "ATTR_NAME_STATUS", overallStatus(fan, power, temperature));
  target.Receive(Core::Attribute("ATTR_NAME_BOX_INDEX", Core::AttributeValue(Common::Any(boxIndex))));
  return true;
}

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  Common::list<std::string> seenKeys;
  Common::list<Common::shared_ptr<Core::Device>> unmatched = enclosuresBelow(controller);
  SenseControllerCommand<IdentifyControllerTrait> identify;
  if (!DeviceCommandReturn::executeCommand(identify, controller, result) || identify.capacity() < 161) {
    // The controller could not say which boxes it has: the enclosures found
    // before stay, and the failure is reported.
    keepChildrenOfType(controller, kEnclosureType);
    return result;
  }
  const uint8_t count = identify.data()[160];
  unsigned found = 0;
  BMICDevice& bmic = controller;
  const uint8_t high = 0;
  for (uint8_t index = 0; count != 0 && index < 16 && found < count; ++index)
    if (discover(controller, bmic, index, high, seenKeys, unmatched, controller.getDevicePtr())) ++found;
  for (const auto& gone : unmatched) controller.clear(gone);
  return result;
}


Common::shared_ptr<Core::Filter> DiscoverStorageEnclosure::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverStorageEnclosureFilter);
}

void DiscoverStorageEnclosure::keepChildrenWhenRefused(Core::Device& device) const { keepChildrenOfType(device, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"); }

}  // namespace Operations
