// Online and offline logical-device lists, their renumbering, and the
// container record of old and new firmware.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerState.h"

namespace ctlists_test {

using namespace fsatest;

// A firmware that answers by command code; each answer writes the status
// words and the data at FIB 64.
struct Reply {
  uint32_t vm = 0, status = 218, w1 = 0, w2 = 0;
  std::vector<uint8_t> data;
};
using Responder = std::function<Reply(uint32_t code, uint32_t p1, uint32_t p2)>;

struct Firmware {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_WRITE, true};
  std::vector<uint32_t> codes;
  explicit Firmware(Responder respond) {
    adapter.context().supplementFeatureBits = 0x200;
    driver.os().script = [this, respond](unsigned long, uint8_t* b, size_t size) {
      uint32_t code, p1, p2;
      std::memcpy(&code, b + 36, 4);
      std::memcpy(&p1, b + 40, 4);
      std::memcpy(&p2, b + 44, 4);
      codes.push_back(code);
      const Reply r = respond(code, p1, p2);
      put32(b, 32, r.vm);
      put32(b, 36, code);
      put32(b, 40, r.status);
      put32(b, 44, r.w1);
      put32(b, 48, r.w2);
      put32(b, 52, 0xFFFFFFFF);
      for (size_t k = 0; k < r.data.size() && 64 + k < size; ++k) b[64 + k] = r.data[k];
      return 0;
    };
  }
  FSAAPI_CONTEXT* ctx() { return &adapter.context(); }
};

std::vector<uint8_t> words(std::initializer_list<uint32_t> ws) {
  std::vector<uint8_t> out;
  for (uint32_t w : ws) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(w >> (8 * k)));
  }
  return out;
}

std::vector<uint8_t> logDev(uint32_t handle, uint32_t number, uint32_t flags1 = 0) {
  std::vector<uint8_t> r(432, 0);
  put32(r.data(), 16, handle);
  put32(r.data(), 20, number);
  put32(r.data(), 88, flags1);
  return r;
}

TEST(ContainerLists, WithoutTheLogicalDeviceCommandSet) {
  Firmware fw([](uint32_t, uint32_t, uint32_t) { return Reply{0, 64}; });
  fw.ctx()->supplementFeatureBits = 0;
  EXPECT_EQ(CT_GetContainerList(fw.ctx(), 0), 0u);
  EXPECT_EQ(CT_UpdateContainerLists(fw.ctx()), 31);
  EXPECT_EQ(fw.codes, (std::vector<uint32_t>{4})) << "only the slot count is read, once";
  EXPECT_EQ(fw.ctx()->containerCount, 64u);
}

TEST(ContainerLists, ListResultsInAnswerWord2) {
  const std::vector<std::pair<uint32_t, FSA_STATUS>> cases = {{218, 1}, {219, 12}, {226, 6}, {5, 37}};
  for (const auto& [result, expected] : cases) {
    Firmware fw([result](uint32_t, uint32_t, uint32_t) {
      return Reply{0, 0, 0, result, words({9, 2, 0, 1})};
    });
    fw.ctx()->containerCount = 8;
    FSA_STATUS got = 1;
    uint32_t n = 0;
    try {
      n = CT_GetContainerList(fw.ctx(), 0);
    } catch (const FsaRaised& r) {
      got = r.status;
    }
    EXPECT_EQ(got, expected) << result;
    EXPECT_EQ(FsaContainerStateOf(*fw.ctx()).onlineList.size(), expected == 1 ? 2u : 0u);
    if (expected == 1) EXPECT_EQ(n, 2u);
    ASSERT_EQ(fw.codes.size(), 1u);
  }
}

TEST(ContainerLists, WrongListTypeIs7AndCountIsCappedAtTheSlots) {
  Firmware fw([](uint32_t, uint32_t, uint32_t) { return Reply{0, 0, 0, 218, words({9, 5, 0, 1, 2, 3, 4})}; });
  fw.ctx()->containerCount = 3;
  try {
    CT_GetContainerList(fw.ctx(), 2);
    FAIL();
  } catch (const FsaRaised& r) {
    EXPECT_EQ(r.status, 7);
  }
  EXPECT_EQ(CT_GetContainerList(fw.ctx(), 0), 3u);
  EXPECT_EQ(FsaContainerStateOf(*fw.ctx()).onlineList, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(ContainerLists, OfflineContainersSharingAnOnlineNumberAreRenumbered) {
  // Online: containers 0 and 2. Offline: handles 0xA0 (number 2), 0xA1
  // (number 2), 0xA2 (number 1, its own), 0xA3 (a Quickstow cache device
  // with number 0: left alone).
  Firmware fw([](uint32_t code, uint32_t p1, uint32_t p2) -> Reply {
    if (code == 229) return p1 == 0 ? Reply{0, 0, 0, 218, words({7, 2, 0, 2})}
                                    : Reply{0, 0, 0, 218, words({7, 4, 0xA0, 0xA1, 0xA2, 0xA3})};
    if (code == 165) return Reply{0, 218, 0x1000 + p1};
    if (code == 234) {
      EXPECT_EQ(p2, 1u);
      if (p1 == 0xA0) return Reply{0, 218, 0, 218, logDev(0xA0, 2)};
      if (p1 == 0xA1) return Reply{0, 218, 0, 218, logDev(0xA1, 2)};
      if (p1 == 0xA2) return Reply{0, 218, 0, 218, logDev(0xA2, 1)};
      return Reply{0, 218, 0, 218, logDev(0xA3, 0, 0x400000)};
    }
    return Reply{};
  });
  fw.ctx()->containerCount = 16;
  ASSERT_EQ(CT_UpdateContainerLists(fw.ctx()), 1);
  const FsaContainerState& s = FsaContainerStateOf(*fw.ctx());
  auto numberOf = [&](size_t i) { return le32(s.offlineRecords[i], 20); };
  EXPECT_EQ(numberOf(0), 3u) << "lowest number used by neither online (0, 2) nor offline (2, 1, 0)";
  EXPECT_EQ(numberOf(1), 4u);
  EXPECT_EQ(numberOf(2), 1u);
  EXPECT_EQ(numberOf(3), 0u);
  EXPECT_EQ(s.onlineUids, (std::vector<uint32_t>{0x1000, 0x1002}));
  EXPECT_EQ(CT_FindCtrNumFromHandle(fw.ctx(), 0x1002), 2);
  EXPECT_EQ(CT_FindCtrNumFromHandle(fw.ctx(), 0xA1), 4);
  EXPECT_EQ(CT_FindCtrNumFromHandle(fw.ctx(), 0x5555), -1);
}

TEST(ContainerLists, AnOfflineRecordThatCannotBeReadIsAllFF) {
  Firmware fw([](uint32_t code, uint32_t p1, uint32_t) -> Reply {
    if (code == 229) return p1 == 0 ? Reply{0, 0, 0, 218, words({7, 0})} : Reply{0, 0, 0, 218, words({7, 1, 0xA0})};
    return Reply{0, 218, 0, 219, logDev(0xA0, 5)};
  });
  fw.ctx()->containerCount = 4;
  ASSERT_EQ(CT_UpdateContainerLists(fw.ctx()), 1);
  const auto& rec = FsaContainerStateOf(*fw.ctx()).offlineRecords.at(0);
  for (uint8_t b : rec) ASSERT_EQ(b, 0xFF);
}

TEST(ContainerRecord, NewFirmwareAnswersTheWholeRecord) {
  for (const auto& [members, status, exists] :
       std::vector<std::tuple<uint32_t, uint32_t, bool>>{{2, 4, true}, {0, 4, false}, {0, 5, true}, {0, 6, true}}) {
    std::vector<uint8_t> rec(1160, 0);
    put32(rec.data(), 0, members);
    Firmware fw([&](uint32_t, uint32_t, uint32_t) { return Reply{0, status, 0, 0, rec}; });
    cttype out{};
    uint32_t st = 0;
    EXPECT_EQ(CT_GetContainer(fw.ctx(), 3, &out, &st), exists);
    EXPECT_EQ(st, status);
    EXPECT_EQ(fw.codes, (std::vector<uint32_t>{178}));
  }
}

TEST(ContainerRecord, OldFirmwareRecordIsConverted) {
  // Old record: byte k holds k % 251 + 1 (so no word is zero).
  std::vector<uint8_t> old(708);
  for (size_t k = 0; k < old.size(); ++k) old[k] = static_cast<uint8_t>(k % 251 + 1);
  Firmware fw([&](uint32_t code, uint32_t, uint32_t) {
    if (code == 178) return Reply{1};  // VM status: no such command
    return Reply{0, 4, 0, 0, old};
  });
  fw.ctx()->supplementFeatureBits = 0;
  cttype out;
  std::memset(out.bytes, 0xEE, sizeof out.bytes);
  uint32_t st = 0;
  EXPECT_TRUE(CT_GetContainer(fw.ctx(), 3, &out, &st));
  EXPECT_EQ(fw.codes, (std::vector<uint32_t>{178, 5}));
  auto at = [&](size_t o) { return out.bytes[o]; };
  for (size_t k = 0; k < 8; ++k) EXPECT_EQ(at(k), old[k]) << k;
  for (size_t k = 8; k < 12; ++k) EXPECT_EQ(at(k), 0) << k;
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(at(12 + k), old[8 + k]);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(at(16 + k), old[140 + k]);
  for (size_t k = 0; k < 128; ++k) EXPECT_EQ(at(20 + k), old[12 + k]);
  for (size_t k = 148; k < 532; ++k) ASSERT_EQ(at(k), 0) << k;
  for (size_t k = 0; k < 564; ++k) ASSERT_EQ(at(532 + k), old[144 + k]) << k;
  for (size_t k = 1096; k < 1160; ++k) ASSERT_EQ(at(k), 0xEE) << k;
}

TEST(ContainerRecord, FailuresOfTheNewCommand) {
  // With supplement bit 0x10 a failure means "no container"; without it a
  // 37 from both commands too; a transport failure is raised.
  {
    Firmware fw([](uint32_t, uint32_t, uint32_t) { return Reply{1}; });
    fw.ctx()->supplementFeatureBits = 0x10;
    cttype out{};
    EXPECT_FALSE(CT_GetContainer(fw.ctx(), 3, &out, nullptr));
    EXPECT_EQ(fw.codes.size(), 1u);
  }
  {
    Firmware fw([](uint32_t, uint32_t, uint32_t) { return Reply{1}; });
    fw.ctx()->supplementFeatureBits = 0;
    cttype out{};
    EXPECT_FALSE(CT_GetContainer(fw.ctx(), 3, &out, nullptr));
    EXPECT_EQ(fw.codes, (std::vector<uint32_t>{178, 5}));
  }
  {
    Firmware fw([](uint32_t, uint32_t, uint32_t) { return Reply{10013}; });
    fw.ctx()->supplementFeatureBits = 0;
    cttype out{};
    try {
      CT_GetContainer(fw.ctx(), 3, &out, nullptr);
      FAIL();
    } catch (const FsaRaised& r) {
      EXPECT_EQ(r.status, 689);
    }
  }
}

TEST(ContainerSerial, UnknownHandleAndAbsentContainer) {
  EXPECT_EQ(CT_GetContainerSerialNumber(fsaHandleFromValue(0x9999), 1, nullptr), 11);
  for (const auto& [status, expected] : std::vector<std::pair<uint32_t, FSA_STATUS>>{{218, 1}, {12, 11}, {194, 11}}) {
    Firmware fw([&](uint32_t, uint32_t, uint32_t) { return Reply{0, status, 0xBEEF}; });
    uint32_t serial = 0;
    EXPECT_EQ(CT_GetContainerSerialNumber(fw.adapter.handle(), 4, &serial), expected);
    if (expected == 1) EXPECT_EQ(serial, 0xBEEFu);
  }
}

TEST(Generation, IsTheConfigurationAge) {
  uint32_t age = 5;
  Firmware fw([&](uint32_t, uint32_t, uint32_t) { return Reply{0, age}; });
  tag_FSA_GENERATION g;
  CT_GetGenerationId(fw.ctx(), &g);
  EXPECT_EQ(g.age, 5u);
  EXPECT_TRUE(CT_IsGenerationCurrent(fw.ctx(), g));
  age = 6;
  EXPECT_FALSE(CT_IsGenerationCurrent(fw.ctx(), g));
  EXPECT_EQ(fw.codes, (std::vector<uint32_t>{11, 11, 11}));
}

}  // namespace ctlists_test
