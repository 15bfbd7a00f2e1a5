// Malformed frames at the driver packet: each gets the status (or the
// error) the firmware and its driver give, never a crash or a write past
// the program's buffer.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "emulator/dcmd/FrameLog.h"
#include "emulator/machine/Counters.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Machine.h"
#include "platform/Os.h"
#include "tests/emulator/dcmd/DriverPacket.h"

namespace malformed_test {

constexpr unsigned long kRaidRequest = 0xC1944D01;
constexpr uint16_t kRead = 0x14, kWrite = 0x0C;

struct Case {
  const char* what;
  uint32_t opcode;
  std::vector<uint8_t> data;  // sent to the controller (with kWrite), or the read buffer's size
  uint16_t flags;
  uint8_t frameKind;          // 0: a direct command
  unsigned long request;
  int result;                 // what ioctl returns
  int err;                    // errno when it returns -1
  uint8_t status;             // the firmware status otherwise
};

std::vector<uint8_t> spinUpClaimingMore() {
  // Its size field says 200 bytes; 12 came.
  std::vector<uint8_t> r(12, 0);
  dcmd_test::putLe(r.data(), 200, 4);
  dcmd_test::putLe(r.data() + 4, 1, 4);
  return r;
}

class MalformedFrames : public dcmd_test::EmulatedDriver {
 protected:
  void SetUp() override {
    openMachine(R"({"controllers": [{"family": "zorvath", "host": 4, "pci": "0000:04:00.0",
                    "drives": [{"deviceId": 3, "state": 0}]}]})");
    ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &fd_));
  }
  void TearDown() override { platform::os().close(fd_); }
  int fd_ = -1;
};

TEST_F(MalformedFrames, GetTheFirmwaresStatusNeverACrash) {
  const Case cases[] = {
      {"short packet: a configuration shorter than its head", 0x04020000, std::vector<uint8_t>(16, 0),
       kWrite, 0, kRaidRequest, 0, 0, 3},
      {"length past the buffer: a request claiming more than came", 0x020D0200,
       spinUpClaimingMore(), kWrite, 0, kRaidRequest, 0, 0, 3},
      {"unknown key: no such opcode", 0x7F7F0000, std::vector<uint8_t>(8, 0), kRead, 0,
       kRaidRequest, 0, 0, 1},
      {"unknown key: no such frame kind", 0, std::vector<uint8_t>(8, 0), kRead, 0x42,
       kRaidRequest, 0, 0, 1},
      {"wrong ioctl request", 0x01010000, std::vector<uint8_t>(8, 0), kRead, 0, 0xC1945201, -1,
       ENOTTY, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> buf = c.data;
    buf.resize(buf.size() + 8, 0xCC);  // guard bytes the firmware must not touch
    const uint32_t len = static_cast<uint32_t>(c.data.size());
    auto p = dcmd_test::directCommandPacket(4, c.opcode, {}, buf.data(), len, c.flags, 1);
    if (c.frameKind != 0) p[20] = c.frameKind;
    emulator::zorvath::clearFrameLog();
    errno = 0;
    EXPECT_EQ(platform::os().ioctl(fd_, c.request, p.data()), c.result) << c.what;
    if (c.result == -1) {
      EXPECT_EQ(errno, c.err) << c.what;
      EXPECT_TRUE(emulator::zorvath::frameLog().empty()) << c.what << ": never reached the firmware";
    } else {
      EXPECT_EQ(p[22], c.status) << c.what;
      ASSERT_EQ(emulator::zorvath::frameLog().size(), 1u) << c.what;
      EXPECT_EQ(emulator::zorvath::frameLog().back().status, c.status) << c.what;
    }
    for (size_t i = len; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xCC) << c.what << " byte " << i;
  }
}

TEST_F(MalformedFrames, AnAnswerLongerThanTheBufferIsCutToIt) {
  // The information record is 2488 bytes; the program gives 16.
  std::vector<uint8_t> buf(16 + 8, 0xCC);
  auto p = dcmd_test::directCommandPacket(4, 0x01010000, {}, buf.data(), 16, kRead, 1);
  ASSERT_EQ(platform::os().ioctl(fd_, kRaidRequest, p.data()), 0);
  EXPECT_EQ(p[22], 0);
  for (size_t i = 16; i < buf.size(); ++i) EXPECT_EQ(buf[i], 0xCC) << "byte " << i;
}

TEST_F(MalformedFrames, AVectorLongerThanTheDriverTakesIsRefused) {
  std::vector<uint8_t> buf(8, 0);
  auto p = dcmd_test::directCommandPacket(4, 0x01010000, {}, buf.data(), 8, kRead, 1);
  dcmd_test::putLe(&p[156], uint64_t{1} << 30, 8);
  errno = 0;
  EXPECT_EQ(platform::os().ioctl(fd_, kRaidRequest, p.data()), -1);
  EXPECT_EQ(errno, EFAULT);
}

TEST_F(MalformedFrames, EveryFrameIsCountedUnderTheNameTheStatisticsUse) {
  std::vector<uint8_t> buf(64, 0);
  auto send = [&](uint8_t kind, uint32_t opcode, uint8_t cdb0) {
    auto p = dcmd_test::directCommandPacket(4, opcode, {}, buf.data(), 64, kRead, 1);
    p[20] = kind;
    p[20 + 4] = 3;
    p[20 + 32] = cdb0;
    ASSERT_EQ(platform::os().ioctl(fd_, kRaidRequest, p.data()), 0);
  };
  send(5, 0x01010000, 0);
  send(5, 0x01010000, 0);
  send(5, 0x7F7F0000, 0);  // unknown: counted all the same
  send(3, 0, 0x12);
  send(4, 0, 0x28);        // a SCSI frame no row answers
  send(0x42, 0, 0);
  EXPECT_EQ(nlohmann::json::parse(guard_->os().machine().counters().toJson()),
            nlohmann::json::parse(R"({"families": {"zorvath": {"total": 6, "opcodes": {
              "0x01010000": 2, "0x7F7F0000": 1, "dcdb": 2, "frame66": 1}}}})"));
}

}  // namespace malformed_test
