// The one test double of the platform seam: the real kernel for files and
// devices, with the knobs tests need to make a run repeatable:
//  - paths below /var/log/ and /tmp/ kept inside a private directory (root),
//  - a virtual clock (time, gettimeofday, clock_gettime) that only sleeps
//    advance, in a zone minutesWest west of UTC,
//  - a fixed process id and, when asked, a fixed host,
//  - keys from a script, through readKey() and, for a scripted terminal,
//    through read(0) as well (an ioctl on fd 0 then counts as a flush),
//  - the tty flags of stdin and stdout,
//  - record locks (fcntl) passed to the kernel or refused.
#pragma once

#include <fcntl.h>  // before the seam, so that struct flock is the system's

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/LinuxOs.h"
#include "platform/Os.h"

namespace testsupport {

class FakeOs : public platform::Os {
 public:
  struct Options {
    std::string root;                  // empty: paths are not mapped
    bool mapTmp = true;                // false: only /var/log/ goes below root
    time_t startSeconds = 1767225600;  // 2026-01-01 00:00:00 UTC
    suseconds_t startMicros = 0;
    int minutesWest = 0;
    pid_t pid = 4242;
    bool fixedHost = false;    // uname: Linux 6.1.0 on "testhost"
    std::string keys;          // the keys the user will press
    bool keysOnStdin = false;  // read(0) takes the keys too; ioctl(0) is a flush
    bool stdinTty = false;
    bool stdoutTty = false;
    bool recordLocks = true;  // false: fcntl fails
  };

  // A terminal whose keys come from a script (through read(0) and
  // readKey()), process 4711, 1800000000 seconds after the epoch in UTC.
  static Options scriptedTerminal(bool stdinTty, bool stdoutTty, std::string keys) {
    return {.startSeconds = 1800000000,
            .pid = 4711,
            .keys = std::move(keys),
            .keysOnStdin = true,
            .stdinTty = stdinTty,
            .stdoutTty = stdoutTty,
            .recordLocks = false};
  }

  FakeOs() : FakeOs(Options{}) {}
  explicit FakeOs(Options options);

  // Virtual clock: seconds since the epoch and microseconds.
  time_t nowSeconds;
  suseconds_t nowMicros;
  long sleptMicros = 0;
  int minutesWest;
  // Keys still to be read, and how many readKey() calls were made.
  std::deque<int> keys;
  int keysRead = 0;

  std::string map(const char* path) const;
  void advance(long micros);
  int flushes() const { return flushes_; }

  int open(const char* path, int flags, mode_t mode) override;
  int openat(int dirfd, const char* path, int flags, mode_t mode) override;
  int close(int fd) override;
  ssize_t read(int fd, void* buf, size_t count) override;
  ssize_t write(int fd, const void* buf, size_t count) override;
  ssize_t pread(int fd, void* buf, size_t count, off_t offset) override;
  ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) override;
  off_t lseek(int fd, off_t offset, int whence) override;
  int fsync(int fd) override;
  int ftruncate(int fd, off_t length) override;
  int ioctl(int fd, unsigned long request, void* arg) override;
  int fcntl(int fd, int cmd, struct flock* lock) override;
  int flock(int fd, int operation) override;
  int stat(const char* path, struct stat* st) override;
  int lstat(const char* path, struct stat* st) override;
  int fstat(int fd, struct stat* st) override;
  int access(const char* path, int mode) override;
  ssize_t readlink(const char* path, char* buf, size_t size) override;
  std::optional<std::string> realpath(const char* path) override;
  std::optional<std::vector<platform::DirEntry>> listDirectory(const char* path) override;
  int mknod(const char* path, mode_t mode, dev_t dev) override;
  int unlink(const char* path) override;
  int rename(const char* from, const char* to) override;
  int mkdir(const char* path, mode_t mode) override;
  int rmdir(const char* path) override;
  int uname(struct utsname* buf) override;
  pid_t getpid() override { return options_.pid; }

  time_t time(time_t* out) override;
  int gettimeofday(struct timeval* tv, struct timezone* tz) override;
  int clock_gettime(clockid_t clock, struct timespec* ts) override;
  struct tm* localtime_r(const time_t* t, struct tm* out) override;
  long utcOffset(time_t) override { return -static_cast<long>(minutesWest) * 60; }
  unsigned int sleep(unsigned int seconds) override;
  int usleep(useconds_t usec) override;
  int nanosleep(const struct timespec* req, struct timespec* rem) override;
  int selectSleep(struct timeval* timeout) override;
  int isatty(int fd) override;
  int readKey() override;

 private:
  Options options_;
  platform::LinuxOs real_;
  int flushes_ = 0;
};

// Installs a FakeOs for the life of the object and puts the previous Os back.
class ScopedFakeOs {
 public:
  ScopedFakeOs() : ScopedFakeOs(std::make_unique<FakeOs>()) {}
  explicit ScopedFakeOs(FakeOs::Options options)
      : ScopedFakeOs(std::make_unique<FakeOs>(std::move(options))) {}
  // A FakeOs of a derived kind (a test that records some calls).
  explicit ScopedFakeOs(std::unique_ptr<FakeOs> os);
  ~ScopedFakeOs();
  ScopedFakeOs(const ScopedFakeOs&) = delete;
  ScopedFakeOs& operator=(const ScopedFakeOs&) = delete;
  FakeOs& os() { return *os_; }

 private:
  FakeOs* os_;
  std::unique_ptr<platform::Os> previous_;
};

}  // namespace testsupport
