#include "velkor/support/Locker.h"

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/Os.h"
#include "velkor/support/OsWrappers.h"

namespace {

// Owner-only: no other user can hold the lock or break the exclusion.
constexpr int kLockPermissions = 0600;

union semun {
  int val;
  struct semid_ds* buf;
  unsigned short* array;
};

}  // namespace

UnixLocker::UnixLocker(int adapterType, const char* suffix) {
  snprintf(path_, sizeof path_, "/tmp/StorLock%d%s", adapterType, suffix == nullptr ? "" : suffix);
  // Never through a planted link, and readable by the owner only.
  lockFile_ = platform::os().open(path_, O_CREAT | O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                                  kLockPermissions);
  if (lockFile_ == -1) perror("File open failed:");
  struct stat st {};
  if (platform::os().stat(path_, &st) != 0) {
    perror("key for lock unavailable:");
    return;
  }
  semaphoreId_ = semget(kSemaphoreKey, 1, IPC_CREAT | IPC_EXCL | kLockPermissions);
  if (semaphoreId_ != -1) {
    semun arg{};
    arg.val = 1;
    if (semctl(semaphoreId_, 0, SETVAL, arg) == -1) perror("set value for semaphore failed:");
  } else {
    semaphoreId_ = semget(kSemaphoreKey, 1, kLockPermissions);
  }
}

UnixLocker::~UnixLocker() {
  if (lockFile_ != -1) platform::os().close(lockFile_);
  if (platform::os().unlink(path_) != 0) perror("Error deleting lock file");
}

void UnixLocker::operate(short delta) {
  if (semaphoreId_ == -1) return;
  // SEM_UNDO: a process that dies holding the lock gives it back.
  sembuf op{0, delta, SEM_UNDO};
  while (semop(semaphoreId_, &op, 1) == -1 && errno == EINTR) {
  }
}

void UnixLocker::getLock() { operate(-1); }

void UnixLocker::releaseLock() { operate(1); }

UnixSemLocker::UnixSemLocker(int64_t initialCount) : initialCount_(initialCount) {
  sem_init(&semaphore_, 0, static_cast<unsigned>(initialCount));
}

UnixSemLocker::~UnixSemLocker() { sem_destroy(&semaphore_); }

void UnixSemLocker::getLock() {
  while (sem_wait(&semaphore_) == -1 && errno == EINTR) {
  }
}

void UnixSemLocker::releaseLock() { sem_post(&semaphore_); }

bool UnixSemLocker::getLockWithTimeout(uint32_t attempts) {
  for (uint32_t i = 0; i < attempts; ++i) {
    if (sem_trywait(&semaphore_) == 0) return true;
    MilliSleep(1);
  }
  return false;
}
