// The public Quickstow calls against a scripted firmware: the capability
// words each one needs, the command it sends and what it hands back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/devices/Quickstow.h"

namespace quickstow_test {

using namespace fsatest;

constexpr uint32_t kPool = 0x40, kDirty = 0x8000, kQs7 = 0x20000;

struct Firmware {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<std::vector<uint8_t>> sent;  // every container command
  uint32_t status = 218;                   // answer of command 254
  bool containerKnown = true;              // command 153
  std::vector<uint8_t> payload;            // answer data of command 254
  explicit Firmware(uint32_t options2, FSA_ACCESS access = FSA_ACC_READ_WRITE) : adapter(access) {
    adapter.context().supplementOptions2 = options2;
    FsaCreationLimits limits;
    limits.visibleLimit = 2;
    FsaContainerStateOf(adapter.context()).creationLimits = limits;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      uint32_t command = 0;
      std::memcpy(&command, b + 36, 4);
      put32(b, 32, 0);
      put32(b, 40, command == 153 ? (containerKnown ? 1u : 0u) : status);
      put32(b, 52, 0xFFFFFFFF);
      if (command == 254 && !payload.empty()) std::memcpy(b + 64, payload.data(), payload.size());
      return 0;
    };
  }
  FsaHandle h() { return adapter.handle(); }
  // Data words 1 to 3 (command, p1, p2) of the last request.
  uint32_t last(size_t dataOffset) { return le32(sent.back(), 32 + dataOffset); }
};

TEST(Quickstow, CapabilityWordsDecideAndNothingIsSentWithoutThem) {
  FSA_STORAGE_DEVICE drive;
  const uint32_t one = 1;
  int32_t list[4] = {};
  int32_t count = 4;
  uint32_t container = 1;
  QuickstowFeatures features;
  struct Case {
    std::string name;
    uint32_t options2;
    std::function<FSA_STATUS(FsaHandle)> call;
  } cases[] = {
      {"pool add without 0x40", kDirty, [&](FsaHandle h) { return FsaStorageDeviceSetCachePool(h, &drive, &one, 1); }},
      {"pool add on Quickstow 7", kPool | kQs7,
       [&](FsaHandle h) { return FsaStorageDeviceSetCachePool(h, &drive, &one, 1); }},
      {"pool clear on Quickstow 7", kPool | kQs7, [](FsaHandle h) { return FsaClearQuickstowPool(h); }},
      {"pool clear without 0x40", 0, [](FsaHandle h) { return FsaClearQuickstowPool(h); }},
      {"dirty data without 0x8000", kQs7, [](FsaHandle h) { return FsaHasDirtyData(h); }},
      {"container dirty data without Quickstow 7", kDirty,
       [&](FsaHandle h) { return FsaHasDirtyDataContainer(h, &container); }},
      {"features without Quickstow 7", kPool | kDirty, [&](FsaHandle h) { return FsaGetQuickstowFeatures(h, &features); }},
      {"list without Quickstow 7", kPool, [&](FsaHandle h) { return FsaGetQuickstowIndexList(h, list, &count); }},
      {"background check without Quickstow 7", kPool | kDirty, [](FsaHandle h) { return FsaStartQuickstowBgCheck(h); }},
  };
  for (const Case& c : cases) {
    Firmware f(c.options2);
    EXPECT_EQ(c.call(f.h()), 31) << c.name;
    EXPECT_TRUE(f.sent.empty()) << c.name;
  }
  Firmware older(kPool | kDirty);
  features.bytes.fill(0x5A);
  EXPECT_EQ(FsaGetQuickstowFeatures(older.h(), &features), 31);
  EXPECT_EQ(features.bytes, QuickstowFeatures{}.bytes) << "the record is zeroed on refusal too";
}

TEST(Quickstow, PoolArgumentsAreCheckedBeforeAnything) {
  FSA_STORAGE_DEVICE drives[2];
  const uint32_t zero = 0, tooMany = 257, one = 1;
  Firmware f(kPool);
  EXPECT_EQ(FsaStorageDeviceSetCachePool(f.h(), drives, nullptr, 1), 7);
  EXPECT_EQ(FsaStorageDeviceSetCachePool(f.h(), drives, &zero, 1), 7);
  EXPECT_EQ(FsaStorageDeviceSetCachePool(f.h(), drives, &tooMany, 0), 7);
  EXPECT_EQ(FsaStorageDeviceSetCachePool(f.h(), nullptr, &one, 1), 7);
  EXPECT_TRUE(f.sent.empty());
  Firmware readOnly(kPool, FSA_ACC_READ_ONLY);
  EXPECT_EQ(FsaStorageDeviceSetCachePool(readOnly.h(), drives, &one, 1), 122);
  EXPECT_EQ(FsaClearQuickstowPool(readOnly.h()), 122);
  EXPECT_EQ(FsaStartQuickstowBgCheck(readOnly.h()), 122);
}

TEST(Quickstow, PoolDrivesGoOutAsTheirSlices) {
  struct Case {
    int add;
    uint32_t status;
    FSA_STATUS expected;
    uint32_t subCode;
  } cases[] = {{1, 218, 1, 1}, {1, 420, 628, 1}, {1, 426, 637, 1}, {0, 218, 1, 2}, {0, 422, 630, 2}, {0, 427, 638, 2}};
  for (const Case& c : cases) {
    Firmware f(kPool);
    f.status = c.status;
    f.adapter.context().busCount = 2;
    f.adapter.context().highestTarget = 15;
    uint32_t nextSlice = 21;
    auto base = f.driver.os().script;
    f.driver.os().script = [&](unsigned long request, uint8_t* b, size_t size) {
      const int rc = base(request, b, size);
      if (le32(f.sent.back(), 36) == 154) put32(b, 40, nextSlice++);
      return rc;
    };
    FSA_STORAGE_DEVICE drives[2];
    drives[0].busNumber = 0;
    drives[0].target = 3;
    drives[1].busNumber = 1;
    drives[1].target = 5;
    const uint32_t count = 2;
    EXPECT_EQ(FsaStorageDeviceSetCachePool(f.h(), drives, &count, c.add), c.expected) << c.status;
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(f.sent.size(), 3u) << "one slice lookup per drive, then the pool command";
    EXPECT_EQ(f.last(4), 254u);
    EXPECT_EQ(f.last(8), c.subCode);
    const uint32_t list[4] = {0, 2, 21, 22};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.last(32 + 4 * i), list[i]) << i;
    EXPECT_EQ(f.sent.back().size(), 2048u) << "the 1032-byte list needs the large FIB";
  }

  Firmware f(kPool);
  f.adapter.context().busCount = 1;
  FSA_STORAGE_DEVICE beyond;
  beyond.busNumber = 1;
  const uint32_t one = 1;
  EXPECT_NE(FsaStorageDeviceSetCachePool(f.h(), &beyond, &one, 1), 1) << "a drive on a channel the adapter lacks";
  EXPECT_TRUE(f.sent.empty());
}

TEST(Quickstow, ClearingThePoolSendsAnEmptyRemoveList) {
  struct Case {
    uint32_t status;
    FSA_STATUS expected;
  } cases[] = {{218, 1}, {422, 630}, {427, 639}};
  for (const Case& c : cases) {
    Firmware f(kPool);
    f.status = c.status;
    EXPECT_EQ(FsaClearQuickstowPool(f.h()), c.expected) << c.status;
    ASSERT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.last(4), 254u);
    EXPECT_EQ(f.last(8), 2u) << "sub-code 2: remove";
  }
}

TEST(Quickstow, DirtyDataForms) {
  struct Case {
    uint32_t options2, status;
    FSA_STATUS expected;
    uint32_t containerWord;
  } cases[] = {
      {kDirty, 428, 639, 0},                 // the adapter form
      {kDirty, 429, 640, 0},
      {kDirty | kQs7, 428, 639, 0xFFFFFFFF},  // every container
      {kDirty | kQs7, 219, 641, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    Firmware f(c.options2);
    f.status = c.status;
    EXPECT_EQ(FsaHasDirtyData(f.h()), c.expected) << c.status;
    ASSERT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.last(4), 254u);
    EXPECT_EQ(f.last(8), 11u);
    EXPECT_EQ(f.last(12), c.containerWord);
  }

  struct ContainerCase {
    uint32_t container;
    bool known;
    FSA_STATUS expected;
    size_t commands;
  } containers[] = {{1, true, 639, 2}, {2, true, 401, 1}, {1, false, 11, 1}};
  for (const ContainerCase& c : containers) {
    Firmware f(kDirty | kQs7);
    f.status = 428;
    f.containerKnown = c.known;
    EXPECT_EQ(FsaHasDirtyDataContainer(f.h(), &c.container), c.expected) << c.container;
    ASSERT_EQ(f.sent.size(), c.commands);
    EXPECT_EQ(le32(f.sent[0], 36), 153u) << "the adapter must know the container";
    if (c.commands == 2) EXPECT_EQ(f.last(12), c.container);
  }
}

TEST(Quickstow, FeaturesListAndBackgroundCheck) {
  Firmware f(kQs7);
  f.payload = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  QuickstowFeatures features;
  ASSERT_EQ(FsaGetQuickstowFeatures(f.h(), &features), 1);
  EXPECT_EQ(f.last(8), 12u);
  EXPECT_TRUE(std::equal(f.payload.begin(), f.payload.end(), features.bytes.begin()));

  Firmware refused(kQs7);
  refused.status = 219;
  refused.payload.assign(16, 0x77);
  features.bytes.fill(0x5A);
  EXPECT_EQ(FsaGetQuickstowFeatures(refused.h(), &features), 6);
  EXPECT_EQ(features.bytes, QuickstowFeatures{}.bytes) << "a refused read leaves the record zeroed";

  Firmware list(kQs7);
  list.payload = {3, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
  int32_t entries[8] = {};
  int32_t count = 8;
  EXPECT_EQ(FsaGetQuickstowIndexList(list.h(), entries, &count), 1);
  EXPECT_EQ(list.last(8), 13u);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(entries[0], 3);
  EXPECT_EQ(entries[1], 5);

  struct Case {
    uint32_t status;
    FSA_STATUS expected;
  } cases[] = {{163, 1}, {218, 647}, {166, 650}, {167, 651}, {169, 652}, {176, 649}, {219, 92}, {431, 666}};
  for (const Case& c : cases) {
    Firmware g(kQs7);
    g.status = c.status;
    EXPECT_EQ(FsaStartQuickstowBgCheck(g.h()), c.expected) << c.status;
    EXPECT_EQ(g.last(8), 14u);
  }
}

}  // namespace quickstow_test
