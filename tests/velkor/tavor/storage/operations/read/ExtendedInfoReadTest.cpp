// The drive logs read: which drives are offered it, the commands each reader
// sends, and what the SATA, SAS and NVMe readers and the wear-out estimate
// publish for the logs a drive answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "velkor/tavor/command/scsi/ScsiCommand.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/read/ReadExtendedInfo.h"

namespace extended_info_read {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Bytes = std::vector<uint8_t>;

std::string hex2(unsigned v) {
  char t[8];
  std::snprintf(t, sizeof t, "%02X", v);
  return t;
}

// A drive's ATA logs by (address, page); an absent log fails its read.
struct FakeAta : ATADevice {
  std::map<std::pair<uint8_t, uint8_t>, Bytes> logs;
  mutable std::vector<std::string> sent;
  bool sendATACommand(ATACommand& c) const override {
    auto& r = c.Request();
    const uint8_t la = r.registers[ata_register::LBA_7_0], pg = r.registers[ata_register::LBA_15_8];
    sent.push_back(hex2(r.registers[ata_register::COMMAND]) + " " + hex2(la) + "/" + hex2(pg) + " n" +
                   std::to_string(r.registers[ata_register::COUNT_LOW]) + (c.PassThrough() ? " pt" : "") + " " +
                   std::to_string(r.dataLength));
    auto it = logs.find({la, pg});
    if (it == logs.end()) return false;
    std::memcpy(r.dataBuffer, it->second.data(), std::min<std::size_t>(it->second.size(), r.dataLength));
    return true;
  }
};

// A drive's log pages by page code (2Fh also by parameter: 0x2F00 + param).
struct FakeScsi : SCSIDevice {
  std::map<unsigned, Bytes> pages;
  mutable std::vector<std::string> sent;
  bool sendSCSICommand(ScsiCommand& c) const override {
    auto* r = c.Request();
    std::string cdb;
    for (unsigned i = 0; i < r->cdbLength; ++i) cdb += (i ? " " : "") + hex2(r->cdb[i]);
    sent.push_back(cdb + (c.PassThrough() ? " pt" : "") + " t" + std::to_string(r->timeout) + " " +
                   std::to_string(r->dataLength));
    unsigned key = r->cdb[2] & 0x3F;
    if (key == 0x2F) key = 0x2F00 + (r->cdb[5] << 8 | r->cdb[6]);
    auto it = pages.find(key);
    if (it == pages.end()) return false;
    std::memset(r->dataBuffer, 0, r->dataLength);
    std::memcpy(r->dataBuffer, it->second.data(), std::min<std::size_t>(it->second.size(), r->dataLength));
    return true;
  }
};

// The SMART / Health log, or a refused command.
struct FakeNvme : NVMEDevice {
  bool answers = true;
  Bytes log = Bytes(512, 0);
  mutable std::vector<std::string> sent;
  bool sendNVMECommand(NVMECommand& c) const override {
    auto& r = c.Request();
    char t[96];
    std::snprintf(t, sizeof t, "op %02X nsid %08X cdw10 %08X len %u/%u fill %02X", r.commandDwords[0],
                  r.commandDwords[1], r.commandDwords[10], r.commandDwords[9], r.dataLength,
                  r.dataBuffer ? r.dataBuffer[511] : 0);
    sent.push_back(t);
    if (!answers) return false;
    std::memcpy(r.dataBuffer, log.data(), 512);
    return true;
  }
};

const char* const kNames[] = {
    "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "ATTR_NAME_EXINFO_POWER_ON_HOURS", "ATTR_NAME_EXINFO_SSD_UTILIZATION",
    "ATTR_NAME_EXINFO_LOG_FULL", "ATTR_NAME_EXINFO_SUPPORTED", "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
    "ATTR_NAME_EXINFO_POWER_CYCLES", "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT",
    "ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_NAME_INTERFACE",
    "ATTR_NAME_PROTOCOL", "ATTR_NAME_MEDIA_TYPE", "ATTR_NAME_STATUS",
    "ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD",
    "ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD", "ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED",
    "ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE", "ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED",
    "ATTR_NAME_CURRENT_TEMPERATURE", "ATTR_NAME_NVME_DATA_EXTRACTION_METHOD"};

// The attributes of this read a device holds, "NAME=value" each, with the
// common prefixes cut ("ATTR_NAME_EXINFO_", "ATTR_VALUE_EXINFO_", ...).
std::string published(const Core::Device& d) {
  auto cut = [](std::string s) {
    for (const char* p : {"ATTR_NAME_EXINFO_", "ATTR_VALUE_EXINFO_", "ATTR_NAME_", "ATTR_VALUE_"})
      if (s.rfind(p, 0) == 0) return s.substr(std::strlen(p));
    return s;
  };
  std::string out;
  for (const char* n : kNames)
    if (d.hasAttribute(n)) out += cut(n) + "=" + cut(d.getValueFor(n)) + ";";
  return out;
}

// A host bus adapter with one drive under the root.
struct HbaTree {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr adapter = DevicePtr(new Schema::HostBusAdapter("hba"));
  DevicePtr drive = DevicePtr(new Schema::NonVantleArrayPhysicalDrive("d", "n"));
  HbaTree() {
    root->receive(adapter);
    adapter->receive(drive);
  }
};

void set(const DevicePtr& d, const char* name, const char* value) {
  d->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

Bytes page(std::size_t size, std::vector<std::pair<std::size_t, uint8_t>> at) {
  Bytes b(size, 0);
  for (auto [i, v] : at) b[i] = v;
  return b;
}

// ---------------------------------------------------------------- filter

TEST(ExtendedInfoRead, FilterOffersSolidStateAndNvmeDrives) {
  struct Row {
    const char* interface;  // null: absent
    bool offered;
  };
  const Row rows[] = {
      {"ATTR_VALUE_INTERFACE_SAS_SSD", true},       {"ATTR_VALUE_INTERFACE_SAS_SSD_4K", true},  // 4K like its base
      {"ATTR_VALUE_INTERFACE_SATA_SSD", true},      {"ATTR_VALUE_INTERFACE_SATA_SSD_4K", true},
      {"ATTR_VALUE_INTERFACE_NVME_HDD", true},      {"ATTR_VALUE_INTERFACE_NVME_HDD_4K", true},
      {"ATTR_VALUE_INTERFACE_NVME_SSD", true},      {"ATTR_VALUE_INTERFACE_NVME_SSD_4K", true},
      {"ATTR_VALUE_INTERFACE_SAS", false},          {"ATTR_VALUE_INTERFACE_SATA", false},
      {"ATTR_VALUE_INTERFACE_SATA_SMR_DM", false},  {"ATTR_VALUE_INTERFACE_NVME_UNKNOWN", false},
      {nullptr, false},
  };
  for (const Row& row : rows) {
    HbaTree t;
    if (row.interface) set(t.drive, "ATTR_NAME_INTERFACE", row.interface);
    Operations::ReadExtendedInfo op;
    Common::shared_ptr<Core::Filter> filter = op.pFilter();
    const Core::FilterReturn verdict = filter->applyImpl(t.drive);
    EXPECT_EQ(verdict.isAvailable(), row.offered) << (row.interface ? row.interface : "none");
    EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              row.offered ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE")
        << (row.interface ? row.interface : "none");
  }
}

// ---------------------------------------------------------- wear-out estimate

TEST(ExtendedInfoRead, WearoutEstimateBothForms) {
  struct Row {
    double used, hours;
    const char* values;  // what PublishWearoutValues publishes
    const char* days;    // what PublishDaysUntilWearout publishes
  };
  const Row rows[] = {
      {50, 10000, "SSD_REMAINING_DAYS_UNTIL_WEAROUT=416;HAS_56DAY_WARNING=HAS_56DAY_WARNING_FALSE;"
                  "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_NONE;", nullptr},
      {99, 1000, "SSD_REMAINING_DAYS_UNTIL_WEAROUT=0;HAS_56DAY_WARNING=HAS_56DAY_WARNING_TRUE;"
                 "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_2PERCENT;", nullptr},
      {96, 5000, "SSD_REMAINING_DAYS_UNTIL_WEAROUT=8;HAS_56DAY_WARNING=HAS_56DAY_WARNING_TRUE;"
                 "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_5PERCENT;", nullptr},
      {95.0, 1e9, "SSD_REMAINING_DAYS_UNTIL_WEAROUT=2192982;HAS_56DAY_WARNING=HAS_56DAY_WARNING_FALSE;"
                  "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_5PERCENT;", nullptr},
      {98.0, 1e9, "SSD_REMAINING_DAYS_UNTIL_WEAROUT=850340;HAS_56DAY_WARNING=HAS_56DAY_WARNING_FALSE;"
                  "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_2PERCENT;", nullptr},
      // 56 days exactly: 16% used in 256 hours leaves 84% for 56 days
      {16, 256, "SSD_REMAINING_DAYS_UNTIL_WEAROUT=56;HAS_56DAY_WARNING=HAS_56DAY_WARNING_TRUE;"
                 "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_NONE;", nullptr},
      {120, 3000, "SSD_REMAINING_DAYS_UNTIL_WEAROUT=0;HAS_56DAY_WARNING=HAS_56DAY_WARNING_TRUE;"
                  "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_2PERCENT;", nullptr},
      {0, 3000, "", "HAS_56DAY_WARNING=HAS_56DAY_WARNING_FALSE;HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_NONE;"},
      {40, 0, "", "HAS_56DAY_WARNING=HAS_56DAY_WARNING_FALSE;HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_NONE;"},
  };
  for (const Row& row : rows) {
    HbaTree a, b;
    Operations::ReadExtendedInfo::PublishWearoutValues(row.used, static_cast<unsigned long long>(row.hours), *a.drive);
    EXPECT_EQ(published(*a.drive), row.values) << row.used << " " << row.hours;
    Operations::ReadExtendedInfo op;
    op.PublishDaysUntilWearout(*b.drive, row.used, row.hours);
    EXPECT_EQ(published(*b.drive), row.days ? row.days : row.values) << row.used << " " << row.hours;
  }
}

// ------------------------------------------------------------------- SATA

// A log directory listing the given addresses (word 0, the version, is 1).
Bytes directory(std::vector<uint8_t> addresses) {
  Bytes b(512, 0);
  b[0] = 1;
  for (uint8_t a : addresses) b[2 * a] = 1;
  return b;
}

// Device statistics page 1 (hours at 16) and page 7 (percent at 8), with
// their supported and valid flags or without.
Bytes generalStatistics(uint32_t hours, uint8_t flags = 0xC0) {
  Bytes b(512, 0);
  for (int i = 0; i < 4; ++i) b[16 + i] = static_cast<uint8_t>(hours >> (8 * i));
  b[23] = flags;
  return b;
}
Bytes solidStateStatistics(uint8_t percent, uint8_t flags = 0xC0) {
  Bytes b(512, 0);
  b[8] = percent;
  b[15] = flags;
  return b;
}
// The vendor wear log (and SCSI page 36h): hours at 18, hundredths at 26, full at 28.
Bytes wearLog(std::size_t size, uint16_t hours, uint16_t hundredths, bool full) {
  Bytes b(size, 0);
  b[18] = hours >> 8, b[19] = hours & 0xFF, b[26] = hundredths >> 8, b[27] = hundredths & 0xFF;
  if (full) b[28] = b[29] = 0xFF;
  return b;
}

TEST(ExtendedInfoRead, SataReaderTable) {
  using Logs = std::map<std::pair<uint8_t, uint8_t>, Bytes>;
  struct Row {
    const char* label;
    Logs logs;
    const char* sent;
    const char* expected;
  };
  const Row rows[] = {
      {"vendor wear log",
       {{{0, 0}, directory({0xB6})}, {{0xB6, 0}, wearLog(512, 1000, 1234, false)}},
       "2F 00/00 n1 pt 512|2F B6/00 n1 pt 512|",
       "SUPPORTED_LOG_PAGE_LIST=00 b6 ;POWER_ON_HOURS=1000;SSD_UTILIZATION=12.340000;LOG_FULL=LOG_FULL_FALSE;"
       "SUPPORTED=SUPPORTED_TRUE;SSD_REMAINING_DAYS_UNTIL_WEAROUT=295;HAS_56DAY_WARNING=HAS_56DAY_WARNING_FALSE;"
       "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_NONE;"},
      {"vendor log preferred over the statistics, full log, 120% used",
       {{{0, 0}, directory({0x04, 0xB6})}, {{0xB6, 0}, wearLog(512, 3000, 12000, true)},
        {{4, 1}, generalStatistics(9)}, {{4, 7}, solidStateStatistics(9)}},
       "2F 00/00 n1 pt 512|2F B6/00 n1 pt 512|",
       "SUPPORTED_LOG_PAGE_LIST=00 04 b6 ;POWER_ON_HOURS=3000;SSD_UTILIZATION=120.000000;LOG_FULL=LOG_FULL_TRUE;"
       "SUPPORTED=SUPPORTED_TRUE;SSD_REMAINING_DAYS_UNTIL_WEAROUT=0;HAS_56DAY_WARNING=HAS_56DAY_WARNING_TRUE;"
       "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_2PERCENT;"},
      {"failed vendor log: no statistics read", {{{0, 0}, directory({0x04, 0xB6})}},
       "2F 00/00 n1 pt 512|2F B6/00 n1 pt 512|", "SUPPORTED_LOG_PAGE_LIST=00 04 b6 ;SUPPORTED=SUPPORTED_FALSE;"},
      {"device statistics, endurance byte 150 taken as 100",
       {{{0, 0}, directory({0x04})}, {{4, 1}, generalStatistics(70000)}, {{4, 7}, solidStateStatistics(150)}},
       "2F 00/00 n1 pt 512|2F 04/01 n1 pt 512|2F 04/07 n1 pt 512|",
       "SUPPORTED_LOG_PAGE_LIST=00 04 ;POWER_ON_HOURS=70000;SSD_UTILIZATION=100;SUPPORTED=SUPPORTED_TRUE;"
       "SSD_REMAINING_DAYS_UNTIL_WEAROUT=0;HAS_56DAY_WARNING=HAS_56DAY_WARNING_TRUE;"
       "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_2PERCENT;"},
      {"statistics without their valid flag count as unread",
       {{{0, 0}, directory({0x04})}, {{4, 1}, generalStatistics(5000, 0x80)}, {{4, 7}, solidStateStatistics(40, 0x40)}},
       "2F 00/00 n1 pt 512|2F 04/01 n1 pt 512|2F 04/07 n1 pt 512|",
       "SUPPORTED_LOG_PAGE_LIST=00 04 ;POWER_ON_HOURS=0;SSD_UTILIZATION=0;SUPPORTED=SUPPORTED_TRUE;"},
      {"failed statistics pages", {{{0, 0}, directory({0x04})}},
       "2F 00/00 n1 pt 512|2F 04/01 n1 pt 512|2F 04/07 n1 pt 512|",
       "SUPPORTED_LOG_PAGE_LIST=00 04 ;POWER_ON_HOURS=0;SSD_UTILIZATION=0;SUPPORTED=SUPPORTED_TRUE;"},
      {"neither log", {{{0, 0}, directory({0x30})}}, "2F 00/00 n1 pt 512|",
       "SUPPORTED_LOG_PAGE_LIST=00 30 ;SUPPORTED=SUPPORTED_FALSE;"},
      {"empty directory", {{{0, 0}, Bytes(512, 0)}}, "2F 00/00 n1 pt 512|", "SUPPORTED_LOG_PAGE_LIST=;SUPPORTED=SUPPORTED_FALSE;"},
      {"failed directory", {}, "2F 00/00 n1 pt 512|", ""},
  };
  for (const Row& row : rows) {
    HbaTree t;
    FakeAta ata;
    ata.logs = row.logs;
    Operations::ReadExtendedInfo op;
    op.PublishLogInfoSATA(*t.drive, ata);
    std::string sent;
    for (const auto& s : ata.sent) sent += s + "|";
    EXPECT_EQ(sent, row.sent) << row.label;
    EXPECT_EQ(published(*t.drive), row.expected) << row.label;
  }
}

// -------------------------------------------------------------------- SAS

Bytes supported(std::vector<uint8_t> codes, std::size_t size = 260) {
  Bytes b(size, 0);
  b[3] = static_cast<uint8_t>(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) b[4 + i] = codes[i];
  return b;
}
Bytes minutesPage(uint32_t minutes) {
  return page(20, {{8, minutes >> 24}, {9, (minutes >> 16) & 0xFF}, {10, (minutes >> 8) & 0xFF}, {11, minutes & 0xFF}});
}

constexpr const char* kSupportedCdb = "4D 00 00 00 00 00 00 01 00 00 pt t15 260|";
constexpr const char* kPage36Cdb = "4D 00 76 00 00 00 00 10 00 00 pt t15 260|";
constexpr const char* kPage11Cdb = "4D 00 51 00 00 00 00 01 00 00 t0 12|";
constexpr const char* kPage15Cdb = "4D 00 55 00 00 00 00 00 14 00 t0 20|";
constexpr const char* kParam0Cdb = "4D 00 6F 00 00 00 00 00 10 00 pt t15 16|";
constexpr const char* kParam4Cdb = "4D 00 6F 00 00 00 04 01 00 00 pt t15 12|";

TEST(ExtendedInfoRead, SasReaderTable) {
  struct Row {
    const char* label;
    std::map<unsigned, Bytes> pages;
    std::string sent;
    const char* expected;
  };
  const Row rows[] = {
      {"vendor page, exceptions without trip, 300 power cycles",
       {{0, supported({0x00, 0x2F, 0x36})}, {0x36, wearLog(260, 10000, 5000, false)},
        {0x2F00, page(16, {{8, 0}, {9, 0}})}, {0x2F04, page(12, {{10, 0x01}, {11, 0x2C}})}},
       std::string(kSupportedCdb) + kPage36Cdb + kParam0Cdb + kParam4Cdb,
       "SUPPORTED_LOG_PAGE_LIST=00 2f 36 ;POWER_ON_HOURS=10000;SSD_UTILIZATION=50.000000;LOG_FULL=LOG_FULL_FALSE;"
       "SUPPORTED=SUPPORTED_TRUE;HAS_SMART_TRIP_SSD_WEAROUT=HAS_SMART_TRIP_SSD_WEAROUT_FALSE;POWER_CYCLES=300;"
       "SSD_REMAINING_DAYS_UNTIL_WEAROUT=416;HAS_56DAY_WARNING=HAS_56DAY_WARNING_FALSE;"
       "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_NONE;"},
      {"vendor page wins over 11h and 15h even when it fails",
       {{0, supported({0x11, 0x15, 0x36})}, {0x11, page(12, {{11, 5}})}, {0x15, minutesPage(600)}},
       std::string(kSupportedCdb) + kPage36Cdb, "SUPPORTED_LOG_PAGE_LIST=11 15 36 ;SUPPORTED=SUPPORTED_FALSE;"},
      {"standard pages: 130% taken as 100, hours past 65535 kept whole, trip, cycles all ones",
       {{0, supported({0x11, 0x15, 0x2F})}, {0x11, page(12, {{11, 130}})}, {0x15, minutesPage(4000000)},
        {0x2F00, page(16, {{8, 0x5D}, {9, 0x73}})}, {0x2F04, page(12, {{8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}})}},
       std::string(kSupportedCdb) + kPage11Cdb + kPage15Cdb + kParam0Cdb + kParam4Cdb,
       "SUPPORTED_LOG_PAGE_LIST=11 15 2f ;POWER_ON_HOURS=66666;SSD_UTILIZATION=100.000000;SUPPORTED=SUPPORTED_TRUE;"
       "HAS_SMART_TRIP_SSD_WEAROUT=HAS_SMART_TRIP_SSD_WEAROUT_TRUE;POWER_CYCLES=4294967295;"},
      {"standard pages, failed 15h: the estimate runs on 0 hours",
       {{0, supported({0x11, 0x15})}, {0x11, page(12, {{11, 5}})}},
       std::string(kSupportedCdb) + kPage11Cdb + kPage15Cdb,
       "SUPPORTED_LOG_PAGE_LIST=11 15 ;SSD_UTILIZATION=5.000000;SUPPORTED=SUPPORTED_TRUE;"
       "HAS_56DAY_WARNING=HAS_56DAY_WARNING_FALSE;HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_NONE;"},
      {"failed 11h: hours only, no estimate",
       {{0, supported({0x11, 0x15})}, {0x15, minutesPage(6000)}},
       std::string(kSupportedCdb) + kPage11Cdb + kPage15Cdb,
       "SUPPORTED_LOG_PAGE_LIST=11 15 ;POWER_ON_HOURS=100;SUPPORTED=SUPPORTED_FALSE;"},
      {"11h without 15h", {{0, supported({0x11})}}, kSupportedCdb,
       "SUPPORTED_LOG_PAGE_LIST=11 ;SUPPORTED=SUPPORTED_FALSE;"},
      {"no page listed", {{0, supported({})}}, kSupportedCdb, "SUPPORTED_LOG_PAGE_LIST=;SUPPORTED=SUPPORTED_FALSE;"},
      {"failed supported pages", {}, kSupportedCdb, ""},
  };
  for (const Row& row : rows) {
    HbaTree t;
    FakeScsi scsi;
    scsi.pages = row.pages;
    Operations::ReadExtendedInfo op;
    op.PublishLogInfoSAS(*t.drive, scsi);
    std::string sent;
    for (const auto& s : scsi.sent) sent += s + "|";
    EXPECT_EQ(sent, row.sent) << row.label;
    EXPECT_EQ(published(*t.drive), row.expected) << row.label;
  }
}

// ------------------------------------------------------------------- NVMe

Bytes smartLog(uint8_t warning, uint16_t kelvin, uint8_t used, uint64_t hours) {
  Bytes b(512, 0);
  b[0] = warning, b[1] = kelvin & 0xFF, b[2] = kelvin >> 8, b[5] = used;
  for (int i = 0; i < 8; ++i) b[128 + i] = static_cast<uint8_t>(hours >> (8 * i));
  return b;
}

constexpr const char* kNvmeIdentity = "INTERFACE=INTERFACE_NVME_SSD;PROTOCOL=PROTOCOL_NVME;MEDIA_TYPE=MEDIA_TYPE_SSD;";
std::string warnings(const char* a, const char* b, const char* c, const char* d, const char* e) {
  return std::string("WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD=WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_") + a +
         ";WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD=WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_" + b +
         ";WARNING_DEVICE_RELIABILITY_DEGRADED=WARNING_DEVICE_RELIABILITY_DEGRADED_" + c +
         ";WARNING_MEDIA_IN_READ_ONLY_MODE=WARNING_MEDIA_IN_READ_ONLY_MODE_" + d +
         ";WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED=WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_" + e + ";";
}

TEST(ExtendedInfoRead, NvmeReaderTable) {
  struct Row {
    const char* label;
    Bytes log;
    std::string expected;
  };
  const std::string noWear =
      "HAS_56DAY_WARNING=HAS_56DAY_WARNING_FALSE;HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_NONE;";
  const Row rows[] = {
      {"backup device failed alone: status stays OK", smartLog(0x10, 313, 0, 0),
       "POWER_ON_HOURS=0;SSD_UTILIZATION=0;SUPPORTED=SUPPORTED_TRUE;HAS_SMART_TRIP_SSD_WEAROUT="
       "HAS_SMART_TRIP_SSD_WEAROUT_FALSE;" + noWear + kNvmeIdentity + "STATUS=STATUS_OK;" +
           warnings("FALSE", "FALSE", "FALSE", "FALSE", "TRUE") + "CURRENT_TEMPERATURE=40;"},
      {"reliability degraded at 100% used: trip, no estimate", smartLog(0x04, 273, 100, 9000),
       "POWER_ON_HOURS=9000;SSD_UTILIZATION=100;SUPPORTED=SUPPORTED_TRUE;HAS_SMART_TRIP_SSD_WEAROUT="
       "HAS_SMART_TRIP_SSD_WEAROUT_TRUE;" + std::string(kNvmeIdentity) + "STATUS=STATUS_PREDICTIVE_FAILURE;" +
           warnings("FALSE", "FALSE", "TRUE", "FALSE", "FALSE")},
      {"reliability degraded at 99%: estimate runs; below 0 C no temperature", smartLog(0x04, 250, 99, 1000),
       "POWER_ON_HOURS=1000;SSD_UTILIZATION=99;SUPPORTED=SUPPORTED_TRUE;HAS_SMART_TRIP_SSD_WEAROUT="
       "HAS_SMART_TRIP_SSD_WEAROUT_FALSE;SSD_REMAINING_DAYS_UNTIL_WEAROUT=0;HAS_56DAY_WARNING=HAS_56DAY_WARNING_TRUE;"
       "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_2PERCENT;" + std::string(kNvmeIdentity) +
           "STATUS=STATUS_PREDICTIVE_FAILURE;" + warnings("FALSE", "FALSE", "TRUE", "FALSE", "FALSE")},
      {"150% used, all warnings", smartLog(0x1F, 300, 150, 0x100000000ull),
       "POWER_ON_HOURS=4294967296;SSD_UTILIZATION=150;SUPPORTED=SUPPORTED_TRUE;HAS_SMART_TRIP_SSD_WEAROUT="
       "HAS_SMART_TRIP_SSD_WEAROUT_TRUE;" + std::string(kNvmeIdentity) + "STATUS=STATUS_PREDICTIVE_FAILURE;" +
           warnings("TRUE", "TRUE", "TRUE", "TRUE", "TRUE") + "CURRENT_TEMPERATURE=27;"},
      {"150% used without the reliability bit: estimate treats it as 100", smartLog(0x00, 274, 150, 500),
       "POWER_ON_HOURS=500;SSD_UTILIZATION=150;SUPPORTED=SUPPORTED_TRUE;HAS_SMART_TRIP_SSD_WEAROUT="
       "HAS_SMART_TRIP_SSD_WEAROUT_FALSE;SSD_REMAINING_DAYS_UNTIL_WEAROUT=0;HAS_56DAY_WARNING=HAS_56DAY_WARNING_TRUE;"
       "HAS_UTILIZATION_WARNING=HAS_UTILIZATION_WARNING_2PERCENT;" + std::string(kNvmeIdentity) + "STATUS=STATUS_OK;" +
           warnings("FALSE", "FALSE", "FALSE", "FALSE", "FALSE") + "CURRENT_TEMPERATURE=1;"},
  };
  for (const Row& row : rows) {
    HbaTree t;
    set(t.drive, "ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_NVME_UNKNOWN");
    FakeNvme nvme;
    nvme.log = row.log;
    FakeScsi scsi;
    Operations::ReadExtendedInfo op;
    op.PublishLogInfoNVME(*t.drive, nvme, scsi);
    ASSERT_EQ(nvme.sent.size(), 1u);
    EXPECT_EQ(nvme.sent[0], "op 02 nsid FFFFFFFF cdw10 007F0002 len 512/512 fill 55") << row.label;
    EXPECT_TRUE(scsi.sent.empty()) << row.label;
    // published() lists names in its own order; compare as sets of entries
    auto entries = [](const std::string& s) {
      std::vector<std::string> v;
      std::size_t from = 0;
      for (std::size_t at; (at = s.find(';', from)) != std::string::npos; from = at + 1) v.push_back(s.substr(from, at - from));
      std::sort(v.begin(), v.end());
      return v;
    };
    EXPECT_EQ(entries(published(*t.drive)), entries(row.expected)) << row.label;
    EXPECT_EQ(published(*t.adapter), "") << row.label;
  }
}

TEST(ExtendedInfoRead, NvmeFallbackThroughScsi) {
  struct Row {
    const char* label;
    std::map<unsigned, Bytes> pages;
    std::string sent;
    const char* drive;
    const char* adapter;
  };
  const std::string list = "4D 00 40 00 00 00 00 02 00 00 pt t15 512|";
  const Row rows[] = {
      {"temperature 35", {{0, supported({0x00, 0x2F}, 512)}, {0x2F00, page(16, {{10, 35}})}}, list + kParam0Cdb,
       "SUPPORTED_LOG_PAGE_LIST=00 2f ;SUPPORTED=SUPPORTED_FALSE;CURRENT_TEMPERATURE=35;",
       "NVME_DATA_EXTRACTION_METHOD=NVME_DATA_EXTRACTION_METHOD_SCSI_FALLBACK;"},
      {"temperature 0", {{0, supported({0x2F}, 512)}, {0x2F00, page(16, {{10, 0}})}}, list + kParam0Cdb,
       "SUPPORTED_LOG_PAGE_LIST=2f ;SUPPORTED=SUPPORTED_FALSE;",
       "NVME_DATA_EXTRACTION_METHOD=NVME_DATA_EXTRACTION_METHOD_SCSI_FALLBACK;"},
      {"temperature FFh", {{0, supported({0x2F}, 512)}, {0x2F00, page(16, {{10, 0xFF}})}}, list + kParam0Cdb,
       "SUPPORTED_LOG_PAGE_LIST=2f ;SUPPORTED=SUPPORTED_FALSE;",
       "NVME_DATA_EXTRACTION_METHOD=NVME_DATA_EXTRACTION_METHOD_SCSI_FALLBACK;"},
      {"failed exceptions page", {{0, supported({0x2F}, 512)}}, list + kParam0Cdb,
       "SUPPORTED_LOG_PAGE_LIST=2f ;SUPPORTED=SUPPORTED_FALSE;", ""},
      {"exceptions page not listed", {{0, supported({0x0D}, 512)}}, list,
       "SUPPORTED_LOG_PAGE_LIST=0d ;SUPPORTED=SUPPORTED_FALSE;", ""},
      {"failed supported pages", {}, list, "SUPPORTED=SUPPORTED_FALSE;", ""},
  };
  for (const Row& row : rows) {
    HbaTree t;
    FakeNvme nvme;
    nvme.answers = false;
    FakeScsi scsi;
    scsi.pages = row.pages;
    Operations::ReadExtendedInfo op;
    op.PublishLogInfoNVME(*t.drive, nvme, scsi);
    std::string sent;
    for (const auto& s : scsi.sent) sent += s + "|";
    EXPECT_EQ(sent, row.sent) << row.label;
    EXPECT_EQ(published(*t.drive), row.drive) << row.label;
    EXPECT_EQ(published(*t.adapter), row.adapter) << row.label;
  }
}

}  // namespace extended_info_read
