// The cache publishers of the controller information read: split cache and
// backup status support from buffers alone, and SSD caching of logical
// units against an emulated controller that answers the LU cache RAM
// information sense.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"
#include "velkor/tavor/storage/operations/read/ControllerPowerAndCache.h"

namespace cache_support_test {

using namespace controller_info_test;
using discover_fixture::Tree;
using testsupport::BmicMachine;
namespace ci = Operations::controller_info;

// "T"/"F": the name's own _TRUE/_FALSE value; "-": absent; else the text.
std::string expectedOf(const std::string& name, const std::string& e) {
  if (e != "T" && e != "F") return e;
  return "ATTR_VALUE_" + name.substr(10) + (e == "T" ? "_TRUE" : "_FALSE");
}

void checkAll(const Core::Device& d, const std::vector<std::string>& names, const std::vector<std::string>& expected) {
  ASSERT_EQ(names.size(), expected.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(shown(d, names[i]), expectedOf(names[i], expected[i])) << names[i];
}

Bytes hbaIdentify() {
  Bytes id = identify();
  put8(id, 292, 1);
  return id;
}

TEST(CacheInfo, SplitCacheErrorAndBackupStatus) {
  struct Case {
    const char* label;
    bool pages, hba, present;
    std::vector<uint8_t> page11;
    uint32_t fixedLength, evenMore;
    std::vector<std::string> expected;  // read allocation error, has split cache, backup status
  };
  const std::string kError = "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE";
  const Case cases[] = {
      {"page with every bit", true, false, true, {0x13}, 1024, 0, {kError, "T", "T"}},
      {"error bit without a split cache", true, false, true, {0x01}, 1024, 0, {"-", "F", "F"}},
      {"split cache only", true, false, true, {0x02}, 1024, 0, {"-", "T", "F"}},
      {"page absent", true, false, false, {}, 1024, 0, {"-", "F", "F"}},
      {"empty page", true, false, true, {}, 1024, 0, {"-", "F", "F"}},
      {"identify flags", false, false, false, {}, 1024, 0x04002000, {kError, "T", "F"}},
      {"identify flags not vouched for", false, false, false, {}, 260, 0x04002000, {"-", "F", "F"}},
      {"HBA mode: no split-cache attribute", true, true, true, {0x13}, 1024, 0, {kError, "-", "T"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DevicePtr d = controller(c.hba);
    preset(*d, "ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", kError);
    preset(*d, "ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_TRUE");
    Bytes id = identify(c.fixedLength);
    put32(id, 268, c.evenMore);
    const Bytes feature = c.present ? senseFeature({{1, 1, c.page11}}) : senseFeature({});
    ci::publishCacheInfo(ac(d), id, feature, c.pages);
    checkAll(*d, {"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", "ATTR_NAME_HAS_SPLITCACHE",
                  "ATTR_NAME_BACKUP_POWER_AND_FENLOW_BACKUP_STATUS_SUPPORTED"},
             c.expected);
  }
}

std::string machineOf(const std::string& ramInfo) {
  std::string addressed = ramInfo.empty() ? "" : R"("0xC1:00030000": ")" + ramInfo + "\"";
  return testsupport::machineWith({R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3, "records": {},
    "addressedRecords": {)" + addressed + "}}"});
}

unsigned ramInfoSends(BmicMachine& m) {
  unsigned n = 0;
  for (const auto& f : m.firmware().log()) {
    const std::vector<uint8_t> expected = {0x26, 0x01, 0x00, 0x03, 0x00, 0x00, 0xC1, 0x02, 0x00, 0x00};
    if (f.cdb == expected) ++n;
  }
  return n;
}

// LU cache RAM information: the valid length, then memory used 0x1000 and
// available 0x2000, then four records k with bytes k+1, k+2, (k+3, 0), k+4,
// k+5, k+6.
std::string ramInfo(uint16_t validLength) {
  std::string text;
  char cell[4];
  auto add = [&](uint8_t v) {
    std::snprintf(cell, sizeof cell, text.empty() ? "%02X" : " %02X", v);
    text += cell;
  };
  add(static_cast<uint8_t>(validLength));
  add(static_cast<uint8_t>(validLength >> 8));
  add(1);
  for (uint8_t v : {0x00, 0x10, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00}) add(v);
  for (uint8_t k = 0; k < 4; ++k)
    for (uint8_t v : {uint8_t(k + 1), uint8_t(k + 2), uint8_t(k + 3), uint8_t(0), uint8_t(k + 4), uint8_t(k + 5),
                      uint8_t(k + 6)})
      add(v);
  return text;
}

const std::vector<std::string> kLUNames = {
    "ATTR_NAME_SSD_CACHING_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_VERSION",
    "ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED",
    "ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED",
    "ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED",
    "ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED",
    "ATTR_NAME_SSD_CACHING_4K_DATA_VOLS_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE",
    "ATTR_NAME_SSD_CACHING_MEMORY_USED",
    "ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_64KB_CACHE_LINE_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_MAX_STRIP_SIZE_KB",
    "ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB",
    "ATTR_NAME_SSD_CACHING_MAX_STRIPE_SIZE_KB",
    "ATTR_NAME_SSD_CACHING_MIN_STRIPE_SIZE_KB",
    "ATTR_NAME_SSD_CACHING_ALGO0_TYPE",
    "ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE",
    "ATTR_NAME_SSD_CACHING_ALGO1_MAXDATAVOL_BITS",
    "ATTR_NAME_SSD_CACHING_ALGO2_TYPE",
    "ATTR_NAME_SSD_CACHING_ALGO3_BYTES_PER_CACHE_LINE",
};

class LUCacheSupport : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<>(); }
  void TearDown() override { Interface::StorageMod::GlobalCapabilityMaskClass::m_VantleCacheSupport = 1; }
};

// Page 1/2 body: flags, byte 5, version, the four limits, cache lines; cut
// to `length` bytes.
std::vector<uint8_t> luPage(uint8_t flags, uint8_t version, uint8_t lines, std::size_t length) {
  std::vector<uint8_t> body(20, 0);
  body[0] = flags;
  body[2] = version;
  body[3] = 0x00, body[4] = 0x04;  // max strip 1024
  body[7] = 16;                    // min strip 16
  body[11] = 0x00, body[12] = 0x08;  // max stripe 2048
  body[15] = 64;                     // min stripe 64
  body[19] = lines;
  body.resize(length);
  return body;
}

TEST_F(LUCacheSupport, PagesIdentifyAndRamInformation) {
  struct Case {
    const char* label;
    bool pages, hba, switchOff;
    std::vector<uint8_t> page12;  // empty: absent
    uint8_t idBits, idVersion;
    std::string ram;  // "" refused
    unsigned sends;
    std::vector<std::string> expected;
  };
  const std::string none = "-";
  const Case cases[] = {
      {"short page: fixed limits, 64 KB line", true, false, false, luPage(0x3E, 7, 0x07, 2), 0, 0, ramInfo(23), 1,
       {"T", "0", "T", "T", "T", "T", "F", "8192", "4096", "F", "T", "F", "F", "64", "8", "64", "64", "1", "3",
        "7", none, none}},
      {"long page with configurable lines", true, false, false, luPage(0xBE, 7, 0x06, 20), 0, 0, ramInfo(37), 1,
       {"T", "7", "T", "T", "T", "T", "F", "8192", "4096", "T", "F", "T", "T", "1024", "16", none, none, "1", "3",
        "7", "3", "5"}},
      {"long page, fixed lines: stripe limits too", true, false, false, luPage(0x22, 2, 0x07, 16), 0, 0,
       ramInfo(15), 1,
       {"T", "2", "T", "F", "F", "F", "F", "8192", "4096", "F", "T", "F", "F", "1024", "16", "2048", "64", none,
        none, none, none, none}},
      // The cache-line byte lies past a 16-byte page: it reads as no size.
      {"cache-line byte beyond the page", true, false, false, luPage(0xA0, 1, 0x07, 16), 0, 0, ramInfo(16), 1,
       {"T", "1", "F", "F", "F", "F", "F", "8192", "4096", "T", "F", "F", "F", "1024", "16", none, none, "1", "3",
        none, none, none}},
      {"refused RAM information", true, false, false, luPage(0x20, 1, 0, 3), 0, 0, "", 1,
       {"T", "1", "F", "F", "F", "F", "F", none, none, "F", "T", "F", "F", "64", "8", "64", "64", none, none, none,
        none, none}},
      {"support bit clear", true, false, false, luPage(0x1E, 1, 0, 20), 0, 0, ramInfo(23), 0,
       {"F", none, none, none, none, none, none, none, none, none, none, none, none, none, none, none, none, none,
        none, none, none, none}},
      {"page absent", true, false, false, {}, 0x1F, 2, ramInfo(23), 0,
       {"F", none, none, none, none, none, none, none, none, none, none, none, none, none, none, none, none, none,
        none, none, none, none}},
      {"identify, version 1: no RAID levels", false, false, false, {}, 0x1F, 1, ramInfo(16), 1,
       {"T", "1", "F", "F", "F", "F", "F", "8192", "4096", "F", "T", "F", "F", "64", "8", "64", "64", "1", "3",
        none, none, none}},
      {"identify, version 2", false, false, false, {}, 0x1F, 2, ramInfo(16), 1,
       {"T", "2", "T", "T", "T", "T", "F", "8192", "4096", "F", "T", "F", "F", "64", "8", "64", "64", "1", "3",
        none, none, none}},
      {"feature switched off", true, false, true, luPage(0xBE, 7, 0x06, 20), 0, 0, ramInfo(23), 0,
       {"F", none, none, none, none, none, none, none, none, none, none, none, none, none, none, none, none, none,
        none, none, none, none}},
      {"HBA mode: nothing", true, true, false, luPage(0xBE, 7, 0x06, 20), 0, 0, ramInfo(23), 0,
       {none, none, none, none, none, none, none, none, none, none, none, none, none, none, none, none, none, none,
        none, none, none, none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BmicMachine m(machineOf(c.ram));
    Tree tree(64, 128);
    auto& controller = dynamic_cast<Schema::ArrayController&>(*tree.controller);
    if (c.hba) controller.InitializeSupport(hbaIdentify(), Bytes(), false);
    Interface::StorageMod::GlobalCapabilityMaskClass::m_VantleCacheSupport = c.switchOff ? 0 : 1;
    // What an earlier read left never outlives support.
    for (const std::string& name : kLUNames) preset(controller, name, "stale");
    Bytes id = identify(1024, c.pages);
    put8(id, 124, c.idBits);
    put8(id, 125, c.idVersion);
    const Bytes feature = c.page12.empty() ? senseFeature({}) : senseFeature({{1, 2, c.page12}});
    ci::publishLUCacheSupport(controller, id, feature, c.pages);
    EXPECT_EQ(ramInfoSends(m), c.sends);
    checkAll(controller, kLUNames, c.expected);
  }
}

}  // namespace cache_support_test
