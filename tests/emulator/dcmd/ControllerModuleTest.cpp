// The cache module's flash query, the power monitor and the configured
// SSD-cache size of the emulated firmware, from the controller's
// "flashModuleMB", "flashBadBlocks", "powerMilliwatts" and "ssdCacheBlocks";
// a controller without a module or power monitor refuses the command.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tests/emulator/dcmd/DriverPacket.h"

namespace controller_module_test {

constexpr uint16_t kRead = 0x14;
constexpr uint16_t kBoth = 0x1C;

class ControllerModule : public dcmd_test::EmulatedDriver {
 protected:
  // Status and answer of one command to a controller with `fields`.
  std::vector<uint8_t> answer(const std::string& fields, uint32_t opcode, uint8_t mbox0,
                              size_t length, uint16_t flags, int* status) {
    guard_.reset();
    const std::string description =
        R"({"controllers": [{"family": "zorvath", "host": 4, "pci": "0000:04:00.0")" + fields +
        "}]}";
    openMachine(description.c_str());
    int fd = -1;
    dcmd_test::openNode("/dev/zsas", 245, &fd);
    std::vector<uint8_t> buf(length, 0);
    auto p = dcmd_test::directCommandPacket(4, opcode, {mbox0}, buf.data(),
                                            static_cast<uint32_t>(buf.size()), flags, 1);
    EXPECT_EQ(platform::os().ioctl(fd, 0xC1944D01, p.data()), 0);
    *status = p[22];
    platform::os().close(fd);
    return buf;
  }
  static uint64_t le(const std::vector<uint8_t>& b, size_t at, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint64_t{b[at + i]} << (8 * i);
    return v;
  }
};

TEST_F(ControllerModule, FlashQueryAndPowerMonitor) {
  struct Case {
    const char* what;
    const char* fields;
    uint32_t opcode;
    uint8_t mbox0;
    size_t length;
    uint16_t flags;
    int status;
    size_t offset, width;  // the value read back
    uint64_t value;
  };
  const Case cases[] = {
      {"module size", R"(, "flashModuleMB": 4096, "flashBadBlocks": 7)", 0x010F0600, 1, 24, kBoth,
       0, 0, 8, 4096},
      {"bad blocks", R"(, "flashModuleMB": 4096, "flashBadBlocks": 7)", 0x010F0600, 1, 24, kBoth,
       0, 8, 8, 7},
      {"no module", "", 0x010F0600, 1, 24, kBoth, 1, 0, 8, 0},
      {"unknown flash action", R"(, "flashModuleMB": 4096)", 0x010F0600, 2, 24, kBoth, 3, 0, 8, 0},
      {"power draw", R"(, "powerMilliwatts": 13875)", 0x01170300, 0, 44, kRead, 0, 16, 2, 13875},
      {"no power monitor", "", 0x01170300, 0, 44, kRead, 1, 16, 2, 0},
      {"SSD-cache size", R"(, "ssdCacheBlocks": 209715200)", 0x04010000, 0, 872, kRead, 0, 16, 8,
       209715200},
      {"no SSD cache", "", 0x04010000, 0, 872, kRead, 0, 16, 8, 0},
  };
  for (const Case& c : cases) {
    int status = -1;
    std::vector<uint8_t> got = answer(c.fields, c.opcode, c.mbox0, c.length, c.flags, &status);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(le(got, c.offset, c.width), c.value) << c.what;
  }
}

}  // namespace controller_module_test
