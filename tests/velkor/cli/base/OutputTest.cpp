#include "velkor/cli/base/Output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "velkor/cli/base/Globals.h"

namespace velkor::cli {
namespace {

namespace fs = std::filesystem;
using testsupport::FakeOs;
using testsupport::ScopedFakeOs;

class LogFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    std::snprintf(logFilePath, sizeof logFilePath, "%s/", dir_.path().c_str());
  }
  void TearDown() override { resetGlobals(); }
  std::string read(const std::string& name) { return testsupport::readFile(dir_.path() / name); }

  testsupport::TempDir dir_;
  ScopedFakeOs os_{FakeOs::scriptedTerminal(false, false, "")};
};

// 1800000000 seconds after the epoch, in UTC.
const char kEntryPrefix[] = " 4711  | Fri Jan 15 08:00:00 2027  ";

TEST_F(LogFiles, FirstWriteCreatesTheLogWithCountZeroThenCounts) {
  EXPECT_EQ(oryxprintf(EVENT_LOG_STREAM, "velkor GETCONFIG 1 "), 1);
  EXPECT_EQ(read("OryxEvt.log"), std::string("0\n") + kEntryPrefix + "velkor GETCONFIG 1 \n");
  EXPECT_EQ(oryxprintf(EVENT_LOG_STREAM, "Status: success, ReturnCode: 0x0"), 1);
  EXPECT_EQ(read("OryxEvt.log"), std::string("1\n") + kEntryPrefix + "velkor GETCONFIG 1 \n" +
                                     kEntryPrefix + "Status: success, ReturnCode: 0x0\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir_.path() / "OryxEvt.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "logs hold command lines: owner only";
}

TEST_F(LogFiles, CountGainingADigitKeepsTheFirstEntryIntact) {
  dir_.write("OryxEvt.log", "9\n entry one\n");
  oryxprintf(EVENT_LOG_STREAM, "two");
  EXPECT_EQ(read("OryxEvt.log"), std::string("10\n entry one\n") + kEntryPrefix + "two\n");
}

TEST_F(LogFiles, RotatesAtTheLimitAndWhenTheCountIsNotANumber) {
  struct Case {
    const char* content;
    bool rotated;
  } cases[] = {{"2499\n old\n", false}, {"2500\n old\n", true}, {"junk\n old\n", true}};
  for (const Case& c : cases) {
    fs::remove(dir_.path() / "OryxEvt.bak");
    dir_.write("OryxEvt.log", c.content);
    oryxprintf(EVENT_LOG_STREAM, "new");
    if (c.rotated) {
      EXPECT_EQ(read("OryxEvt.bak"), c.content) << c.content;
      EXPECT_EQ(read("OryxEvt.log"), std::string("0\n") + kEntryPrefix + "new\n") << c.content;
    } else {
      EXPECT_FALSE(fs::exists(dir_.path() / "OryxEvt.bak"));
      EXPECT_EQ(read("OryxEvt.log"), std::string("2500\n old\n") + kEntryPrefix + "new\n");
    }
  }
}

TEST_F(LogFiles, UserPathThatIsNotALogIsNeverTouched) {
  fs::path hosts = dir_.write("etc/hosts", "127.0.0.1 localhost\n");
  std::string path = hosts.string();
  useUserEventLog = true;
  userEventLog = path.c_str();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(oryxprintf(EVENT_LOG_STREAM, "x"), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not open log file: " + path + "\n");
  EXPECT_EQ(testsupport::readFile(hosts), "127.0.0.1 localhost\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "etc/hosts.bak"));
}

TEST_F(LogFiles, SymlinkedLogIsRefused) {
  fs::path target = dir_.write("precious", "5\n keep\n");
  fs::create_symlink(target, dir_.path() / "OryxEvt.log");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(oryxprintf(EVENT_LOG_STREAM, "x"), 2);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(testsupport::readFile(target), "5\n keep\n");
}

TEST_F(LogFiles, UserLogPathIsUsedAndCounted) {
  std::string path = (dir_.path() / "my.events").string();
  useUserEventLog = true;
  userEventLog = path.c_str();
  oryxprintf(STDOUT_AND_EVENT_LOG, "hello");
  EXPECT_EQ(testsupport::readFile(path), std::string("0\n") + kEntryPrefix + "hello\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "OryxEvt.log"));
}

TEST_F(LogFiles, NologsLeavesTheErrorLogAlone) {
  disableOryxLog = true;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(oryxprintf(STDERR_AND_ERROR_LOG, "bad"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "bad\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "OryxErr.log"));
}

TEST_F(LogFiles, StreamTargets) {
  struct Case {
    EnumOutputStream stream;
    bool out, err, event, error;
  } cases[] = {
      {STDOUT_STREAM, true, false, false, false},
      {STDERR_STREAM, false, true, false, false},
      {EVENT_LOG_STREAM, false, false, true, false},
      {ERROR_LOG_STREAM, false, false, false, true},
      {STDOUT_AND_EVENT_LOG, true, false, true, false},
      {STDERR_AND_ERROR_LOG, false, true, false, true},
      {ALL_STREAMS, true, true, true, true},
      {static_cast<EnumOutputStream>(9), false, false, false, false},
  };
  for (const Case& c : cases) {
    fs::remove(dir_.path() / "OryxEvt.log");
    fs::remove(dir_.path() / "OryxErr.log");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    oryxprintf(c.stream, "t%d");
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, c.out ? "t%d\n" : "") << c.stream;
    EXPECT_EQ(err, c.err ? "t%d\n" : "") << c.stream;
    EXPECT_EQ(fs::exists(dir_.path() / "OryxEvt.log"), c.event) << c.stream;
    EXPECT_EQ(fs::exists(dir_.path() / "OryxErr.log"), c.error) << c.stream;
  }
}

TEST_F(LogFiles, LongMessageIsCutAt376) {
  std::string text(500, 'a');
  oryxprintf(EVENT_LOG_STREAM, text.c_str());
  EXPECT_EQ(read("OryxEvt.log"), std::string("0\n") + kEntryPrefix + std::string(376, 'a') + "\n");
}

TEST(BackupLogName, ReplacesTheExtensionOfTheFileNameOnly) {
  struct Case {
    const char* path;
    const char* backup;
  } cases[] = {
      {"/var/log/OryxEvt.log", "/var/log/OryxEvt.bak"},
      {"/home/a.b/ev.log", "/home/a.b/ev.bak"},
      {"/home/a.b/events", "/home/a.b/events.bak"},
      {"./events", "./events.bak"},
      {"events", "events.bak"},
      {".hidden", ".hidden.bak"},
  };
  for (const Case& c : cases) EXPECT_EQ(backupLogName(c.path), c.backup) << c.path;
}

TEST(LogPath, DefaultsToTheSystemLogDirectory) {
  resetGlobals();
  setOryxLogPath();
  EXPECT_EQ(eventLogPath(), "/var/log/OryxEvt.log");
  EXPECT_EQ(errorLogPath(), "/var/log/OryxErr.log");
  resetGlobals();
}

}  // namespace
}  // namespace velkor::cli
