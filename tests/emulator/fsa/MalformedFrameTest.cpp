// Frames the driver or the firmware cannot take: each gets the driver's
// errno or the firmware's status, never a crash or a write past the
// program's buffer.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_malformed_test {

using fsa_test::fib;
using fsa_test::le32;

struct Case {
  const char* what;
  std::vector<uint8_t> frame;
  unsigned long request;
  int result;           // what ioctl returns
  int err;              // errno when -1
  size_t statusAt;      // FIB offset of the status word
  uint32_t status;      // the firmware's status there
};

std::vector<uint8_t> withStructType(std::vector<uint8_t> f, uint8_t t) {
  f[6] = t;
  return f;
}
std::vector<uint8_t> withSize(std::vector<uint8_t> f, uint16_t size) {
  fsa_test::putLe(&f[8], size, 2);
  return f;
}
std::vector<uint8_t> withSenderSize(std::vector<uint8_t> f, uint16_t size) {
  fsa_test::putLe(&f[10], size, 2);
  return f;
}

class MalformedFrames : public fsa_test::FsaAdapter {
 protected:
  void SetUp() override { openFixture(); }
};

TEST_F(MalformedFrames, GetTheDriversErrnoOrTheFirmwaresStatus) {
  const Case cases[] = {
      {"a structure type other than 1", withStructType(fib(703, 4), 2), 0x42008, 0, 0, 32, 22},
      {"a request longer than the data area", withSize(fib(703, 4), 481), 0x42008, 0, 0, 32, 22},
      {"a large FIB claiming more than its data area", withSize(fib(703, 4, 2048), 2017),
       0x42168, 0, 0, 32, 22},
      {"a container command without its VM word", withSize(fib(500, 480), 2), 0x42008, 0, 0, 32, 22},
      {"a container command too short for its words", withSize(fsa_test::containerCommand(73), 16),
       0x42008, 0, 0, 32, 22},
      {"a device command without its control word", withSize(fsa_test::deviceCommand(12, 0), 8),
       0x42008, 0, 0, 32, 22},
      {"a FIB command no firmware answers: not supported", fib(1234, 4), 0x42008, 0, 0, 32, 10004},
      {"a VM command not supported", [] {
         auto f = fib(500, 480);
         fsa_test::putLe(&f[32], 77, 4);
         return f;
       }(), 0x42008, 0, 0, 32, 10004},
      {"a container command not supported: status 226", fsa_test::containerCommand(9999), 0x42008,
       0, 0, 40, 226},
      {"a device command not supported: status 5", fsa_test::deviceCommand(9999, 0), 0x42008, 0,
       0, 32, 5},
      {"an enclosure request without its request words", [] {
         auto f = withSize(fib(500, 480), 8);
         fsa_test::putLe(&f[32], 12, 4);
         return f;
       }(), 0x42008, 0, 0, 32, 22},
      {"an enclosure request of an unknown function", [] {
         auto f = fib(500, 480);
         fsa_test::putLe(&f[32], 12, 4);
         fsa_test::putLe(&f[36], 55u << 16, 4);
         return f;
       }(), 0x42008, 0, 0, 32, 22},
      {"an expander request of an unknown function", [] {
         auto f = fib(910, 480);
         fsa_test::putLe(&f[32], 9, 4);
         return f;
       }(), 0x42008, 0, 0, 48, 4},
      {"a battery read with no payload: answered within the FIB", fsa_test::deviceCommand(0x30000, 0),
       0x42008, 0, 0, 32, 0},
      {"a large FIB whose sender size is below a header", withSenderSize(fib(703, 4, 2048), 16),
       0x42168, -1, EINVAL, 0, 0},
      {"a large FIB whose sender size passes the driver's limit",
       withSenderSize(fib(703, 4, 2048), 4096), 0x42168, -1, EINVAL, 0, 0},
      {"a request the driver does not know", fib(703, 4), 0x42999, -1, ENOTTY, 0, 0},
      {"the raw SCSI request block, not answered yet", fib(703, 4), 0x4204C, -1, ENOTTY, 0, 0},
  };
  const int fd = openNode(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> f = c.frame;
    f.resize(f.size() + 64, 0xA5);  // a guard behind the program's buffer
    errno = 0;
    EXPECT_EQ(platform::os().ioctl(fd, c.request, f.data()), c.result);
    if (c.result != 0) {
      EXPECT_EQ(errno, c.err);
      EXPECT_TRUE(std::equal(c.frame.begin(), c.frame.end(), f.begin())) << "nothing written";
    } else {
      EXPECT_EQ(le32(&f[c.statusAt]), c.status);
    }
    for (size_t i = c.frame.size(); i < f.size(); ++i) ASSERT_EQ(f[i], 0xA5) << "byte " << i;
  }
}

TEST_F(MalformedFrames, ANullBufferIsRefusedByTheDriver) {
  const int fd = openNode(0);
  for (unsigned long request : {0x42008ul, 0x42168ul, 0x420ECul, 0x42198ul, 0x420D0ul}) {
    errno = 0;
    EXPECT_EQ(platform::os().ioctl(fd, request, nullptr), -1);
    EXPECT_EQ(errno, EFAULT);
  }
}

TEST_F(MalformedFrames, ANodeWithoutAnAdapterDoesNotOpen) {
  platform::Os& os = platform::os();
  ASSERT_EQ(os.mknod("/dev/kel5", S_IFCHR, makedev(250, 5)), 0);
  errno = 0;
  EXPECT_EQ(os.open("/dev/kel5", O_RDWR), -1);
  EXPECT_EQ(errno, ENXIO) << "not ENOENT: the enumeration skips the index";
}

}  // namespace fsa_malformed_test
