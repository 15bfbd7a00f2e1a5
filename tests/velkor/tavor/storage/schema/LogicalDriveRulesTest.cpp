#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/FakeOs.h"
#include "tests/velkor/tavor/command/bmic/FakeBmicDevice.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveMap.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

using L = Schema::LogicalDrive;
using DevicePtr = Common::shared_ptr<Core::Device>;

namespace {

void set(Core::Device& d, const char* name, const std::string& value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

void put(std::vector<uint8_t>& b, std::size_t at, unsigned width, uint64_t v) {
  for (unsigned i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(DriveMap, FormChosenByTheDriveCount) {
  struct Case {
    const char* name;
    uint16_t units;
    std::size_t bytes;
  };
  const Case cases[] = {{"128 drives: the 16-byte map", 128, 16}, {"129 drives: the full map", 129, 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FakeBmicDevice controller(32, c.units);
    std::vector<uint8_t> config(1024, 0);
    put(config, 46, 4, 0xFFFFFFFF);  // the 32-drive form is never read
    put(config, 250, 2, 600);        // the full map lives at 600
    config[98] = 0x01;               // drive 0 in the 16-byte map
    config[600 + 1] = 0x02;          // drive 9 in the full map
    config[600 + 16] = 0x01;         // drive 128 in the full map
    PhysicalDriveDriveMap3 map(controller, drive_map_layout::kConfigData, config.data(), config.size());
    ASSERT_TRUE(map.valid());
    EXPECT_EQ(map.bits.size(), c.bytes);
    if (c.units == 128) {
      EXPECT_EQ(map.count(), 1u);
      EXPECT_TRUE(map.test(0));
    } else {
      EXPECT_EQ(map.count(), 2u);
      EXPECT_TRUE(map.test(9));
      EXPECT_TRUE(map.test(128));
    }
  }
}

// Writing clears the other forms: on a small controller only the two bytes
// of the offset field, never the bytes after it.
TEST(DriveMap, WritingClearsTheOtherForms) {
  struct Case {
    uint16_t units;
    std::vector<std::pair<std::size_t, uint8_t>> expected;  // offset, byte after writing
  };
  const Case cases[] = {
      {128, {{46, 0}, {49, 0}, {98, 0x05}, {250, 0}, {251, 0}, {252, 0x77}, {256, 0x99}, {600, 0xEE}}},
      {200, {{46, 0}, {98, 0}, {113, 0}, {250, 0x58}, {251, 0x02}, {600, 0x05}, {624, 0}, {625, 0xEE}, {252, 0x77}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    testsupport::FakeBmicDevice controller(32, c.units);
    std::vector<uint8_t> config(1024, 0xEE);
    put(config, 250, 2, 600);
    config[252] = 0x77;  // the spare map's offset field
    config[256] = 0x99;  // the length field
    DriveMap from;
    from.length = 32;
    from.InitializeDriveMap();
    from.set(0);
    from.set(2);
    PhysicalDriveDriveMap3 map(controller, drive_map_layout::kConfigData, from);
    ASSERT_TRUE(map.WriteTo(config.data(), config.size()));
    for (const auto& e : c.expected) EXPECT_EQ(config[e.first], e.second) << e.first;
  }
}

TEST(DriveMap, OffsetsPastTheBufferAreRefused) {
  testsupport::FakeBmicDevice controller(32, 256);
  std::vector<uint8_t> config(1024, 0);
  put(config, 250, 2, 1020);  // 32 bytes from 1020 run past the buffer
  PhysicalDriveDriveMap3 map(controller, drive_map_layout::kConfigData, config.data(), config.size());
  EXPECT_FALSE(map.valid());
  EXPECT_FALSE(map.WriteTo(config.data(), config.size()));
  PhysicalDriveDriveMap3 shortBuffer(controller, drive_map_layout::kConfigData, config.data(), 200);
  EXPECT_FALSE(shortBuffer.valid());
}

TEST(LogicalDriveGeometry, MaxUserSize) {
  struct Case {
    bool large;
    uint64_t available;
    uint8_t sectors;
    uint16_t stripe, drives, data;
    uint64_t expected;
  };
  const Case cases[] = {
      {true, 1000000, 32, 128, 4, 3, 742560},
      {false, 10000000000ull, 32, 128, 1, 1, 4294967295ull},
      {true, 1000000, 63, 128, 2, 1, 498015},  // 500000 down to 31 x 16065
      {true, 1000000, 32, 0, 4, 3, 0},
      {true, 1000000, 0, 128, 4, 3, 0},
      {true, 1000000, 32, 128, 0, 0, 0},
  };
  for (const auto& c : cases) {
    uint64_t result = 1;
    L::MaxUserSize(c.large, true, false, c.available, c.sectors, c.stripe, c.drives, c.data, result,
                   512, false);
    EXPECT_EQ(result, c.expected) << c.available << " " << int(c.sectors);
  }
}

TEST(LogicalDriveGeometry, DriveCountsAndMultipliers) {
  struct Case {
    const char* raid;
    uint16_t n, g;
    bool valid;
    uint16_t data;  // 999: left as it was
    uint16_t full, user;
  };
  const Case cases[] = {
      {"ATTR_VALUE_RAID_50", 9, 3, true, 6, 3, 2},
      {"ATTR_VALUE_RAID_50", 9, 2, false, 999, 4, 3},
      {"ATTR_VALUE_RAID_6", 3, 0, false, 1, 3, 1},
      {"ATTR_VALUE_RAID_4", 5, 0, true, 4, 5, 0},
      {"ATTR_VALUE_RAID_10", 6, 0, true, 3, 3, 3},
      {"ATTR_VALUE_RAID_10ZAD", 6, 0, true, 2, 2, 2},
      {"ATTR_VALUE_RAID_1ZAD", 3, 0, true, 1, 1, 1},
      {"ATTR_VALUE_RAID_1E", 4, 0, false, 999, 4, 0},
      {"ATTR_VALUE_RAID_60", 8, 2, true, 4, 4, 2},
      {"ATTR_VALUE_RAID_60", 8, 0, false, 999, 0, 0},
      {"ATTR_VALUE_RAID_61", 8, 0, true, 2, 8, 0},
      {"ATTR_VALUE_RAID_0", 0, 0, false, 0, 0, 0},
      {"ATTR_VALUE_RAID_5", 0, 0, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.raid) + " n=" + std::to_string(c.n) + " g=" + std::to_string(c.g));
    uint16_t data = 999;
    EXPECT_EQ(L::isDriveCountValidFor(c.raid, c.n, c.g, data), c.valid);
    EXPECT_EQ(data, c.data);
    EXPECT_EQ(L::CalcFullStripeMultiplier(c.n, c.raid, c.g), c.full);
    EXPECT_EQ(L::CalcUserFullStripeMultiplier(c.n, c.raid, c.g), c.user);
  }
}

TEST(LogicalDriveGeometry, SignatureAndBackupStampFromTheMachineClock) {
  testsupport::FakeOs::Options options;
  testsupport::ScopedFakeOs os(options);
  struct tm when = {};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 14;
  when.tm_min = 7;
  when.tm_sec = 9;
  os.os().nowSeconds = timegm(&when);
  EXPECT_EQ(L::GenerateSignature(1), 1u << 26 | 2u << 22 | 5u << 17 | 14u << 12 | 7u << 6 | 9u);
  uint32_t backup = 0;
  L::GenerateBackupTimestamp(backup);
  EXPECT_EQ(backup, 2024u << 20 | 3u << 16 | 5u << 11 | 14u << 6 | 7u);
}

TEST(LogicalDriveGeometry, DriveParameterTable) {
  std::vector<uint8_t> config(1024, 0);
  config[100] = 0x10;
  L::SetDriveParameterTable(config.data(), config.size(), 255, 32, 0xFFFF);
  EXPECT_EQ(config[30], 0xFF);
  EXPECT_EQ(config[31], 0xFF);
  EXPECT_EQ(config[32], 255);
  EXPECT_EQ(config[35], 0xFF);
  EXPECT_EQ(config[36], 0xFF);
  EXPECT_EQ(config[38], 8);
  EXPECT_EQ(config[42], 0xFF);
  EXPECT_EQ(config[44], 32);
  // the running total kept in the checksum byte: its own turn doubles it
  uint8_t sum = 0;
  std::vector<uint8_t> t(config.begin() + 30, config.begin() + 30 + 241);
  t[15] = 0;
  for (std::size_t i = 0; i < 241; ++i) sum = static_cast<uint8_t>(sum + (i == 15 ? sum : t[i]));
  EXPECT_EQ(config[45], static_cast<uint8_t>(0u - sum));
}

TEST(LogicalDriveGeometry, LargeDriveRuleWithoutStripe) {
  testsupport::FakeBmicDevice controller(32, 128);
  std::vector<uint8_t> config(1024, 0);
  config[98] = 0x0F;  // four data drives
  config[12] = 3;     // RAID 5
  config[6] = 2;
  put(config, 30, 2, 0xFFFF);
  put(config, 16, 8, 100000);
  EXPECT_FALSE(L::isGreaterThan2TiBPDDriveRequired(controller, config.data(), config.size()));
  put(config, 50, 2, 128);
  put(config, 16, 8, 3ull * 0x100000000ull);  // 3 data drives: 2^32 blocks each, plus a stripe
  EXPECT_TRUE(L::isGreaterThan2TiBPDDriveRequired(controller, config.data(), config.size()));
}

TEST(LogicalDriveGeometry, DataOffsetForms) {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr ac(new Schema::ArrayController("h", false, 32, 128, "1"));
  root->receive(ac);
  DevicePtr ld(new Schema::LogicalDrive(1, "h"));
  ac->receive(ld);
  std::vector<uint8_t> config(1024, 0);
  EXPECT_FALSE(L::SetDataOffset(*ld, config.data(), 0x100000000ull));  // no place for it
  set(*ac, "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
      "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
  EXPECT_TRUE(L::SetDataOffset(*ld, config.data(), 0x100000000ull));
  EXPECT_EQ(std::vector<uint8_t>(config.begin() + 66, config.begin() + 70), std::vector<uint8_t>(4, 0xFF));
  put(config, 78, 4, 1234);
  uint64_t offset = 0, perDrive = 0;
  L::ReadDataOffsetAndBlocksPerDrive(*ld, config.data(), offset, perDrive);
  EXPECT_EQ(offset, 0x100000000ull);
  EXPECT_EQ(perDrive, 1234u);
}

TEST(LogicalDriveStamp, RulesInOrder) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&, Core::Device&)> prepare;
    uint8_t stamp;
  };
  const Case cases[] = {
      {"plain volume, one spare", [](auto& c, auto&) { put(c, 16, 8, 1000); c[114] = 0x01; }, 5},
      {"two spares", [](auto& c, auto&) { put(c, 16, 8, 1000); c[114] = 0x03; }, 7},
      {"63 sectors, size 0", [](auto& c, auto&) { c[44] = 63; }, 4},
      {"32 sectors, full cylinders", [](auto& c, auto&) { c[44] = 32; put(c, 30, 2, 0xFFFF); put(c, 16, 8, 1000); }, 8},
      {"large volume", [](auto& c, auto&) { put(c, 16, 8, 0x100000000ull); }, 9},
      {"cache volume", [](auto& c, auto&) { c[87] = 0x04; }, 13},
      {"write-back cache volume", [](auto& c, auto&) { c[274] = 3; }, 16},
      {"controller write cache policy",
       [](auto&, auto& d) { set(d, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", "ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE"); }, 20},
      {"encryption", [](auto&, auto& d) { set(d, "ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"); }, 15},
      {"encryption false", [](auto&, auto& d) { set(d, "ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE"); }, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FakeBmicDevice controller(32, 128);
    DevicePtr ac(new Schema::ArrayController("h", false, 32, 128, "1"));
    std::vector<uint8_t> config(1024, 0);
    c.prepare(config, *ac);
    L::Stamp(ac, controller, config.data(), config.size());
    EXPECT_EQ(config[82], c.stamp);
    EXPECT_EQ(config[86], 8);
  }
}

TEST(LogicalDriveSibling, CrossSignaturesAndGeometry) {
  DevicePtr ac(new Schema::ArrayController("h", false, 32, 128, "1"));
  auto drive = [](uint16_t n, const char* raid, const char* blocks, const char* sig, const char* other) {
    auto* d = new Schema::LogicalDrive(n, "h");
    set(*d, "ATTR_NAME_RAID", raid);
    set(*d, "ATTR_NAME_TOTAL_BLOCKS", blocks);
    set(*d, "ATTR_NAME_SIGNATURE", sig);
    set(*d, "ATTR_NAME_SIGNATURE_OTHER", other);
    for (const char* name : {"ATTR_NAME_STRIPE_SIZE", "ATTR_NAME_SECTORS", "ATTR_NAME_ARRAY_ACCELERATOR",
                             "ATTR_NAME_DATA_OFFSET"})
      set(*d, name, "1");
    return DevicePtr(d);
  };
  DevicePtr aPtr = drive(1, "ATTR_VALUE_RAID_0", "1000", "A", "B");
  DevicePtr bPtr = drive(2, "ATTR_VALUE_RAID_0", "1000", "B", "A");
  auto& a = static_cast<Schema::LogicalDrive&>(*aPtr);
  auto& b = static_cast<Schema::LogicalDrive&>(*bPtr);
  EXPECT_TRUE(a.isSplitMirrorSibling(ac, b));
  EXPECT_TRUE(b.isSplitMirrorSibling(ac, a));
  EXPECT_FALSE(a.isSplitMirrorSibling(ac, a));
  DevicePtr mirror = drive(3, "ATTR_VALUE_RAID_1", "2000", "B", "A");
  auto& m = static_cast<Schema::LogicalDrive&>(*mirror);
  EXPECT_FALSE(a.isSplitMirrorSibling(ac, m));
  set(*ac, "ATTR_NAME_NWAY_MIRRORING_ENABLED", "ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE");
  EXPECT_TRUE(a.isSplitMirrorSibling(ac, m));
  b.Clear("ATTR_NAME_DATA_OFFSET");
  EXPECT_FALSE(a.isSplitMirrorSibling(ac, b));
}

}  // namespace

namespace {

TEST(DriveMap, TwoPlaceAndOnePlaceForms) {
  std::vector<uint8_t> status(3584, 0);
  status[1028] = 0x81;          // direct map: drives 0 and 7
  status[1024] = 0x00;
  status[1025] = 0x02;          // the full map at 512
  status[512 + 20] = 0x01;      // drive 160
  testsupport::FakeBmicDevice small(32, 128), large(32, 200);
  DriveMap2 direct = PhysicalDriveDriveMapTemplate2(small, drive_map_layout::kStatusTemplate2, status.data(), status.size());
  EXPECT_TRUE(direct.test(0) && direct.test(7));
  EXPECT_EQ(direct.bits.size(), 16u);
  DriveMap2 full = PhysicalDriveDriveMapTemplate2(large, drive_map_layout::kStatusTemplate2, status.data(), status.size());
  EXPECT_EQ(full.bits.size(), 25u);
  EXPECT_TRUE(full.test(160));
  ASSERT_TRUE(full.WriteTo(status.data(), status.size()));
  EXPECT_EQ(status[1028], 0);  // the direct map is cleared when the full one is used
  std::vector<uint8_t> cache(512, 0);
  cache[0] = 0x05;
  testsupport::FakeBmicDevice fewVolumes(32, 128), manyVolumes(64, 128);
  EXPECT_EQ(LogicalDriveDriveMapTemplate2(fewVolumes, drive_map_layout::kCacheStatusLogical, cache.data(), cache.size()).count(), 2u);
  cache[9] = 200;  // the full logical map at 200
  cache[200] = 0xFF;
  EXPECT_EQ(LogicalDriveDriveMapTemplate2(manyVolumes, drive_map_layout::kCacheStatusLogical, cache.data(), cache.size()).count(), 8u);
  std::vector<uint8_t> identify(1024, 0);
  identify[238] = 0x00;
  identify[239] = 0x03;  // at 768
  identify[768] = 0x10;
  DriveMap1 one(large, drive_map_layout::kIdentifyTemplate1Offset, drive_map_layout::kIdentifyTemplate1Width,
                identify.data(), identify.size());
  EXPECT_TRUE(one.test(4));
  identify[239] = 0xFF;  // past the buffer
  EXPECT_FALSE(DriveMap1(large, 238, 2, identify.data(), identify.size()).valid());
}

}  // namespace
