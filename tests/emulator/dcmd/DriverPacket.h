// Direct-command driver packets for the emulated third-family firmware, the
// character nodes they are sent through and a machine to answer them.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Os.h"
#include "tests/support/TempMachine.h"

namespace dcmd_test {

// `width` little-endian bytes of `v` at `p`.
inline void putLe(uint8_t* p, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A direct-command driver packet for `host`: `mbox` is the start of the
// frame's 12-byte mailbox, `buf` the one data buffer of `len` bytes, `flags`
// the data direction and `sgeCount` the frame's scatter-gather entry count.
inline std::vector<uint8_t> directCommandPacket(uint16_t host, uint32_t opcode,
                                                const std::vector<uint8_t>& mbox, uint8_t* buf,
                                                uint32_t len, uint16_t flags, uint8_t sgeCount) {
  std::vector<uint8_t> p(404, 0);
  putLe(&p[0], host, 2);
  putLe(&p[4], len ? 40 : 0, 4);
  putLe(&p[8], len ? 1 : 0, 4);
  uint8_t* f = &p[20];
  f[0] = 5;
  f[2] = 0xFF;
  f[7] = sgeCount;
  f[16] = static_cast<uint8_t>(flags);
  putLe(f + 20, len, 4);
  putLe(f + 24, opcode, 4);
  std::copy_n(mbox.begin(), std::min<size_t>(mbox.size(), 12), f + 28);
  putLe(f + 40, reinterpret_cast<uintptr_t>(buf), 8);
  putLe(f + 48, len, 4);
  putLe(&p[148], reinterpret_cast<uintptr_t>(buf), 8);
  putLe(&p[156], len, 8);
  return p;
}

// Makes the character node `path` (major `major`) on the emulated machine
// and opens it into `fd`.
inline void openNode(const char* path, unsigned major, int* fd) {
  platform::Os& os = platform::os();
  ASSERT_EQ(os.mknod(path, S_IFCHR | 0600, makedev(major, 0)), 0);
  *fd = os.open(path, O_RDONLY);
  ASSERT_GE(*fd, 0);
}

// An emulated machine in place of the platform for the whole test.
class EmulatedDriver : public ::testing::Test {
 protected:
  void openMachine(const char* description) {
    machine_ = std::make_unique<testsupport::TempMachine>(description);
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  }
  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
};

}  // namespace dcmd_test
