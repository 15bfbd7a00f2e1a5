// An Os for tests: the real system calls, a fixed host, a fixed clock and
// keys taken from a script instead of the terminal.
#pragma once

#include <fcntl.h>
#include <sys/utsname.h>

#include <cstring>
#include <deque>

#include "platform/LinuxOs.h"

namespace tolmar::testing {

class ScriptedOs : public platform::Os {
 public:
  int open(const char* path, int flags, mode_t mode) override {
    return real_.open(path, flags, mode);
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
  int fcntl(int, int, struct ::flock*) override { return -1; }  // not needed by the tests
  int flock(int fd, int operation) override { return real_.flock(fd, operation); }
  int stat(const char* path, struct stat* st) override { return real_.stat(path, st); }
  int lstat(const char* path, struct stat* st) override { return real_.lstat(path, st); }
  int fstat(int fd, struct stat* st) override { return real_.fstat(fd, st); }
  int access(const char* path, int mode) override { return real_.access(path, mode); }
  ssize_t readlink(const char* path, char* buf, size_t size) override {
    return real_.readlink(path, buf, size);
  }
  std::optional<std::string> realpath(const char* path) override { return real_.realpath(path); }
  std::optional<std::vector<platform::DirEntry>> listDirectory(const char* path) override {
    return real_.listDirectory(path);
  }
  int mknod(const char* path, mode_t mode, dev_t dev) override {
    return real_.mknod(path, mode, dev);
  }
  int unlink(const char* path) override { return real_.unlink(path); }
  int rename(const char* from, const char* to) override { return real_.rename(from, to); }
  int mkdir(const char* path, mode_t mode) override { return real_.mkdir(path, mode); }
  int rmdir(const char* path) override { return real_.rmdir(path); }
  pid_t getpid() override { return real_.getpid(); }
  time_t time(time_t* out) override { return real_.time(out); }
  int clock_gettime(clockid_t clock, struct timespec* ts) override {
    return real_.clock_gettime(clock, ts);
  }
  long utcOffset(time_t t) override { return real_.utcOffset(t); }
  unsigned int sleep(unsigned int seconds) override { return real_.sleep(seconds); }
  int usleep(useconds_t usec) override { return real_.usleep(usec); }
  int nanosleep(const struct timespec* req, struct timespec* rem) override {
    return real_.nanosleep(req, rem);
  }
  int selectSleep(struct timeval* timeout) override { return real_.selectSleep(timeout); }
  int isatty(int fd) override { return real_.isatty(fd); }
  int readKey() override {
    ++keysRead;
    if (keys.empty()) return -1;
    int k = keys.front();
    keys.pop_front();
    return k;
  }
  int uname(struct utsname* buf) override {
    std::memset(buf, 0, sizeof *buf);
    std::strcpy(buf->sysname, "Linux");
    std::strcpy(buf->release, "6.1.0");
    std::strcpy(buf->nodename, "testhost");
    return 0;
  }
  int gettimeofday(struct timeval* tv, struct timezone*) override {
    tv->tv_sec = 1797506110;  // a Thursday in December 2026
    tv->tv_usec = 123456;
    return 0;
  }
  struct tm* localtime_r(const time_t* t, struct tm* out) override {
    return ::gmtime_r(t, out);
  }

  std::deque<int> keys;
  int keysRead = 0;

 private:
  platform::LinuxOs real_;
};

// Installs a ScriptedOs for the life of the object.
class ScopedScriptedOs {
 public:
  ScopedScriptedOs() {
    auto os = std::make_unique<ScriptedOs>();
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
  }
  ~ScopedScriptedOs() { platform::setOs(std::move(previous_)); }
  ScriptedOs& os() { return *os_; }

 private:
  ScriptedOs* os_;
  std::unique_ptr<platform::Os> previous_;
};

}  // namespace tolmar::testing
