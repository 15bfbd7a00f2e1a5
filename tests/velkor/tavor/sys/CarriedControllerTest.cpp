// Raw SCSI request blocks on the node of a first-family adapter that
// carries a second-line controller, as the emulated driver checks and
// answers them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tests/velkor/tavor/sys/BmicMachine.h"

namespace carried_controller {

const char kMachine[] = R"({"controllers": [
  {"family": "bmic", "driver": "kelraid", "pci": "0000:c5:00.0", "host": 2, "node": "none",
   "records": {"0x11": "01 02 03 04"}},
  {"family": "fsa", "node": 0, "host": 2, "pci": {"address": "0000:c5:00.0"},
   "generalInfo": {"virtualDeviceAddress": 327681}}],
  "fsa": {"nodes": [{"index": 0, "major": 250}]}})";

void put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
uint32_t get32(const std::vector<uint8_t>& b, std::size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}

// A 68-byte request with a buffer, its 52-byte reply area after it.
std::vector<uint8_t> block(uint32_t target, std::vector<uint8_t> cdb, std::vector<uint8_t>& data) {
  std::vector<uint8_t> b(120, 0);
  put32(b, 4, 1);
  put32(b, 8, target);
  put32(b, 20, 0x40);
  put32(b, 24, 68);
  put32(b, 32, static_cast<uint32_t>(cdb.size()));
  std::memcpy(&b[36], cdb.data(), std::min<std::size_t>(cdb.size(), 16));
  b[52] = 1;
  const uint64_t address = reinterpret_cast<uintptr_t>(data.data());
  put32(b, 56, static_cast<uint32_t>(address));
  put32(b, 60, static_cast<uint32_t>(address >> 32));
  put32(b, 64, static_cast<uint32_t>(data.size()));
  return b;
}

const std::vector<uint8_t> kBmicRead = {0x26, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0};

TEST(CarriedController, RequestsTheDriverRefuses) {
  testsupport::BmicMachine m(kMachine);
  const int fd = platform::os().open("/dev/kel0", O_RDWR);
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> data(512, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> request;
    int error;
  };
  std::vector<Case> cases;
  cases.push_back({"a block of another size", block(5, kBmicRead, data), EINVAL});
  put32(cases.back().request, 24, 60);
  cases.push_back({"a command block of 17 bytes", block(5, std::vector<uint8_t>(17, 0x26), data), EINVAL});
  cases.push_back({"a buffer without an address", block(5, kBmicRead, data), EFAULT});
  put32(cases.back().request, 56, 0);
  put32(cases.back().request, 60, 0);
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> before = c.request;
    errno = 0;
    EXPECT_EQ(platform::os().ioctl(fd, 0x4204C, c.request.data()), -1);
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(c.request, before) << "nothing written";
  }
  EXPECT_TRUE(m.firmware().log().empty()) << "nothing reached the controller";
  platform::os().close(fd);
}

TEST(CarriedController, ReplyCarriesTheControllersAnswer) {
  testsupport::BmicMachine m(kMachine);
  const int fd = platform::os().open("/dev/kel0", O_RDWR);
  ASSERT_GE(fd, 0);
  struct Case {
    const char* what;
    uint32_t target;
    std::vector<uint8_t> cdb;
    uint32_t srbStatus, scsiStatus, moved, senseLength;
    uint8_t senseKey, asc;
  } cases[] = {
      {"a record read: the record's 4 bytes", 5, kBmicRead, 1, 0, 4, 0, 0, 0},
      {"an opcode the firmware does not know", 5, {0x26, 0, 0, 0, 0, 0, 0x7F, 0x02, 0x00, 0}, 1, 2, 0, 18, 5, 0x20},
      {"another target: no device", 6, kBmicRead, 0x0A, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> data(512, 0xEE);
    std::vector<uint8_t> b = block(c.target, c.cdb, data);
    ASSERT_EQ(platform::os().ioctl(fd, 0x4204C, b.data()), 0);
    EXPECT_EQ(get32(b, 68 + 4), c.srbStatus);
    EXPECT_EQ(get32(b, 68 + 8), c.scsiStatus);
    EXPECT_EQ(get32(b, 68 + 12), c.moved);
    EXPECT_EQ(get32(b, 68 + 16), c.senseLength);
    if (c.senseLength != 0) {
      EXPECT_EQ(b[68 + 20 + 2] & 0x0F, c.senseKey);
      EXPECT_EQ(b[68 + 20 + 12], c.asc);
    }
    if (c.moved != 0) EXPECT_EQ(testsupport::hexOf({data.begin(), data.begin() + 6}), "01 02 03 04 EE EE");
  }
  platform::os().close(fd);
}

}  // namespace carried_controller
