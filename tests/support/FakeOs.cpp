#include "tests/support/FakeOs.h"

#include <cstring>

namespace testsupport {

FakeOs::FakeOs(Options options)
    : nowSeconds(options.startSeconds),
      nowMicros(options.startMicros),
      minutesWest(options.minutesWest),
      options_(std::move(options)) {
  for (unsigned char key : options_.keys) keys.push_back(key);
}

std::string FakeOs::map(const char* path) const {
  std::string p = path == nullptr ? std::string() : std::string(path);
  if (options_.root.empty()) return p;
  for (std::string_view prefix : {"/var/log/", "/tmp/"}) {
    if (prefix == "/tmp/" && !options_.mapTmp) continue;
    if (p.compare(0, prefix.size(), prefix) == 0) return options_.root + p;
  }
  return p;
}

void FakeOs::advance(long micros) {
  sleptMicros += micros;
  long total = nowMicros + micros;
  nowSeconds += total / 1000000;
  nowMicros = static_cast<suseconds_t>(total % 1000000);
}

int FakeOs::open(const char* path, int flags, mode_t mode) {
  return real_.open(map(path).c_str(), flags, mode);
}
int FakeOs::openat(int dirfd, const char* path, int flags, mode_t mode) {
  return real_.openat(dirfd, path, flags, mode);
}
int FakeOs::close(int fd) { return real_.close(fd); }
ssize_t FakeOs::read(int fd, void* buf, size_t count) {
  if (fd != 0 || !options_.keysOnStdin) return real_.read(fd, buf, count);
  if (keys.empty() || count == 0) return 0;
  *static_cast<char*>(buf) = static_cast<char>(keys.front());
  keys.pop_front();
  return 1;
}
ssize_t FakeOs::write(int fd, const void* buf, size_t count) { return real_.write(fd, buf, count); }
ssize_t FakeOs::pread(int fd, void* buf, size_t count, off_t offset) {
  return real_.pread(fd, buf, count, offset);
}
ssize_t FakeOs::pwrite(int fd, const void* buf, size_t count, off_t offset) {
  return real_.pwrite(fd, buf, count, offset);
}
off_t FakeOs::lseek(int fd, off_t offset, int whence) { return real_.lseek(fd, offset, whence); }
int FakeOs::fsync(int fd) { return real_.fsync(fd); }
int FakeOs::ftruncate(int fd, off_t length) { return real_.ftruncate(fd, length); }
int FakeOs::ioctl(int fd, unsigned long request, void* arg) {
  if (fd == 0 && options_.keysOnStdin) {
    ++flushes_;
    return 0;
  }
  return real_.ioctl(fd, request, arg);
}
int FakeOs::fcntl(int fd, int cmd, struct flock* lock) {
  if (!options_.recordLocks) return -1;
  return ::fcntl(fd, cmd, static_cast<void*>(lock));
}
int FakeOs::flock(int fd, int operation) { return real_.flock(fd, operation); }
int FakeOs::stat(const char* path, struct stat* st) { return real_.stat(map(path).c_str(), st); }
int FakeOs::lstat(const char* path, struct stat* st) { return real_.lstat(map(path).c_str(), st); }
int FakeOs::fstat(int fd, struct stat* st) { return real_.fstat(fd, st); }
int FakeOs::access(const char* path, int mode) { return real_.access(map(path).c_str(), mode); }
ssize_t FakeOs::readlink(const char* path, char* buf, size_t size) {
  return real_.readlink(map(path).c_str(), buf, size);
}
std::optional<std::string> FakeOs::realpath(const char* path) {
  return real_.realpath(map(path).c_str());
}
std::optional<std::vector<platform::DirEntry>> FakeOs::listDirectory(const char* path) {
  return real_.listDirectory(map(path).c_str());
}
int FakeOs::mknod(const char* path, mode_t mode, dev_t dev) {
  return real_.mknod(map(path).c_str(), mode, dev);
}
int FakeOs::unlink(const char* path) { return real_.unlink(map(path).c_str()); }
int FakeOs::rename(const char* from, const char* to) {
  return real_.rename(map(from).c_str(), map(to).c_str());
}
int FakeOs::mkdir(const char* path, mode_t mode) { return real_.mkdir(map(path).c_str(), mode); }
int FakeOs::rmdir(const char* path) { return real_.rmdir(map(path).c_str()); }
int FakeOs::uname(struct utsname* buf) {
  if (!options_.fixedHost) return real_.uname(buf);
  std::memset(buf, 0, sizeof *buf);
  std::strcpy(buf->sysname, "Linux");
  std::strcpy(buf->release, "6.1.0");
  std::strcpy(buf->nodename, "testhost");
  return 0;
}

time_t FakeOs::time(time_t* out) {
  if (out != nullptr) *out = nowSeconds;
  return nowSeconds;
}
int FakeOs::gettimeofday(struct timeval* tv, struct timezone* tz) {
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
int FakeOs::clock_gettime(clockid_t, struct timespec* ts) {
  ts->tv_sec = nowSeconds;
  ts->tv_nsec = nowMicros * 1000;
  return 0;
}
struct tm* FakeOs::localtime_r(const time_t* t, struct tm* out) {
  // The machine's zone: minutesWest west of UTC.
  const time_t shifted = *t - static_cast<time_t>(minutesWest) * 60;
  return ::gmtime_r(&shifted, out);
}
unsigned int FakeOs::sleep(unsigned int seconds) {
  advance(static_cast<long>(seconds) * 1000000);
  return 0;
}
int FakeOs::usleep(useconds_t usec) {
  advance(static_cast<long>(usec));
  return 0;
}
int FakeOs::nanosleep(const struct timespec* req, struct timespec*) {
  advance(static_cast<long>(req->tv_sec) * 1000000 + req->tv_nsec / 1000);
  return 0;
}
int FakeOs::selectSleep(struct timeval* timeout) {
  advance(static_cast<long>(timeout->tv_sec) * 1000000 + timeout->tv_usec);
  return 0;
}
int FakeOs::isatty(int fd) {
  if (fd == 0) return options_.stdinTty ? 1 : 0;
  if (fd == 1) return options_.stdoutTty ? 1 : 0;
  return 0;
}
int FakeOs::readKey() {
  ++keysRead;
  if (keys.empty()) return -1;
  int key = keys.front();
  keys.pop_front();
  return key;
}

ScopedFakeOs::ScopedFakeOs(std::unique_ptr<FakeOs> os) : os_(os.get()) {
  previous_ = platform::setOs(std::move(os));
}
ScopedFakeOs::~ScopedFakeOs() { platform::setOs(std::move(previous_)); }

}  // namespace testsupport
