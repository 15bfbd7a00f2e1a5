// The sorted partition list built from scripted in-memory and on-disk
// tables, and the container cache that keeps it (one build per change).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/PartitionList.h"

namespace partlist_test {

using namespace fsatest;

// A partition record: owner, slice, first-level type and number, 32-bit
// start and count (the 64-bit option is off: the host completes 256/264).
std::vector<uint8_t> part(uint32_t owner, uint32_t slice, uint32_t start, uint32_t count, uint16_t number = 1,
                          uint32_t type = 4, uint32_t flags = 1, uint32_t age = 0) {
  std::vector<uint8_t> p(420, 0);
  put32(p.data(), 20, age);
  put32(p.data(), 24, start);
  put32(p.data(), 28, count);
  put32(p.data(), 32, owner);
  put32(p.data(), 40, slice);
  put32(p.data(), 48, type);
  std::memcpy(p.data() + 52, &number, 2);
  put32(p.data(), 112, flags);
  return p;
}

struct SliceFixture {
  uint32_t size = 10000, handle = 0x00000100, type = 6;
  bool initialised = true;
  std::vector<std::vector<uint8_t>> disk;
};

struct Firmware {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_ONLY, true};
  std::vector<std::vector<uint8_t>> memory;  // entry 0 included
  std::vector<SliceFixture> slices;
  uint32_t age = 9;
  std::map<uint32_t, int> sent;  // frames per command code
  Firmware() {
    driver.os().script = [this](unsigned long, uint8_t* b, size_t) {
      uint32_t code, p1;
      std::memcpy(&code, b + 36, 4);
      std::memcpy(&p1, b + 40, 4);
      ++sent[code];
      uint32_t st = 218, w1 = 0;
      std::vector<uint8_t> data;
      auto table = [&](const std::vector<std::vector<uint8_t>>& t) {
        for (const auto& p : t) data.insert(data.end(), p.begin(), p.end());
      };
      switch (code) {
        case 11: st = age; break;
        case 2: st = static_cast<uint32_t>(memory.size()); break;
        case 212: st = 202; table(memory); break;
        case 1: st = static_cast<uint32_t>(slices.size()); break;
        case 15: {
          const SliceFixture& s = slices.at(p1);
          st = 132;
          data.assign(8, 0);
          if (s.initialised) put32(data.data(), 0, 0x21956);
          put32(data.data(), 4, static_cast<uint32_t>(s.disk.size()));
          break;
        }
        case 214: st = 204; table(slices.at(p1).disk); break;
        case 63: {
          const SliceFixture& s = slices.at(p1);
          data.assign(32, 0);
          put32(data.data(), 12, s.handle);
          put32(data.data(), 20, s.type);
          put32(data.data(), 24, s.size);
          break;
        }
        case 167: w1 = 0xA000 + p1; break;
        default: break;
      }
      put32(b, 32, 0);
      put32(b, 36, code);
      put32(b, 40, st);
      put32(b, 44, w1);
      put32(b, 48, 0);
      put32(b, 52, 0xFFFFFFFF);
      if (!data.empty()) std::memcpy(b + 64, data.data(), std::min<size_t>(data.size(), 1984));
      return 0;
    };
  }
  FSAAPI_CONTEXT* ctx() { return &adapter.context(); }
};

struct Expect {
  uint32_t kind;
  uint64_t start, count;
};

void expectList(const std::vector<FSA_PARTITION_CACHE_ELEMENT>& got, const std::vector<Expect>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].start(), want[i].start);
    EXPECT_EQ(got[i].count(), want[i].count);
    EXPECT_EQ(got[i].index, -1);
  }
}

TEST(SortedPartitionList, EmptySlices) {
  struct Row {
    const char* name;
    uint32_t type;
    bool initialised;
    std::vector<Expect> want;
  };
  const Row rows[] = {
      {"usable, initialised: one free space 128..size+128", 6, true, {{5, 128, 10000}}},
      {"usable, not initialised: nothing", 6, false, {}},
      {"not usable: nothing", 3, true, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Firmware fw;
    fw.memory = {part(0, 0, 0, 0)};
    fw.slices = {SliceFixture{10000, 0x100, row.type, row.initialised, {}}};
    const auto list = CT_GetSortedPartitionList(fw.ctx());
    expectList(list, row.want);
    if (!list.empty()) EXPECT_EQ(list[0].u32(40), 0x100u) << "drive handle in the slice word";
  }
}

TEST(SortedPartitionList, PartitionsGapsAndConfirmation) {
  Firmware fw;
  fw.memory = {part(0x1234, 0, 128, 50),  // entry 0: never taken
               part(0x1234, 0, 228, 1000, 1), part(0x1234, 0, 1228, 500, 2), part(0x1234, 0, 5000, 100, 3),
               part(0, 0, 3000, 10)};     // unused entry
  SliceFixture s;
  s.disk = {part(0x1234, 0, 228, 1000, 1),        // confirms entry 1
            part(0x1234, 0, 1228, 400, 2),        // same start, smaller count
            part(0x1234, 0, 7000, 10, 4, 4, 1, 10)};  // newer than the age: ignored
  fw.slices = {s};
  const auto list = CT_GetSortedPartitionList(fw.ctx());
  expectList(list, {{5, 128, 100}, {3, 228, 1000}, {1, 1228, 400}, {5, 1628, 3372}, {1, 5000, 100},
                    {5, 5100, 5028}});
  EXPECT_EQ(list[1].u32(0), 1u) << "entry word: the in-memory index";
}

TEST(SortedPartitionList, DuplicateInMemoryEntriesRebuildFiveTimesThenConfirm) {
  Firmware fw;
  fw.memory = {part(0, 0, 0, 0), part(0x1234, 0, 128, 100), part(0x1234, 0, 128, 100)};
  fw.slices = {SliceFixture{}};
  const auto list = CT_GetSortedPartitionList(fw.ctx());
  EXPECT_EQ(fw.sent[11], 6) << "the first build and five rebuilds";
  expectList(list, {{3, 128, 100}, {5, 228, 9900}});
}

TEST(SortedPartitionList, NotPlacedEntriesComeLast) {
  Firmware fw;
  fw.memory = {part(0, 0, 0, 0), part(0x1234, 0, 0, 0, 7, 8)};
  fw.slices = {SliceFixture{}};
  const auto list = CT_GetSortedPartitionList(fw.ctx());
  expectList(list, {{5, 128, 10000}, {4, 0, 0}});
  EXPECT_EQ(list[1].u32(40), 0x100u) << "a pass-through entry gets its slice's drive handle";
}

TEST(ContainerCache, BuiltOnceUntilAChange) {
  Firmware fw;
  fw.memory = {part(0, 0, 0, 0), part(0x1234, 0, 128, 100, 1), part(0x1234, 0, 228, 100, 1),
               part(0x1234, 0, 328, 100, 2)};
  fw.slices = {SliceFixture{}};
  ASSERT_EQ(CT_UpdateCache(fw.ctx()), 1);
  const std::map<uint32_t, int> once = fw.sent;
  EXPECT_EQ(once.at(212), 1) << "the in-memory table: one read";
  EXPECT_EQ(once.at(167), 2) << "one UID per container number and owner";
  ASSERT_EQ(CT_CachedUids(fw.ctx()).size(), 2u);
  EXPECT_EQ(CT_CachedUids(fw.ctx())[0].number, 1u);
  ASSERT_EQ(CT_UpdateCache(fw.ctx()), 1);
  EXPECT_EQ(fw.sent, once) << "a valid cache sends nothing";
  CT_InvalidateCache(fw.ctx());
  ASSERT_EQ(CT_UpdateCache(fw.ctx()), 1);
  EXPECT_EQ(fw.sent.at(212), 2);
  EXPECT_EQ(CT_CachedPartitions(fw.ctx()).size(), 4u);
}

TEST(PartitionReads, OlderFirmwareAndStatuses) {
  Firmware fw;
  fw.driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
    uint32_t code;
    std::memcpy(&code, b + 36, 4);
    ++fw.sent[code];
    put32(b, 32, code == 213 || code == 199 ? 1 : 0);  // only command 3 is known
    put32(b, 40, 68);
    put32(b, 52, 0xFFFFFFFF);
    put32(b, 64 + 24, 500);
    put32(b, 64 + 28, 60);
    put32(b, 64 + 196, 0xDD);  // past a 160-byte record: not taken
    return 0;
  };
  std::array<uint8_t, 420> p{};
  CT_GetPartitionInMemory(fw.ctx(), 4, p.data());
  EXPECT_EQ((std::map<uint32_t, int>{{3, 1}, {199, 1}, {213, 1}}), fw.sent);
  EXPECT_EQ(le32(std::vector<uint8_t>(p.begin(), p.end()), 256), 500u);
  EXPECT_EQ(le32(std::vector<uint8_t>(p.begin(), p.end()), 264), 60u);
  EXPECT_EQ(p[196], 0);
  EXPECT_EQ(CT_GetMaxNumberOfCtrPartitions(fw.ctx(), 30), 10u);
}

// With 64-bit partition records a slice's sizes are its drive's usable and
// largest usable blocks (64-bit words 48 and 56) from the configuration
// cache, and slice word 1 is 0; a drive the cache lacks gives 0 and 0.
TEST(SliceInfo, SixtyFourBitSizesFromTheConfigurationCache) {
  class Cache : public ConfigCacheView {
   public:
    std::vector<CachedPhyDevView> phys;
    std::vector<CachedLogDevView> none;
    std::vector<CachedPhyDevView>& physicalDevices() override { return phys; }
    std::vector<CachedLogDevView>& topLevelLogicalDevices() override { return none; }
    std::vector<CachedLogDevView>& secondLevelLogicalDevices() override { return none; }
  } cache;
  CachedPhyDevView phy;
  phy.record.assign(440, 0);
  put32(phy.record.data(), 8, 0x100);
  const uint64_t usable = 0x1'2345'6789, largest = 0x1'2345'7000;
  std::memcpy(phy.record.data() + 48, &usable, 8);
  std::memcpy(phy.record.data() + 56, &largest, 8);
  cache.phys.push_back(phy);

  Firmware fw;
  fw.slices.push_back(SliceFixture{});  // handle 0x100, 32-bit size 10000
  SliceFixture other;
  other.handle = 0x200;
  fw.slices.push_back(other);
  FsaContainerStateOf(*fw.ctx()).configCache = &cache;
  struct Row {
    uint32_t options2, slice;
    uint64_t size, max;
  } rows[] = {{0, 0, 10000, 0}, {0x10, 0, usable, largest}, {0x10, 1, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.options2 << "/" << r.slice);
    fw.ctx()->supplementOptions2 = r.options2;
    uint64_t size = 1, max = 1, word1 = 1;
    uint32_t handle = 0;
    CT_GetSliceInfo(fw.ctx(), r.slice, &size, &max, &word1, &handle, nullptr, nullptr);
    EXPECT_EQ(size, r.size);
    EXPECT_EQ(max, r.max);
    EXPECT_EQ(word1, 0u);
  }
  FsaContainerStateOf(*fw.ctx()).configCache = nullptr;
}

}  // namespace partlist_test
