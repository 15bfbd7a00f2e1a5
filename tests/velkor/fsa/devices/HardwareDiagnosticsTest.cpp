// The online controller diagnostic, hardware tests and the hardware log
// against a scripted driver.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/HardwareDiagnostics.h"

namespace hardware_test {

using namespace fsatest;

struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<std::vector<uint8_t>> sent;
  std::function<void(uint8_t*)> reply;
  explicit Driver(FSA_ACCESS access = FSA_ACC_READ_WRITE) : adapter(access) {
    driver.os().script = [this](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      if (reply) reply(b + 32);
      return 0;
    };
  }
};

TEST(HardwareDiagnostics, TestRepliesAndRefusals) {
  struct Case {
    uint32_t word0, word4;
    FSA_STATUS expected;
  } cases[] = {{255, 0, 713}, {1, 255, 715}, {1, 7, 1}};
  for (const Case& c : cases) {
    Driver d;
    d.reply = [&](uint8_t* data) {
      put32(data, 0, c.word0);
      put32(data, 4, c.word4);
      put32(data, 8, 2);
      put32(data, 12, 44);
      data[16] = 5;
      data[18] = 6;
    };
    uint32_t state = 0, id = 0;
    uint16_t r1 = 0, r2 = 0;
    EXPECT_EQ(FsaRunHardwareDiagnosticTest(d.adapter.handle(), 1, 3, &state, &id, &r1, &r2), c.expected);
    EXPECT_EQ(le16(d.sent[0], 4), 915);
    EXPECT_EQ(le16(d.sent[0], 8), 32);
    EXPECT_EQ(le32(d.sent[0], 36), 3u);
    if (c.expected == 1) {
      EXPECT_EQ(state, 2u);
      EXPECT_EQ(id, 44u);
      EXPECT_EQ(r1, 5);
      EXPECT_EQ(r2, 6);
    } else {
      EXPECT_EQ(id, 0u);
    }
  }
  Driver readOnly(FSA_ACC_READ_ONLY);
  EXPECT_EQ(FsaRunHardwareDiagnosticTest(readOnly.adapter.handle(), 1, 3, nullptr, nullptr, nullptr, nullptr), 122)
      << "starting a test needs a write handle";
}

TEST(HardwareDiagnostics, OnlineDiagnostic) {
  Driver d;
  EXPECT_EQ(FsaOnlineControllerDiagnostic(d.adapter.handle()), 31);
  EXPECT_TRUE(d.sent.empty());
  d.adapter.context().supplementFeatureBits = 0x1;
  EXPECT_EQ(FsaOnlineControllerDiagnostic(d.adapter.handle()), 1);
  EXPECT_EQ(le16(d.sent[0], 4), 800);
  d.reply = [](uint8_t* data) { data[0] = 1; };
  EXPECT_EQ(FsaOnlineControllerDiagnostic(d.adapter.handle()), 6);
}

TEST(HardwareDiagnostics, HardwareLogCopiesWhatTheReplyHolds) {
  struct Case {
    uint16_t valid;
    uint32_t type;
    FSA_STATUS expected;
  } cases[] = {{1, 2, 1}, {0, 2, 739}, {1, 3, 740}};
  for (const Case& c : cases) {
    Driver d;
    d.reply = [&](uint8_t* data) {
      std::memcpy(data, &c.valid, 2);
      put32(data, 4, c.type);
      put32(data, 12, 99);
      const uint16_t length = 600;
      std::memcpy(data + 18, &length, 2);
      std::memset(data + 28, 0x5A, 452);
    };
    FSA_HARDWARE_LOG_REQ_RESP record;
    record.hardwareType = 2;
    record.request = 7;
    EXPECT_EQ(FsaGetHardwareLog(d.adapter.handle(), &record), c.expected);
    EXPECT_EQ(le32(d.sent[0], 36), 2u);
    EXPECT_EQ(le16(d.sent[0], 40), 7);
    if (c.expected == 1) {
      EXPECT_EQ(record.valid, 1);
      EXPECT_EQ(record.result32, 99u);
      EXPECT_EQ(record.dataLength, 600) << "the length as the reply gives it";
      EXPECT_EQ(record.data[451], 0x5A);
      EXPECT_EQ(record.data[452], 0) << "no more than the reply's 452 bytes";
    } else {
      EXPECT_EQ(record.valid, 0);
      EXPECT_EQ(record.data[0], 0);
    }
  }
}

}  // namespace hardware_test
