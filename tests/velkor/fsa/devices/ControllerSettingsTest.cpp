// Controller settings calls against a scripted driver: the command each
// sends, its answer mapping, and the capability and access tests.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/ControllerSettings.h"

namespace settings_test {

using namespace fsatest;

struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<std::vector<uint8_t>> sent;
  uint32_t status = 218, word1 = 0;
  explicit Driver(FSA_ACCESS access = FSA_ACC_READ_WRITE) : adapter(access) {
    adapter.context().supplementFeatureBits = 0x10;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      put32(b, 32, 0);
      put32(b, 40, status);
      put32(b, 44, word1);
      put32(b, 52, 0xFFFFFFFF);
      return 0;
    };
  }
};

TEST(ControllerSettings, CopybackIsMappedFromTheCommandStatus) {
  struct Case {
    uint32_t status;
    FSA_STATUS expected;
  } cases[] = {{218, 1}, {219, 7}, {226, 31}, {5, 6}};
  for (const Case& c : cases) {
    Driver d;
    d.status = c.status;
    EXPECT_EQ(FsaSetCopyback(d.adapter.handle(), 5), c.expected) << c.status;
    ASSERT_EQ(d.sent.size(), 1u);
    EXPECT_EQ(le32(d.sent[0], 36), 216u);
    EXPECT_EQ(le32(d.sent[0], 40), 1u) << "any non-zero switch turns copyback on";
  }
  Driver d;
  d.word1 = 1;
  uint32_t state = 7;
  ASSERT_EQ(FsaGetCopyback(d.adapter.handle(), &state), 1);
  EXPECT_EQ(le32(d.sent[0], 40), 2u);
  EXPECT_EQ(le32(d.sent[0], 44), 7u) << "the caller's value goes out as word 2";
  EXPECT_EQ(state, 1u);
  d.adapter.context().supplementFeatureBits = 0;
  EXPECT_EQ(FsaSetCopyback(d.adapter.handle(), 0), 31);
}

TEST(ControllerSettings, PreservedCacheDiscardAndStatistics) {
  struct Case {
    uint32_t status;
    FSA_STATUS expected;
  } cases[] = {{218, 1}, {226, 6}, {219, 37}};
  for (const Case& c : cases) {
    Driver d;
    d.status = c.status;
    EXPECT_EQ(FsaClearPreservedLogicalDriveCache(d.adapter.handle(), 3), c.expected);
    EXPECT_EQ(le32(d.sent[0], 36), 258u);
    EXPECT_EQ(le32(d.sent[0], 40), 3u);
  }
  Driver readOnly(FSA_ACC_READ_ONLY);
  EXPECT_EQ(FsaClearPreservedLogicalDriveCache(readOnly.adapter.handle(), 3), 122)
      << "discarding preserved write data needs a write handle";
  EXPECT_EQ(FsaResetControllerStatsCounters(readOnly.adapter.handle()), 122);

  Driver d;
  std::vector<uint8_t> stats(64, 0);
  uint32_t length = 64;
  EXPECT_EQ(FsaGetControllerStats(d.adapter.handle(), 1, stats.data(), &length), 31);
  d.adapter.context().adapterInfoOptions = 0x4000000;
  EXPECT_EQ(FsaGetControllerStats(d.adapter.handle(), 1, stats.data(), &length), 1);
  EXPECT_EQ(le32(d.sent.back(), 36), 244u);
  EXPECT_EQ(FsaResetControllerStatsCounters(d.adapter.handle()), 31);
  d.adapter.context().supplementOptions2 = 0x100;
  EXPECT_EQ(FsaResetControllerStatsCounters(d.adapter.handle()), 1);
  EXPECT_EQ(le32(d.sent.back(), 40), 2u);
}

TEST(ControllerSettings, NvsRamClearGoesOutUnderItsOwnVmCommand) {
  Driver d;
  EXPECT_EQ(FsaClearControllerNvsRam(d.adapter.handle()), 1);
  EXPECT_EQ(le32(d.sent[0], 32), 23u);
  EXPECT_EQ(le32(d.sent[0], 36), 10u);
}

}  // namespace settings_test
