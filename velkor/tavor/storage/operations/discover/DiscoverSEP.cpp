#include "velkor/tavor/storage/operations/discover/DiscoverSEP.h"

#include "velkor/tavor/storage/operations/discover/KeepChildren.h"

#include <string>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/command/scsi/EnclosureCommands.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/helpers/SepUtils.h"
#include "velkor/tavor/storage/operations/discover/ProductNames.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

constexpr uint8_t kSepClass = 6;
constexpr std::size_t kSepStatusSize = 3072, kSepBusSize = 1536, kMaxSepNumbers = 16;

// Up to `width` characters, to the first NUL.
std::string sepField(const uint8_t* b, std::size_t width) {
  std::string t;
  for (std::size_t i = 0; i < width && b[i] != 0; ++i) t += static_cast<char>(b[i]);
  return t;
}

bool sepFlag(const Core::Device& device, const char* name, const char* trueValue) {
  return device.hasAttribute(name) && device.getValueFor(name) == trueValue;
}

void sepNotApplicable(Core::FilterReturn& verdict) {
  verdict.setAvailable(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
}

class DiscoverSEPFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
    if (Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DIRECTION_UP))
      verdict = FilterOFAStatus(true).applyImpl(controller);
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    if (type == "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE") {
      const bool underAdapter =
          device->hasParent() && device->pParent()->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_HBA";
      if (!underAdapter && !device->hasAttribute("ATTR_NAME_BOX_INDEX")) sepNotApplicable(verdict);
    } else if (type != "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") {
      sepNotApplicable(verdict);
    }
    return verdict;
  }
};

// Every attribute this operation gives a SEP: a SEP found again loses those
// it no longer reports.
const char* const kSepAttributes[] = {
    "ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_VENDOR_ID", "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_FIRMWARE_REVISION",
    "ATTR_NAME_WWID", "ATTR_NAME_ACTIVE_PATH_PORT", "ATTR_NAME_ACTIVE_PATH_BOX", "ATTR_NAME_MARKETING_NAME",
    "ATTR_NAME_SEP_VERSION", "ATTR_NAME_BPM_VERSION", "ATTR_NAME_FCM_VERSION", "ATTR_NAME_HMM_VERSION",
    "ATTR_NAME_7_SEGMENT_LED_DISPLAY_VERSION", "ATTR_NAME_ISMIC_VERSION", "ATTR_NAME_POWER_SUPPLY_VERSION",
    "ATTR_NAME_DRIVE_BAY_VERSION", "ATTR_NAME_DRIVE_BAY_CONNECTOR_VERSION", "ATTR_NAME_ENCLOSURE_VERSION",
    "ATTR_NAME_FAN_MODULE_1_VERSION", "ATTR_NAME_FAN_MODULE_2_VERSION",
    "ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION", "ATTR_NAME_PORT_A1_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_A2_SAS_EXTERNAL_CONNECTOR_VERSION", "ATTR_NAME_PORT_A_SAS_EXPANDER_VERSION",
    "ATTR_NAME_PORT_A_ALPHANUMERIC_DISPLAY_VERSION", "ATTR_NAME_PORT_A_TEMPERATURE_SENSOR_VERSION",
    "ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION", "ATTR_NAME_PORT_B1_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_B2_SAS_EXTERNAL_CONNECTOR_VERSION", "ATTR_NAME_PORT_B_SAS_EXPANDER_VERSION",
    "ATTR_NAME_PORT_B_ALPHANUMERIC_DISPLAY_VERSION", "ATTR_NAME_PORT_B_TEMPERATURE_SENSOR_VERSION",
    "ATTR_NAME_MIDPLANE_LOGIC_VERSION", "ATTR_NAME_LED_CONTROL_PMCU_VERSION",
    "ATTR_NAME_MIDPLANE_TEMPERATURE_SENSOR_VERSION", "ATTR_NAME_POWER_CONVERTER_BOX_VERSION"};

const char* const kManufacturingSlots[7] = {
    "ATTR_NAME_SEP_VERSION", "ATTR_NAME_BPM_VERSION", "ATTR_NAME_FCM_VERSION", "ATTR_NAME_HMM_VERSION",
    "ATTR_NAME_7_SEGMENT_LED_DISPLAY_VERSION", "ATTR_NAME_ISMIC_VERSION", "ATTR_NAME_POWER_SUPPLY_VERSION"};
const char* const kElementSlots[22] = {
    "ATTR_NAME_DRIVE_BAY_VERSION", "ATTR_NAME_DRIVE_BAY_CONNECTOR_VERSION", "ATTR_NAME_ENCLOSURE_VERSION",
    "ATTR_NAME_POWER_SUPPLY_VERSION", "ATTR_NAME_FAN_MODULE_1_VERSION", "ATTR_NAME_FAN_MODULE_2_VERSION",
    "ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION", "ATTR_NAME_PORT_A1_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_A2_SAS_EXTERNAL_CONNECTOR_VERSION", "ATTR_NAME_PORT_A_SAS_EXPANDER_VERSION",
    "ATTR_NAME_PORT_A_ALPHANUMERIC_DISPLAY_VERSION", "ATTR_NAME_PORT_A_TEMPERATURE_SENSOR_VERSION",
    "ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION", "ATTR_NAME_PORT_B1_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_B2_SAS_EXTERNAL_CONNECTOR_VERSION", "ATTR_NAME_PORT_B_SAS_EXPANDER_VERSION",
    "ATTR_NAME_PORT_B_ALPHANUMERIC_DISPLAY_VERSION", "ATTR_NAME_PORT_B_TEMPERATURE_SENSOR_VERSION",
    "ATTR_NAME_MIDPLANE_LOGIC_VERSION", "ATTR_NAME_LED_CONTROL_PMCU_VERSION",
    "ATTR_NAME_MIDPLANE_TEMPERATURE_SENSOR_VERSION", "ATTR_NAME_POWER_CONVERTER_BOX_VERSION"};

// The existing child the SEP will be matched with loses the attributes
// this operation gives.
void forgetSepAttributes(Core::Device& parent, const Core::Device& sep) {
  for (auto it = parent.beginChild(); it != parent.endChild(); ++it)
    if (**it == sep)
      for (const char* name : kSepAttributes) (*it)->Clear(name);
}

// A SEP that could not be identified now stays as the parent had it.
void keepSepAsItWas(Core::Device& parent, const Core::Device& sep) {
  for (auto it = parent.beginChild(); it != parent.endChild(); ++it)
    if (**it == sep) {
      parent.receive((*it)->clone());
      return;
    }
}

}  // namespace

void DiscoverSEP::publishSubcomponentVersionInfo(Common::shared_ptr<Core::Device> device) {
  if (!device->hasAttribute("ATTR_NAME_PRODUCT_ID")) return;
  auto* scsi = dynamic_cast<ConcreteSCSIDevice*>(device.get());
  if (scsi == nullptr) return;
  switch (sepVersionSource(Common::Trim(SepUtils::getProductId(device)))) {
    case SepVersionSource::ManufacturingPage: {
      MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA data{};
      ReadEnclosureSubcomponentVersions read(data);
      if (!read(*scsi) || !read.getEnclosureSubcomponentVersions()) return;
      for (int slot = 0; slot < 7; ++slot) publishText(*device, kManufacturingSlots[slot], read.versions[slot]);
      return;
    }
    case SepVersionSource::ElementDescriptors: {
      ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration{};
      ReadEnclosureConfigurationDiagnosticPage configurationRead(configuration);
      if (!configurationRead(*scsi)) return;
      publishText(*device, "ATTR_NAME_SEP_VERSION", "(1) " + configurationRead.getSEPRevisionLevel());
      ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE page{};
      ReadEnclosureSubcomponentVersions2 read(page);
      if (!read(*scsi) || !read.getEnclosureSubcomponentVersions(configuration)) return;
      for (int slot = 0; slot < 22; ++slot) publishText(*device, kElementSlots[slot], read.versions[slot]);
      return;
    }
    case SepVersionSource::None:
      return;
  }
}

Core::OperationReturn DiscoverSEP::publishSepInfo(Core::Device& parent, Common::shared_ptr<Core::Device> storageSystem,
                                                  BMICDevice& bmic, Schema::SEP* newSep, const uint8_t& box,
                                                  bool boxMatch) {
  Common::shared_ptr<Core::Device> device(newSep);
  Schema::SEP& sep = *newSep;
  std::vector<uint8_t> status(kSepStatusSize, 0);
  Core::OperationReturn result =
      Schema::PhysicalDrive::identifyPhysicalDrive(device, bmic, sep.bmicIndex(), status);
  if (!result) return result;
  status.resize(kSepStatusSize, 0);
  const uint8_t* s = status.data();
  if (boxMatch && s[1220] != box) return result;

  const uint8_t active = s[1738];
  // Path numbers 8 and above have no entry in the path tables.
  const bool activeKnown = active < 8;
  std::string port;
  if (activeKnown && sepFlag(*storageSystem, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED",
                            "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE"))
    port = Common::Trim(sepField(s + 1951 + 8 * active, 8));
  if (port.empty()) port = sepField(s + 112, 2);
  publishText(sep, "ATTR_NAME_PORT", port == "??" ? "ATTR_VALUE_PORT_UNKNOWN" : port);
  if (s[114] != 0 && s[114] != 0xFF) publishText(sep, "ATTR_NAME_BOX", std::to_string(s[114]));
  publishText(sep, "ATTR_NAME_VENDOR_ID", sepField(s + 12, 8));
  publishText(sep, "ATTR_NAME_PRODUCT_ID", sepField(s + 20, 16));
  publishText(sep, "ATTR_NAME_FIRMWARE_REVISION", sepField(s + 92, 8));
  publishText(sep, "ATTR_NAME_WWID", Conversion::arrayToString(s + 142, 8, ""));

  Core::DeviceFinder finder(storageSystem);
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
  Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DIRECTION_DOWN);
  if (controller && activeKnown &&
      sepFlag(*controller, "ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE") &&
      (s[1736] >> active & 1) != 0) {
    std::string name = sepField(s + 1739 + 2 * active, 2);
    if (sepFlag(*controller, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE"))
      name = sepField(s + 1951 + 8 * active, 8);
    publishText(sep, "ATTR_NAME_ACTIVE_PATH_PORT", name);
    publishText(sep, "ATTR_NAME_ACTIVE_PATH_BOX", std::to_string(s[1755 + active]));
  }
  publishSubcomponentVersionInfo(device);
  publishSepMarketingName(sep);
  forgetSepAttributes(parent, sep);
  parent.receive(device);
  return result;
}

Core::OperationReturn DiscoverSEP::discover(Core::Device& parent, BMICDevice& bmic, ConcreteSCSIDevice& scsi,
                                            const uint8_t& box, uint8_t count, const uint16_t* numbers) {
  Core::OperationReturn result;
  Common::shared_ptr<Core::Device> storageSystem = storageSystemFinder(parent.getDevicePtr());
  if (!storageSystem) return result;
  PhysicalDeviceIterator devices(scsi);
  if (devices.size(kSepClass) == 0) return result;
  const std::vector<std::string> seps(devices.begin(kSepClass), devices.end(kSepClass));
  auto indexOf = [](const std::string& handle) { return Core::SysMod::getDeviceIndex(handle); };

  bool byNumbers = count != 0 && numbers != nullptr;
  for (uint8_t i = 0; byNumbers && i < count; ++i) {
    bool listed = false;
    for (const std::string& handle : seps) listed = listed || indexOf(handle) == numbers[i];
    if (numbers[i] == 0 || !listed) byNumbers = false;
  }
  if (byNumbers) {
    for (const std::string& handle : seps) {
      for (uint8_t i = 0; i < count; ++i) {
        if (indexOf(handle) != numbers[i]) continue;
        auto* sep = new Schema::SEP(handle, false, "");
        Common::shared_ptr<Core::Device> probe(new Schema::SEP(handle, false, ""));
        if (!publishSepInfo(parent, storageSystem, bmic, sep, box, false)) keepSepAsItWas(parent, *probe);
        break;
      }
    }
    return result;
  }
  // By box: every SEP is asked. One that cannot be identified keeps its
  // earlier place and the walk goes on; the first failure is reported.
  for (const std::string& handle : seps) {
    auto* sep = new Schema::SEP(handle, false, "");
    Common::shared_ptr<Core::Device> probe(new Schema::SEP(handle, false, ""));
    Core::OperationReturn one = publishSepInfo(parent, storageSystem, bmic, sep, box, true);
    if (!one) {
      keepSepAsItWas(parent, *probe);
      if (result) result = one;
    }
  }
  return result;
}

Core::OperationReturn DiscoverSEP::visit(Schema::ArrayController& controller) {
  const uint8_t box = 0xFF;
  return discover(controller, controller, controller, box, 0, nullptr);
}

Core::OperationReturn DiscoverSEP::visit(Schema::StorageEnclosure& enclosure) {
  Core::OperationReturn result;
  Common::shared_ptr<Core::Device> storageSystem =
      enclosure.hasParent() ? storageSystemFinder(enclosure.pParent()) : Common::shared_ptr<Core::Device>();
  if (storageSystem && storageSystem->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_HBA") {
    // Behind a host bus adapter the enclosure was built from its SEP.
    if (enclosure.m_sepDevice) {
      publishSubcomponentVersionInfo(enclosure.m_sepDevice);
      enclosure.receive(enclosure.m_sepDevice);
    }
    return result;
  }
  auto* bmic = dynamic_cast<BMICDevice*>(storageSystem.get());
  auto* scsi = dynamic_cast<ConcreteSCSIDevice*>(storageSystem.get());
  if (bmic == nullptr || scsi == nullptr) return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
  const uint8_t box = Common::toByte(enclosure.getValueFor("ATTR_NAME_BOX_INDEX"));
  SenseControllerCommand<SenseBusParametersTrait> sense;
  sense.setAddress(box);
  if (!sense(*bmic) || sense.capacity() < kSepBusSize) return discover(enclosure, *bmic, *scsi, box, 0, nullptr);
  const common::ByteView b(sense.data(), sense.capacity());
  // A count past the record's sixteen numbers makes the list unusable: the
  // SEPs are then chosen by their box.
  const uint8_t stated = b.u8(324).value_or(0);
  const uint8_t count = stated <= kMaxSepNumbers ? stated : 0;
  uint16_t numbers[kMaxSepNumbers] = {};
  for (std::size_t i = 0; i < count; ++i) numbers[i] = b.u16le(341 + 2 * i).value_or(0);
  return discover(enclosure, *bmic, *scsi, box, count, numbers);
}

Common::shared_ptr<Core::Filter> DiscoverSEP::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverSEPFilter);
}

void DiscoverSEP::keepChildrenWhenRefused(Core::Device& device) const { keepChildrenOfType(device, "ATTR_VALUE_TYPE_SEP"); }

}  // namespace Operations
