// The kernel seam. Every contact with the operating system (files, device
// nodes, ioctls, /proc and /sys, locks, clocks, sleeps, the terminal) goes
// through platform::Os, so that the same code runs against the real kernel
// (LinuxOs) or against an emulated machine.
#pragma once

#include <fcntl.h>  // struct flock, before the namespace below names it
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/utsname.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One address of a network interface, as the interface list gives it.
struct InterfaceAddress {
  std::string name;
  int family = 0;         // AF_INET, AF_INET6, AF_PACKET...
  uint32_t ipv4 = 0;      // network byte order, for AF_INET
};

// One entry of a directory listing.
struct DirEntry {
  std::string name;
  unsigned char type = 0;  // DT_REG, DT_DIR, DT_LNK, DT_CHR... (DT_UNKNOWN if not known)
};

// The calls mirror the system calls of the same name: they return what the
// system call returns (-1 on failure) and report failures through errno.
class Os {
 public:
  virtual ~Os() = default;

  // Files and device nodes.
  virtual int open(const char* path, int flags, mode_t mode = 0) = 0;
  virtual int openat(int dirfd, const char* path, int flags, mode_t mode = 0) = 0;
  virtual int close(int fd) = 0;
  virtual ssize_t read(int fd, void* buf, size_t count) = 0;
  virtual ssize_t write(int fd, const void* buf, size_t count) = 0;
  virtual ssize_t pread(int fd, void* buf, size_t count, off_t offset) = 0;
  virtual ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) = 0;
  virtual off_t lseek(int fd, off_t offset, int whence) = 0;
  virtual int fsync(int fd) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;
  virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
  virtual int fcntl(int fd, int cmd, struct flock* lock) = 0;  // F_GETLK, F_SETLK, F_SETLKW
  virtual int flock(int fd, int operation) = 0;

  // Names in the file system.
  virtual int stat(const char* path, struct stat* st) = 0;
  virtual int lstat(const char* path, struct stat* st) = 0;
  virtual int fstat(int fd, struct stat* st) = 0;
  virtual int access(const char* path, int mode) = 0;
  virtual ssize_t readlink(const char* path, char* buf, size_t size) = 0;
  // Resolved absolute path, or nullopt with errno set.
  virtual std::optional<std::string> realpath(const char* path) = 0;
  // Entries of a directory without "." and "..", in no particular order;
  // nullopt with errno set when the directory cannot be read.
  virtual std::optional<std::vector<DirEntry>> listDirectory(const char* path) = 0;
  virtual int mknod(const char* path, mode_t mode, dev_t dev) = 0;
  virtual int unlink(const char* path) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int mkdir(const char* path, mode_t mode) = 0;
  virtual int rmdir(const char* path) = 0;
  virtual int uname(struct utsname* buf) = 0;
  virtual pid_t getpid() = 0;
  // The effective user id: who the program runs as (0 is root).
  virtual uid_t geteuid();

  // Clocks and sleeping. An emulated machine runs a virtual clock: sleeping
  // advances it at once.
  virtual time_t time(time_t* out) = 0;
  virtual int gettimeofday(struct timeval* tv, struct timezone* tz) = 0;
  virtual int clock_gettime(clockid_t clock, struct timespec* ts) = 0;
  // Broken-down local time in the machine's time zone (nullptr on failure).
  virtual struct tm* localtime_r(const time_t* t, struct tm* out) = 0;
  // Seconds east of UTC of the machine's time zone at time t.
  virtual long utcOffset(time_t t) = 0;
  virtual unsigned int sleep(unsigned int seconds) = 0;
  virtual int usleep(useconds_t usec) = 0;
  virtual int nanosleep(const struct timespec* req, struct timespec* rem) = 0;
  // select() with no descriptors, used as a sleep.
  virtual int selectSleep(struct timeval* timeout) = 0;

  // The terminal.
  virtual int isatty(int fd) = 0;
  // One key from standard input without waiting for Enter; -1 at end of input.
  virtual int readKey() = 0;

  // Shared libraries. By default none can be loaded; dlerror gives the
  // loader's text for the last failure.
  virtual void* dlopen(const char* path, int flags);
  virtual int dlclose(void* handle);
  virtual void* dlsym(void* handle, const char* symbol);
  virtual std::string dlerror();

  // The legacy (non-UEFI) server firmware's ROM variables. A real server
  // reaches them only through the vendor's agent library, loaded with dlopen
  // above, so by default this Os keeps none (false). An Os that keeps them
  // itself (an emulated machine) answers true, and then serves reads and
  // writes below: no library is loaded.
  virtual bool romVariablesServed();
  // The variable's bytes; false when the firmware holds no such variable.
  virtual bool readRomVariable(const std::string& name, std::vector<uint8_t>& data);
  // Replaces the variable's bytes; false when the firmware refuses.
  virtual bool writeRomVariable(const std::string& name, const std::vector<uint8_t>& data);

  // One message to the system log: the connection is opened with ident,
  // option and facility, the message sent with priority, and closed again.
  virtual void syslog(const char* ident, int option, int facility, int priority,
                      const char* message);

  // The host's interface addresses in list order; nullopt (errno set) when
  // the list cannot be read.
  virtual std::optional<std::vector<InterfaceAddress>> interfaceAddresses();

  // Convenience on top of the calls above (implemented once, in Os.cpp).
  // Whole small files such as those under /proc and /sys.
  std::optional<std::string> readFile(const std::string& path);
  // Writes the whole text (creating or truncating); false with errno set on failure.
  bool writeFile(const std::string& path, const std::string& data, mode_t mode = 0644);
  bool exists(const std::string& path);
};

// The process-wide Os: LinuxOs unless another was installed.
Os& os();
// Installs another Os (an emulated machine, a test double); returns the one it replaces.
std::unique_ptr<Os> setOs(std::unique_ptr<Os> next);

}  // namespace platform
