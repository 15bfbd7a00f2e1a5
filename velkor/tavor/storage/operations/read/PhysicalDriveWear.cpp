// SSD wear and temperatures of a physical drive.
#include <cstdio>
#include <cstring>

#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/storage/operations/read/PhysicalDriveSteps.h"
#include "velkor/tavor/storage/operations/read/ReadExtendedInfo.h"

namespace Operations::drive_read {

namespace {

// The controller vendor whose drives' maximum temperature is not shown.
constexpr const char* kNoMaximumTemperatureVendor = "0x1E7B";

void storeByte(Core::Device& d, const char* name, uint8_t value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(Common::Any(static_cast<unsigned char>(value)))));
}

std::string percentText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// The controller's own gas gauge, from the drive status buffer.
void publishGasGauge(Run& run) {
  const DriveStatus& s = run.status;
  Schema::PhysicalDrive& d = run.drive;
  const bool valid = (s.extraDeviceFlags() & 0x400) != 0;
  publishText(d, "ATTR_NAME_EXINFO_SUPPORTED", valid ? "ATTR_VALUE_EXINFO_SUPPORTED_TRUE" : "ATTR_VALUE_EXINFO_SUPPORTED_FALSE");
  if (!valid) return;
  publishText(d, "ATTR_NAME_EXINFO_POWER_ON_HOURS", decimal(s.powerOnHours()));
  const bool trip = (s.extraDeviceFlags() & 0x200) != 0;
  publishText(d, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
              trip ? "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE" : "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE");
  const double utilization = (s.percentEnduranceUsed() & 0x7FFF) / 100.0;
  publishText(d, "ATTR_NAME_EXINFO_SSD_UTILIZATION", percentText(utilization));
  if (!trip) ReadExtendedInfo::PublishWearoutValues(utilization, s.powerOnHours(), d);
  publishText(d, "ATTR_NAME_EXINFO_LOG_FULL", (s.percentEnduranceUsed() & 0x8000) != 0 ? "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"
                                                                                     : "ATTR_VALUE_EXINFO_LOG_FULL_FALSE");
}

// Without a gas gauge the figures come from the drive's own pages. The
// power-on hours are kept whole: a drive past 65535 hours shows its true
// age and the wear-out pace is taken from it.
void publishDriveWear(Run& run) {
  Schema::PhysicalDrive& d = run.drive;
  double utilization = 0;
  unsigned long long hours = 0;
  if (run.interface == "ATTR_VALUE_INTERFACE_SAS_SSD") {
    SCSIDevice& scsi = d;
    _SSMLOG_PAGE_11 media{};
    ReadSSMLogPage readMedia(media);
    if (readMedia(scsi)) {
      utilization = media.bytes[11];
      publishText(d, "ATTR_NAME_EXINFO_SSD_UTILIZATION", percentText(utilization));
    }
    _PDLOG_PAGE_15 powerOn{};
    ReadPDLogPage readPowerOn(powerOn);
    if (readPowerOn(scsi)) {
      uint32_t minutes = 0;  // in host order after the read
      std::memcpy(&minutes, powerOn.bytes + 8, sizeof minutes);
      hours = static_cast<unsigned long long>(minutes / 60.0);
      publishText(d, "ATTR_NAME_EXINFO_POWER_ON_HOURS", decimal(hours));
    }
  } else if (run.interface == "ATTR_VALUE_INTERFACE_SATA_SSD") {
    ATADevice& ata = d;
    hours = ReadExtendedInfo::ReadStandardPagePowerOnHours(ata);
    utilization = static_cast<uint8_t>(ReadExtendedInfo::ReadStandardPageUsage(ata));
  } else {
    return;
  }
  if (utilization != 0 || hours != 0) ReadExtendedInfo::PublishWearoutValues(utilization, hours, d);
}

}  // namespace

void publishWear(Run& run) {
  if (!isTrue(run.controller, "ATTR_NAME_GASGAUGE_SUPPORTED")) {
    publishDriveWear(run);
    return;
  }
  const std::string& i = run.interface;
  if (i != "ATTR_VALUE_INTERFACE_SATA_SSD" && i != "ATTR_VALUE_INTERFACE_SAS_SSD" &&
      i != "ATTR_VALUE_INTERFACE_NVME_SSD" && i != "ATTR_VALUE_INTERFACE_NVME_SSD_4K")
    return;
  publishGasGauge(run);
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
