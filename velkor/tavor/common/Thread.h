// Threads of the library: a task (Threadable), a thread that runs one, and a
// group of threads joined together. Threads are created, joined and destroyed
// on one controlling thread; only the task bodies run on the new threads.
#pragma once

#include <pthread.h>

#include <memory>

#include "velkor/tavor/common/List.h"

namespace Common::Synchronization {

class Threadable {
 public:
  virtual ~Threadable() = default;
  // The thread body.
  virtual void operator()() = 0;
  // Called on the thread after the body.
  virtual void OnThreadExit() {}
};

class Thread {
 public:
  // Starts a thread running the task, which must outlive the thread. When the
  // thread cannot be created this object holds no thread.
  explicit Thread(Threadable& task);
  // A running thread is detached and runs on.
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts a thread that nobody can join.
  static void Launch(Threadable& task);
  // Waits for the thread; returns at once when none is attached.
  void Join();
  bool attached() const { return handle_ != nullptr; }
  // Both attached to the same native thread.
  bool operator==(const Thread& other) const;

 private:
  std::unique_ptr<pthread_t> handle_;
};

// Owns the Thread objects it holds when it goes away.
class ThreadGroup {
 public:
  ThreadGroup() = default;
  ~ThreadGroup();
  ThreadGroup(const ThreadGroup&) = delete;
  ThreadGroup& operator=(const ThreadGroup&) = delete;

  // Removes entries equal to the thread, then appends it.
  void Add(Thread* thread);
  // Drops every entry equal to the thread without deleting it.
  void Remove(Thread* thread);
  // Joins every thread in insertion order.
  void JoinAll();
  // Forgets all entries without joining or deleting them.
  void Clear();
  std::size_t size() const { return threads_.size(); }

 private:
  list<Thread*> threads_;
};

}  // namespace Common::Synchronization
