// Controller switches and SSD cache commands against a scripted driver: the
// capability tests that send nothing, the sub-codes and lists sent, and the
// status mappings.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ControllerSwitches.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace switches_test {

using namespace fsatest;

struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<std::vector<uint8_t>> sent;
  uint32_t status = 218;
  std::vector<int32_t> answer;
  explicit Driver(uint32_t options2) {
    adapter.context().supplementOptions2 = options2;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      put32(b, 32, 0);
      put32(b, 40, status);
      put32(b, 52, 0xFFFFFFFF);
      if (!answer.empty()) std::memcpy(b + 64, answer.data(), 4 * answer.size());
      return 0;
    };
  }
  FSAAPI_CONTEXT* c() { return &adapter.context(); }
};

TEST(ControllerSwitches, WriteCacheAdmission) {
  struct Case {
    uint32_t options2, container, readCache, writeCache;
    FSA_STATUS expected;
    uint32_t sub;  // 0: nothing sent
  } cases[] = {
      {0x8000, 0xFFFFFFFF, 2, 0, 31, 0},  {0x8000, 0xFFFFFFFF, 1, 0, 1, 9},
      {0x8000, 4, 3, 0xFFFFFFFF, 31, 0},  {0x8000, 4, 3, 2, 1, 10},
      {0x8000, 4, 2, 0xFFFFFFFF, 1, 8},   {0, 4, 1, 2, 31, 0},
  };
  for (const Case& k : cases) {
    Driver d(k.options2);
    EXPECT_EQ(CT_UpdateQuickstowWriteCacheSettings(d.c(), k.container, k.readCache, k.writeCache), k.expected)
        << k.readCache;
    if (k.sub == 0) {
      EXPECT_TRUE(d.sent.empty());
      continue;
    }
    ASSERT_EQ(d.sent.size(), 1u);
    EXPECT_EQ(le32(d.sent[0], 36), 254u);
    EXPECT_EQ(le32(d.sent[0], 40), k.sub);
    EXPECT_EQ(le32(d.sent[0], 44), k.container);
  }
}

TEST(ControllerSwitches, PoolListsAndTheirStatuses) {
  {
    Driver d(0x40 | 0x20000);
    const uint32_t slices[] = {3, 5};
    EXPECT_EQ(CT_AddDriveToCachePool(d.c(), slices, 2), 31) << "Quickstow 7 has no pool list";
    EXPECT_TRUE(d.sent.empty());
  }
  Driver d(0x40);
  const uint32_t slices[] = {3, 5};
  ASSERT_EQ(CT_AddDriveToCachePool(d.c(), slices, 2), 1);
  const auto& f = d.sent[0];
  EXPECT_EQ(le32(f, 40), 1u);
  EXPECT_EQ(le32(f, 64 + 4), 2u);
  EXPECT_EQ(le32(f, 64 + 8), 3u);
  EXPECT_EQ(le32(f, 64 + 12), 5u);
  d.status = 427;
  EXPECT_EQ(CT_RemoveDriveFromCachePool(d.c(), slices, 2), 638);
  EXPECT_EQ(CT_ClearQuickstowPool(d.c()), 639);
  EXPECT_EQ(le32(d.sent.back(), 64 + 4), 0u) << "the clear sends a list without drives";
  EXPECT_EQ(CT_AddDriveToCachePool(d.c(), slices, 257), 7);
}

TEST(ControllerSwitches, QuickstowListCheckAndDirtyData) {
  struct Case {
    std::vector<int32_t> entries;
    int32_t length;
    FSA_STATUS expected;
    int32_t lengthOut;
  } cases[] = {
      {{7, 9, 0, 0}, 4, 1, 2}, {{7, 9, 11, 13}, 4, 643, 4}, {{0, 9, 0, 0}, 4, 642, 0}, {{7, 0}, 0, 642, 0},
  };
  for (const Case& k : cases) {
    Driver d(0x20000);
    d.answer = k.entries;
    std::vector<int32_t> list(4, 0);
    int32_t length = k.length;
    EXPECT_EQ(CT_GetQuickstowContainerList(d.c(), list.data(), &length), k.expected);
    EXPECT_EQ(length, k.lengthOut);
  }
  struct Check {
    uint32_t status;
    FSA_STATUS expected;
  } checks[] = {{163, 1}, {218, 647}, {431, 666}, {5, 667}};
  for (const Check& k : checks) {
    Driver d(0x20000);
    d.status = k.status;
    EXPECT_EQ(CT_StartQuickstowBgCheck(d.c()), k.expected) << k.status;
    EXPECT_EQ(le32(d.sent[0], 44), 0xFFFFFFFFu);
  }
  Driver dirty(0x8000);
  dirty.status = 428;
  EXPECT_EQ(CT_HasDirtyData(dirty.c()), 639);
  dirty.status = 219;
  EXPECT_EQ(CT_HasDirtyData(dirty.c(), 2), 641);
  EXPECT_EQ(CT_HasDirtyData(dirty.c()), 1) << "219 means something only in the container form";
}

TEST(ControllerSwitches, FailoverPowerManagementAndBadStripes) {
  Driver d(0x4);
  d.status = 5;
  uint32_t value = 9;
  EXPECT_EQ(FsaCatch([&] {
              CT_GetAutoFailover(d.c(), &value);
              return FSA_STATUS{1};
            }),
            470);
  EXPECT_EQ(value, 0u);
  std::vector<uint8_t> pm(448, 0);
  d.status = 12;
  EXPECT_EQ(CT_SetPowerManagement(d.c(), 3, pm.data()), 11);
  d.status = 218;
  EXPECT_EQ(CT_SetPowerManagement(d.c(), 3, pm.data()), 1);
  EXPECT_EQ(le32(d.sent.back(), 40), 2u);
  EXPECT_EQ(le32(d.sent.back(), 44), 3u);
  d.status = 12;
  d.answer = {0, 6};
  FSA_BAD_STRIPE_ENTRY entry;
  EXPECT_EQ(CT_GetBadStripeInfo(d.c(), 3, &entry), 1);
  EXPECT_EQ(entry.badStripes, 6u);
  d.status = 387;
  EXPECT_EQ(CT_GetBadStripeInfo(d.c(), 3, &entry), 7);
  Driver noPm(0);
  EXPECT_EQ(CT_SetPowerManagement(noPm.c(), 3, pm.data()), 31);
  EXPECT_TRUE(noPm.sent.empty());
}

}  // namespace switches_test
