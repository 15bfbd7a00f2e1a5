#include "velkor/tavor/storage/operations/discover/DiscoverSensors.h"

#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/helpers/SensorData.h"
#include "velkor/tavor/storage/schema/LeafDevices.h"

namespace Operations {

namespace {

constexpr const char* kSensorType = "ATTR_VALUE_TYPE_SENSOR";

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

std::string DiscoverSensors::DecodeLocation(unsigned char code) { return SensorData::DecodeLocation(code); }

Core::OperationReturn DiscoverSensors::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  const char* supported = "ATTR_NAME_BMIC_SENSOR_SUPPORTED";
  if (!controller.hasAttribute(supported) ||
      controller.getValueFor(supported) != "ATTR_VALUE_BMIC_SENSOR_SUPPORTED_TRUE")
    return result;
  const SensorData sensors(controller);
  if (!sensors.answered()) {
    // The controller did not answer: its sensors stay as they were, and the
    // failure is reported.
    keepChildrenOfType(controller, kSensorType);
    return sensors.result();
  }
  const uint32_t count = sensors.GetCount();
  // This pass's readings replace the controller's temperatures; a location
  // no sensor reports now keeps no old reading.
  for (const auto& legacy : kLegacy) controller.Clear(legacy.attribute);
  for (uint32_t i = 0; i < count; ++i) {
    const SensorData::SensorInfo& record = *sensors.GetInfo(i);
    auto* sensor = new Schema::Sensor(controller.ConcreteSCSIDevice::handle(), static_cast<uint16_t>(i));
    Common::shared_ptr<Core::Device> child(sensor);
    const uint32_t current = record.currentReading(), maximum = record.maximumSincePowerOn();
    setNumber(*sensor, "ATTR_NAME_SENSOR_ID", Common::Any(static_cast<uint64_t>(i)));
    setNumber(*sensor, "ATTR_NAME_SENSOR_LOCATION", Common::Any(DecodeLocation(record.location())));
    setNumber(*sensor, "ATTR_NAME_SENSOR_CURRENT_VALUE", Common::Any(current));
    setNumber(*sensor, "ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON", Common::Any(maximum));
    for (const auto& legacy : kLegacy)
      if (legacy.location == record.location() && record.alsoOnController())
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
