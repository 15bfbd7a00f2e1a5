#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>

#include "velkor/support/BrellThread.h"

TEST(BrellMutexTest, HandlesAndRecursion) {
  EXPECT_EQ(BrellMutexLock(nullptr), kBrellNoHandle);
  EXPECT_EQ(BrellMutexUnlock(nullptr), kBrellNoHandle);
  EXPECT_EQ(BrellMutexDelete(nullptr), kBrellNoHandle);
  BrellMutexHandle m = BrellMutexInit();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(BrellMutexLock(m), kBrellSuccess);
  EXPECT_EQ(BrellMutexLock(m), kBrellSuccess);
  EXPECT_EQ(BrellMutexUnlock(m), kBrellSuccess);
  EXPECT_EQ(BrellMutexUnlock(m), kBrellSuccess);
  EXPECT_EQ(BrellMutexDelete(&m), kBrellSuccess);
  EXPECT_EQ(m, nullptr);
  EXPECT_EQ(BrellMutexDelete(&m), kBrellNoHandle);
}

namespace {

struct ThreadProbe {
  std::atomic<int> ran{0};
  size_t stackSize = 0;
};

void* probeThread(void* arg) {
  auto* probe = static_cast<ThreadProbe*>(arg);
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstacksize(&attr, &probe->stackSize);
    pthread_attr_destroy(&attr);
  }
  probe->ran = 1;
  return nullptr;
}

void* exitingThread(void* arg) {
  static_cast<ThreadProbe*>(arg)->ran = 2;
  BrellThreadExit(nullptr);
}

}  // namespace

TEST(BrellThreadTest, StartsJoinableThreadWithLargeStack) {
  ThreadProbe probe;
  BrellThreadHandle t = BrellThreadCreate(probeThread, &probe);
  ASSERT_NE(t, nullptr);
  BrellWaitForThreadTerminate(t);
  EXPECT_EQ(probe.ran, 1);
  EXPECT_GE(probe.stackSize, 10485760u);
  delete static_cast<pthread_t*>(t);  // the waiter owns the handle

  ThreadProbe exiting;
  BrellThreadHandle e = BrellThreadCreate(exitingThread, &exiting);
  ASSERT_NE(e, nullptr);
  BrellWaitForThreadTerminate(e);
  EXPECT_EQ(exiting.ran, 2);
  delete static_cast<pthread_t*>(e);
  BrellWaitForThreadTerminate(nullptr);
  EXPECT_EQ(BrellCancelThreadSyncIO(nullptr), 0);
}

TEST(BrellThreadTest, CurrentThreadIdReturnsErrno) {
  errno = 17;
  pthread_t id{};
  EXPECT_EQ(BrellGetCurrentThreadId(&id), 17);
  EXPECT_TRUE(pthread_equal(id, pthread_self()));
  errno = 0;
  EXPECT_EQ(BrellGetCurrentThreadId(nullptr), 0);
}
