#include "velkor/tavor/storage/operations/discover/DiscoverSensors.h"

#include <algorithm>

#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/LeafDevices.h"

namespace Operations {

namespace {

constexpr const char* kSensorType = "ATTR_VALUE_TYPE_SENSOR";
constexpr std::size_t kSensorInfoSize = 1516, kRecords = 12, kRecordSize = 47, kMaxSensors = 32;

// The controller attributes a sensor of these locations copies its reading
// to, when its record asks for the copy.
const struct {
  uint8_t location;
  const char* attribute;
} kLegacy[] = {{1, "ATTR_NAME_CONTROLLER_TEMPERATURE"},
               {6, "ATTR_NAME_CACHE_MODULE_TEMPERATURE"},
               {7, "ATTR_NAME_SUPERCAP_TEMPERATURE"}};

const char* const kSensorAttributes[] = {"ATTR_NAME_SENSOR_ID", "ATTR_NAME_SENSOR_LOCATION",
                                         "ATTR_NAME_SENSOR_CURRENT_VALUE",
                                         "ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON"};

uint32_t sensorLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

void setNumber(Core::Device& device, const char* name, Common::Any value) {
  Core::AttributePublisher::Publish(device, Core::Attribute(name, Core::AttributeValue(value)), false);
}

class DiscoverSensorsFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

}  // namespace

std::string DiscoverSensors::DecodeLocation(unsigned char code) {
  static const char* const kLocations[] = {
      "ATTR_VALUE_SENSOR_LOCATION_INLET_AMBIENT", "ATTR_VALUE_SENSOR_LOCATION_ASIC",
      "ATTR_VALUE_SENSOR_LOCATION_TOP",           "ATTR_VALUE_SENSOR_LOCATION_BOTTOM",
      "ATTR_VALUE_SENSOR_LOCATION_FRONT",         "ATTR_VALUE_SENSOR_LOCATION_BACK",
      "ATTR_VALUE_SENSOR_LOCATION_CACHE",         "ATTR_VALUE_SENSOR_LOCATION_CAPACITOR"};
  return code < 8 ? kLocations[code] : "ATTR_VALUE_SENSOR_LOCATION_UNKNOWN";
}

Core::OperationReturn DiscoverSensors::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  const char* supported = "ATTR_NAME_BMIC_SENSOR_SUPPORTED";
  if (!controller.hasAttribute(supported) ||
      controller.getValueFor(supported) != "ATTR_VALUE_BMIC_SENSOR_SUPPORTED_TRUE")
    return result;
  SenseControllerCommand<SenseSensorInfoTrait> command;
  command.setExtension(1);
  if (!DeviceCommandReturn::executeCommand(command, controller, result)) {
    // The controller did not answer: its sensors stay as they were, and the
    // failure is reported.
    keepChildrenOfType(controller, kSensorType);
    return result;
  }
  std::vector<uint8_t> info(command.data(), command.data() + command.capacity());
  info.resize(std::max(info.size(), kSensorInfoSize), 0);
  uint32_t count = sensorLe32(info.data());
  if (count > kMaxSensors) count = 0;
  // This pass's readings replace the controller's temperatures; a location
  // no sensor reports now keeps no old reading.
  for (const auto& legacy : kLegacy) controller.Clear(legacy.attribute);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = info.data() + kRecords + kRecordSize * i;
    auto* sensor = new Schema::Sensor(controller.ConcreteSCSIDevice::handle(), static_cast<uint16_t>(i));
    Common::shared_ptr<Core::Device> child(sensor);
    const uint32_t current = sensorLe32(record + 4), maximum = sensorLe32(record + 15);
    setNumber(*sensor, "ATTR_NAME_SENSOR_ID", Common::Any(static_cast<uint64_t>(i)));
    setNumber(*sensor, "ATTR_NAME_SENSOR_LOCATION", Common::Any(DecodeLocation(record[10])));
    setNumber(*sensor, "ATTR_NAME_SENSOR_CURRENT_VALUE", Common::Any(current));
    setNumber(*sensor, "ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON", Common::Any(maximum));
    for (const auto& legacy : kLegacy)
      if (legacy.location == record[10] && (record[13] | record[14] << 8) != 0)
        setNumber(controller, legacy.attribute, Common::Any(current));
    for (auto it = controller.beginChild(); it != controller.endChild(); ++it)
      if (**it == *sensor)
        for (const char* name : kSensorAttributes) (*it)->Clear(name);
    controller.receive(child);
  }
  return result;
}

Common::shared_ptr<Core::Filter> DiscoverSensors::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverSensorsFilter);
}

void DiscoverSensors::keepChildrenWhenRefused(Core::Device& device) const { keepChildrenOfType(device, "ATTR_VALUE_TYPE_SENSOR"); }

}  // namespace Operations
