#include "velkor/tavor/common/Thread.h"

namespace Common::Synchronization {

namespace {
void* threadEntry(void* argument) {
  Threadable* task = static_cast<Threadable*>(argument);
  (*task)();
  task->OnThreadExit();
  return nullptr;
}
}  // namespace

Thread::Thread(Threadable& task) : handle_(std::make_unique<pthread_t>()) {
  if (pthread_create(handle_.get(), nullptr, threadEntry, &task) != 0) handle_.reset();
}

Thread::~Thread() {
  if (handle_) pthread_detach(*handle_);
}

void Thread::Launch(Threadable& task) {
  pthread_t thread;
  if (pthread_create(&thread, nullptr, threadEntry, &task) == 0) pthread_detach(thread);
}

void Thread::Join() {
  if (!handle_) return;
  pthread_join(*handle_, nullptr);
  handle_.reset();
}

bool Thread::operator==(const Thread& other) const {
  return handle_ && other.handle_ && pthread_equal(*handle_, *other.handle_);
}

ThreadGroup::~ThreadGroup() {
  for (Thread* thread : threads_) delete thread;
}

void ThreadGroup::Add(Thread* thread) {
  Remove(thread);
  threads_.push_back(thread);
}

void ThreadGroup::Remove(Thread* thread) {
  if (thread == nullptr) return;
  for (auto it = threads_.begin(); it != threads_.end();) {
    if (*it == thread || (*it != nullptr && **it == *thread))
      it = threads_.erase(it);
    else
      ++it;
  }
}

void ThreadGroup::JoinAll() {
  for (Thread* thread : threads_)
    if (thread != nullptr) thread->Join();
}

void ThreadGroup::Clear() { threads_.clear(); }

}  // namespace Common::Synchronization
