// The SAS log pages of the extended-information read.
#include <cstdio>
#include <cstring>

#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/storage/operations/read/ReadExtendedInfo.h"

namespace Operations {

namespace {

constexpr unsigned kPassThroughTimeout = 15;
constexpr std::size_t kWearLogPage = 0x36, kSolidStateMediaPage = 0x11, kPowerOnPage = 0x15, kExceptionsPage = 0x2F;

void publishSas(Core::Device& drive, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(drive, Core::Attribute(name, Core::AttributeValue(value)), false);
}

std::string sasNumber(unsigned long long value) {
  char text[21];
  std::snprintf(text, sizeof text, "%llu", value);
  return text;
}

std::string sasFixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// Pages read with the pass-through flag go to the drive whatever the
// command cache holds, with a 15-second time-out.
template <class Command, class Record>
bool readSasPage(SCSIDevice& scsi, Record& record, bool passThrough) {
  Command command(record);
  if (passThrough) {
    command.PassThrough(true);
    command.SetTimeout(kPassThroughTimeout);
  }
  return command(scsi);
}

}  // namespace

// The power-on hours from page 15h are kept whole: a drive past 65535 hours
// shows its true age, and the wear-out pace is taken from it.
void ReadExtendedInfo::PublishLogInfoSAS(Core::Device& drive, SCSIDevice& scsi) {
  Common::bitset<256> pages;
  {
    ReadSupportedLogPages supported(pages);
    supported.PassThrough(true);
    supported.SetTimeout(kPassThroughTimeout);
    if (!supported(scsi)) return;
  }
  drive.Receive(Core::Attribute("ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", Core::AttributeValue(logPageList(pages, 256))));

  bool support = false;
  double used = 0;
  unsigned long long hours = 0;
  if (pages.test(kWearLogPage)) {
    _WLL_PAGE_36 wear{};
    if (readSasPage<ReadWLLPage>(scsi, wear, true)) {
      const uint8_t* b = wear.bytes;
      hours = static_cast<unsigned>(b[18] << 8 | b[19]);
      publishSas(drive, "ATTR_NAME_EXINFO_POWER_ON_HOURS", sasNumber(hours));
      used = (b[26] << 8 | b[27]) / 100.0;
      publishSas(drive, "ATTR_NAME_EXINFO_SSD_UTILIZATION", sasFixed(used));
      publishSas(drive, "ATTR_NAME_EXINFO_LOG_FULL",
                 b[28] == 0xFF && b[29] == 0xFF ? "ATTR_VALUE_EXINFO_LOG_FULL_TRUE" : "ATTR_VALUE_EXINFO_LOG_FULL_FALSE");
      support = true;
    }
  } else if (pages.test(kSolidStateMediaPage) && pages.test(kPowerOnPage)) {
    _SSMLOG_PAGE_11 media{};
    if (readSasPage<ReadSSMLogPage>(scsi, media, false)) {
      used = media.bytes[11] > 100 ? 100 : media.bytes[11];
      publishSas(drive, "ATTR_NAME_EXINFO_SSD_UTILIZATION", sasFixed(used));
      support = true;
    }
    _PDLOG_PAGE_15 powerOn{};
    if (readSasPage<ReadPDLogPage>(scsi, powerOn, false)) {
      uint32_t minutes = 0;  // in host order after the read
      std::memcpy(&minutes, powerOn.bytes + 8, sizeof minutes);
      hours = static_cast<unsigned long long>(minutes / 60.0);
      publishSas(drive, "ATTR_NAME_EXINFO_POWER_ON_HOURS", sasNumber(hours));
    }
  }
  publishSas(drive, "ATTR_NAME_EXINFO_SUPPORTED",
             support ? "ATTR_VALUE_EXINFO_SUPPORTED_TRUE" : "ATTR_VALUE_EXINFO_SUPPORTED_FALSE");

  bool trip = false;
  if (pages.test(kExceptionsPage)) {
    _WLL_PAGE_2F_PARAM_0 exception{};
    if (readSasPage<ReadWLLSmartPageParam0>(scsi, exception, true)) {
      trip = exception.bytes[8] == 0x5D && exception.bytes[9] == 0x73;
      publishSas(drive, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
                 trip ? "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"
                      : "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE");
    }
    _WLL_PAGE_2F_PARAM_4 cycles{};
    if (readSasPage<ReadWLLSmartPageParam4>(scsi, cycles, true)) {
      const uint8_t* b = cycles.bytes;
      const uint32_t count = static_cast<uint32_t>(b[8]) << 24 | static_cast<uint32_t>(b[9]) << 16 |
                             static_cast<uint32_t>(b[10]) << 8 | b[11];
      publishSas(drive, "ATTR_NAME_EXINFO_POWER_CYCLES", sasNumber(count));
    }
  }
  if (support && !trip) PublishDaysUntilWearout(drive, used, static_cast<double>(hours));
}

}  // namespace Operations
