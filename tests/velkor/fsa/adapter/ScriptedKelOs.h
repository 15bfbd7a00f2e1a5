// A test double for first-family adapters: an emulated machine (files,
// /proc, /sys, /dev nodes, lock files, virtual clock) whose /dev/kel<N>
// nodes are answered by a scripted firmware written in the test. Every FIB,
// container command, device command and driver ioctl it answers is logged.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "emulator/Families.h"
#include "emulator/machine/EmulatedOs.h"

namespace testsupport {

struct ScriptedCt {
  uint32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0xFFFFFFFF;
  std::vector<uint8_t> data;
};

struct ScriptedAdapter {
  int openErrno = 0;                                 // the next opens fail with it
  int pausedAnswers = 0;                             // 704 answers "paused" this many times
  uint32_t revisionCompatible = 1, firmwareRevision = 0x07040400, firmwareBuild = 20890;
  uint32_t driverCompatible = 1;
  std::map<uint16_t, std::vector<uint8_t>> fibReplies;  // FIB command -> data area
  std::map<uint32_t, ScriptedCt> ct;                     // container command -> answer
  std::set<uint16_t> failingFibs;                        // FIB commands whose ioctl fails
  uint32_t busCount = 2, targetsPerBus = 16;
  std::vector<uint8_t> dynamicProperties;  // VM 25 reply (480 bytes); status word 0
  // Answers that depend on the parameters (command, p1, p2): tried first.
  std::function<bool(uint32_t, uint32_t, uint32_t, ScriptedCt*)> ctByArgument;
};

class ScriptedKelOs : public emulator::EmulatedOs {
 public:
  explicit ScriptedKelOs(const std::string& directory) : EmulatedOs(directory, emulator::builtInFamilies()) {}

  std::map<unsigned, ScriptedAdapter> adapters;  // by node index
  std::vector<std::string> log;

  int openNodes() const { return static_cast<int>(fds_.size()); }
  void clearLog() { log.clear(); }

  int open(const char* path, int flags, mode_t mode) override {
    const std::string p = path;
    const std::string prefix = "/dev/kel";
    if (p.compare(0, prefix.size(), prefix) == 0) {
      struct stat st;
      if (EmulatedOs::stat(path, &st) != 0) return -1;  // errno from the emulated /dev
      const unsigned index = static_cast<unsigned>(std::stoul(p.substr(prefix.size())));
      auto it = adapters.find(index);
      if (it != adapters.end() && S_ISCHR(st.st_mode) && minor(st.st_rdev) == index) {
        log.push_back("open " + p + ((flags & O_ACCMODE) == O_RDWR ? " rw" : " ro"));
        if (it->second.openErrno != 0) {
          errno = it->second.openErrno;
          return -1;
        }
        const int fd = nextFd_++;
        fds_[fd] = index;
        return fd;
      }
    }
    return EmulatedOs::open(path, flags, mode);
  }

  int close(int fd) override {
    if (fds_.erase(fd) == 1) return 0;
    return EmulatedOs::close(fd);
  }

  int ioctl(int fd, unsigned long request, void* arg) override {
    auto it = fds_.find(fd);
    if (it == fds_.end()) return EmulatedOs::ioctl(fd, request, arg);
    ScriptedAdapter& a = adapters[it->second];
    auto* bytes = static_cast<uint8_t*>(arg);
    switch (request) {
      case 0x42008:
      case 0x42168:
        return fib(a, bytes, request == 0x42008 ? 512 : 2048);
      case 0x420EC: {
        log.push_back("ioctl 0x420EC");
        uint32_t* words = static_cast<uint32_t*>(arg);
        words[0] = a.driverCompatible;
        words[1] = 0x07040400;
        words[2] = 20900;
        return 0;
      }
      default: {
        char name[32];
        std::snprintf(name, sizeof name, "ioctl 0x%lX", request);
        log.push_back(name);
        errno = ENOTTY;
        return -1;
      }
    }
  }

 private:
  static uint32_t get32(const uint8_t* b, size_t o) { return common::ByteView(b, 2048).u32le(o).value_or(0); }
  static void put32(uint8_t* b, size_t o, uint32_t v) { common::ByteWriter(b, 2048).u32le(o, v); }

  int fib(ScriptedAdapter& a, uint8_t* f, size_t size) {
    const uint16_t command = static_cast<uint16_t>(f[4] | f[5] << 8);
    if (command == 500) return containerCommand(a, f, size);
    log.push_back("FIB " + std::to_string(command) + (size == 2048 ? " large" : ""));
    if (a.failingFibs.count(command) != 0) {
      errno = EIO;
      return -1;
    }
    uint8_t* data = f + 32;
    switch (command) {
      case 704:
        std::memset(data, 0, size - 32);
        put32(f, 32, a.pausedAnswers > 0 ? 1 : 0);
        if (a.pausedAnswers > 0) --a.pausedAnswers;
        return 0;
      case 701:
        std::memset(data, 0, size - 32);
        put32(f, 32, a.revisionCompatible);
        put32(f, 36, a.firmwareRevision);
        put32(f, 40, a.firmwareBuild);
        return 0;
      default: {
        std::memset(data, 0, size - 32);
        auto r = a.fibReplies.find(command);
        if (r != a.fibReplies.end() && !r->second.empty()) std::memcpy(data, r->second.data(), std::min(r->second.size(), size - 32));
        return 0;
      }
    }
  }

  int containerCommand(ScriptedAdapter& a, uint8_t* f, size_t size) {
    const uint32_t vm = get32(f, 32);
    if (vm == 3) {  // device command
      const uint32_t control = get32(f, 48);
      log.push_back("DC " + std::to_string(control));
      put32(f, 32, 0);
      if (control == 12) {
        std::memset(f + 52, 0, size - 52 < 156 ? size - 52 : 156);
        put32(f, 52 + 4, a.busCount);
        put32(f, 52 + 8, a.targetsPerBus);
        put32(f, 52 + 32, 3);
      }
      return 0;
    }
    if (vm == 25) {
      log.push_back("VM 25");
      std::memset(f + 32, 0, size - 32);
      if (!a.dynamicProperties.empty()) {
        std::memcpy(f + 32, a.dynamicProperties.data(), std::min(a.dynamicProperties.size(), size - 32));
      }
      return 0;
    }
    const uint32_t command = get32(f, 36);
    log.push_back("CT " + std::to_string(command));
    if (a.failingFibs.count(500) != 0) {
      errno = EIO;
      return -1;
    }
    ScriptedCt answer = a.ct.count(command) != 0 ? a.ct[command] : ScriptedCt{};
    if (a.ctByArgument) a.ctByArgument(command, get32(f, 40), get32(f, 44), &answer);
    std::memset(f + 40, 0, size - 40);
    put32(f, 32, 0);
    put32(f, 36, command);
    put32(f, 40, answer.p1);
    put32(f, 44, answer.p2);
    put32(f, 48, answer.p3);
    put32(f, 52, answer.p4);
    if (!answer.data.empty()) std::memcpy(f + 64, answer.data.data(), std::min(answer.data.size(), size - 64));
    return 0;
  }

  std::map<int, unsigned> fds_;
  int nextFd_ = 1 << 28;
};

}  // namespace testsupport
