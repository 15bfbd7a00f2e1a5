// The image components of the emulated firmware: the lists answered to
// 0x010F0500 by selector, and the two tables of the controller information
// record, from the controller's "imageComponents", "pendingComponents" and
// "backupComponents".
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tests/emulator/dcmd/DriverPacket.h"

namespace firmware_images_test {

constexpr uint16_t kRead = 0x14;

class FirmwareImages : public dcmd_test::EmulatedDriver {
 protected:
  void SetUp() override {
    openMachine(R"({"controllers": [{"family": "zorvath", "host": 4, "pci": "0000:04:00.0",
      "imageComponents": [{"name": "APP", "version": "5.260.00-3679"},
                          {"name": "BIOS", "version": "7.26.00.0"}],
      "pendingComponents": [{"name": "APP", "version": "5.270.00-3701"}],
      "records": {"0x010F0500/2": "48 00 00 00 01 00 00 00 41 50 50 00 00 00 00 00"}}]})");
    ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &fd_));
  }
  void TearDown() override { platform::os().close(fd_); }
  // The answer of one read into `length` bytes, and its status.
  std::vector<uint8_t> read(uint32_t opcode, uint8_t selector, size_t length, int* status) {
    std::vector<uint8_t> buf(length, 0xEE);
    auto p = dcmd_test::directCommandPacket(4, opcode, {selector}, buf.data(),
                                            static_cast<uint32_t>(buf.size()), kRead, 1);
    EXPECT_EQ(platform::os().ioctl(fd_, 0xC1944D01, p.data()), 0);
    *status = p[22];
    return buf;
  }
  static uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  static std::string text(const std::vector<uint8_t>& b, size_t at, size_t n) {
    std::string s(reinterpret_cast<const char*>(b.data() + at), n);
    return s.substr(0, s.find('\0'));
  }
  int fd_ = -1;
};

TEST_F(FirmwareImages, ListsBySelector) {
  struct Case {
    uint8_t selector;
    uint32_t count;
    const char* firstName;
    const char* firstVersion;
  };
  const Case cases[] = {
      {0, 2, "APP", "5.260.00-3679"},
      {1, 1, "APP", "5.270.00-3701"},
      {2, 1, "APP", ""},  // the stored record answers as it stands
  };
  for (const Case& c : cases) {
    int status = -1;
    std::vector<uint8_t> probe = read(0x010F0500, c.selector, 80, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(u32(probe, 4), c.count) << int(c.selector);
    EXPECT_EQ(text(probe, 8, 8), c.firstName);
    if (c.selector < 2) {
      EXPECT_EQ(u32(probe, 0), 8 + 72 * c.count);
      EXPECT_EQ(text(probe, 16, 32), c.firstVersion);
    }
  }
  int status = -1;
  std::vector<uint8_t> all = read(0x010F0500, 0, 8 + 2 * 72, &status);
  EXPECT_EQ(text(all, 8 + 72, 8), "BIOS");
  EXPECT_EQ(text(all, 16 + 72, 32), "7.26.00.0");
  read(0x010F0500, 3, 80, &status);
  EXPECT_EQ(status, 3);  // no fourth list
}

TEST_F(FirmwareImages, InformationRecordCarriesBothTables) {
  int status = -1;
  std::vector<uint8_t> info = read(0x01010000, 0, 2488, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(u32(info, 0xB4), 2u);
  EXPECT_EQ(text(info, 0xB8, 8), "APP");
  EXPECT_EQ(text(info, 0xC0, 32), "5.260.00-3679");
  EXPECT_EQ(text(info, 0xB8 + 72, 8), "BIOS");
  EXPECT_EQ(text(info, 0xC0 + 72, 32), "7.26.00.0");
  EXPECT_EQ(u32(info, 0x2F8), 1u);
  EXPECT_EQ(text(info, 0x2FC, 8), "APP");
  EXPECT_EQ(text(info, 0x304, 32), "5.270.00-3701");
}

}  // namespace firmware_images_test
