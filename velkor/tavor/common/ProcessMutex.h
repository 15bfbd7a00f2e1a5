// In-process locks over POSIX threads: a plain mutex, a recursive mutex that
// its owner may lock again, and a scope that holds either. Despite their
// names, both synchronise the threads of one process.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <memory>

#include "velkor/tavor/common/Convertible.h"

namespace Common::Synchronization {

// Not recursive: a thread that locks it twice blocks itself.
class ProcessMutex : public NonCopyable {
 public:
  ProcessMutex();
  ~ProcessMutex() override;
  void Lock();
  void Unlock();

 private:
  std::unique_ptr<pthread_mutex_t> mutex_;
};

// Owned by one thread at a time, which may lock it again any number of times;
// free after as many Unlock calls. An Unlock from a thread that does not own
// it has no effect.
class RecursiveProcessMutex : public NonCopyable {
 public:
  RecursiveProcessMutex();
  ~RecursiveProcessMutex() override;
  void Lock();
  void Unlock();

 private:
  std::unique_ptr<pthread_mutex_t> mutex_;  // guards the fields below
  uint64_t depth_ = 0;
  std::unique_ptr<pthread_cond_t> released_;
  std::unique_ptr<pthread_t> owner_;
  bool locked_ = false;
};

template <class M>
class ScopedMutexLock : public NonCopyable {
 public:
  explicit ScopedMutexLock(M& mutex) : mutex_(&mutex) { mutex_->Lock(); }
  ~ScopedMutexLock() override { mutex_->Unlock(); }

 private:
  M* mutex_;
};

}  // namespace Common::Synchronization
