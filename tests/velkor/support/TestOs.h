// A test double of the platform seam: the real kernel for everything, with
// paths below /var/log/ and /tmp/ kept in a private directory, a fixed virtual
// clock and sleeps that only advance that clock. Installed for the lifetime
// of a ScopedTestOs.
#pragma once

#include <fcntl.h>

#include <string>
#include <utility>

#include "platform/LinuxOs.h"
#include "platform/Os.h"

namespace testsupport {

class TestOs : public platform::Os {
 public:
  explicit TestOs(std::string root) : root_(std::move(root)) {}

  // Virtual clock: seconds since the epoch and microseconds.
  time_t nowSeconds = 1767225600;  // 2026-01-01 00:00:00 UTC
  suseconds_t nowMicros = 0;
  long sleptMicros = 0;
  int minutesWest = 0;

  std::string map(const char* path) const {
    std::string p = path == nullptr ? std::string() : std::string(path);
    for (const char* prefix : {"/var/log/", "/tmp/"}) {
      const std::string pre(prefix);
      if (p.compare(0, pre.size(), pre) == 0) return root_ + p;
    }
    return p;
  }

  int open(const char* path, int flags, mode_t mode) override {
    return real_.open(map(path).c_str(), flags, mode);
  }
  int openat(int dirfd, const char* path, int flags, mode_t mode) override {
    return real_.openat(dirfd, path, flags, mode);
  }
  int close(int fd) override { return real_.close(fd); }
  ssize_t read(int fd, void* buf, size_t count) override { return real_.read(fd, buf, count); }
  ssize_t write(int fd, const void* buf, size_t count) override {
    return real_.write(fd, buf, count);
  }
  ssize_t pread(int fd, void* buf, size_t count, off_t offset) override {
    return real_.pread(fd, buf, count, offset);
  }
  ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) override {
    return real_.pwrite(fd, buf, count, offset);
  }
  off_t lseek(int fd, off_t offset, int whence) override { return real_.lseek(fd, offset, whence); }
  int fsync(int fd) override { return real_.fsync(fd); }
  int ftruncate(int fd, off_t length) override { return real_.ftruncate(fd, length); }
  int ioctl(int fd, unsigned long request, void* arg) override {
    return real_.ioctl(fd, request, arg);
  }
  int fcntl(int fd, int cmd, struct flock* lock) override {
    return ::fcntl(fd, cmd, static_cast<void*>(lock));
  }
  int flock(int fd, int operation) override { return real_.flock(fd, operation); }
  int stat(const char* path, struct stat* st) override { return real_.stat(map(path).c_str(), st); }
  int lstat(const char* path, struct stat* st) override {
    return real_.lstat(map(path).c_str(), st);
  }
  int fstat(int fd, struct stat* st) override { return real_.fstat(fd, st); }
  int access(const char* path, int mode) override { return real_.access(map(path).c_str(), mode); }
  ssize_t readlink(const char* path, char* buf, size_t size) override {
    return real_.readlink(map(path).c_str(), buf, size);
  }
  std::optional<std::string> realpath(const char* path) override {
    return real_.realpath(map(path).c_str());
  }
  std::optional<std::vector<platform::DirEntry>> listDirectory(const char* path) override {
    return real_.listDirectory(map(path).c_str());
  }
  int mknod(const char* path, mode_t mode, dev_t dev) override {
    return real_.mknod(map(path).c_str(), mode, dev);
  }
  int unlink(const char* path) override { return real_.unlink(map(path).c_str()); }
  int rename(const char* from, const char* to) override {
    return real_.rename(map(from).c_str(), map(to).c_str());
  }
  int mkdir(const char* path, mode_t mode) override { return real_.mkdir(map(path).c_str(), mode); }
  int rmdir(const char* path) override { return real_.rmdir(map(path).c_str()); }
  int uname(struct utsname* buf) override { return real_.uname(buf); }
  pid_t getpid() override { return 4242; }

  time_t time(time_t* out) override {
    if (out != nullptr) *out = nowSeconds;
    return nowSeconds;
  }
  int gettimeofday(struct timeval* tv, struct timezone* tz) override {
    if (tv != nullptr) {
      tv->tv_sec = nowSeconds;
      tv->tv_usec = nowMicros;
    }
    if (tz != nullptr) {
      tz->tz_minuteswest = minutesWest;
      tz->tz_dsttime = 0;
    }
    return 0;
  }
  int clock_gettime(clockid_t, struct timespec* ts) override {
    ts->tv_sec = nowSeconds;
    ts->tv_nsec = nowMicros * 1000;
    return 0;
  }
  struct tm* localtime_r(const time_t* t, struct tm* out) override {
    // The machine's zone: minutesWest west of UTC.
    const time_t shifted = *t - static_cast<time_t>(minutesWest) * 60;
    return ::gmtime_r(&shifted, out);
  }
  long utcOffset(time_t) override { return -static_cast<long>(minutesWest) * 60; }
  unsigned int sleep(unsigned int seconds) override {
    advance(static_cast<long>(seconds) * 1000000);
    return 0;
  }
  int usleep(useconds_t usec) override {
    advance(static_cast<long>(usec));
    return 0;
  }
  int nanosleep(const struct timespec* req, struct timespec*) override {
    advance(static_cast<long>(req->tv_sec) * 1000000 + req->tv_nsec / 1000);
    return 0;
  }
  int selectSleep(struct timeval* timeout) override {
    advance(static_cast<long>(timeout->tv_sec) * 1000000 + timeout->tv_usec);
    return 0;
  }
  int isatty(int) override { return 0; }
  int readKey() override { return -1; }

  void advance(long micros) {
    sleptMicros += micros;
    long total = nowMicros + micros;
    nowSeconds += total / 1000000;
    nowMicros = static_cast<suseconds_t>(total % 1000000);
  }

 private:
  std::string root_;
  platform::LinuxOs real_;
};

// Installs a TestOs rooted at a directory and puts the previous Os back.
class ScopedTestOs {
 public:
  explicit ScopedTestOs(const std::string& root) {
    auto os = std::make_unique<TestOs>(root);
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
  }
  ~ScopedTestOs() { platform::setOs(std::move(previous_)); }
  TestOs& os() { return *os_; }

 private:
  TestOs* os_;
  std::unique_ptr<platform::Os> previous_;
};

}  // namespace testsupport
