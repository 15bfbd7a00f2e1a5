#include "platform/LinuxOs.h"

#include <dirent.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <syslog.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

int LinuxOs::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int LinuxOs::openat(int dirfd, const char* path, int flags, mode_t mode) {
  return ::openat(dirfd, path, flags, mode);
}
int LinuxOs::close(int fd) { return ::close(fd); }
ssize_t LinuxOs::read(int fd, void* buf, size_t count) { return ::read(fd, buf, count); }
ssize_t LinuxOs::write(int fd, const void* buf, size_t count) { return ::write(fd, buf, count); }
ssize_t LinuxOs::pread(int fd, void* buf, size_t count, off_t offset) {
  return ::pread(fd, buf, count, offset);
}
ssize_t LinuxOs::pwrite(int fd, const void* buf, size_t count, off_t offset) {
  return ::pwrite(fd, buf, count, offset);
}
off_t LinuxOs::lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int LinuxOs::fsync(int fd) { return ::fsync(fd); }
int LinuxOs::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int LinuxOs::ioctl(int fd, unsigned long request, void* arg) { return ::ioctl(fd, request, arg); }
int LinuxOs::fcntl(int fd, int cmd, struct flock* lock) { return ::fcntl(fd, cmd, lock); }
int LinuxOs::flock(int fd, int operation) { return ::flock(fd, operation); }
int LinuxOs::stat(const char* path, struct stat* st) { return ::stat(path, st); }
int LinuxOs::lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int LinuxOs::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int LinuxOs::access(const char* path, int mode) { return ::access(path, mode); }
ssize_t LinuxOs::readlink(const char* path, char* buf, size_t size) {
  return ::readlink(path, buf, size);
}

std::optional<std::string> LinuxOs::realpath(const char* path) {
  char* resolved = ::realpath(path, nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string out(resolved);
  std::free(resolved);
  return out;
}

std::optional<std::vector<DirEntry>> LinuxOs::listDirectory(const char* path) {
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return std::nullopt;
  std::vector<DirEntry> entries;
  errno = 0;
  while (struct dirent* ent = ::readdir(dir)) {
    std::string name(ent->d_name);
    if (name == "." || name == "..") continue;
    entries.push_back({std::move(name), ent->d_type});
  }
  int err = errno;
  ::closedir(dir);
  if (err != 0) {
    errno = err;
    return std::nullopt;
  }
  return entries;
}

int LinuxOs::mknod(const char* path, mode_t mode, dev_t dev) { return ::mknod(path, mode, dev); }
int LinuxOs::unlink(const char* path) { return ::unlink(path); }
int LinuxOs::rename(const char* from, const char* to) { return ::rename(from, to); }
int LinuxOs::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
int LinuxOs::rmdir(const char* path) { return ::rmdir(path); }
int LinuxOs::uname(struct utsname* buf) { return ::uname(buf); }
pid_t LinuxOs::getpid() { return ::getpid(); }
uid_t LinuxOs::geteuid() { return ::geteuid(); }
time_t LinuxOs::time(time_t* out) { return ::time(out); }
int LinuxOs::gettimeofday(struct timeval* tv, struct timezone* tz) {
  return ::gettimeofday(tv, tz);
}
int LinuxOs::clock_gettime(clockid_t clock, struct timespec* ts) {
  return ::clock_gettime(clock, ts);
}
struct tm* LinuxOs::localtime_r(const time_t* t, struct tm* out) { return ::localtime_r(t, out); }

long LinuxOs::utcOffset(time_t t) {
  struct tm local {};
  if (::localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

unsigned int LinuxOs::sleep(unsigned int seconds) { return ::sleep(seconds); }
int LinuxOs::usleep(useconds_t usec) { return ::usleep(usec); }
int LinuxOs::nanosleep(const struct timespec* req, struct timespec* rem) {
  return ::nanosleep(req, rem);
}
int LinuxOs::selectSleep(struct timeval* timeout) {
  return ::select(0, nullptr, nullptr, nullptr, timeout);
}
int LinuxOs::isatty(int fd) { return ::isatty(fd); }

int LinuxOs::readKey() {
  unsigned char c = 0;
  struct termios saved {};
  bool raw = ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (raw) {
    struct termios t = saved;
    t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  ssize_t n = ::read(STDIN_FILENO, &c, 1);
  if (raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return n == 1 ? c : -1;
}

void* LinuxOs::dlopen(const char* path, int flags) { return ::dlopen(path, flags); }
int LinuxOs::dlclose(void* handle) { return ::dlclose(handle); }
void* LinuxOs::dlsym(void* handle, const char* symbol) { return ::dlsym(handle, symbol); }

std::string LinuxOs::dlerror() {
  const char* text = ::dlerror();
  return text ? text : "";
}

void LinuxOs::syslog(const char* ident, int option, int facility, int priority,
                     const char* message) {
  ::openlog(ident, option, facility);
  ::syslog(priority, "%s", message);
  ::closelog();
}

std::optional<std::vector<InterfaceAddress>> LinuxOs::interfaceAddresses() {
  struct ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::vector<InterfaceAddress> out;
  for (struct ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    InterfaceAddress entry;
    entry.name = a->ifa_name ? a->ifa_name : "";
    if (a->ifa_addr != nullptr) {
      entry.family = a->ifa_addr->sa_family;
      if (entry.family == AF_INET) {
        entry.ipv4 = reinterpret_cast<const struct sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
      }
    }
    out.push_back(std::move(entry));
  }
  ::freeifaddrs(list);
  return out;
}

}  // namespace platform
