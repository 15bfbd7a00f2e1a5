#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "velkor/support/Locker.h"

namespace {

// Removes the shared semaphore set afterwards when this test created it.
class SemaphoreSetGuard {
 public:
  SemaphoreSetGuard() : existed_(semget(UnixLocker::kSemaphoreKey, 1, 0) != -1) {}
  ~SemaphoreSetGuard() {
    if (existed_) return;
    const int id = semget(UnixLocker::kSemaphoreKey, 1, 0);
    if (id != -1) semctl(id, 0, IPC_RMID);
  }

 private:
  bool existed_;
};

}  // namespace

TEST(UnixLockerTest, LockersOfAllTypesShareOneSemaphore) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() / "tmp");
  testsupport::ScopedFakeOs seam({.root = dir.path().string()});
  SemaphoreSetGuard guard;
  {
    UnixLocker first(512);
    UnixLocker second(1792, "x");
    ASSERT_TRUE(first.hasSemaphore());
    ASSERT_TRUE(second.hasSemaphore());
    EXPECT_STREQ(first.path(), "/tmp/StorLock512");
    EXPECT_STREQ(second.path(), "/tmp/StorLock1792x");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "tmp/StorLock512"));
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "tmp/StorLock512").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    first.getLock();
    std::atomic<bool> taken{false};
    std::thread other([&] {
      second.getLock();
      taken = true;
      second.releaseLock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(taken);
    {
      // A third locker made while the set exists keeps its value (still taken).
      UnixLocker third(7);
      const int id = semget(UnixLocker::kSemaphoreKey, 1, 0);
      EXPECT_EQ(semctl(id, 0, GETVAL), 0);
    }
    first.releaseLock();
    other.join();
    EXPECT_TRUE(taken);
  }
  // The lock files go with their lockers.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "tmp/StorLock512"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "tmp/StorLock1792x"));
}

TEST(UnixLockerTest, PlantedLinkIsNotFollowed) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() / "tmp");
  dir.write("precious.txt", "data");
  std::filesystem::create_symlink(dir.path() / "precious.txt", dir.path() / "tmp/StorLock3");
  testsupport::ScopedFakeOs seam({.root = dir.path().string()});
  SemaphoreSetGuard guard;
  { UnixLocker locker(3); }
  EXPECT_EQ(dir.read("precious.txt"), "data");
}

TEST(UnixSemLockerTest, TimeoutCountsAttempts) {
  testsupport::TempDir dir;
  testsupport::ScopedFakeOs seam({.root = dir.path().string()});
  UnixSemLocker locker(1);
  locker.getLock();
  EXPECT_FALSE(locker.getLockWithTimeout(3));
  EXPECT_EQ(seam.os().sleptMicros, 3000);
  EXPECT_FALSE(locker.getLockWithTimeout(0));
  locker.releaseLock();
  EXPECT_TRUE(locker.getLockWithTimeout(3));
  EXPECT_EQ(seam.os().sleptMicros, 3000);
  locker.releaseLock();
}
