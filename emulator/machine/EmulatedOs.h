// platform::Os for an emulated machine: /proc, /sys and /dev come from the
// machine's Vfs, device nodes' ioctls go to the families' firmware, every
// other absolute path lives under <machine>/root/, and time is virtual.
#pragma once

#include <fcntl.h>

#include <memory>
#include <string>

#include "emulator/machine/Family.h"
#include "platform/Os.h"

namespace emulator {

class Machine;
struct ResolvedPath;

class EmulatedOs : public platform::Os {
 public:
  // Loads the machine in directory with the given families (the built-in
  // ones: emulator::builtInFamilies()); throws std::runtime_error with a
  // one-line message naming the path when it cannot. Sets the process's time
  // zone to the machine's (restored when the object goes away).
  EmulatedOs(const std::string& directory, const FamilyList& families);
  ~EmulatedOs() override;

  Machine& machine() { return *machine_; }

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
  std::optional<std::vector<platform::DirEntry>> listDirectory(const char* path) override;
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
  // The server firmware's legacy ROM variables: the description's
  // "bmic": {"romVariables": {"NAME": "hex bytes"}}; a machine without that
  // object keeps none (its firmware is UEFI, or has no such interface).
  bool romVariablesServed() override;
  bool readRomVariable(const std::string& name, std::vector<uint8_t>& data) override;
  bool writeRomVariable(const std::string& name, const std::vector<uint8_t>& data) override;
  void syslog(const char* ident, int option, int facility, int priority,
              const char* message) override;
  std::optional<std::vector<platform::InterfaceAddress>> interfaceAddresses() override;

  // First descriptor number of emulated files; real descriptors stay below.
  static constexpr int kFirstEmulatedFd = 1 << 20;

 private:
  // With the machine's lock held: reloads the description if another process
  // changed it, then resolves path. False with errno set (EIO when the
  // description no longer loads).
  bool resolveFresh(const char* path, bool followLast, ResolvedPath* out);

  struct Impl;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace emulator
