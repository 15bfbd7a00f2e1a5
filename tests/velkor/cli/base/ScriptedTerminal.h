// A seam for tests: the real kernel for everything, except a terminal whose
// keys come from a script, a fixed process id and a fixed clock.
#pragma once

#include <fcntl.h>  // before the seam, so that struct flock is the system's

#include <memory>
#include <string>

#include "platform/LinuxOs.h"
#include "platform/Os.h"

namespace velkor::cli::testing {

class ScriptedTerminal : public platform::Os {
 public:
  ScriptedTerminal(bool inTty, bool outTty, std::string keys)
      : inTty_(inTty), outTty_(outTty), keys_(std::move(keys)) {}

  int open(const char* p, int f, mode_t m) override { return real_.open(p, f, m); }
  int openat(int d, const char* p, int f, mode_t m) override { return real_.openat(d, p, f, m); }
  int close(int fd) override { return real_.close(fd); }
  ssize_t read(int fd, void* buf, size_t n) override {
    if (fd != 0) return real_.read(fd, buf, n);
    if (pos_ >= keys_.size() || n == 0) return 0;
    *static_cast<char*>(buf) = keys_[pos_++];
    return 1;
  }
  ssize_t write(int fd, const void* b, size_t n) override { return real_.write(fd, b, n); }
  ssize_t pread(int fd, void* b, size_t n, off_t o) override { return real_.pread(fd, b, n, o); }
  ssize_t pwrite(int fd, const void* b, size_t n, off_t o) override {
    return real_.pwrite(fd, b, n, o);
  }
  off_t lseek(int fd, off_t o, int w) override { return real_.lseek(fd, o, w); }
  int fsync(int fd) override { return real_.fsync(fd); }
  int ftruncate(int fd, off_t l) override { return real_.ftruncate(fd, l); }
  int ioctl(int fd, unsigned long r, void* a) override {
    if (fd == 0) {
      ++flushes_;
      return 0;
    }
    return real_.ioctl(fd, r, a);
  }
  int fcntl(int, int, struct flock*) override { return -1; }  // no record locks needed
  int flock(int fd, int o) override { return real_.flock(fd, o); }
  int stat(const char* p, struct stat* s) override { return real_.stat(p, s); }
  int lstat(const char* p, struct stat* s) override { return real_.lstat(p, s); }
  int fstat(int fd, struct stat* s) override { return real_.fstat(fd, s); }
  int access(const char* p, int m) override { return real_.access(p, m); }
  ssize_t readlink(const char* p, char* b, size_t n) override { return real_.readlink(p, b, n); }
  std::optional<std::string> realpath(const char* p) override { return real_.realpath(p); }
  std::optional<std::vector<platform::DirEntry>> listDirectory(const char* p) override {
    return real_.listDirectory(p);
  }
  int mknod(const char* p, mode_t m, dev_t d) override { return real_.mknod(p, m, d); }
  int unlink(const char* p) override { return real_.unlink(p); }
  int rename(const char* a, const char* b) override { return real_.rename(a, b); }
  int mkdir(const char* p, mode_t m) override { return real_.mkdir(p, m); }
  int rmdir(const char* p) override { return real_.rmdir(p); }
  int uname(struct utsname* b) override { return real_.uname(b); }
  pid_t getpid() override { return 4711; }
  time_t time(time_t* out) override {
    time_t t = 1800000000;  // a fixed moment
    if (out) *out = t;
    return t;
  }
  int gettimeofday(struct timeval* tv, struct timezone* tz) override {
    return real_.gettimeofday(tv, tz);
  }
  int clock_gettime(clockid_t c, struct timespec* ts) override {
    return real_.clock_gettime(c, ts);
  }
  struct tm* localtime_r(const time_t* t, struct tm* out) override {
    return ::gmtime_r(t, out);
  }
  long utcOffset(time_t) override { return 0; }
  unsigned int sleep(unsigned int) override { return 0; }
  int usleep(useconds_t) override { return 0; }
  int nanosleep(const struct timespec*, struct timespec*) override { return 0; }
  int selectSleep(struct timeval*) override { return 0; }
  int isatty(int fd) override {
    if (fd == 0) return inTty_ ? 1 : 0;
    if (fd == 1) return outTty_ ? 1 : 0;
    return 0;
  }
  int readKey() override {
    if (pos_ >= keys_.size()) return -1;
    return static_cast<unsigned char>(keys_[pos_++]);
  }

  int flushes() const { return flushes_; }

 private:
  platform::LinuxOs real_;
  bool inTty_;
  bool outTty_;
  std::string keys_;
  size_t pos_ = 0;
  int flushes_ = 0;
};

// Installs a scripted terminal for the life of the object.
class ScopedOs {
 public:
  explicit ScopedOs(std::unique_ptr<platform::Os> os) {
    current_ = os.get();
    previous_ = platform::setOs(std::move(os));
  }
  ~ScopedOs() { platform::setOs(std::move(previous_)); }
  ScopedOs(const ScopedOs&) = delete;
  ScopedOs& operator=(const ScopedOs&) = delete;
  platform::Os* get() const { return current_; }

 private:
  std::unique_ptr<platform::Os> previous_;
  platform::Os* current_ = nullptr;
};

}  // namespace velkor::cli::testing
