// Locks that hold across processes: a mutex identified by a name, owned by the
// process that created its named semaphore, and the free functions over named
// semaphores it is built on. A named semaphore is a small file
// "/var/lock/sem.<name>" of the machine holding its count; its existence is
// what ownership is decided by. A leading "/" of a name is optional.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "velkor/tavor/common/Convertible.h"

namespace Common::Synchronization {

// The handle of a named semaphore: the file that holds it; empty when it
// could not be opened (the failure handle).
struct SemaphoreHandle {
  std::string path;
  bool failed() const { return path.empty(); }
};

class Mutex : public NonCopyable {
 public:
  enum State : int { HELD = 0, HELD_ELSEWHERE = 1, RELEASED = 2 };

  struct OSMutexHandle {
    SemaphoreHandle semaphore;
  };

  explicit Mutex(const std::string name);
  ~Mutex() override;

  // Takes the mutex unless this object holds it; true when it holds it.
  bool capture();
  // Gives a held mutex up (removing the semaphore); true when this object is
  // now released, false when the mutex is held elsewhere.
  bool release();
  // Releases, then blocks until the named semaphore is posted.
  void Wait();
  int eMutexState() const { return state_; }

  static bool captureMutex(const std::string& name, OSMutexHandle* handle);
  static bool releaseMutex(const std::string& name);

 private:
  std::string name_;
  std::unique_ptr<OSMutexHandle> handle_;
  int state_ = RELEASED;
};

}  // namespace Common::Synchronization

using Common::Synchronization::SemaphoreHandle;

// existed: whether the semaphore was there before the call.
SemaphoreHandle CreateOSMutex(const std::string& name, bool& existed);
// Creates the semaphore exclusively: false when it did not exist (and now
// does), true when it already existed.
bool ExistsSem(const std::string& name);
// Opens or creates the semaphore; the failure handle for a null name or when
// it cannot be opened.
SemaphoreHandle GetOSMutex(const char* name);
// Removes the semaphore; 0 on success, -1 (errno set) otherwise.
int ClearSem(const std::string& name);
// ClearSem; always 1.
int ReleaseOSMutex(const std::string& name);
// Adds one to the semaphore's count; 0 on success.
int SignalSem(const std::string& name);
// Consumes earlier posts, then waits for a new one; 0 on success.
int WaitSem(const std::string& name);
int WaitOSMutexClear(const std::string& name);
// Waits until the count is above 0 and takes one; 0 on success, -1 on failure.
int WaitMutexClear(const SemaphoreHandle& handle);
// The semaphore's count, or -1 when it cannot be read.
int GetSemValue(const SemaphoreHandle& handle);
// System V IPC keys: ftok of the path, and of the lock-file directory
// (TOMVI_LOCK_FILES_DIR) followed by the name; -1 when no key can be formed.
key_t ipcNameToUnixKeyFullPath(const std::string& path);
key_t ipcNameToUnixKey(const std::string& name);
