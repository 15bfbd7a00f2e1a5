#include "velkor/tavor/common/ProcessMutex.h"

namespace Common::Synchronization {

ProcessMutex::ProcessMutex() : mutex_(std::make_unique<pthread_mutex_t>()) {
  pthread_mutex_init(mutex_.get(), nullptr);
}

ProcessMutex::~ProcessMutex() { pthread_mutex_destroy(mutex_.get()); }

void ProcessMutex::Lock() { pthread_mutex_lock(mutex_.get()); }

void ProcessMutex::Unlock() { pthread_mutex_unlock(mutex_.get()); }

RecursiveProcessMutex::RecursiveProcessMutex()
    : mutex_(std::make_unique<pthread_mutex_t>()),
      released_(std::make_unique<pthread_cond_t>()),
      owner_(std::make_unique<pthread_t>()) {
  pthread_mutex_init(mutex_.get(), nullptr);
  pthread_cond_init(released_.get(), nullptr);
}

RecursiveProcessMutex::~RecursiveProcessMutex() {
  pthread_cond_destroy(released_.get());
  pthread_mutex_destroy(mutex_.get());
}

void RecursiveProcessMutex::Lock() {
  pthread_mutex_lock(mutex_.get());
  pthread_t self = pthread_self();
  if (locked_ && pthread_equal(*owner_, self)) {
    ++depth_;
    pthread_mutex_unlock(mutex_.get());
    return;
  }
  while (locked_) pthread_cond_wait(released_.get(), mutex_.get());
  *owner_ = self;
  locked_ = true;
  depth_ = 1;
  pthread_mutex_unlock(mutex_.get());
}

void RecursiveProcessMutex::Unlock() {
  pthread_mutex_lock(mutex_.get());
  if (locked_ && !pthread_equal(*owner_, pthread_self())) {
    pthread_mutex_unlock(mutex_.get());
    return;
  }
  if (--depth_ == 0) {
    locked_ = false;
    pthread_cond_signal(released_.get());
  }
  pthread_mutex_unlock(mutex_.get());
}

}  // namespace Common::Synchronization
