// The NVMe SMART / Health log of the extended-information read, and its
// fallback through SCSI when the drive refuses the NVMe command.
#include <cstdio>

#include "velkor/tavor/command/nvme/NVMEGetLogPage.h"
#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/storage/operations/read/ReadExtendedInfo.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

constexpr unsigned kFallbackTimeout = 15;
constexpr unsigned kZeroCelsius = 273;

void publishNvme(Core::Device& device, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(device, Core::Attribute(name, Core::AttributeValue(value)), false);
}

void publishNvme(Core::Device& device, const char* name, const Common::Any& value) {
  Core::AttributePublisher::Publish(device, Core::Attribute(name, Core::AttributeValue(value)), false);
}

std::string nvmeNumber(unsigned long long value) {
  char text[21];
  std::snprintf(text, sizeof text, "%llu", value);
  return text;
}

struct CriticalWarning {
  unsigned bit;
  const char* name;
  const char* whenSet;
  const char* whenClear;
};

constexpr CriticalWarning kCriticalWarnings[] = {
    {0, "ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD",
     "ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE",
     "ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_FALSE"},
    {1, "ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD",
     "ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE",
     "ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_FALSE"},
    {2, "ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED", "ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE",
     "ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_FALSE"},
    {3, "ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE", "ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE",
     "ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_FALSE"},
    {4, "ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED",
     "ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE",
     "ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_FALSE"},
};

// The log page list and the temperature through the SCSI interface; the
// adapter above learns that its NVMe figures come this way. A drive with no
// adapter above it still gets its temperature.
void publishScsiFallback(Core::Device& drive, SCSIDevice& scsi) {
  Common::bitset<512> pages;
  ReadNVMESupportedLogPages supported(pages);
  supported.PassThrough(true);
  supported.SetTimeout(kFallbackTimeout);
  if (!supported(scsi)) return;
  drive.Receive(Core::Attribute("ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST",
                                Core::AttributeValue(ReadExtendedInfo::logPageList(pages, 512))));
  if (!pages.test(0x2F)) return;
  _WLL_PAGE_2F_PARAM_0 exception{};
  ReadWLLSmartPageParam0 read(exception);
  read.PassThrough(true);
  read.SetTimeout(kFallbackTimeout);
  if (!read(scsi)) return;
  if (Common::shared_ptr<Core::Device> adapter = storageSystemFinder(drive.getDevicePtr()))
    publishNvme(*adapter, "ATTR_NAME_NVME_DATA_EXTRACTION_METHOD",
                std::string("ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_SCSI_FALLBACK"));
  const uint8_t celsius = exception.bytes[10];
  if (celsius >= 1 && celsius <= 254)
    publishNvme(drive, "ATTR_NAME_CURRENT_TEMPERATURE", Common::Any(static_cast<unsigned char>(celsius)));
}

}  // namespace

// A composite temperature at or below 0 degrees Celsius publishes no
// temperature: the field holds kelvin, and below 273 there is no sound
// unsigned reading.
void ReadExtendedInfo::PublishLogInfoNVME(Core::Device& drive, NVMEDevice& nvme, SCSIDevice& scsi) {
  NVMEGetLogPage<_NVM_GET_LOG_PAGE_SMART_HEALTH_INFORMATION_LOG_ENTRY, 2u> command;
  const bool read = command(nvme);
  publishNvme(drive, "ATTR_NAME_EXINFO_SUPPORTED",
              std::string(read ? "ATTR_VALUE_EXINFO_SUPPORTED_TRUE" : "ATTR_VALUE_EXINFO_SUPPORTED_FALSE"));
  if (!read) {
    publishScsiFallback(drive, scsi);
    return;
  }
  const uint8_t* log = command.result()->bytes;
  publishNvme(drive, "ATTR_NAME_INTERFACE", std::string("ATTR_VALUE_INTERFACE_NVME_SSD"));
  publishNvme(drive, "ATTR_NAME_PROTOCOL", std::string("ATTR_VALUE_PROTOCOL_NVME"));
  publishNvme(drive, "ATTR_NAME_MEDIA_TYPE", std::string("ATTR_VALUE_MEDIA_TYPE_SSD"));
  const uint8_t warning = log[0];
  publishNvme(drive, "ATTR_NAME_STATUS",
              std::string((warning & 0x0F) != 0 ? "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE" : "ATTR_VALUE_STATUS_OK"));
  for (const CriticalWarning& w : kCriticalWarnings)
    publishNvme(drive, w.name, std::string((warning >> w.bit & 1) != 0 ? w.whenSet : w.whenClear));
  const unsigned kelvin = static_cast<unsigned>(log[1] | log[2] << 8);
  if (kelvin > kZeroCelsius)
    publishNvme(drive, "ATTR_NAME_CURRENT_TEMPERATURE",
                Common::Any(static_cast<unsigned short>(kelvin - kZeroCelsius)));
  const uint8_t used = log[5];
  publishNvme(drive, "ATTR_NAME_EXINFO_SSD_UTILIZATION", nvmeNumber(used));
  unsigned long long hours = 0;
  for (int i = 7; i >= 0; --i) hours = hours << 8 | log[128 + i];
  publishNvme(drive, "ATTR_NAME_EXINFO_POWER_ON_HOURS", nvmeNumber(hours));
  if ((warning & 0x04) != 0 && used >= 100) {
    publishNvme(drive, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
                std::string("ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"));
    return;
  }
  PublishDaysUntilWearout(drive, used, static_cast<double>(hours));
  publishNvme(drive, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
              std::string("ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE"));
}

}  // namespace Operations
