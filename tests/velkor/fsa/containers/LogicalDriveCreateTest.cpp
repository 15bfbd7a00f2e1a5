// Logical-drive creation on adapters of the logical-device command set: the
// header and its entries byte for byte, sizes by RAID type, 4096-byte blocks
// beside 512-byte ones, the refusals that send nothing, the request length
// and the identifier handed back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/velkor/fsa/containers/CreationFirmware.h"
#include "velkor/fsa/containers/LogicalDriveCreate.h"

namespace creation_test {
namespace ld_test {

constexpr uint32_t kM = 2097152;  // 1 GiB in 512-byte blocks

struct Ld : Firmware {
  Ld() {
    for (uint32_t t = 0; t < 32; ++t) slices[t] = 8388608;
  }
  std::vector<FSA_STORAGE_DEVICE_SPACE> members(uint32_t n, uint64_t length = kGiB) {
    std::vector<FSA_STORAGE_DEVICE_SPACE> m;
    for (uint32_t i = 0; i < n; ++i) m.push_back(member(i, 1 << 20, length));
    return m;
  }
  FSA_STATUS create(uint32_t type, const std::vector<FSA_STORAGE_DEVICE_SPACE>& m, uint32_t legs = 1,
                    uint32_t block = 512, uint32_t stripe = 65536, int init = 0, const char* name = "ld",
                    const uint32_t* cache = nullptr, int priority = 0, int policy = 0, int quickstow = 0,
                    int expose = 0) {
    created = tag_FSA_CONTAINER{};
    return FsaCreateLogicalDrive(adapter.handle(), &created, type, name, legs, static_cast<uint32_t>(m.size()),
                                 m.data(), stripe, cache, init, priority, policy, quickstow, block, expose);
  }
  const std::vector<uint8_t>& request() const {
    const auto sent = sentOf(237);
    EXPECT_EQ(sent.size(), 1u);
    return sent.at(0)->payload;
  }
  tag_FSA_CONTAINER created;
};

uint64_t le64(const std::vector<uint8_t>& b, size_t at) {
  uint64_t v = 0;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

TEST(LogicalDriveCreation, HeaderAndEntriesByteForByte) {
  Ld f;
  f.ctx()->supplementOptions2 = 0x8000;  // write options reported
  const uint32_t cache[4] = {1, 0, 1, 1};
  ASSERT_EQ(f.create(8, f.members(6), 2, 512, 262144, 2, "fast-array-name-long", cache, 5, 3), 1);
  std::vector<uint8_t> want(2048 - 64, 0);
  auto u16 = [&](size_t at, uint16_t v) { std::memcpy(want.data() + at, &v, 2); };
  auto u32 = [&](size_t at, uint32_t v) { std::memcpy(want.data() + at, &v, 4); };
  auto u64 = [&](size_t at, uint64_t v) { std::memcpy(want.data() + at, &v, 8); };
  want[0] = 1;
  want[1] = 2;  // initialisation method 2
  want[2] = 2;  // read cache with option word 2, property 24 not reported
  want[3] = 0;
  u32(4, 0);
  want[8] = 8;       // RAID 50
  u16(10, 2);        // any priority above 1
  u32(12, 0);        // the lowest free number
  u32(20, kPackedNow);
  u16(24, 126);
  u16(26, 512);      // 256 KiB in 512-byte blocks
  u16(28, 2);        // legs
  u16(30, 6);        // members
  u64(32, 6ull * kM - 2ull * kM);
  std::memcpy(want.data() + 40, "fast-array-name-", 16);
  want[56] = 0;
  want[57] = 1;
  want[58] = 3;
  for (uint32_t i = 0; i < 6; ++i) {
    u32(64 + 12 * i, i);  // target i, LUN 0, bus 0
    u64(68 + 12 * i, 2048);
  }
  EXPECT_EQ(f.request(), want);
  EXPECT_EQ(f.created.number, 0u);
  EXPECT_EQ(f.created.uid, 0xA00000u);
  EXPECT_EQ(f.created.adapterSerial, kSerial);
}

TEST(LogicalDriveCreation, FourKilobyteBlocksBesideHalfKilobyteBlocks) {
  struct Case {
    uint32_t block;
    uint16_t stripe;
    uint64_t start, size;
  };
  // RAID 5 of three 1 GiB members from 1 MiB, stripe 256 KiB.
  const Case cases[] = {{512, 512, 2048, 2ull * 2097152}, {4096, 64, 256, 2ull * 262144}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.block);
    Ld f;
    ASSERT_EQ(f.create(7, f.members(3), 1, k.block, 262144), 1);
    const auto& r = f.request();
    EXPECT_EQ(le16(r, 26), k.stripe);
    EXPECT_EQ(le64(r, 32), k.size);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(le64(r, 68 + 12 * i), k.start);
    EXPECT_EQ(le16(r, 28), 0u) << "one leg is sent as 0";
  }
}

TEST(LogicalDriveCreation, SizeByType) {
  struct Case {
    uint32_t type, n, legs;
    uint64_t size;
  };
  const uint64_t m = kM;
  const Case cases[] = {
      {2, 3, 1, 3 * m},      {3, 2, 1, m},          {4, 4, 1, 2 * m},      {5, 3, 1, 3 * m / 2},
      {7, 3, 1, 2 * m},      {9, 4, 1, 2 * m},      {11, 4, 1, 2 * m},     {12, 8, 2, 2 * 2 * m},
      {1, 2, 1, 2 * m},      {15, 2, 1, 2 * m},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    Ld f;
    f.raid6(4, 2, 2);
    ASSERT_EQ(f.create(k.type, f.members(k.n), k.legs), 1);
    EXPECT_EQ(le64(f.request(), 32), k.size);
    EXPECT_EQ(f.request()[8], k.type <= 14 ? k.type : 0u);
  }
}

TEST(LogicalDriveCreation, VolumeEntriesCarryLengths) {
  Ld f;
  auto m = f.members(2);
  m[1].length = 2 * kGiB;
  ASSERT_EQ(f.create(1, m), 1);
  const auto& r = f.request();
  EXPECT_EQ(le32(r, 64 + 20), 1u);
  EXPECT_EQ(le64(r, 64 + 20 + 4), 2048u);
  EXPECT_EQ(le64(r, 64 + 20 + 12), 2ull * kM);
  EXPECT_EQ(le64(r, 32), 3ull * kM);
}

TEST(LogicalDriveCreation, RequestLengthOnSmallFibAdapters) {
  // Requests longer than 432 bytes travel in a 2048-byte FIB whose Size
  // field is the length rounded up to 8 plus 48.
  struct Case {
    uint32_t type, n;
    uint16_t sizeField;
  };
  const Case cases[] = {{1, 20, 128 + 400 + 48}, {2, 30, 128 + 360 + 48}, {2, 3, 480}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n);
    Ld f;
    f.ctx()->setLargeFibs(false);
    ASSERT_EQ(f.create(k.type, f.members(k.n, 64ull << 20)), 1);
    EXPECT_EQ(f.sentOf(237).at(0)->sizeField, k.sizeField);
  }
}

TEST(LogicalDriveCreation, RefusalsSendNothing) {
  struct Case {
    const char* name;
    uint32_t type, n;
    std::function<void(Ld&)> setup;
    FSA_STATUS status;
    uint32_t block = 512;
    uint32_t stripe = 65536;
    int init = 0;
    int expose = 0;
  };
  const Case cases[] = {
      {"more members than the adapter allows", 2, 33, {}, 24},
      {"RAID 5 of 2", 7, 2, {}, 90},
      {"RAID 50 of 5", 8, 5, {}, 90},
      {"partition table full", 2, 3, [](Ld& f) { f.partitionLimit = 3; }, 89},
      {"partitions of a RAID 50: members, legs and one more", 8, 6, [](Ld& f) { f.partitionLimit = 7; }, 528},
      {"no free number", 2, 2, [](Ld& f) { f.allNumbersInUse = true; }, 17},
      {"a stripe the adapter does not take", 2, 2, {}, 26, 512, 12},
      {"initialisation method 16", 2, 2, {}, 7, 512, 65536, 16},
      {"a block size of 1024", 2, 2, {}, 7, 1024},
      {"space in a used partition", 2, 2, [](Ld& f) { f.parts.push_back(Part{0, 128, 8192, 3}); }, 148},
      {"showing it to the host is not built", 2, 2, {}, FSA_STS_NOT_IMPLEMENTED, 512, 65536, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Ld f;
    if (k.setup) k.setup(f);
    EXPECT_EQ(f.create(k.type, f.members(k.n), 1, k.block, k.stripe, k.init, "x", nullptr, 0, 0, 0, k.expose),
              k.status);
    EXPECT_FALSE(f.anyChange());
  }
}

TEST(LogicalDriveCreation, RefusedCreationNamesNoContainer) {
  Ld f;
  f.createStatus = 389;
  EXPECT_EQ(f.create(2, f.members(2)), 522) << "389 is a plain refusal here";
  EXPECT_EQ(f.created.number, 0xFFFFFFFFu);
}

TEST(LogicalDriveCreation, QuickstowDriveTakesTheVisibleLimitsNumber) {
  Ld f;
  ASSERT_EQ(f.create(2, f.members(2), 1, 512, 65536, 0, "cache", nullptr, 0, 0, 1, 1), 1);
  EXPECT_EQ(le32(f.request(), 4), 4u);
  EXPECT_EQ(f.created.number, 32u);
}

TEST(LogicalDriveCreation, ReadOnlyHandleIsRefused) {
  Ld f;
  f.ctx()->accessMode = FSA_ACC_READ_ONLY;
  EXPECT_EQ(f.create(2, f.members(2)), 122);
  EXPECT_TRUE(f.sent.empty());
}

}  // namespace ld_test
}  // namespace creation_test
