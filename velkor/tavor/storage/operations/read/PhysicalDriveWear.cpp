// SSD wear and temperatures of a physical drive.
#include <cstdio>

#include "velkor/tavor/storage/operations/read/PhysicalDriveSteps.h"

namespace Operations::drive_read {

namespace {

// The controller vendor whose drives' maximum temperature is not shown.
constexpr const char* kNoMaximumTemperatureVendor = "0x1E7B";

void storeByte(Core::Device& d, const char* name, uint8_t value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(Common::Any(static_cast<unsigned char>(value)))));
}

}  // namespace

// The controller's own gas gauge. Without one, the figures come from the
// drive's log or statistics pages through the extended-information read,
// which this read does not have yet: nothing is published then.
void publishWear(Run& run) {
  if (!isTrue(run.controller, "ATTR_NAME_GASGAUGE_SUPPORTED")) return;
  const std::string& i = run.interface;
  if (i != "ATTR_VALUE_INTERFACE_SATA_SSD" && i != "ATTR_VALUE_INTERFACE_SAS_SSD" &&
      i != "ATTR_VALUE_INTERFACE_NVME_SSD" && i != "ATTR_VALUE_INTERFACE_NVME_SSD_4K")
    return;
  const DriveStatus& s = run.status;
  Schema::PhysicalDrive& d = run.drive;
  const bool valid = (s.extraDeviceFlags() & 0x400) != 0;
  publishText(d, "ATTR_NAME_EXINFO_SUPPORTED", valid ? "ATTR_VALUE_EXINFO_SUPPORTED_TRUE" : "ATTR_VALUE_EXINFO_SUPPORTED_FALSE");
  if (!valid) return;
  publishText(d, "ATTR_NAME_EXINFO_POWER_ON_HOURS", decimal(s.powerOnHours()));
  publishText(d, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", (s.extraDeviceFlags() & 0x200) != 0
                                                                     ? "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"
                                                                     : "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE");
  char utilization[32];
  std::snprintf(utilization, sizeof utilization, "%f", (s.percentEnduranceUsed() & 0x7FFF) / 100.0);
  publishText(d, "ATTR_NAME_EXINFO_SSD_UTILIZATION", utilization);
  publishText(d, "ATTR_NAME_EXINFO_LOG_FULL", (s.percentEnduranceUsed() & 0x8000) != 0 ? "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"
                                                                                     : "ATTR_VALUE_EXINFO_LOG_FULL_FALSE");
}

void publishTemperatures(Run& run) {
  const DriveStatus& s = run.status;
  if (s.currentTemperature() != 0 && s.currentTemperature() != 255)
    storeByte(run.drive, "ATTR_NAME_CURRENT_TEMPERATURE", s.currentTemperature());
  if (s.temperatureThreshold() != 0) storeByte(run.drive, "ATTR_NAME_TEMPERATURE_THRESHOLD", s.temperatureThreshold());
  const bool suppressed = run.controller && run.controller->hasAttributeAndIs("ATTR_NAME_CONTROLLER_VENDOR_ID",
                                                                             kNoMaximumTemperatureVendor);
  if (s.maximumTemperature() != 0 && !suppressed)
    storeByte(run.drive, "ATTR_NAME_MAXIMUM_TEMPERATURE", s.maximumTemperature());
}

}  // namespace Operations::drive_read
