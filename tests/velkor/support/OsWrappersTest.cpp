#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "velkor/support/OsWrappers.h"

using testsupport::ScopedFakeOs;
using testsupport::TempDir;

TEST(OsThreadLockerTest, RecursiveOnOneThread) {
  osThreadLocker locker;
  EXPECT_EQ(locker.Lock(), 0);
  EXPECT_EQ(locker.Lock(), 0);
  EXPECT_TRUE(locker.TryLock());
  EXPECT_EQ(locker.UnLock(), 0);
  EXPECT_EQ(locker.UnLock(), 0);
  EXPECT_EQ(locker.UnLock(), 0);
  {
    osThreadLockerGrabber grab(locker);
    osThreadLockerGrabber none(static_cast<osThreadLocker*>(nullptr));
  }
  // Free again: another thread can take it.
  bool taken = false;
  std::thread other([&] {
    taken = locker.TryLock();
    if (taken) locker.UnLock();
  });
  other.join();
  EXPECT_TRUE(taken);
}

TEST(OsFileWriterTest, WritesThroughTheSeam) {
  TempDir dir;
  ScopedFakeOs seam({.root = dir.path().string()});
  std::filesystem::create_directories(dir.path() / "var/log");

  osFileWriter w;
  EXPECT_EQ(w.SeekEnd(), 0);
  EXPECT_EQ(w.Printf("%d", 1), 0);
  EXPECT_EQ(w.Write("x", 1), 0u);
  ASSERT_TRUE(w.Open("/var/log/out.txt", "w+", true));
  EXPECT_EQ(w.SeekEnd(), 1);
  EXPECT_EQ(w.Printf("line %d %s\n", 7, "seven"), 13);
  EXPECT_EQ(w.Write("abc", 3), 3u);
  EXPECT_EQ(w.Size(), 16u);
  EXPECT_EQ(w.SeekEnd(), 17);
  w.Close();
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(dir.read("var/log/out.txt"), "line 7 seven\nabc");
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "var/log/out.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ASSERT_TRUE(w.Open("/var/log/out.txt", "a+"));
  w.Printf("more");
  w.Close();
  EXPECT_EQ(dir.read("var/log/out.txt"), "line 7 seven\nabcmore");
  EXPECT_FALSE(w.Open("/var/log/out.txt", "q"));
  EXPECT_FALSE(w.Open("/var/log/missing.txt", "r+"));
}

TEST(OsFileWriterTest, PrivateFilesAreNotOpenedThroughLinks) {
  TempDir dir;
  ScopedFakeOs seam({.root = dir.path().string()});
  std::filesystem::create_directories(dir.path() / "var/log");
  dir.write("victim.txt", "keep");
  std::filesystem::create_symlink(dir.path() / "victim.txt", dir.path() / "var/log/link.txt");
  osFileWriter w;
  EXPECT_FALSE(w.Open("/var/log/link.txt", "w+", true));
  EXPECT_EQ(dir.read("victim.txt"), "keep");
}

TEST(OsFileWriterTest, ExistsAndSizeByPath) {
  TempDir dir;
  ScopedFakeOs seam({.root = dir.path().string()});
  dir.write("var/log/five.txt", "12345");
  uint64_t size = 99;
  EXPECT_FALSE(osFileWriter::Exists("/var/log/none.txt", &size));
  EXPECT_EQ(size, 99u);
  EXPECT_EQ(osFileWriter::Size("/var/log/none.txt"), 0u);
  EXPECT_EQ(osFileWriter::Size(nullptr), 0u);
  EXPECT_TRUE(osFileWriter::Exists("/var/log/five.txt", &size));
  EXPECT_EQ(size, 5u);
  EXPECT_TRUE(osFileWriter::Exists("/var/log/five.txt"));
  EXPECT_EQ(osFileWriter::Size("/var/log/five.txt"), 5u);
}

TEST(OsFileLockGrabberTest, LockIsExclusiveAcrossDescriptors) {
  TempDir dir;
  const std::string path = dir.write("lock.txt", "").string();
  osFileWriter w(path.c_str(), "r+");
  ASSERT_TRUE(w.IsOpen());
  const int other = ::open(path.c_str(), O_RDWR);
  {
    osFileLockGrabber grab(w);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), -1);
  }
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::flock(other, LOCK_UN);
  {
    FILE* stream = fdopen(::dup(other), "r+");
    ASSERT_NE(stream, nullptr);
    {
      osFileLockGrabber byStream(stream);
      EXPECT_EQ(::flock(w.getDescriptor(), LOCK_EX | LOCK_NB), -1);
    }
    EXPECT_EQ(::flock(w.getDescriptor(), LOCK_EX | LOCK_NB), 0);
    ::flock(w.getDescriptor(), LOCK_UN);
    fclose(stream);
  }
  ::close(other);
  osFileLockGrabber none(static_cast<osFileWriter*>(nullptr));
  osFileLockGrabber noStream(static_cast<FILE*>(nullptr));
}

TEST(StorTimeInfoTest, BrokenDownTimeAndNames) {
  TempDir dir;
  ScopedFakeOs seam({.root = dir.path().string()});
  seam.os().nowSeconds = 1767225600 + 13 * 3600 + 4 * 60 + 5;  // Thu 1 Jan 2026 13:04:05 UTC
  seam.os().nowMicros = 678999;
  seam.os().minutesWest = 60;
  StorTimeInfo utc(true);
  EXPECT_EQ(utc.year, 2026);
  EXPECT_EQ(utc.month, 0);
  EXPECT_EQ(utc.day, 1);
  EXPECT_EQ(utc.hour, 13);
  EXPECT_EQ(utc.minute, 4);
  EXPECT_EQ(utc.second, 5);
  EXPECT_EQ(utc.millisecond, 678);
  EXPECT_EQ(utc.timezoneMinutesWest, 60);
  EXPECT_STREQ(utc.MonthStr(), "January");
  EXPECT_STREQ(utc.MonthAbbrev(), "Jan");
  EXPECT_STREQ(utc.DayOfWeekStr(), "Thursday");
  EXPECT_STREQ(utc.DayOfWeekAbbrev(), "Thu");
  StorTimeInfo local(false);
  EXPECT_EQ(local.hour, 12);
  StorTimeInfo copy = local;
  EXPECT_EQ(copy.hour, 12);

  struct Name {
    int index;
    const char* month;
    const char* day;
  };
  const Name names[] = {{0, "January", "Sunday"},
                        {6, "July", "Saturday"},
                        {11, "December", "???"},
                        {12, "???", "???"},
                        {-1, "???", "???"}};
  for (const auto& n : names) {
    EXPECT_STREQ(StorTimeInfo::MonthName(n.index), n.month);
    EXPECT_STREQ(StorTimeInfo::DayName(n.index), n.day);
  }
  EXPECT_STREQ(StorTimeInfo::MonthAbbrevName(12), "???");
}

TEST(MilliSleepTest, SleepsThroughTheSeam) {
  TempDir dir;
  ScopedFakeOs seam({.root = dir.path().string()});
  MilliSleep(1500);
  EXPECT_EQ(seam.os().sleptMicros, 1500000);
  MilliSleep(0);
  EXPECT_EQ(seam.os().sleptMicros, 1500000);
}

TEST(StorEndianSwapBytesTest, ReversesInPlace) {
  unsigned char b[] = {1, 2, 3, 4, 5};
  StorEndianSwapBytes(b, 5);
  EXPECT_EQ(b[0], 5);
  EXPECT_EQ(b[4], 1);
  EXPECT_EQ(b[2], 3);
  StorEndianSwapBytes(b, 1);
  EXPECT_EQ(b[0], 5);
  StorEndianSwapBytes(nullptr, 4);
}
