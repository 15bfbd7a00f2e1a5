// The SATA logs of the extended-information read, and the wear-out estimate
// every reader uses.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "velkor/tavor/storage/operations/read/ReadExtendedInfo.h"

namespace Operations {

namespace {

constexpr uint16_t kLogLength = 512;
constexpr uint8_t kLogDirectory = 0x00, kDeviceStatistics = 0x04, kVendorWearLog = 0xB6;
constexpr uint8_t kGeneralStatistics = 0x01, kSolidStateStatistics = 0x07;

void publishSata(Core::Device& drive, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(drive, Core::Attribute(name, Core::AttributeValue(value)), false);
}

std::string unsignedText(unsigned long long value) {
  char text[21];
  std::snprintf(text, sizeof text, "%llu", value);
  return text;
}

std::string fixedText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

bool readAtaLog(ATADevice& ata, uint8_t address, uint8_t page, uint8_t (&buffer)[kLogLength]) {
  std::memset(buffer, 0, sizeof buffer);
  ATAReadLogExt command(address, page, 1, buffer, kLogLength);
  return command(ata);
}

// A device statistic is 8 bytes; its top byte holds the flags, and the
// value counts only when it is both supported (bit 7) and valid (bit 6).
bool statisticUsable(const uint8_t (&page)[kLogLength], std::size_t at) {
  return (page[at + 7] & 0xC0) == 0xC0;
}

// The days left at the pace of wear so far, truncated and taken modulo 2^32.
uint32_t wholeDays(double days) {
  return static_cast<uint32_t>(static_cast<unsigned long long>(std::fmod(std::trunc(days), 4294967296.0)));
}

const char* utilizationWarning(double used) {
  if (used >= 98.0) return "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT";
  if (used >= 95.0) return "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT";
  return "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE";
}

// Remaining days for the endurance used and the hours; `used` is capped at 100.
double remainingDays(double& used, double hours) {
  double remaining = 0;
  if (used > 100.0)
    used = 100.0;
  else
    remaining = 100.0 - used;
  return remaining / ((used / hours) * 24.0);
}

}  // namespace

uint32_t ReadExtendedInfo::ReadStandardPagePowerOnHours(ATADevice& ata) {
  uint8_t page[kLogLength];
  if (!readAtaLog(ata, kDeviceStatistics, kGeneralStatistics, page) || !statisticUsable(page, 16)) return 0;
  return static_cast<uint32_t>(page[16]) | static_cast<uint32_t>(page[17]) << 8 |
         static_cast<uint32_t>(page[18]) << 16 | static_cast<uint32_t>(page[19]) << 24;
}

uint32_t ReadExtendedInfo::ReadStandardPageUsage(ATADevice& ata) {
  uint8_t page[kLogLength];
  if (!readAtaLog(ata, kDeviceStatistics, kSolidStateStatistics, page) || !statisticUsable(page, 8)) return 0;
  return page[8] > 100 ? 100 : page[8];
}

void ReadExtendedInfo::PublishWearoutValues(double used, unsigned long long hours, Core::Device& drive) {
  if (hours == 0 || !(used > 0)) return;
  const double days = remainingDays(used, static_cast<double>(hours));
  publishSata(drive, "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", unsignedText(wholeDays(days)));
  publishSata(drive, "ATTR_NAME_EXINFO_HAS_56DAY_WARNING",
              days <= 56.0 ? "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE" : "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE");
  publishSata(drive, "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", utilizationWarning(used));
}

void ReadExtendedInfo::PublishDaysUntilWearout(Core::Device& drive, double used, double hours) {
  const char* fiftySix = "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE";
  const char* utilization = "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE";
  if (hours > 0 && used > 0) {
    const double days = remainingDays(used, hours);
    publishSata(drive, "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", unsignedText(wholeDays(days)));
    if (days <= 56.0) fiftySix = "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE";
    utilization = utilizationWarning(used);
  }
  publishSata(drive, "ATTR_NAME_EXINFO_HAS_56DAY_WARNING", fiftySix);
  publishSata(drive, "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", utilization);
}

void ReadExtendedInfo::PublishLogInfoSATA(Core::Device& drive, ATADevice& ata) {
  uint8_t directory[kLogLength];
  if (!readAtaLog(ata, kLogDirectory, 0, directory)) return;
  auto pages = [&directory](unsigned n) { return static_cast<unsigned>(directory[2 * n] | directory[2 * n + 1] << 8); };
  struct Listed {
    const uint8_t* words;
    bool test(std::size_t n) const { return (words[2 * n] | words[2 * n + 1]) != 0; }
  } listed{directory};
  const std::string list = logPageList(listed, 256);
  drive.Receive(Core::Attribute("ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", Core::AttributeValue(list)));

  bool support = false;
  if (pages(kVendorWearLog) != 0) {
    uint8_t wear[kLogLength];
    if (readAtaLog(ata, kVendorWearLog, 0, wear)) {
      const unsigned hours = wear[18] << 8 | wear[19];
      const double used = (wear[26] << 8 | wear[27]) / 100.0;
      publishSata(drive, "ATTR_NAME_EXINFO_POWER_ON_HOURS", unsignedText(hours));
      publishSata(drive, "ATTR_NAME_EXINFO_SSD_UTILIZATION", fixedText(used));
      PublishWearoutValues(used, hours, drive);
      publishSata(drive, "ATTR_NAME_EXINFO_LOG_FULL",
                  wear[28] == 0xFF && wear[29] == 0xFF ? "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"
                                                       : "ATTR_VALUE_EXINFO_LOG_FULL_FALSE");
      support = true;
    }
  } else if (pages(kDeviceStatistics) != 0) {
    const uint32_t hours = ReadStandardPagePowerOnHours(ata);
    const uint32_t used = ReadStandardPageUsage(ata);
    publishSata(drive, "ATTR_NAME_EXINFO_POWER_ON_HOURS", unsignedText(hours));
    publishSata(drive, "ATTR_NAME_EXINFO_SSD_UTILIZATION", unsignedText(used));
    PublishWearoutValues(used, hours, drive);
    support = true;
  }
  publishSata(drive, "ATTR_NAME_EXINFO_SUPPORTED",
              support ? "ATTR_VALUE_EXINFO_SUPPORTED_TRUE" : "ATTR_VALUE_EXINFO_SUPPORTED_FALSE");
}

}  // namespace Operations
