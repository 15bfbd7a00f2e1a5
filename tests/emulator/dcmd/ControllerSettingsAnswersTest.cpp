// The emulated firmware's controller-settings answers at the driver packet:
// records kept per form, and malformed requests answered with a status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tests/emulator/dcmd/DriverPacket.h"

namespace settings_answers_test {

constexpr uint16_t kRead = 0x14;
constexpr uint16_t kWrite = 0x0C;
constexpr uint16_t kBoth = 0x1C;

// A direct-command packet for host 4: opcode, mailbox bytes, one buffer.
std::vector<uint8_t> packet(uint32_t opcode, std::vector<uint8_t> mbox, uint8_t* buf, uint32_t len,
                            uint16_t flags) {
  return dcmd_test::directCommandPacket(4, opcode, mbox, buf, len, flags, 1);
}

class SettingsAnswers : public dcmd_test::EmulatedDriver {
 protected:
  void SetUp() override {
    openMachine(R"({"controllers": [{"family": "zorvath", "host": 4, "pci": "0000:04:00.0"}]})");
    ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &fd_));
  }
  void TearDown() override { platform::os().close(fd_); }
  // The firmware's status for one command.
  int status(uint32_t opcode, std::vector<uint8_t> mbox, std::vector<uint8_t>& buf,
             uint16_t flags) {
    auto p = packet(opcode, std::move(mbox), buf.data(), static_cast<uint32_t>(buf.size()), flags);
    EXPECT_EQ(platform::os().ioctl(fd_, 0xC1944D01, p.data()), 0);
    return p[22];
  }
  int fd_ = -1;
};

TEST_F(SettingsAnswers, PropertiesAndTheirExtensionAreKeptApart) {
  std::vector<uint8_t> base(64, 0x11), ext(128, 0x22);
  EXPECT_EQ(status(0x01020200, {0}, base, kWrite), 0);
  EXPECT_EQ(status(0x01020200, {1}, ext, kWrite), 0);
  std::vector<uint8_t> back(64, 0), backExt(128, 0);
  EXPECT_EQ(status(0x01020100, {0}, back, kRead), 0);
  EXPECT_EQ(status(0x01020100, {1}, backExt, kRead), 0);
  EXPECT_EQ(back, base);
  EXPECT_EQ(backExt, ext);
}

TEST_F(SettingsAnswers, MalformedRequestsGetAStatus) {
  struct Case {
    const char* what;
    uint32_t opcode;
    std::vector<uint8_t> mbox;
    size_t length;
    uint16_t flags;
    int status;
  };
  const Case cases[] = {
      {"properties of a third form", 0x01020100, {2}, 64, kRead, 3},
      {"short properties write", 0x01020200, {0}, 63, kWrite, 3},
      {"extension write of the base size", 0x01020200, {1}, 64, kWrite, 3},
      {"schedule of a third form", 0x01070200, {2}, 208, kRead, 3},
      {"short schedule write", 0x01140300, {0}, 120, kWrite, 3},
      {"key identifier without its mailbox", 0x01150301, {0, 0}, 256, kRead, 3},
      {"key identifier without its NUL", 0x01150302, {0xFF, 0xFF}, 256, kWrite, 3},
      {"short page request", 0x07040000, {}, 20, kBoth, 3},
      {"page of an unknown action", 0x07040000, {}, 40, kBoth, 3},
      {"mux write of the wrong size", 0x07020200, {}, 4, kWrite, 3},
      {"flush of an unknown kind", 0x01101000, {9}, 0, 0, 3},
      {"shutdown and restart together", 0x01050000, {1, 1}, 0, 0, 3},
      {"unknown opcode", 0x01FF0000, {}, 16, kRead, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> buf(c.length, 0);
    if (c.opcode == 0x01150302) std::fill(buf.begin(), buf.end(), 'k');
    if (c.what == std::string("page of an unknown action")) buf[0] = 9;
    EXPECT_EQ(status(c.opcode, c.mbox, buf, c.flags), c.status) << c.what;
  }
}

TEST_F(SettingsAnswers, ConfigurationPageWrittenIsReadBack) {
  std::vector<uint8_t> write(31 + 8, 0);
  write[0] = 2;  // write the current page
  write[21] = 8;
  write[22] = 8;
  write[23] = 9;
  for (int i = 0; i < 8; ++i) write[31 + i] = static_cast<uint8_t>(0xA0 + i);
  EXPECT_EQ(status(0x07040000, {}, write, kBoth), 0);
  std::vector<uint8_t> read(31 + 8, 0);
  read[0] = 1;
  read[22] = 8;
  read[23] = 9;
  EXPECT_EQ(status(0x07040000, {}, read, kBoth), 0);
  EXPECT_EQ(std::vector<uint8_t>(read.begin() + 31, read.end()),
            std::vector<uint8_t>(write.begin() + 31, write.end()));
  // The header names the page's length.
  std::vector<uint8_t> header(35, 0);
  header[22] = 8;
  header[23] = 9;
  EXPECT_EQ(status(0x07040000, {}, header, kBoth), 0);
  EXPECT_EQ(header[32], 8);
}

}  // namespace settings_answers_test

namespace settings_answers_test {

// The controller's clock runs with the machine's, in UTC, moved by the
// controller's "clockOffset".
class ControllerClock : public dcmd_test::EmulatedDriver {};

TEST_F(ControllerClock, ReadsTheMachineClock) {
  struct Case {
    const char* offset;  // the controller's field, or empty
    std::vector<uint8_t> record;
  };
  const Case cases[] = {
      {"", {0xEA, 0x07, 1, 15, 9, 30, 0, 0}},
      {R"(, "clockOffset": 3600)", {0xEA, 0x07, 1, 15, 10, 30, 0, 0}},
      {R"(, "clockOffset": -34200)", {0xEA, 0x07, 1, 15, 0, 0, 0, 0}},
      {R"(, "clockOffset": 1348200)", {0xEA, 0x07, 1, 31, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    guard_.reset();
    const std::string description =
        std::string(R"({"clock": {"start": "2026-01-15T09:30:00Z", "timezone": "Europe/Berlin"},
      "controllers": [{"family": "zorvath", "host": 4, "pci": "0000:04:00.0")") +
        c.offset + "}]}";
    openMachine(description.c_str());
    int fd = -1;
    ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &fd));
    std::vector<uint8_t> clock(8, 0xEE);
    auto p = packet(0x01080101, {}, clock.data(), 8, kRead);
    ASSERT_EQ(platform::os().ioctl(fd, 0xC1944D01, p.data()), 0);
    EXPECT_EQ(p[22], 0) << c.offset;
    EXPECT_EQ(clock, c.record) << c.offset;
    platform::os().close(fd);
  }
}

}  // namespace settings_answers_test
