// Adapter lock files on an emulated machine: two processes contend for the
// write lock; nothing stays open or locked after a refused take.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/TempMachine.h"
#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/transport/LockFile.h"

namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

const char* kMachine = R"({"controllers": []})";

size_t openDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// A second process that takes the adapter's write lock, reports it on a
// pipe and holds it until told to exit (without releasing it).
class LockHolder {
 public:
  explicit LockHolder(const char* adapter) {
    if (::pipe(toParent_) != 0 || ::pipe(toChild_) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toParent_[0]);
      ::close(toChild_[1]);
      char taken = 0;
      try {
        // A process of its own: its own handler, not the copy of ours.
        CAdapterLockHandler handler;
        taken = handler.TakeAdapter(adapter, FSA_ACC_READ_WRITE) ? 1 : 0;
        if (taken == 1) {
          (void)!::write(toParent_[1], &taken, 1);
          char go = 0;
          (void)!::read(toChild_[0], &go, 1);
          ::_exit(0);
        }
      } catch (...) {
      }
      (void)!::write(toParent_[1], &taken, 1);
      char go = 0;
      (void)!::read(toChild_[0], &go, 1);
      ::_exit(0);
    }
    ::close(toParent_[1]);
    ::close(toChild_[0]);
    char taken = 0;
    if (::read(toParent_[0], &taken, 1) != 1) taken = 0;
    took_ = taken == 1;
  }
  ~LockHolder() { exit(); }
  bool took() const { return took_; }
  void exit() {
    if (pid_ <= 0) return;
    char go = 1;
    (void)!::write(toChild_[1], &go, 1);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(toParent_[0]);
    ::close(toChild_[1]);
    pid_ = -1;
  }

 private:
  int toParent_[2];
  int toChild_[2];
  pid_t pid_ = -1;
  bool took_ = false;
};

TEST(LockFile, TwoProcessesContendForTheWriteLock) {
  TempMachine machine(kMachine);
  EmulatedOsGuard guard(machine.directory());
  LockHolder other("kel0");
  ASSERT_TRUE(other.took());

  EXPECT_EQ(clsALH.QuerryAdapter("kel0"), FSA_AVL_READ_ONLY);
  const size_t before = openDescriptors();
  EXPECT_FALSE(clsALH.TakeAdapter("kel0", FSA_ACC_READ_WRITE));
  EXPECT_EQ(openDescriptors(), before);  // the refused take left nothing open
  EXPECT_FALSE(clsALH.holds("kel0"));
  // A read-only open needs no lock; another adapter is free.
  EXPECT_TRUE(clsALH.TakeAdapter("kel0", FSA_ACC_READ_ONLY));
  EXPECT_EQ(clsALH.QuerryAdapter("kel1"), FSA_AVL_READ_WRITE);

  other.exit();  // the holder ends without releasing
  EXPECT_EQ(clsALH.QuerryAdapter("kel0"), FSA_AVL_READ_WRITE);
  EXPECT_TRUE(clsALH.TakeAdapter("kel0", FSA_ACC_READ_WRITE));
  EXPECT_TRUE(clsALH.holds("kel0"));
  // This process's own lock counts as free to it.
  EXPECT_EQ(clsALH.QuerryAdapter("kel0"), FSA_AVL_READ_WRITE);

  // Now the other process is refused, and a release frees it for others.
  LockHolder refused("kel0");
  EXPECT_FALSE(refused.took());
  refused.exit();
  clsALH.ReleaseAdapter("kel0");
  EXPECT_FALSE(clsALH.holds("kel0"));
  LockHolder after("kel0");
  EXPECT_TRUE(after.took());
}

TEST(LockFile, FirstQueryCreatesTheDirectoryAndTheFile) {
  TempMachine machine(kMachine);
  std::filesystem::remove_all(machine.path() / "root/var/lock");
  EmulatedOsGuard guard(machine.directory());
  EXPECT_EQ(clsALH.QuerryAdapter("KEL3"), FSA_AVL_READ_WRITE);
  EXPECT_EQ(machine.hostFile("/var/lock/.kel3lock"), "/var/lock/.kel3lock");
  struct stat st {};
  ASSERT_EQ(::stat((machine.path() / "root/var/lock/.kel3lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((machine.path() / "root/var/lock").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(LockFile, TakingTwiceKeepsOneEntryAndOneReleaseFreesIt) {
  TempMachine machine(kMachine);
  EmulatedOsGuard guard(machine.directory());
  ASSERT_TRUE(clsALH.TakeAdapter("kel2", FSA_ACC_READ_WRITE));
  const size_t held = openDescriptors();
  ASSERT_TRUE(clsALH.TakeAdapter("kel2", FSA_ACC_READ_WRITE));
  EXPECT_EQ(openDescriptors(), held);
  clsALH.ReleaseAdapter("kel2");
  EXPECT_FALSE(clsALH.holds("kel2"));
  EXPECT_EQ(openDescriptors(), held - 1);
  LockHolder other("kel2");
  EXPECT_TRUE(other.took());
}

// Opening the lock file: permission refused at once (484), other errors
// retried 2400 times 50 ms apart on the clock (475).
class RefusingLockOs : public fsatest::FibDriverOs {
 public:
  using FibDriverOs::FibDriverOs;
  int error = EACCES;
  int opens = 0;
  int open(const char* path, int flags, mode_t mode) override {
    if (std::string(path).rfind("/var/lock/", 0) == 0) {
      ++opens;
      errno = error;
      return -1;
    }
    return FibDriverOs::open(path, flags, mode);
  }
  int stat(const char* path, struct stat* st) override {
    if (std::string(path) == "/var/lock") {
      *st = {};
      st->st_mode = S_IFDIR | 0775;
      return 0;
    }
    return FibDriverOs::stat(path, st);
  }
};

TEST(LockFile, OpenFailuresAfterRetriesOrAtOnce) {
  testsupport::TempDir dir("fsa-lock");
  for (int error : {EACCES, EIO}) {
    SCOPED_TRACE(error);
    auto os = std::make_unique<RefusingLockOs>(dir.path().string());
    RefusingLockOs* raw = os.get();
    raw->error = error;
    auto previous = platform::setOs(std::move(os));
    FSA_STATUS status = 0;
    try {
      clsALH.QuerryAdapter("kel0");
    } catch (const FsaRaised& r) {
      status = r.status;
    }
    EXPECT_EQ(status, error == EACCES ? 484 : 475);
    EXPECT_EQ(raw->opens, error == EACCES ? 1 : 2400);
    EXPECT_EQ(raw->sleptMicros, error == EACCES ? 0L : 2400L * 50 * 1000);
    platform::setOs(std::move(previous));
  }
}

}  // namespace
