#include "velkor/tavor/common/NamedMutex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Os.h"
#include "velkor/tavor/common/ProcessMutex.h"
#include "velkor/tavor/common/Timer.h"

namespace {

constexpr const char* kSemaphoreDirectory = "/var/lock/sem.";
// How often a waiter looks at the count again (on the machine's clock).
constexpr unsigned kWaitPollMilliseconds = 10;

// The semaphore file of a name; "a" and "/a" are the same semaphore.
std::string semaphorePath(const std::string& name) {
  std::string bare = !name.empty() && name[0] == '/' ? name.substr(1) : name;
  return kSemaphoreDirectory + bare;
}

// Record locks exclude other processes only; the threads of this process
// are kept apart by this mutex.
Common::Synchronization::ProcessMutex& countMutex() {
  static Common::Synchronization::ProcessMutex mutex;
  return mutex;
}

// Runs change(count) on the semaphore's count under both locks; the new
// count is written back when change returns true. Returns false when the
// semaphore cannot be opened.
template <class Change>
bool withCount(const SemaphoreHandle& handle, Change change) {
  if (handle.failed()) {
    errno = EINVAL;
    return false;
  }
  platform::Os& os = platform::os();
  Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> hold(countMutex());
  int fd = os.open(handle.path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (os.fcntl(fd, F_SETLKW, &lock) < 0 && errno == EINTR) {
  }
  char text[32] = {};
  ssize_t got = os.pread(fd, text, sizeof text - 1, 0);
  long count = got > 0 ? std::strtol(text, nullptr, 10) : 0;
  if (change(count)) {
    std::string written = std::to_string(count);
    os.ftruncate(fd, 0);
    os.pwrite(fd, written.data(), written.size(), 0);
  }
  lock.l_type = F_UNLCK;
  os.fcntl(fd, F_SETLK, &lock);
  os.close(fd);
  return true;
}

}  // namespace

bool ExistsSem(const std::string& name) {
  platform::Os& os = platform::os();
  int fd = os.open(semaphorePath(name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return true;
  os.close(fd);
  return false;
}

SemaphoreHandle GetOSMutex(const char* name) {
  if (name == nullptr) return SemaphoreHandle();
  std::string path = semaphorePath(name);
  int fd = platform::os().open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return SemaphoreHandle();
  platform::os().close(fd);
  return SemaphoreHandle{path};
}

SemaphoreHandle CreateOSMutex(const std::string& name, bool& existed) {
  existed = ExistsSem(name);
  return GetOSMutex(name.c_str());
}

int ClearSem(const std::string& name) { return platform::os().unlink(semaphorePath(name).c_str()); }

int ReleaseOSMutex(const std::string& name) {
  ClearSem(name);
  return 1;
}

int SignalSem(const std::string& name) {
  return withCount(GetOSMutex(name.c_str()), [](long& count) {
           ++count;
           return true;
         })
             ? 0
             : -1;
}

int GetSemValue(const SemaphoreHandle& handle) {
  long value = -1;
  withCount(handle, [&](long& count) {
    value = count;
    return false;
  });
  return static_cast<int>(value);
}

int WaitMutexClear(const SemaphoreHandle& handle) {
  for (;;) {
    bool taken = false;
    if (!withCount(handle, [&](long& count) {
          if (count <= 0) return false;
          --count;
          taken = true;
          return true;
        }))
      return -1;
    if (taken) return 0;
    Common::Synchronization::Sleep(kWaitPollMilliseconds);
  }
}

int WaitSem(const std::string& name) {
  SemaphoreHandle handle = GetOSMutex(name.c_str());
  while (GetSemValue(handle) > 0) WaitMutexClear(handle);
  return WaitMutexClear(handle);
}

int WaitOSMutexClear(const std::string& name) { return WaitMutexClear(GetOSMutex(name.c_str())); }

key_t ipcNameToUnixKeyFullPath(const std::string& path) {
  struct stat st = {};
  if (platform::os().stat(path.c_str(), &st) != 0) return -1;
  return static_cast<key_t>((st.st_ino & 0xFFFF) | ((st.st_dev & 0xFF) << 16));
}

key_t ipcNameToUnixKey(const std::string& name) {
  // Read once per process.
  static const char* const directory = std::getenv("TOMVI_LOCK_FILES_DIR");
  if (directory == nullptr) return -1;
  std::string path = std::string(directory) + name;
  if (path.size() > 255) return -1;
  return ipcNameToUnixKeyFullPath(path);
}

namespace Common::Synchronization {

Mutex::Mutex(const std::string name) : name_(name), handle_(std::make_unique<OSMutexHandle>()) {}

Mutex::~Mutex() { release(); }

bool Mutex::captureMutex(const std::string& name, OSMutexHandle* handle) {
  bool existed = false;
  SemaphoreHandle semaphore = CreateOSMutex(name, existed);
  if (handle != nullptr) handle->semaphore = semaphore;
  return !existed;
}

bool Mutex::releaseMutex(const std::string& name) { return ReleaseOSMutex(name) > 0; }

bool Mutex::capture() {
  if (state_ != HELD) state_ = captureMutex(name_, handle_.get()) ? HELD : HELD_ELSEWHERE;
  return state_ == HELD;
}

bool Mutex::release() {
  if (state_ != HELD) return state_ == RELEASED;
  if (!releaseMutex(name_)) return false;
  handle_->semaphore = SemaphoreHandle();
  state_ = RELEASED;
  return true;
}

void Mutex::Wait() {
  release();
  WaitOSMutexClear(name_);
}

}  // namespace Common::Synchronization
