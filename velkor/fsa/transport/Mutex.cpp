#include "velkor/fsa/transport/Mutex.h"

#include <cerrno>

#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/FsaStatus.h"
#include "velkor/fsa/transport/OsServices.h"

namespace {

std::atomic<int> nGlobalMutexCount{0};

int nextMutexId() {
  int id = nGlobalMutexCount.load();
  while (!nGlobalMutexCount.compare_exchange_weak(id, id >= 9999 ? 0 : id + 1)) {
  }
  return id;
}

}  // namespace

uint64_t faos_ThreadId() {
  static std::atomic<uint64_t> next{1};
  thread_local const uint64_t id = next.fetch_add(1);
  return id;
}

CMutexHandle::CMutexHandle(const char* name) : id_(nextMutexId()), name_(name ? name : "") {
  FsaUxDbgFilePrintf(kDbgMutex, 4, "-> createMutex\n");
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_NORMAL);
  const int rc = pthread_mutex_init(&mutex_, &attr);
  pthread_mutexattr_destroy(&attr);
  FsaUxDbgFilePrintf(kDbgMutex, 4, "<- createMutex-(%d,%d,%d:%s)\n", rc, id_, 0, name_.c_str());
  if (rc != 0) FsaRaise(FSA_STS_UX_MUTEX_CREATE);
}

CMutexHandle::~CMutexHandle() { pthread_mutex_destroy(&mutex_); }

bool CMutexHandle::heldByCaller() const { return holder_.load() == faos_ThreadId(); }

int CMutexHandle::waitForAndGetMutex() {
  const bool wasLocked = locked_.load() != 0;
  FsaUxDbgFilePrintf(kDbgMutex, 5, "-> waitForAndGetMutex-(%d,%d,%d:%s) OKToLock=%s\n", id_,
                     locked_.load(), count_.load(), name_.c_str(), wasLocked ? "FALSE" : "TRUE");
  if (heldByCaller()) {
    ++count_;
    FsaUxDbgFilePrintf(kDbgMutex, 5,
                       "-- waitForAndGetMutex: current thread already locked mutex\n");
    return 1;
  }
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const int rc = pthread_mutex_trylock(&mutex_);
    if (rc == 0) {
      locked_ = 1;
      count_ = 1;
      holder_ = faos_ThreadId();
      return 1;
    }
    if (rc != EBUSY) break;
    faos_Sleep(kPauseMs);
  }
  FsaUxDbgFilePrintf(kDbgThrow, 3,
                     wasLocked ? "-- waitForAndGetMutex: mutex is already locked, waiting to lock: "
                                 "throw FSA_STS_UX_MUTEX_GET_LOCK\n"
                               : "-- waitForAndGetMutex: mutex is not locked, waiting to lock: "
                                 "throw FSA_STS_UX_MUTEX_GET_LOCK\n");
  FsaRaise(FSA_STS_UX_MUTEX_GET_LOCK);
}

int CMutexHandle::releaseMutex() {
  if (!heldByCaller()) {
    FsaUxDbgFilePrintf(kDbgMutex, 5,
                       locked_.load() != 0
                           ? "- releaseMutex, MutexIsLocked by someone other than current thread: "
                             "returning false\n"
                           : "- releaseMutex, unlock an unlocked mutex, should not happen: "
                             "returning false\n");
    return 0;
  }
  if (count_ > 1) {
    --count_;
    FsaUxDbgFilePrintf(kDbgMutex, 5, "- releaseMutex, decrementing lock count\n");
    return 1;
  }
  holder_ = 0;
  count_ = 0;
  locked_ = 0;
  if (pthread_mutex_unlock(&mutex_) != 0) {
    FsaUxDbgFilePrintf(kDbgThrow, 3,
                       "-- releaseMutex: current thread locked mutex but couldn't unlock, throw "
                       "FSA_STS_UX_MUTEX_RELEASE\n");
    FsaRaise(FSA_STS_UX_MUTEX_RELEASE);
  }
  return 1;
}

bool CMutexHandle::locked() {
  if (heldByCaller()) return false;
  if (pthread_mutex_trylock(&mutex_) != 0) return true;
  pthread_mutex_unlock(&mutex_);
  return false;
}

std::unique_ptr<CMutexHandle> faos_CreateMutex(const char* name) {
  return std::make_unique<CMutexHandle>(name);
}

int faos_WaitForAndGetMutex(CMutexHandle* handle) {
  if (handle == nullptr) FsaRaise(FSA_STS_UX_MUTEX_GET_LOCK);
  return handle->waitForAndGetMutex();
}

int faos_ReleaseMutex(CMutexHandle* handle) {
  return handle == nullptr ? 0 : handle->releaseMutex();
}

int faos_DestroyMutex(std::unique_ptr<CMutexHandle>& handle) {
  if (!handle) return 0;
  handle.reset();
  return 1;
}

bool faux_locked(CMutexHandle* handle) { return handle != nullptr && handle->locked(); }
