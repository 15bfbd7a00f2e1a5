#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "emulator/machine/Clock.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Machine.h"
#include "tests/support/TempMachine.h"
#include "velkor/tavor/common/ProcessMutex.h"
#include "velkor/tavor/common/Thread.h"
#include "velkor/tavor/common/Timer.h"

namespace {

using Common::Synchronization::ProcessMutex;
using Common::Synchronization::RecursiveProcessMutex;
using Common::Synchronization::ScopedMutexLock;
using Common::Synchronization::Thread;
using Common::Synchronization::ThreadGroup;
using Common::Synchronization::Threadable;

// A task that calls a function, then counts its exit.
template <class F>
struct Task : Threadable {
  explicit Task(F f) : body(f) {}
  void operator()() override { body(); }
  void OnThreadExit() override { ++exits; }
  F body;
  std::atomic<int> exits{0};
};
template <class F>
Task(F) -> Task<F>;

// Long enough for a blocked thread to have got the lock if it could.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

TEST(RecursiveProcessMutex, OwnerDepthMustUnwindBeforeAnotherThreadGetsIt) {
  RecursiveProcessMutex m;
  m.Lock();
  m.Lock();
  m.Lock();
  std::atomic<bool> got{false};
  Task waiter([&] {
    m.Lock();
    got = true;
    m.Unlock();
  });
  Thread t(waiter);
  ASSERT_TRUE(t.attached());
  m.Unlock();
  m.Unlock();
  settle();
  EXPECT_FALSE(got);
  m.Unlock();
  t.Join();
  EXPECT_TRUE(got);
  EXPECT_EQ(waiter.exits, 1);
}

TEST(RecursiveProcessMutex, UnlockByAnotherThreadChangesNothing) {
  RecursiveProcessMutex m;
  m.Lock();
  m.Lock();
  Task stranger([&] { m.Unlock(); });
  Thread s(stranger);
  s.Join();
  m.Unlock();  // depth 1 left: still owned
  std::atomic<bool> got{false};
  Task waiter([&] {
    m.Lock();
    got = true;
    m.Unlock();
  });
  Thread t(waiter);
  settle();
  EXPECT_FALSE(got);
  m.Unlock();
  t.Join();
  EXPECT_TRUE(got);
}

TEST(ProcessMutex, ScopedLockHoldsUntilTheScopeEnds) {
  ProcessMutex m;
  std::atomic<int> got{0};
  Task waiter([&] {
    ScopedMutexLock<ProcessMutex> hold(m);
    ++got;
  });
  std::unique_ptr<Thread> t;
  {
    ScopedMutexLock<ProcessMutex> hold(m);
    t = std::make_unique<Thread>(waiter);
    Thread::Launch(waiter);  // nobody joins this one
    settle();
    EXPECT_EQ(got, 0);
  }
  t->Join();
  // Wait for the launched thread before the task goes away.
  for (int i = 0; i < 1000 && waiter.exits < 2; ++i) settle();
  EXPECT_EQ(got, 2);
  EXPECT_EQ(waiter.exits, 2);
}

TEST(ThreadGroup, AddRemoveJoinAndOwnership) {
  ThreadGroup empty;
  empty.JoinAll();  // returns at once
  std::atomic<int> runs{0};
  Task work([&] { ++runs; });
  {
    ThreadGroup group;
    Thread* a = new Thread(work);
    Thread* b = new Thread(work);
    group.Add(a);
    group.Add(a);
    group.Add(b);
    EXPECT_EQ(group.size(), 2u);
    EXPECT_FALSE(*a == *b);
    EXPECT_TRUE(*a == *a);
    group.JoinAll();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(*a == *a);  // joined: no thread attached
    // A joined thread added again is still one entry, deleted once.
    group.Add(a);
    EXPECT_EQ(group.size(), 2u);
    // The very object is found even when joined (it compares equal to no
    // other thread), so a caller may delete what it removed.
    group.Remove(b);
    EXPECT_EQ(group.size(), 1u);
    b->Join();
    delete b;
    Thread* c = new Thread(work);
    group.Add(c);
    group.Remove(c);
    EXPECT_EQ(group.size(), 1u);
    c->Join();
    delete c;
  }  // the group deletes a
  EXPECT_EQ(runs, 3);
  ThreadGroup cleared;
  Thread* d = new Thread(work);
  cleared.Add(d);
  cleared.Clear();
  EXPECT_EQ(cleared.size(), 0u);
  d->Join();
  delete d;
}

TEST(Timer, SleepRunsOnTheMachineClockAndTheTimerCountsProcessorTime) {
  testsupport::TempMachine machine("{}");
  testsupport::EmulatedOsGuard guard(machine.directory());
  emulator::Clock& clock = guard.os().machine().clock();
  Common::Synchronization::Timer timer;
  float first = timer.elapsedSeconds();
  EXPECT_GE(first, 0.0f);
  EXPECT_LT(first, 0.5f);
  const int64_t before = clock.monotonic();
  Common::Synchronization::Sleep(1000);
  Common::Synchronization::Sleep(2500);
  Common::Synchronization::Sleep(50);
  const int64_t slept = clock.monotonic() - before;
  EXPECT_GE(slept, 3550LL * 1000000);
  EXPECT_LT(slept, 3551LL * 1000000);
  EXPECT_LT(timer.elapsedSeconds() - first, 0.5f);  // sleeping uses no processor time
  timer.Reset();
  EXPECT_LT(timer.elapsedSeconds(), 0.5f);
}

}  // namespace
