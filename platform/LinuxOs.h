// platform::Os passed straight to the Linux system calls.
#pragma once

#include "platform/Os.h"

namespace platform {

class LinuxOs final : public Os {
 public:
  int open(const char* path, int flags, mode_t mode = 0) override;
  int openat(int dirfd, const char* path, int flags, mode_t mode = 0) override;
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
  std::optional<std::vector<DirEntry>> listDirectory(const char* path) override;
  int mknod(const char* path, mode_t mode, dev_t dev) override;
  int unlink(const char* path) override;
  int rename(const char* from, const char* to) override;
  int mkdir(const char* path, mode_t mode) override;
  int rmdir(const char* path) override;
  int uname(struct utsname* buf) override;
  pid_t getpid() override;
  uid_t geteuid() override;
  time_t time(time_t* out) override;
  int gettimeofday(struct timeval* tv, struct timezone* tz) override;
  int clock_gettime(clockid_t clock, struct timespec* ts) override;
  struct tm* localtime_r(const time_t* t, struct tm* out) override;
  long utcOffset(time_t t) override;
  unsigned int sleep(unsigned int seconds) override;
  int usleep(useconds_t usec) override;
  int nanosleep(const struct timespec* req, struct timespec* rem) override;
  int selectSleep(struct timeval* timeout) override;
  int isatty(int fd) override;
  int readKey() override;
  void* dlopen(const char* path, int flags) override;
  int dlclose(void* handle) override;
  void* dlsym(void* handle, const char* symbol) override;
  std::string dlerror() override;
  void syslog(const char* ident, int option, int facility, int priority,
              const char* message) override;
  std::optional<std::vector<InterfaceAddress>> interfaceAddresses() override;
};

}  // namespace platform
