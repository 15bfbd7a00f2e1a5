#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <string>

#include "tests/support/TempMachine.h"
#include "velkor/tavor/common/NamedMutex.h"
#include "velkor/tavor/common/Thread.h"

namespace {

using Common::Synchronization::Mutex;

// Named semaphores are files of an emulated machine.
class NamedMutexTest : public ::testing::Test {
 protected:
  bool semaphoreExists(const std::string& bare) const {
    return std::filesystem::exists(machine.path() / "root/var/lock" / ("sem." + bare));
  }
  testsupport::TempMachine machine{"{}"};
  testsupport::EmulatedOsGuard guard{machine.directory()};
};

TEST_F(NamedMutexTest, TheCreatorOfTheSemaphoreHoldsTheMutex) {
  Mutex first("array.lock");
  Mutex second("/array.lock");  // the same semaphore
  EXPECT_EQ(first.eMutexState(), Mutex::RELEASED);
  EXPECT_TRUE(second.release());  // never captured: nothing changes
  EXPECT_TRUE(first.capture());
  EXPECT_TRUE(first.capture());  // already held
  EXPECT_TRUE(semaphoreExists("array.lock"));
  EXPECT_FALSE(second.capture());
  EXPECT_EQ(second.eMutexState(), Mutex::HELD_ELSEWHERE);
  EXPECT_FALSE(second.release());  // does not remove the holder's semaphore
  EXPECT_TRUE(semaphoreExists("array.lock"));
  EXPECT_FALSE(Mutex("array.lock").capture());
  EXPECT_TRUE(first.release());
  EXPECT_EQ(first.eMutexState(), Mutex::RELEASED);
  EXPECT_FALSE(semaphoreExists("array.lock"));
  EXPECT_TRUE(second.capture());
  EXPECT_EQ(second.eMutexState(), Mutex::HELD);
  {
    Mutex scoped("other");
    EXPECT_TRUE(scoped.capture());
  }  // released when it goes
  EXPECT_FALSE(semaphoreExists("other"));
}

TEST_F(NamedMutexTest, SemaphoreCounts) {
  EXPECT_TRUE(GetOSMutex(nullptr).failed());
  bool existed = true;
  SemaphoreHandle handle = CreateOSMutex("/count", existed);
  EXPECT_FALSE(existed);
  EXPECT_FALSE(handle.failed());
  EXPECT_EQ(GetSemValue(handle), 0);
  EXPECT_TRUE(ExistsSem("count"));
  EXPECT_EQ(SignalSem("count"), 0);
  EXPECT_EQ(SignalSem("/count"), 0);
  EXPECT_EQ(GetSemValue(handle), 2);
  EXPECT_EQ(WaitMutexClear(handle), 0);  // a count above 0 is taken at once
  EXPECT_EQ(GetSemValue(handle), 1);
  EXPECT_EQ(WaitOSMutexClear("count"), 0);
  EXPECT_EQ(GetSemValue(handle), 0);
  EXPECT_EQ(ReleaseOSMutex("count"), 1);
  EXPECT_FALSE(semaphoreExists("count"));
  EXPECT_EQ(GetSemValue(handle), -1);  // gone
  EXPECT_EQ(ReleaseOSMutex("count"), 1);  // always 1
  EXPECT_NE(ClearSem("count"), 0);
}

// Waits for a post made after the wait started; earlier posts are consumed first.
struct Waiter : Common::Synchronization::Threadable {
  void operator()() override {
    result = WaitSem("w");
    done = true;
  }
  std::atomic<bool> done{false};
  std::atomic<int> result{-7};
};

TEST_F(NamedMutexTest, WaitSemNeedsANewPost) {
  EXPECT_EQ(SignalSem("w"), 0);
  EXPECT_EQ(SignalSem("w"), 0);
  SemaphoreHandle handle = GetOSMutex("w");
  Waiter waiter;
  Common::Synchronization::Thread thread(waiter);
  ASSERT_TRUE(thread.attached());
  for (int i = 0; i < 500 && GetSemValue(handle) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(GetSemValue(handle), 0);  // the earlier posts are gone
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(waiter.done);
  EXPECT_EQ(SignalSem("/w"), 0);
  thread.Join();
  EXPECT_TRUE(waiter.done);
  EXPECT_EQ(waiter.result, 0);
  EXPECT_EQ(GetSemValue(handle), 0);
}

TEST_F(NamedMutexTest, IpcKeysFromTheLockDirectory) {
  ASSERT_FALSE(ExistsSem("keyed"));
  EXPECT_EQ(ipcNameToUnixKeyFullPath("/var/lock/none"), -1);
  key_t direct = ipcNameToUnixKeyFullPath("/var/lock/sem.keyed");
  EXPECT_NE(direct, -1);
  setenv("TOMVI_LOCK_FILES_DIR", "/var/lock/", 1);
  EXPECT_EQ(ipcNameToUnixKey("sem.keyed"), direct);  // no separator added
  EXPECT_EQ(ipcNameToUnixKey(std::string(300, 'k')), -1);
}

}  // namespace
