// How a logical drive is accelerated: the controller cache's disabled map
// and the SSD-cache LUN senses.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadLogicalDriveInfo.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace logical_drive_accelerator {

using controller_info_test::Bytes;
using controller_info_test::put16;
using controller_info_test::put32;
using controller_info_test::put8;
using controller_info_test::shown;
using discover_fixture::Tree;
using testsupport::BmicMachine;
using DevicePtr = Common::shared_ptr<Core::Device>;

std::string hexOf(const Bytes& b) {
  std::string out;
  char two[4];
  for (uint8_t v : b) {
    std::snprintf(two, sizeof two, "%02X ", v);
    out += two;
  }
  return out;
}

struct Case {
  const char* what;
  uint16_t number;
  std::function<void(Bytes& config, Bytes& cache, Bytes& statistics, Bytes& settings)> fill;
  bool ssdCaching;
  const char* cacheStatus;
  const char* expected;  // array accelerator, association, primary, cache LUN, state, dirty, flush, policy, summary
  std::size_t lunSenses;
};

std::string tail(const Core::Device& d, const char* name) {
  const std::string v = shown(d, name);
  if (v == "-" || v.rfind("ATTR_VALUE_", 0) != 0) return v;
  for (const char* prefix : {"ATTR_VALUE_ARRAY_ACCELERATOR_", "ATTR_VALUE_CACHING_ASSOCIATION_", "ATTR_VALUE_LU_CACHE_STATE_",
                             "ATTR_VALUE_CACHE_WRITE_POLICY_", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_"})
    if (v.rfind(prefix, 0) == 0) return v.substr(std::string(prefix).size());
  return v;
}

TEST(LogicalDriveAccelerator, ControllerCacheAndSsdCaching) {
  const Case cases[] = {
      {"drive 35 beyond the 32-bit map", 35, [](Bytes&, Bytes& cache, Bytes&, Bytes&) { put32(cache, 24, 8); put32(cache, 0, 0xFFFFFFFF); },
       false, nullptr, "ENABLED NONE - - - - - - CONTROLLER_CACHE", 0},
      {"extended map with the drive's bit", 12,
       [](Bytes&, Bytes& cache, Bytes&, Bytes&) { put32(cache, 24, 10); put16(cache, 20, 64); put16(cache, 9, 100); put8(cache, 101, 0x10); },
       false, nullptr, "DISABLED NONE - - - - - - ALL_DISABLED", 0},
      {"permanently disabled cache, I/O bypass", 1, [](Bytes& config, Bytes&, Bytes&, Bytes&) { put8(config, 26, 0x08); }, false,
       "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED", "DISABLED NONE - - - - - - IO_BYPASS", 0},
      {"primary LUN served by cache LUN 3", 1,
       [](Bytes& config, Bytes&, Bytes& stats, Bytes& settings) {
         put8(config, 268, 2); put16(config, 271, 3); put8(config, 274, 3); put8(config, 273, 3); put32(config, 275, 513);
         put8(stats, 3, 1); put32(stats, 4, 250); put32(stats, 108, 1000); put8(settings, 13, 3); put8(settings, 14, 0);
       },
       true, nullptr, "ENABLED PRIMARY_LUN 1 3 GOOD 250 0.750000 WRITEBACK SSD_CACHE", 2},
      {"both bits: the cache LUN", 3,
       [](Bytes& config, Bytes&, Bytes& stats, Bytes&) { put8(config, 268, 3); put16(config, 271, 5); put8(config, 274, 1); put8(stats, 3, 2); },
       true, nullptr, "ENABLED CACHE_LUN 5 3 LIMITED 0 - READONLY CONTROLLER_CACHE", 2},
      {"a destroyed cache LUN", 3,
       [](Bytes& config, Bytes&, Bytes& stats, Bytes&) { put8(config, 268, 1); put16(config, 271, 5); put8(stats, 3, 16); put32(stats, 4, 9); },
       true, nullptr, "ENABLED - - - DESTROYED 9 - - CONTROLLER_CACHE", 1},
      {"a primary LUN whose cache is destroyed", 1,
       [](Bytes& config, Bytes&, Bytes& stats, Bytes&) { put8(config, 268, 2); put16(config, 271, 3); put8(stats, 3, 16); },
       true, nullptr, "ENABLED NONE - - - - - - CONTROLLER_CACHE", 1},
      {"no SSD caching support, long structure, primary bit", 1,
       [](Bytes& config, Bytes&, Bytes&, Bytes&) { put32(config, 264, 300); put8(config, 268, 2); put16(config, 271, 3); put8(config, 274, 2); },
       false, nullptr, "ENABLED PRIMARY_LUN 1 3 - - - WRITETHROUGH SSD_CACHE", 0},
      {"no SSD caching support, other bits only", 1,
       [](Bytes& config, Bytes&, Bytes&, Bytes&) { put32(config, 264, 300); put8(config, 268, 4); },
       false, nullptr, "ENABLED - - - - - - - CONTROLLER_CACHE", 0},
      {"no SSD caching support, short structure", 1,
       [](Bytes& config, Bytes&, Bytes&, Bytes&) { put32(config, 264, 268); put8(config, 268, 2); },
       false, nullptr, "ENABLED NONE - - - - - - CONTROLLER_CACHE", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes config(1024, 0), cache(512, 0), stats(512, 0), settings(512, 0);
    c.fill(config, cache, stats, settings);
    char statsKey[32], settingsKey[32];
    const uint16_t cacheLun = (config[268] & 2) ? static_cast<uint16_t>(config[271] | config[272] << 8) : c.number;
    std::snprintf(statsKey, sizeof statsKey, "0xC1:0001%04X", c.number);
    std::snprintf(settingsKey, sizeof settingsKey, "0xC1:0000%04X", cacheLun);
    BmicMachine m(testsupport::machineWith({R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
      "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
      "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3,
      "records": {"0xC1": ")" + hexOf(cache) + R"("}, "addressedRecords": {")" + statsKey + R"(": ")" + hexOf(stats) +
                                            R"(", ")" + settingsKey + R"(": ")" + hexOf(settings) + R"("}})"}));
    discover_fixture::useOperations<>();
    Tree tree(64, 128);
    if (c.ssdCaching)
      tree.controller->Receive(Core::Attribute("ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE"));
    if (c.cacheStatus) tree.controller->Receive(Core::Attribute("ATTR_NAME_CACHE_STATUS", c.cacheStatus));
    DevicePtr drive(new Schema::LogicalDrive(c.number, "no-such-node"));
    tree.controller->receive(drive);
    drive->Receive(Core::Attribute("ATTR_NAME_CACHE_LUN", "stale"));
    Operations::ReadLogicalDriveInfo::publishAcceleratorInfo(dynamic_cast<Schema::LogicalDrive&>(*drive), config);
    std::string got;
    for (const char* n : {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_NAME_PRIMARY_LUN",
                          "ATTR_NAME_CACHE_LUN", "ATTR_NAME_LU_CACHE_STATE", "ATTR_NAME_DIRTY_CACHE_LINES",
                          "ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT", "ATTR_NAME_CACHE_WRITE_POLICY",
                          "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR"})
      got += (got.empty() ? "" : " ") + tail(*drive, n);
    EXPECT_EQ(got, c.expected);
    std::size_t lunSenses = 0;
    for (const auto& f : m.firmware().log())
      if (f.cdb.size() == 10 && f.cdb[6] == 0xC1 && f.cdb[1] == 1) ++lunSenses;
    EXPECT_EQ(lunSenses, c.lunSenses);
    if (std::string(c.what) == "primary LUN served by cache LUN 3") {
      EXPECT_EQ(shown(*drive, "ATTR_NAME_CACHE_WRITE_POLICY_STATUS"), "ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_OK");
      EXPECT_EQ(shown(*drive, "ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED"), "ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITEBACK");
      EXPECT_EQ(shown(*drive, "ATTR_NAME_CACHE_ALGORITHM"), "ATTR_VALUE_CACHE_ALGORITHM_REGIONAL");
      EXPECT_EQ(shown(*drive, "ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB"), "256");
      // Statistics for the drive itself (subcommand 1), settings for its cache LUN.
      std::vector<std::vector<uint8_t>> lun;
      for (const auto& f : m.firmware().log())
        if (f.cdb.size() == 10 && f.cdb[6] == 0xC1 && f.cdb[1] == 1) lun.push_back(f.cdb);
      ASSERT_EQ(lun.size(), 2u);
      EXPECT_EQ(hexOf(lun[0]), "26 01 00 01 00 01 C1 02 00 00 ");
      EXPECT_EQ(hexOf(lun[1]), "26 01 00 00 00 03 C1 02 00 00 ");
    }
  }
}

}  // namespace logical_drive_accelerator
