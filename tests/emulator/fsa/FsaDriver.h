// FIBs and driver calls to the emulated first-family adapter, through the
// node a program makes itself, on a machine the test describes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/fsa/Family.h"
#include "emulator/machine/EmulatedOs.h"
#include "platform/Os.h"
#include "tests/support/TempMachine.h"

namespace fsa_test {

inline void putLe(uint8_t* p, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A FIB as the transport sends it: transfer state 0x100001, command,
// structure type 1, request size, sender size = the buffer's.
inline std::vector<uint8_t> fib(uint16_t command, uint16_t size, size_t bufferSize = 512) {
  std::vector<uint8_t> f(bufferSize, 0);
  putLe(&f[0], 0x100001, 4);
  putLe(&f[4], command, 2);
  f[6] = 1;
  putLe(&f[8], size, 2);
  putLe(&f[10], bufferSize, 2);
  return f;
}

// A container command (FIB 500, VM 2): code and parameters.
inline std::vector<uint8_t> containerCommand(uint32_t code, uint32_t p1 = 0) {
  std::vector<uint8_t> f = fib(500, 480);
  putLe(&f[32], 2, 4);
  putLe(&f[36], code, 4);
  putLe(&f[40], p1, 4);
  putLe(&f[52], 0xFFFFFFFF, 4);
  putLe(&f[60], 448, 4);
  return f;
}

// A container command carrying a payload longer than 432 bytes, as the
// transport sends it: a 2048-byte FIB whose Size field is the payload's
// length rounded up to 8 plus 48.
inline std::vector<uint8_t> largeContainerCommand(uint32_t code, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> f = fib(500, static_cast<uint16_t>(((payload.size() + 7) & ~size_t{7}) + 48), 2048);
  putLe(&f[32], 2, 4);
  putLe(&f[36], code, 4);
  putLe(&f[52], 0xFFFFFFFF, 4);
  putLe(&f[60], 1984, 4);
  std::copy(payload.begin(), payload.end(), f.begin() + 64);
  return f;
}

// A device command (FIB 500, VM 3) with a payload of `payload` bytes.
inline std::vector<uint8_t> deviceCommand(uint32_t control, uint16_t payload) {
  std::vector<uint8_t> f = fib(500, static_cast<uint16_t>(payload + 20));
  putLe(&f[32], 3, 4);
  putLe(&f[36], 9, 4);
  putLe(&f[40], 1, 4);
  putLe(&f[48], control, 4);
  return f;
}

// Bytes written as hex pairs, blanks ignored: "26 00 0a".
inline std::vector<uint8_t> hex(const char* text) {
  std::vector<uint8_t> out;
  std::string digits;
  for (const char* p = text; *p; ++p)
    if (*p != ' ') digits += *p;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string fixturePath(const std::string& relative) {
  return std::string(TEST_SOURCE_DIR) + "/../../../" + relative;
}

class FsaAdapter : public ::testing::Test {
 protected:
  void openMachine(const std::string& description) {
    machine_ = std::make_unique<testsupport::TempMachine>(description);
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  }
  void openFixture() {
    openMachine(readAll(fixturePath("tests/e2e/machines/velkor-fsa-healthy/machine.json")));
  }
  // /dev/kel<index> made as the program makes it (mode 0000), opened read-write.
  int openNode(unsigned index, unsigned major = 250) {
    platform::Os& os = platform::os();
    const std::string path = "/dev/kel" + std::to_string(index);
    struct stat st {};
    if (os.stat(path.c_str(), &st) != 0) {
      EXPECT_EQ(os.mknod(path.c_str(), S_IFCHR | 0000, makedev(major, index)), 0);
    }
    int fd = os.open(path.c_str(), O_RDWR);
    EXPECT_GE(fd, 0);
    fds_.push_back(fd);
    return fd;
  }
  void TearDown() override {
    for (int fd : fds_) platform::os().close(fd);
  }
  // Sends `f` with the request its size calls for; returns what ioctl returned.
  int send(int fd, std::vector<uint8_t>& f) {
    return platform::os().ioctl(fd, f.size() == 512 ? 0x42008 : 0x42168, f.data());
  }
  emulator::Machine& machine() { return guard_->os().machine(); }
  emulator::fsa::FirmwareRunner& runner() { return *emulator::fsa::runnerOf(machine()); }

  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
  std::vector<int> fds_;
};

}  // namespace fsa_test
