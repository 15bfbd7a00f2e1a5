// One row per one-command container wrapper: the request words it sends,
// and for each firmware command status the FSA status that comes out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/PauseResume.h"

namespace ctcommands_test {

using namespace fsatest;

using Call = std::function<FSA_STATUS(FSAAPI_CONTEXT*)>;

// A wrapper that raises: its raised status, else 1.
Call raising(std::function<void(FSAAPI_CONTEXT*)> f) {
  return [f](FSAAPI_CONTEXT* c) -> FSA_STATUS {
    try {
      f(c);
    } catch (const FsaRaised& r) {
      return r.status;
    }
    return 1;
  };
}

struct Row {
  const char* name;
  Call call;
  uint32_t code, p1, p2, p3;                            // request words
  std::vector<std::pair<uint32_t, FSA_STATUS>> statuses;  // command status in, FSA out
  bool invalidates = false;
};

std::vector<Row> rows() {
  uint32_t u = 0;
  return {
      {"SetDeviceCachePolicy", raising([](auto c) { CT_SetDeviceCachePolicy(c, 0x10002, 1); }), 203, 0x10002, 1, 0,
       {{218, 1}, {219, 12}, {226, 31}, {350, 701}, {351, 701}, {5, 37}}},
      {"GetDeviceCachePolicy", raising([](auto c) { int e; CT_GetDeviceCachePolicy(c, 7, &e); }), 204, 7, 0, 0,
       {{218, 1}, {219, 12}, {226, 31}, {1, 37}}},
      {"SetControllerDeviceCachePolicy", raising([](auto c) { CT_SetControllerDeviceCachePolicy(c, 1, 1); }), 238, 0,
       3, 0, {{218, 1}, {219, 12}, {226, 31}, {350, 6}, {351, 6}, {0, 37}}},
      {"GetControllerDeviceCachePolicy", raising([](auto c) { int a, b; CT_GetControllerDeviceCachePolicy(c, &a, &b); }),
       239, 0, 0, 0, {{218, 1}, {219, 12}, {226, 31}, {217, 37}}},
      {"ReadSWSector", raising([](auto c) { FSAAPI_SW_METADATA s; CT_ReadSWSector(c, 9, &s); }), 208, 9, 384, 0,
       {{218, 1}, {219, 12}, {226, 31}, {350, 6}, {351, 6}, {1, 37}}},
      {"WriteSWSector", raising([](auto c) { FSAAPI_SW_METADATA s; CT_WriteSWSector(c, 9, &s); }), 209, 9, 384, 0,
       {{218, 1}, {219, 12}, {226, 31}, {350, 6}, {351, 6}, {1, 37}}},
      {"CommitConfig", raising([](auto c) { CT_CommitConfig(c); }), 152, 0, 0, 0, {{218, 1}, {1, 37}}},
      {"ContainerParams", raising([](auto c) { uint8_t b[288]; CT_ContainerParams(c, b); }), 73, 0, 0, 0,
       {{192, 1}, {218, 117}}},
      {"GetMiscStatus", raising([](auto c) { uint8_t b[48]; CT_GetMiscStatus(c, b); }), 87, 0, 0, 0,
       {{205, 1}, {218, 118}}},
      {"ContainerParams500", [](auto c) { uint8_t b[216]; return CT_ContainerParams500(c, b); }, 217, 0, 0, 0,
       {{0, 1}, {218, 1}}},
      {"GetRaid6Options500", [](auto c) { uint8_t b[340]; return CT_GetRaid6Options500(c, b); }, 219, 0, 0, 0,
       {{0, 1}, {218, 1}}},
      {"AlarmGetState", raising([](auto c) { CT_AlarmGetState(c); }), 190, 1, 0, 0,
       {{1, 1}, {2, 7}, {4, 604}, {0, 6}, {218, 6}}},
      {"GetSerialNumber", raising([](auto c) { uint8_t b[8]; CT_GetSerialNumber(c, b); }), 13, 0, 0, 0,
       {{0, 1}, {99, 1}}},
      {"ReConfig", raising([](auto c) { CT_ReConfig(c, 2); }), 34, 2, 0, 0, {{0, 1}, {77, 1}}, true},
      {"ReadUserFlags", raising([](auto c) { uint16_t f; CT_ReadUserFlags(c, 3, &f); }), 107, 3, 0, 0,
       {{237, 1}, {236, 181}}},
      {"WriteUserFlags", raising([](auto c) { CT_WriteUserFlags(c, 3, 0x42); }), 106, 3, 0x42, 0,
       {{236, 1}, {237, 182}}},
      {"RemoveSnapshot", raising([](auto c) { CT_RemoveSnapshot(c, 4); }), 105, 4, 0, 0,
       {{234, 1}, {3, 42}, {1, 184}}, true},
      {"GetSnapshotInfo", raising([](auto c) { uint8_t b[96]; CT_GetSnapshotInfo(c, 4, b); }), 110, 4, 0, 0,
       {{262, 1}, {218, 219}}},
      {"MoveContainer", raising([](auto c) { CT_MoveContainer(c, 1, 2); }), 21, 1, 2, 0,
       {{64, 1}, {3, 42}, {60, 11}, {62, 11}, {61, 41}, {63, 41}, {218, 43}}, true},
      {"DestroyContainer", raising([](auto c) { CT_DestroyContainer(c, 5, 1, true); }), 17, 5, 1, 2,
       {{59, 1}, {3, 42}, {218, 44}}, true},
      {"DestroyContainer without the flag", raising([](auto c) { CT_DestroyContainer(c, 5, 1, false); }), 17, 5, 1,
       0, {{59, 1}}, true},
      {"SetMirrorDelay", raising([](auto c) { CT_SetMirrorDelay(c, 5, 30); }), 25, 5, 30, 0,
       {{0, 1}, {1, 41}, {218, 44}}},
      {"GetContainerDelay", raising([](auto c) { uint32_t d; CT_GetContainerDelay(c, 5, &d); }), 58, 5, 0, 0,
       {{0, 1}, {12, 1}}},
      {"AssignFailover", raising([](auto c) { CT_AssignFailover(c, 6, 11); }), 41, 6, 11, 2,
       {{82, 1}, {389, 610}, {218, 49}}},
      {"AssignFailover all containers", raising([](auto c) { CT_AssignFailover(c, 0x80000000, 11); }), 41,
       0x80000000, 11, 0, {{82, 1}}},
      {"ClearFailover", raising([](auto c) { CT_ClearFailover(c, 6, 11); }), 42, 6, 11, 2, {{82, 1}, {389, 49}}},
      {"GetFailover", raising([](auto c) { uint8_t b[260]; CT_GetFailover(c, 6, b); }), 43, 6, 2, 0,
       {{86, 1}, {218, 50}}},
      {"GetFailover all containers", raising([](auto c) { uint8_t b[260]; CT_GetFailover(c, 0x80000000, b); }), 43,
       0x80000000, 0, 0, {{86, 1}}},
      {"ReadData", [](auto c) -> FSA_STATUS { uint8_t b[512]; return CT_ReadData(c, b, 512, 8, 2) ? 1 : 0; }, 90,
       8, 2, 0, {{208, 1}, {218, 0}}},
      {"UnMirror", raising([](auto c) { CT_UnMirror(c, 7); }), 24, 7, 0, 0, {{89, 1}, {3, 42}, {218, 51}}, true},
      {"Split", raising([](auto c) { CT_Split(c, 7, 9); }), 30, 7, 9, 0x12346789, {{134, 1}, {3, 42}, {218, 54}},
       true},
      {"SplitTwo", raising([](auto c) { CT_SplitTwo(c, 7, 9); }), 31, 7, 9, 0x12346789,
       {{134, 1}, {3, 42}, {218, 54}}, true},
      {"MakeReadOnly", raising([](auto c) { CT_MakeReadOnly(c, 7); }), 51, 7, 0, 0, {{141, 1}, {218, 104}}},
      {"MakeReadWrite", raising([](auto c) { CT_MakeReadWrite(c, 7); }), 52, 7, 0, 0, {{141, 1}, {218, 105}}},
      {"ScrubContainer", raising([](auto c) { CT_ScrubContainer(c, 7); }), 61, 7, 0, 0,
       {{163, 1}, {166, 96}, {168, 41}, {176, 97}, {218, 98}}},
      {"Scrub2Container", raising([](auto c) { CT_Scrub2Container(c, 7); }), 67, 7, 0, 0,
       {{163, 1}, {166, 96}, {168, 41}, {176, 97}, {218, 98}}},
      {"CheckContainer", raising([](auto c) { CT_CheckContainer(c, 7); }), 141, 7, 0, 0,
       {{163, 1}, {166, 364}, {168, 41}, {176, 365}, {218, 366}}},
      {"Check2Container", raising([](auto c) { CT_Check2Container(c, 7); }), 142, 7, 0, 0,
       {{163, 1}, {166, 364}, {168, 41}, {176, 365}, {218, 366}}},
      {"FlushContainer", raising([](auto c) { CT_FlushContainer(c, 7); }), 143, 7, 0, 0, {{314, 1}, {218, 41}}},
      {"RestartMorph", raising([](auto c) { CT_RestartMorph(c, 7); }), 149, 7, 0, 0,
       {{253, 1}, {251, 323}, {252, 323}, {255, 324}, {256, 41}, {257, 325}, {258, 326}, {259, 327}, {260, 91},
        {261, 31}, {331, 496}, {332, 497}, {218, 323}}},
      {"LockDrainContainer", raising([](auto c) { CT_LockDrainContainer(c, 7); }), 133, 7, 0, 0,
       {{308, 1}, {218, 41}}},
      {"OfflineContainer", raising([](auto c) { CT_OfflineContainer(c, 7); }), 134, 7, 0, 0, {{309, 1}, {218, 365}}},
      {"Copy", raising([](auto c) { CT_Copy(c, 1, 2); }), 48, 1, 2, 0, {{24, 1}, {16, 101}, {17, 101}, {218, 102}}},
      {"LockContainer", raising([](auto c) { CT_LockContainer(c, 7); }), 50, 7, 0, 0, {{11, 1}, {13, 56}}},
      {"UnlockContainer", raising([](auto c) { CT_UnlockContainer(c, 7); }), 49, 7, 0, 0, {{13, 1}, {11, 57}}},
      {"PauseIo", raising([](auto c) { CT_PauseIo(c, 1, 2, 3); }), 65, 1, 2, 3, {{173, 1}, {432, 669}, {218, 115}}},
      {"ReleaseIo", raising([](auto c) { CT_ReleaseIo(c); }), 66, 0, 0, 0, {{174, 1}, {218, 116}}},
      {"UpdateCacheParms", [](auto c) { uint8_t b[28] = {}; return CT_UpdateCacheParms(c, 7, b); }, 111, 0, 0, 0,
       {{264, 1}, {218, 321}}},
      {"GetGlobalCacheStats", [](auto c) { uint8_t b[200]; return CT_GetGlobalCacheStats(c, 5, 200, b); }, 112, 0, 5,
       0, {{218, 1}, {264, 329}}},
      {"CacheToss", [&u](auto c) { u = 4; return CT_CacheToss(c, 7, &u); }, 132, 7, 4, 0, {{218, 1}, {219, 328}}},
      {"SetName", [](auto c) { return CT_SetName(c, 7, "data"); }, 131, 7, 0, 0, {{218, 1}, {219, 348}}},
      {"GetName", [](auto c) { char n[16]; return CT_GetName(c, 7, n); }, 130, 7, 0, 0, {{218, 1}, {219, 349}}},
      {"EnableRaid5", [](auto c) { return CT_EnableRaid5(c, 7, 0xABCD); }, 120, 7, 0xABCD, 0, {{287, 1}, {218, 404}}},
      {"CheckConflicts", [](auto c) -> FSA_STATUS { return CT_CheckConflicts(c, 9) == 0 ? 1 : 2; }, 153, 9, 0, 0,
       {{0, 1}, {1, 2}}},
      {"GetScsiMethod", [](auto c) -> FSA_STATUS { return static_cast<FSA_STATUS>(CT_GetScsiMethod(c)); }, 64, 0, 0,
       0, {{3, 3}, {2, 2}}},
      {"GetConfigAge", [](auto c) -> FSA_STATUS { return static_cast<FSA_STATUS>(CT_GetConfigAge(c)); }, 11, 0, 0, 0,
       {{0x51, 0x51}}},
  };
}

TEST(ContainerCommands, EveryWrapperSendsItsWordsAndMapsItsStatuses) {
  for (const Row& row : rows()) {
    for (const auto& [fw, expected] : row.statuses) {
      SCOPED_TRACE(std::string(row.name) + " status " + std::to_string(fw));
      ScopedFibDriver driver;
      OpenAdapter adapter;
      adapter.context().supplementFeatureBits = 0x8 | 0x10;
      std::vector<uint8_t> sent;
      driver.os().script = [&](unsigned long, uint8_t* b, size_t size) {
        sent.assign(b, b + size);
        const uint32_t code = le32(sent, 36);
        put32(b, 32, 0);
        put32(b, 36, code);
        put32(b, 40, fw);
        put32(b, 44, 0);
        put32(b, 48, 0);
        put32(b, 52, 0xFFFFFFFF);
        return 0;
      };
      EXPECT_EQ(row.call(&adapter.context()), expected);
      ASSERT_EQ(sent.size(), 512u);
      EXPECT_EQ(le16(sent, 4), 500);
      EXPECT_EQ(le32(sent, 32), 2u);
      EXPECT_EQ(le32(sent, 36), row.code);
      EXPECT_EQ(le32(sent, 40), row.p1);
      EXPECT_EQ(le32(sent, 44), row.p2);
      EXPECT_EQ(le32(sent, 48), row.p3);
      const bool stale = adapter.context().containerCacheStale;
      EXPECT_EQ(stale, row.invalidates && expected == 1) << "cache dropped";
    }
  }
}

TEST(ContainerCommands, ReleaseIoDropsTheCacheOnlyFor175) {
  for (uint32_t fw : {174u, 175u}) {
    ScopedFibDriver driver;
    OpenAdapter adapter;
    driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
      put32(b, 32, 0);
      put32(b, 40, fw);
      put32(b, 52, 0xFFFFFFFF);
      return 0;
    };
    CT_ReleaseIo(&adapter.context());
    EXPECT_EQ(adapter.context().containerCacheStale.load(), fw == 175);
  }
}

// Answers a scripted word 1 (FIB 44) with status 218.
struct WordDriver {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<std::vector<uint8_t>> sent;
  explicit WordDriver(uint32_t w1, uint32_t status = 218) {
    driver.os().script = [this, w1, status](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      put32(b, 32, 0);
      put32(b, 40, status);
      put32(b, 44, w1);
      put32(b, 52, 0xFFFFFFFF);
      return 0;
    };
  }
};

TEST(ContainerCommands, DeviceCachePolicyAnswerAboveTwoIsABadPacket) {
  for (const auto& [w1, expected] : std::vector<std::pair<uint32_t, FSA_STATUS>>{{0, 0}, {1, 1}, {2, 1}, {3, -37}}) {
    WordDriver d(w1);
    int enabled = -1;
    try {
      CT_GetDeviceCachePolicy(&d.adapter.context(), 1, &enabled);
      EXPECT_EQ(enabled, expected);
    } catch (const FsaRaised& r) {
      EXPECT_EQ(-r.status, expected);
    }
  }
}

TEST(ContainerCommands, SpareCommandsForAllContainersOnOldAdaptersUse99AndNoThirdWord) {
  WordDriver d(0, 82);
  d.adapter.context().supplementFeatureBits = 0;
  CT_AssignFailover(&d.adapter.context(), 0x80000000, 4);
  ASSERT_EQ(d.sent.size(), 1u);
  EXPECT_EQ(le32(d.sent[0], 40), 99u);
  EXPECT_EQ(le32(d.sent[0], 48), 0u);
  CT_ClearFailover(&d.adapter.context(), 100, 4);
  EXPECT_EQ(d.sent.size(), 1u) << "container 100 sends nothing";
}

TEST(ContainerCommands, SwSectorWithoutCandidateSparesSendsNothing) {
  WordDriver d(0);
  FSAAPI_SW_METADATA s;
  try {
    CT_ReadSWSector(&d.adapter.context(), 1, &s);
    FAIL();
  } catch (const FsaRaised& r) {
    EXPECT_EQ(r.status, 31);
  }
  EXPECT_EQ(CT_IsCandidateSpare(&d.adapter.context(), 1), 0);
  EXPECT_TRUE(d.sent.empty());
}

TEST(ContainerCommands, CandidateSpareOnAnUnsignedSectorWritesAFreshSector) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  adapter.context().supplementFeatureBits = 0x8;
  std::vector<std::vector<uint8_t>> sent;
  driver.os().script = [&](unsigned long, uint8_t* b, size_t size) {
    sent.emplace_back(b, b + size);
    put32(b, 32, 0);
    put32(b, 40, 218);
    put32(b, 52, 0xFFFFFFFF);
    for (int k = 0; k < 384; ++k) b[64 + k] = 0x5A;  // no signature
    return 0;
  };
  EXPECT_EQ(CT_IsCandidateSpare(&adapter.context(), 3), 0);
  CT_SetCandidateSpare(&adapter.context(), 3);
  ASSERT_EQ(sent.size(), 3u);
  const std::vector<uint8_t>& w = sent[2];
  EXPECT_EQ(le32(w, 36), 209u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.data() + 64), 12), std::string("FsAaPiFuN:)\0", 12));
  EXPECT_EQ(le32(w, 64 + 12), 1u);
  EXPECT_EQ(le32(w, 64 + 16), 4u);
  EXPECT_EQ(le32(w, 64 + 20), 1u);
  for (int k = 24; k < 384; ++k) ASSERT_EQ(w[64 + k], 0) << k;
}

TEST(ContainerCommands, PhysicalDeviceOperationAnswerLongerThanTheCallersRoomCopiesNothing) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  adapter.context().setLargeFibs(true);
  driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
    put32(b, 32, 0);
    put32(b, 40, 218);
    put32(b, 52, 0xFFFFFFFF);
    put32(b, 64 + 4, 3);
    put32(b, 64 + 8, 0xA);
    return 0;
  };
  uint32_t handles[2] = {1, 2};
  uint32_t count = 2;
  EXPECT_EQ(CT_VelkIoPhyDevOp(&adapter.context(), 1, handles, &count, false), 5);
  EXPECT_EQ(handles[0], 1u);
  EXPECT_EQ(count, 2u);
}

TEST(ContainerCommands, SliceFailoverCountCountsBothSpareMarks) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
    put32(b, 32, 0);
    put32(b, 40, 208);
    put32(b, 52, 0xFFFFFFFF);
    put32(b, 64 + 0, 0x1FA11FA1);
    put32(b, 64 + 8, 0x92755);
    put32(b, 64 + 16, 0x1234);
    put32(b, 64 + 20, 0x1FA11FA1);  // second word of an entry: not counted
    return 0;
  };
  EXPECT_EQ(CT_GetSliceFailoverCount(&adapter.context(), 4), 2);
}

TEST(ContainerCommands, TypeConversions) {
  const int fsa[] = {0, 3, 1, 2, 4, 22, 22, 22, 21, 22, 22, 22, 22, 22, 22, 34, 22, 40, 45, 22};
  for (uint32_t t = 0; t < 20; ++t) EXPECT_EQ(CT_GetFsaCtrType(t), fsa[t]) << t;
  const int ld[] = {3, 3, 2, 1, 13, 40, 22, 4, 26, 34, 35, 45, 50, 45, 50, 55, 22};
  for (uint32_t t = 0; t < 17; ++t) EXPECT_EQ(CT_ConvertVelkIoLogDevType(t), ld[t]) << t;
}

TEST(ContainerCommands, UpdateEventsOncePerContextAndOnlyForWriteModes) {
  for (FSA_ACCESS mode : {FSA_ACC_READ_ONLY, FSA_ACC_READ_WRITE, FSA_ACC_LL_READ_WRITE, FSA_ACC_UTILITY}) {
    WordDriver d(0);
    d.adapter.context().accessMode = mode;
    CT_UpdateEvents(&d.adapter.context());
    CT_UpdateEvents(&d.adapter.context());
    const size_t expected = (mode == FSA_ACC_READ_WRITE || mode == FSA_ACC_LL_READ_WRITE) ? 1 : 0;
    ASSERT_EQ(d.sent.size(), expected) << mode;
    if (expected) EXPECT_EQ(le32(d.sent[0], 36), 155u);
  }
}

}  // namespace ctcommands_test
