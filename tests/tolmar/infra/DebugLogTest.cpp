#include "tolmar/infra/DebugLog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"

namespace tolmar {
namespace {

namespace fs = std::filesystem;

class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugLog::shutdown();
    debugLogSettings() = DebugLogSettings();
    debugLogSettings().logFileName = path("brevik.log");
    debugLogSettings().configFileName = path("brevikconf.ini");
  }
  void TearDown() override {
    DebugLog::shutdown();
    debugLogSettings() = DebugLogSettings();
  }
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
  std::string log() const { return testsupport::readFile(dir_.path() / "brevik.log"); }

  testsupport::ScopedFakeOs os_{{.startSeconds = 1797506110,  // a Thursday in December 2026
                                 .startMicros = 123456,
                                 .fixedHost = true,
                                 .recordLocks = false}};
  testsupport::TempDir dir_{"debuglog"};
};

TEST_F(DebugLogTest, WithoutConfigurationLinesAreBufferedUntilShutdown) {
  DebugLog::getInstance(false);
  EXPECT_EQ(log(), "------------Debug log started ini=0 level=4-----\n");
  logDebugMessage(1, "first %d", 1);
  logDebugMessage(4, "detail");
  logDebugMessage(5, "too detailed");
  EXPECT_EQ(log(), "------------Debug log started ini=0 level=4-----\n");
  DebugLog::shutdown();
  EXPECT_EQ(log(),
            "------------Debug log started ini=0 level=4-----\n"
            "Thu Dec 17 11:15:10.123 2026 : first 1\n"
            "Thu Dec 17 11:15:10.123 2026 : detail\n"
            "\n");
}

TEST_F(DebugLogTest, ConfigurationSetsLevelAndEchoAndWritesAtOnce) {
  dir_.write("brevikconf.ini",
             "DEBUGLEVEL=2\n# a comment line\n  SCREEN = 1  \ndebuglevel=4\nROTATELOGCOUNT=5=9\n");
  DebugLog::getInstance(false);
  EXPECT_EQ(debugLogSettings().level, 2);
  EXPECT_EQ(debugLogSettings().rotateCount, 5);
  ::testing::internal::CaptureStderr();
  logDebugMessage(2, "kept");
  logDebugMessage(3, "dropped");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Thu Dec 17 11:15:10.123 2026 : kept\n");
  EXPECT_EQ(log(),
            "------------Debug log started ini=1 level=2-----\n"
            "Thu Dec 17 11:15:10.123 2026 : kept\n");
}

TEST_F(DebugLogTest, ConfigurationValuesAndTheirLimits) {
  dir_.write("brevikconf.ini", "ROTATELOGSIZE=1024\nLOGFILENAME=a=b\n=\n==x\nKEY=\n =5\n");
  DebugLog::getInstance(false);
  EXPECT_EQ(debugLogSettings().rotateSize, 1024u * 1024u);
  EXPECT_EQ(debugLogSettings().logFileName, "a");
  DebugLog::shutdown();
  // A name with a directory part is refused: the log stays where it was.
  debugLogSettings().logFileName = path("brevik.log");
  dir_.write("brevikconf.ini", "LOGFILENAME=../../elsewhere.log\n");
  DebugLog::getInstance(false);
  EXPECT_EQ(debugLogSettings().logFileName, path("brevik.log"));
  fs::remove("a");
}

TEST_F(DebugLogTest, LevelZeroOpensNoFile) {
  dir_.write("brevikconf.ini", "DEBUGLEVEL=0\n");
  DebugLog::getInstance(false);
  logDebugMessage(1, "nothing");
  DebugLog::shutdown();
  EXPECT_FALSE(fs::exists(dir_.path() / "brevik.log"));
}

TEST_F(DebugLogTest, NologSkipsTheConfigurationButStillRotates) {
  dir_.write("brevikconf.ini", "DEBUGLEVEL=4\nROTATELOGSIZE=1\n");
  dir_.write("brevik.log", std::string(3145728, 'x'));
  debugLogSettings().level = 0;
  DebugLog::getInstance(true);
  EXPECT_EQ(debugLogSettings().level, 0);
  EXPECT_EQ(debugLogSettings().rotateSize, 3145728u);
  EXPECT_FALSE(fs::exists(dir_.path() / "brevik.log"));
  EXPECT_EQ(fs::file_size(dir_.path() / "brevik.log.1"), 3145728u);
}

TEST_F(DebugLogTest, RotationShiftsTheCopiesAtExactlyTheRotationSize) {
  struct Case {
    size_t size;
    bool rotated;
  };
  for (Case c : {Case{3145727, false}, Case{3145728, true}}) {
    DebugLog::shutdown();
    for (const char* n : {"brevik.log", "brevik.log.1", "brevik.log.2", "brevik.log.3"}) {
      fs::remove(dir_.path() / n);
    }
    dir_.write("brevik.log", std::string(c.size, 'l'));
    dir_.write("brevik.log.1", "one");
    dir_.write("brevik.log.2", "two");
    dir_.write("brevik.log.3", "three");
    DebugLog::getInstance(false);
    if (c.rotated) {
      EXPECT_EQ(testsupport::readFile(dir_.path() / "brevik.log.3"), "two");
      EXPECT_EQ(testsupport::readFile(dir_.path() / "brevik.log.2"), "one");
      EXPECT_EQ(fs::file_size(dir_.path() / "brevik.log.1"), c.size);
      EXPECT_EQ(log(), "------------Debug log started ini=0 level=4-----\n");
    } else {
      EXPECT_EQ(testsupport::readFile(dir_.path() / "brevik.log.1"), "one");
      EXPECT_EQ(fs::file_size(dir_.path() / "brevik.log"),
                c.size + std::string("------------Debug log started ini=0 level=4-----\n").size());
    }
  }
}

TEST_F(DebugLogTest, BufferWritesABlockWhenFull) {
  DebugLog::getInstance(false);
  std::string chunk(1000, 'q');
  for (int i = 0; i < 40; ++i) logDebugMessage(1, "%s", chunk.c_str());
  std::string content = log();
  // Some lines reached the file in one block ending with an empty line.
  EXPECT_GT(content.size(), 30000u);
  EXPECT_NE(content.find("\n\n"), std::string::npos);
}

}  // namespace
}  // namespace tolmar
