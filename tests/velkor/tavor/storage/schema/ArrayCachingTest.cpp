// The write share of a controller's cache and the SSD-caching limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace array_caching_test {

using DevicePtr = Common::shared_ptr<Core::Device>;

void set(Core::Device& d, const std::string& name, const std::string& value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

TEST(ArrayCaching, MaxWritePercent) {
  using AC = Schema::ArrayController;
  const struct {
    const char* total;  // "" = absent
    const char* nonBacked;
    AC::NBWCAction action;
    bool noBatteryWriteCache;
    double expected;
  } cases[] = {
      {"4096", "1000", AC::NBWC_BATTERY_BACKED, false, 75.0},
      {"1024", "0", AC::NBWC_BATTERY_BACKED, false, 100.0},
      {"4096", "1000", AC::NBWC_NONE, false, 100.0},
      {"4096", "1000", AC::NBWC_CONTROLLER, true, 100.0},
      {"4096", "1000", AC::NBWC_CONTROLLER, false, 75.0},
      {"4096", "1000", AC::NBWC_BATTERY_BACKED, true, 75.0},
      // no total known: nothing is backed
      {"0", "0", AC::NBWC_BATTERY_BACKED, false, 0.0},
      {"", "", AC::NBWC_CONTROLLER, false, 0.0},
      // more, or as much, unbacked as the total: nothing is backed
      {"1000", "2000", AC::NBWC_BATTERY_BACKED, false, 0.0},
      {"1000", "1000", AC::NBWC_BATTERY_BACKED, false, 0.0},
      {"4294967295", "0", AC::NBWC_BATTERY_BACKED, false, 100.0},
      {"4294967295", "4294967294", AC::NBWC_BATTERY_BACKED, false, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.total) + "/" + c.nonBacked + " action " + std::to_string(c.action));
    Schema::ArrayController controller("h", false, 32, 128, "1");
    if (*c.total) set(controller, "ATTR_NAME_CACHE_SIZE_TOTAL", c.total);
    if (*c.nonBacked) set(controller, "ATTR_NAME_CACHE_SIZE_TOTAL_NON_BACKED", c.nonBacked);
    if (c.noBatteryWriteCache)
      set(controller, "ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED");
    const double p = AC::calculateMaxWritePercent(controller, c.action);
    EXPECT_EQ(p, c.expected);
    EXPECT_TRUE(p >= 0.0 && p <= 100.0);
  }
}

TEST(ArrayCaching, WriteCacheSize) {
  const struct {
    uint16_t total;
    double percent;
    uint16_t expected;
  } cases[] = {
      {2048, 90, 1843}, {1000, 50, 500},   {2048, 100, 2048}, {0, 90, 0},
      {65535, 100, 65535}, {65535, 99.9, 65469}, {2048, 150, 2048}, {2048, -5, 0},
      {2048, std::numeric_limits<double>::quiet_NaN(), 0}, {2048, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Schema::Array::writeCacheSize(c.total, c.percent), c.expected) << c.total << " " << c.percent;
}

std::string algorithms(const Common::list<uint8_t>& list) {
  std::string out;
  for (uint8_t a : list) out += (out.empty() ? "" : ",") + std::to_string(a);
  return out;
}

struct Tree {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller(const std::string& key, const std::string& dataBits, const std::string& version) {
    DevicePtr ac(new Schema::ArrayController("h" + key, false, 32, 128, key));
    root->receive(ac);
    set(*ac, "ATTR_NAME_SSD_CACHING_ALGO0_TYPE", "2");
    set(*ac, "ATTR_NAME_SSD_CACHING_ALGO0_MAXDATAVOL_BITS", dataBits);
    set(*ac, "ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE", "100");
    set(*ac, "ATTR_NAME_SSD_CACHING_ALGO0_BYTES_PER_CACHE_LINE", "16");
    set(*ac, "ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE", "1000");
    set(*ac, "ATTR_NAME_SSD_CACHING_VERSION", version);
    return ac;
  }
};

// Largest cacheable data volume, in 512-byte blocks, by line size and the
// algorithm's data-volume bits: never wrapped.
TEST(ArrayCaching, MaxDataVolumeBlocks) {
  const uint64_t cap = 0x00FFFFFFFFFFFFFFull;
  const struct {
    const char* bits;
    uint64_t lineKB;
    uint64_t expected;
  } cases[] = {
      {"20", 32, 0},
      {"20", 64, 128ull << 20},
      {"0", 64, 0},
      {"55", 64, 128ull << 55},
      {"56", 64, 128 * cap},
      {"60", 64, 128 * cap},
      {"63", 64, 128 * cap},
      {"64", 64, 128 * cap},
      {"65", 64, 128 * cap},
      {"55", 128, 256ull << 55},
      {"56", 128, 256 * cap},
      {"55", 256, UINT64_MAX},
      {"64", 256, UINT64_MAX},
      {"50", 256, 512ull << 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bits) + " bits, " + std::to_string(c.lineKB) + " KB");
    Tree tree;
    DevicePtr ac = tree.controller("1", c.bits, "2");
    Schema::Array::UpdateCachingInfo(ac);
    EXPECT_EQ(Schema::Array::MaxDataVolumePossibleBlocks(ac, 2, c.lineKB), c.expected);
  }
}

TEST(ArrayCaching, TableAndAlgorithms) {
  Tree tree;
  DevicePtr ac = tree.controller("7", "20", "2");
  Schema::Array::UpdateCachingInfo(ac);
  // (1000 - 100) / 16
  EXPECT_EQ(Schema::Array::MaxCacheLinesByAlgorithm(2), 56u);
  // algorithm 0 and 7 read the second entry; 1 reads an empty one
  EXPECT_EQ(Schema::Array::MaxCacheLinesByAlgorithm(0), 56u);
  EXPECT_EQ(Schema::Array::MaxCacheLinesByAlgorithm(7), 56u);
  EXPECT_EQ(Schema::Array::MaxCacheLinesByAlgorithm(1), 0u);
  set(*ac, "ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE", "1000");
  Schema::Array::UpdateCachingInfo(ac);
  EXPECT_EQ(Schema::Array::MaxCacheLinesByAlgorithm(2), 0u);
  EXPECT_EQ(algorithms(Schema::Array::cachingTableOf(*ac).supportedAlgorithms), "2");
  set(*ac, "ATTR_NAME_SSD_CACHING_VERSION", "3");
  EXPECT_EQ(algorithms(Schema::Array::UpdateAlgorithmList(*ac)), "1");
  // a type of 261 reads as 5 in eight bits: the second entry
  Tree other;
  DevicePtr wrapped = other.controller("8", "30", "1");
  set(*wrapped, "ATTR_NAME_SSD_CACHING_ALGO0_TYPE", "261");
  Schema::Array::UpdateCachingInfo(wrapped);
  EXPECT_EQ(Schema::Array::cachingTableOf(*wrapped).entries[1].maxDataVolumeBits, 30);
}

// Each controller's limits come from its own algorithms.
TEST(ArrayCaching, TablesPerController) {
  Tree tree;
  DevicePtr first = tree.controller("11", "20", "2");
  DevicePtr second = tree.controller("12", "30", "2");
  set(*second, "ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED",
      "ATTR_VALUE_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED_TRUE");
  EXPECT_EQ(Schema::Array::MaxDataVolumePossibleIn512BlocksByAlgo(first, 2), 128ull << 20);
  EXPECT_EQ(Schema::Array::MaxDataVolumePossibleIn512BlocksByAlgo(second, 2), 512ull << 30);
  EXPECT_EQ(Schema::Array::MaxDataVolumePossibleIn512BlocksByAlgo(first, 2), 128ull << 20);
  // a device below a controller reads that controller's table
  DevicePtr array(new Schema::Array(1, DriveMap(), DriveMap(), DriveMap(), DriveMap(), DriveMap(),
                                    DriveMap(), {}, Schema::Array::SPARE_DEDICATED, false));
  first->receive(array);
  EXPECT_EQ(Schema::Array::MaxDataVolumePossibleBlocks(array, 2, 64), 128ull << 20);
}

}  // namespace array_caching_test
