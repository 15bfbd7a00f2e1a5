#include "velkor/support/BrellThread.h"

#include <cerrno>
#include <new>

namespace {

constexpr size_t kBrellStackSize = 10485760;

pthread_mutex_t* asMutex(BrellMutexHandle h) { return static_cast<pthread_mutex_t*>(h); }

}  // namespace

BrellMutexHandle BrellMutexInit() {
  auto* mutex = new (std::nothrow) pthread_mutex_t;
  if (mutex == nullptr) return nullptr;
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  const int rc = pthread_mutex_init(mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  if (rc != 0) {
    delete mutex;
    return nullptr;
  }
  return mutex;
}

int BrellMutexLock(BrellMutexHandle mutex) {
  if (mutex == nullptr) return kBrellNoHandle;
  return pthread_mutex_lock(asMutex(mutex)) == 0 ? kBrellSuccess : kBrellFailure;
}

int BrellMutexUnlock(BrellMutexHandle mutex) {
  if (mutex == nullptr) return kBrellNoHandle;
  return pthread_mutex_unlock(asMutex(mutex)) == 0 ? kBrellSuccess : kBrellFailure;
}

int BrellMutexDelete(BrellMutexHandle* mutex) {
  if (mutex == nullptr || *mutex == nullptr) return kBrellNoHandle;
  if (pthread_mutex_destroy(asMutex(*mutex)) != 0) return kBrellFailure;
  delete asMutex(*mutex);
  *mutex = nullptr;
  return kBrellSuccess;
}

BrellThreadHandle BrellThreadCreate(BrellThreadFunction function, void* argument) {
  auto* thread = new (std::nothrow) pthread_t;
  if (thread == nullptr) return nullptr;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_JOINABLE);
  pthread_attr_setstacksize(&attr, kBrellStackSize);
  const int rc = pthread_create(thread, &attr, function, argument);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete thread;
    return nullptr;
  }
  return thread;
}

void BrellThreadExit(BrellThreadHandle thread) {
  delete static_cast<pthread_t*>(thread);
  pthread_exit(nullptr);
}

void BrellThreadSetPriority() {}

void BrellWaitForThreadTerminate(BrellThreadHandle thread) {
  if (thread != nullptr) pthread_join(*static_cast<pthread_t*>(thread), nullptr);
}

int BrellCancelThreadSyncIO(BrellThreadHandle) { return 0; }

int BrellGetCurrentThreadId(pthread_t* id) {
  const int error = errno;
  if (id != nullptr) *id = pthread_self();
  return error;
}
