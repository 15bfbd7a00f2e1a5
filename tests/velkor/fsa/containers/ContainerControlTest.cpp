// Force-online with the enhanced enable command (request layout, answer
// mapping), the exchange of a container with container 0 and its undoing,
// committing the configuration.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/velkor/fsa/containers/CreationFirmware.h"
#include "velkor/fsa/containers/ContainerControl.h"
#include "velkor/fsa/containers/ContainerState.h"

namespace creation_test {
namespace control_test {

TEST(ForceOnline, RequestLayout) {
  Firmware f;
  f.statusFor[224] = 287;
  FsaContainerState& s = FsaContainerStateOf(f.adapter.context());
  s.offlineAge = 0x5151;
  s.offlineList = {0xA00004};
  uint32_t value = 0, age = 0;
  auto inner = f.driver.os().script;
  f.driver.os().script = [&, inner](unsigned long request, uint8_t* b, size_t size) {
    std::memcpy(&value, b + 52, 4);
    std::memcpy(&age, b + 56, 4);
    return inner(request, b, size);
  };
  tag_FSA_CONTAINER id{4, 0xA00004, kSerial};
  ASSERT_EQ(FsaContainerForceOnline(f.adapter.handle(), &id, 3, 9), 1);
  EXPECT_EQ(value, 9u);
  EXPECT_EQ(age, 0x5151u);
  const auto sent = f.sentOf(224);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->request, FSACTL_SENDFIB) << "a 512-byte FIB";
  EXPECT_EQ(sent[0]->sizeField, 480);
  EXPECT_EQ(sent[0]->params[0], 4u);
  EXPECT_EQ(sent[0]->params[1], 0xA00004u);
  EXPECT_EQ(sent[0]->params[2], 3u);
  EXPECT_EQ(f.sent.size(), 1u) << "the offline list is known: not read again";
}

TEST(ForceOnline, AnswersMapped) {
  struct Case {
    uint32_t status;
    FSA_STATUS result;
  };
  const Case cases[] = {{287, 1},   {390, 613}, {391, 612}, {392, 614}, {393, 11}, {394, 618},
                        {395, 616}, {396, 615}, {397, 617}, {400, 6},   {0, 6}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.status);
    Firmware f;
    f.statusFor[224] = k.status;
    tag_FSA_CONTAINER id{4, 0xA00004, kSerial};
    EXPECT_EQ(FsaContainerForceOnline(f.adapter.handle(), &id, 1, 0), k.result);
  }
}

TEST(ForceOnline, BadAnswersAndRefusals) {
  tag_FSA_CONTAINER id{4, 0xA00004, kSerial};
  {
    Firmware f;
    EXPECT_EQ(FsaContainerForceOnline(f.adapter.handle(), &id, 0, 5), 7);
    EXPECT_TRUE(f.sent.empty());
  }
  {
    Firmware f;
    f.ctx()->accessMode = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaContainerForceOnline(f.adapter.handle(), &id, 1, 5), 122);
    EXPECT_TRUE(f.sent.empty());
  }
  // A VM status other than 0: 37; a wrong echo: 38.
  for (const auto& [vm, echo, result] : std::vector<std::tuple<uint32_t, uint32_t, FSA_STATUS>>{
           {1, 224, 37}, {0, 223, 38}}) {
    Firmware f;
    auto inner = f.driver.os().script;
    f.driver.os().script = [inner, vm = vm, echo = echo](unsigned long request, uint8_t* b, size_t size) {
      const int rc = inner(request, b, size);
      put32(b, 32, vm);
      put32(b, 36, echo);
      put32(b, 40, 287);
      return rc;
    };
    EXPECT_EQ(FsaContainerForceOnline(f.adapter.handle(), &id, 1, 5), result);
  }
}

// Containers 0 and 5 exist; every exchange (command 21) answers 64 unless
// the failing call is reached.
struct Swap : Firmware {
  std::vector<std::pair<uint32_t, uint32_t>> exchanges;
  int failAt = 0;  // 1-based exchange that is refused (status 60: 11)
  explicit Swap(bool zeroExists = true) {
    parts.push_back(Part{0, 1000, 5000, 5});
    container(5, 4, {1});
    if (zeroExists) {
      parts.push_back(Part{1, 1000, 5000, 0});
      container(0, 4, {2});
    }
    auto inner = driver.os().script;
    driver.os().script = [this, inner](unsigned long request, uint8_t* b, size_t size) {
      uint32_t code, p1, p2;
      std::memcpy(&code, b + 36, 4);
      std::memcpy(&p1, b + 40, 4);
      std::memcpy(&p2, b + 44, 4);
      const int rc = inner(request, b, size);
      if (code == 21) {
        exchanges.push_back({p1, p2});
        put32(b, 40, static_cast<int>(exchanges.size()) == failAt ? 60 : 64);
      }
      return rc;
    };
  }
};

TEST(SwapDrives, ThreeExchangesThroughAFreeNumber) {
  Swap f;
  tag_FSA_CONTAINER id{5, 0xA00005, kSerial};
  ASSERT_EQ(FsaContainerSwapDrives(f.adapter.handle(), &id), 1);
  // The highest free number below the 32 visible ones is 31.
  EXPECT_EQ(f.exchanges, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 31}, {5, 0}, {31, 5}}));
}

TEST(SwapDrives, SimpleCases) {
  {
    Swap f;
    tag_FSA_CONTAINER zero{0, 0xA00000, kSerial};
    EXPECT_EQ(FsaContainerSwapDrives(f.adapter.handle(), &zero), 1);
    EXPECT_TRUE(f.sent.empty());
  }
  {
    Swap f(false);
    tag_FSA_CONTAINER id{5, 0xA00005, kSerial};
    EXPECT_EQ(FsaContainerSwapDrives(f.adapter.handle(), &id), 1);
    EXPECT_EQ(f.exchanges, (std::vector<std::pair<uint32_t, uint32_t>>{{5, 0}}));
  }
  {
    Swap f;
    for (uint32_t n = 1; n < 32; ++n)
      if (n != 5) f.container(n, 4, {1});
    tag_FSA_CONTAINER id{5, 0xA00005, kSerial};
    EXPECT_EQ(FsaContainerSwapDrives(f.adapter.handle(), &id), 17);
    EXPECT_TRUE(f.exchanges.empty());
  }
}

TEST(SwapDrives, AFailedExchangeIsUndone) {
  struct Case {
    int failAt;
    std::vector<std::pair<uint32_t, uint32_t>> exchanges;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1, {{0, 31}}, {}},
      {2, {{0, 31}, {5, 0}, {31, 0}}, {"Swap back ctr #31 to ctr #0, Status: 1"}},
      {3,
       {{0, 31}, {5, 0}, {31, 5}, {0, 5}, {31, 0}},
       {"Swap back ctr #0 to ctr #5, Status: 1", "Swap back ctr #31 to ctr #0, Status: 1"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.failAt);
    Swap f;
    f.driver.createLog("fsaapi.txt");
    f.failAt = k.failAt;
    tag_FSA_CONTAINER id{5, 0xA00005, kSerial};
    EXPECT_EQ(FsaContainerSwapDrives(f.adapter.handle(), &id), 11);
    EXPECT_EQ(f.exchanges, k.exchanges);
    const std::string log = f.driver.logFile("fsaapi.txt");
    size_t found = 0;
    for (size_t at = log.find("Swap back"); at != std::string::npos; at = log.find("Swap back", at + 1)) ++found;
    EXPECT_EQ(found, k.lines.size());
    for (const std::string& line : k.lines) EXPECT_NE(log.find(line + "\n"), std::string::npos) << log;
  }
}

TEST(CommitConfiguration, SendsTheCommit) {
  Firmware f;
  f.statusFor[152] = 218;
  EXPECT_EQ(FsaCommitDriveConfiguration(f.adapter.handle()), 1);
  EXPECT_EQ(f.sentOf(152).size(), 1u);
  Firmware refused;
  refused.statusFor[152] = 5;
  EXPECT_EQ(FsaCommitDriveConfiguration(refused.adapter.handle()), 37);
}

}  // namespace control_test
}  // namespace creation_test
