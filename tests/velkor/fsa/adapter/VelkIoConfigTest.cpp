// The configuration cache of the logical/physical device command set, read
// at open and refreshed entry by entry.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/fsa/adapter/AdapterFixture.h"
#include "velkor/fsa/adapter/OpenAdapter.h"
#include "velkor/fsa/adapter/VelkIoConfig.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace {

using namespace testsupport;

constexpr uint32_t kOk = 218;

std::vector<uint8_t> phyRecord(uint32_t handle) {
  std::vector<uint8_t> b(440, 0);
  common::ByteWriter(b).u32le(8, handle);
  return b;
}

std::vector<uint8_t> logRecord(uint32_t hLogDev, int32_t parent, uint32_t children, uint64_t uid,
                               uint32_t raid = 5) {
  std::vector<uint8_t> b(432, 0);
  common::ByteWriter w(b);
  w.u32le(16, hLogDev);
  w.u32le(20, hLogDev & 0xFF);
  w.u64le(24, uid);
  w.u32le(48, raid);
  w.u32le(52, static_cast<uint32_t>(parent));
  w.u32le(56, children);
  return b;
}

std::vector<uint8_t> list(const std::vector<uint32_t>& handles, size_t countOffset, size_t first) {
  std::vector<uint8_t> b(first + 4 * handles.size(), 0);
  common::ByteWriter w(b);
  w.u32le(countOffset, static_cast<uint32_t>(handles.size()));
  for (size_t i = 0; i < handles.size(); ++i) w.u32le(first + 4 * i, handles[i]);
  return b;
}

// Two drives; A (top, two segments: one per drive), B (under A), C (its
// parent is missing, one segment), D (top, no handle).
struct Config {
  std::map<uint32_t, std::vector<uint8_t>> logical = {
      {0x10, logRecord(0x10, -1, 2, 0xA)},
      {0x20, logRecord(0x20, 0x10, 0, 0xB)},
      {0x30, logRecord(0x30, 0x99, 1, 0xC)},
      {0x40, logRecord(0, -1, 1, 0xD)},
  };
  std::map<uint32_t, std::vector<uint32_t>> segments = {
      {0x10, {0x01000005, 0x01000006}}, {0x30, {0x01000006}}, {0x20, {}}};
  // Offline devices: list B's handles and the records command 234 gives for
  // them with 1 in its second word.
  std::map<uint32_t, std::vector<uint8_t>> offline;
  uint32_t phyCountWord = 2;
};

ScriptedAdapter velkIoAdapter(const Config& c) {
  ScriptedAdapter a = healthyAdapter();
  a.fibReplies[706] = healthySupplement(1u << 9, 1u << 3);
  a.ctByArgument = [c](uint32_t command, uint32_t p1, uint32_t p2, ScriptedCt* out) {
    if (command != 247 && command != 248 && command != 229 && command != 234 && command != 249) {
      return false;
    }
    out->p1 = 0;
    out->p3 = kOk;
    switch (command) {
      case 247: {
        out->data = list({0x01000005, 0x01000006}, 0, 4);
        common::ByteWriter(out->data).u32le(0, c.phyCountWord);
        return true;
      }
      case 248:
        out->data = phyRecord(p1);
        return true;
      case 229: {
        std::vector<uint32_t> offline;
        for (const auto& [handle, record] : c.offline) offline.push_back(handle);
        out->data = p1 == 0 ? list({0x10, 0x20, 0x30, 0x40}, 4, 8) : list(offline, 4, 8);
        return true;
      }
      case 234: {
        const auto& records = p2 == 1 ? c.offline : c.logical;
        auto it = records.find(p1);
        if (it == records.end() || p2 > 1) {
          out->p3 = 219;
          return true;
        }
        out->data = it->second;
        return true;
      }
      case 249: {
        auto it = c.segments.find(p1);
        const std::vector<uint32_t> s = it == c.segments.end() ? std::vector<uint32_t>{} : it->second;
        out->data.assign(8 + 32 * s.size(), 0);
        common::ByteWriter w(out->data);
        w.u32le(4, static_cast<uint32_t>(s.size()));
        for (size_t i = 0; i < s.size(); ++i) w.u32le(8 + 32 * i, s[i]);
        return true;
      }
      default:
        return false;
    }
  };
  return a;
}

FsaHandle openRo() {
  FsaHandle h = nullptr;
  EXPECT_EQ(FsaOpenAdapter2A("kel0", nullptr, 20884, 0, 1, nullptr, nullptr, &h, nullptr, 1), 1);
  return h;
}

TEST(VelkIoConfig, WithoutTheCommandSetNothingIsSent) {
  KelMachine m;
  m.os().adapters[0] = healthyAdapter();
  FsaHandle h = openRo();
  FSAAPI_CONTEXT* c = UtilGetContextFromHandle(h);
  m.os().clearLog();
  EXPECT_EQ(GetVelkIoConfig(c), 31);
  EXPECT_EQ(GetSingleLogDevConfig(c, 0x10), 31);
  EXPECT_EQ(GetSinglePhyDevConfig(c, 0x01000005, 1), 31);
  EXPECT_EQ(velkIoConfigOf(c), nullptr);
  EXPECT_TRUE(m.os().log.empty());
  FsaCloseAdapter(h);
}

TEST(VelkIoConfig, FullReadAtOpenBuildsTheTree) {
  KelMachine m;
  m.os().adapters[0] = velkIoAdapter(Config{});
  FsaHandle h = openRo();
  FsaVelkIoAdapterConfig* cache = velkIoConfigOf(UtilGetContextFromHandle(h));
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->physical().size(), 2u);
  ASSERT_EQ(cache->topLevel().size(), 2u);     // A and D
  ASSERT_EQ(cache->secondLevel().size(), 2u);  // B and C
  const FsaVelkIoLogDevInfo& a = *cache->topLevel()[0];
  EXPECT_EQ(a.hLogDev(), 0x10u);
  ASSERT_EQ(a.children.size(), 1u);
  EXPECT_EQ(a.children[0]->hLogDev(), 0x20u);
  EXPECT_EQ(a.children[0]->parent, &a);
  ASSERT_EQ(a.segments.size(), 2u);
  EXPECT_EQ(a.segments[1]->phyDev, cache->physical()[1].get());
  const FsaVelkIoLogDevInfo& orphan = *cache->secondLevel()[1];
  EXPECT_EQ(orphan.parent, nullptr);
  EXPECT_EQ(orphan.segments.size(), 1u);  // read although its parent is missing
  EXPECT_EQ(cache->physical()[1]->segments.size(), 2u);  // from A and from C
  EXPECT_TRUE(cache->topLevel()[1]->segments.empty());   // no handle: not asked
  const std::string error = m.machine().hostFile("/var/log/fsaerror.txt");
  EXPECT_NE(error.find("(*lit)->hLogDev = 0"), std::string::npos);
  EXPECT_NE(error.find("(*lit)->raidType = 5"), std::string::npos);
  // Segments are read for every top-level device and every second-level one
  // without children of its own: A, B and C; never D, which has no handle.
  long segmentReads = 0;
  for (const auto& line : m.os().log) segmentReads += line == "CT 249";
  EXPECT_EQ(segmentReads, 3);
  FsaCloseAdapter(h);
}

// The offline records come from the container layer's list refresh: an
// offline device whose container number an online one already uses is given
// the lowest free number before it joins the cache.
TEST(VelkIoConfig, OfflineRecordsJoinTheCacheRenumbered) {
  KelMachine m;
  Config config;
  config.offline[0x50] = logRecord(0x50, -1, 0, 0xE);
  common::ByteWriter(config.offline[0x50]).u32le(20, 0x20);  // taken by B
  config.offline[0x60] = logRecord(0x60, 0x10, 0, 0xF);     // number 0x60: free
  m.os().adapters[0] = velkIoAdapter(config);
  FsaHandle h = openRo();
  FsaVelkIoAdapterConfig* cache = velkIoConfigOf(UtilGetContextFromHandle(h));
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->topLevel().size(), 3u);     // A, D and E
  ASSERT_EQ(cache->secondLevel().size(), 3u);  // B, C and F
  const FsaVelkIoLogDevInfo& e = *cache->topLevel()[2];
  EXPECT_EQ(e.uid(), 0xEu);
  EXPECT_EQ(e.containerNum(), 0u);
  EXPECT_TRUE(e.segments.empty());  // neither linked nor given segments
  const FsaVelkIoLogDevInfo& f = *cache->secondLevel()[2];
  EXPECT_EQ(f.uid(), 0xFu);
  EXPECT_EQ(f.containerNum(), 0x60u);
  EXPECT_EQ(f.parent, nullptr);
  EXPECT_EQ(cache->topLevel()[0]->children.size(), 1u);
  FsaCloseAdapter(h);
}

TEST(VelkIoConfig, RefreshingKeepsEveryLinkOnce) {
  KelMachine m;
  m.os().adapters[0] = velkIoAdapter(Config{});
  FsaHandle h = openRo();
  FSAAPI_CONTEXT* c = UtilGetContextFromHandle(h);
  EXPECT_EQ(GetSingleLogDevConfig(c, 0x10), 1);
  EXPECT_EQ(GetSingleLogDevConfig(c, 0x10), 1);
  FsaVelkIoAdapterConfig* cache = velkIoConfigOf(c);
  EXPECT_EQ(cache->topLevel()[0]->children.size(), 1u);
  EXPECT_EQ(cache->topLevel()[0]->segments.size(), 2u);
  EXPECT_EQ(cache->physical()[1]->segments.size(), 2u);
  EXPECT_EQ(cache->secondLevel()[0]->parent, cache->topLevel()[0].get());
  // A position past the list changes nothing and succeeds.
  EXPECT_EQ(GetSinglePhyDevConfig(c, 0x01000009, 5), 1);
  EXPECT_EQ(cache->physical()[1]->handle(), 0x01000006u);
  EXPECT_EQ(GetSinglePhyDevConfig(c, 0x01000009, 2), 1);
  EXPECT_EQ(cache->physical()[1]->handle(), 0x01000009u);
  EXPECT_EQ(cache->physical()[1]->segments.size(), 2u);  // carried over, nothing dangling
  EXPECT_EQ(cache->topLevel()[0]->segments[1]->phyDev, cache->physical()[1].get());
  EXPECT_EQ(GetSingleLogDevConfig(c, 0x77), 12);  // 219: not found
  FsaCloseAdapter(h);
}

TEST(VelkIoConfig, PhysicalListIsCutAt1024) {
  KelMachine m;
  Config config;
  config.phyCountWord = 2000;
  m.os().adapters[0] = velkIoAdapter(config);
  FsaHandle h = openRo();
  FSAAPI_CONTEXT* c = UtilGetContextFromHandle(h);
  m.os().clearLog();
  EXPECT_EQ(GetPhysicalDeviceCount(c), 1024u);
  EXPECT_EQ(m.os().log, (std::vector<std::string>{"CT 247"}));
  EXPECT_EQ(velkIoConfigOf(c)->physical().size(), 1024u);
  FsaCloseAdapter(h);
}

}  // namespace
