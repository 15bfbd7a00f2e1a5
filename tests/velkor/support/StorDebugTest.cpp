#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/FakeOs.h"
#include "tests/support/Golden.h"
#include "tests/support/TempDir.h"
#include "velkor/support/StorDebug.h"

namespace fs = std::filesystem;

// A machine whose /var/log is a temporary directory, with the debug object of
// this program's library type set up for the length of a test.
class StorDebugTest : public ::testing::Test {
 protected:
  StorDebugTest() : seam_({.root = dir_.path().string()}) {
    fs::create_directories(dir_.path() / "var/log");
    disableDebugLog = 0;
    doStorDebugInitialization(KESTLIB_TYPE_VELK);
  }
  ~StorDebugTest() override {
    doStorDebugCleanup(KESTLIB_TYPE_VELK);
    disableDebugLog = 0;
  }

  fs::path logFile(const std::string& name) const { return dir_.path() / "var/log" / name; }
  bool has(const std::string& name) const { return fs::exists(logFile(name)); }
  std::string read(const std::string& name) const { return dir_.read("var/log/" + name); }
  void write(const std::string& name, const std::string& text) const {
    dir_.write("var/log/" + name, text);
  }
  void makeFileOfSize(const std::string& name, uint64_t size) const {
    { std::ofstream touch(logFile(name)); }
    fs::resize_file(logFile(name), size);
  }

  testsupport::TempDir dir_;
  testsupport::ScopedFakeOs seam_;
};

TEST_F(StorDebugTest, ObjectNamesItsFilesAfterItsType) {
  StorDebugInfo* info = storDebugObject(KESTLIB_TYPE_VELK);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->errorPath(), "/var/log/velkerror.txt");
  EXPECT_EQ(info->tracePath(), "/var/log/velktrace.txt");
  EXPECT_EQ(info->configPath(), "/var/log/velkconfig.xml");
  EXPECT_EQ(info->eventPath(), "/var/log/velkevents.txt");
  EXPECT_STREQ(gStorDebugFilePath, "/var/log/");
  EXPECT_STREQ(storDebugFilePrefix(0), "unk");
  EXPECT_STREQ(storDebugFilePrefix(9), "velk");
  // Types 3 and 4 take the file names of type 0.
  doStorDebugInitialization(static_cast<EnumKestlibType>(3));
  EXPECT_EQ(storDebugObject(3)->errorPath(), "/var/log/unkerror.txt");
  doStorDebugCleanup(static_cast<EnumKestlibType>(3));
  EXPECT_EQ(storDebugObject(3), nullptr);
}

TEST_F(StorDebugTest, UserCountsKeepTheObjectAlive) {
  EXPECT_EQ(storDebugUserCount(9), 1u);
  doStorDebugInitialization(KESTLIB_TYPE_VELK);
  StorDebugInfo* first = storDebugObject(9);
  EXPECT_EQ(storDebugUserCount(9), 2u);
  doStorDebugCleanup(KESTLIB_TYPE_VELK);
  EXPECT_EQ(storDebugObject(9), first);
  doStorDebugInitialization(static_cast<EnumKestlibType>(15));  // ignored
  doStorDebugCleanup(static_cast<EnumKestlibType>(-1));         // ignored
  EXPECT_EQ(storDebugUserCount(9), 1u);
  doStorDebugCleanup(static_cast<EnumKestlibType>(5));  // count 0: nothing
}

TEST_F(StorDebugTest, WithoutTraceFileNothingIsTraced) {
  {
    StorDebugTracer scope(9, STOR_DEBUG_TRACE, "Outer::run()");
    VelkTracePrintf("value=%d", 5);
  }
  EXPECT_FALSE(has("velktrace.txt"));
  EXPECT_FALSE(has("velkerror.txt"));
}

TEST_F(StorDebugTest, NestedScopesTraceAndErrorEntries) {
  write("velktrace.txt", "");
  {
    StorDebugTracer outer(9, STOR_DEBUG_TRACE, "Outer::run()");
    VelkTracePrintf("value=%d", 5);
    {
      StorDebugTracer model(9, 0x4020, "Model::Model()");
      {
        StorDebugTracer inner(0, STOR_DEBUG_TRACE, "Inner::go(int n)");
        VelkErrorPrintf("/src/dir/File.cpp", 42, "*** failure %s ***", "x");
        VelkExtraErrorPrintf("detail %d", 7);
        VelkTracePrintfL2("never written");
      }
    }
  }
  EXPECT_GOLDEN(read("velktrace.txt"), "velkor/support/debug_trace.txt");
  EXPECT_GOLDEN(read("velkerror.txt"), "velkor/support/debug_error.txt");
  EXPECT_EQ(storDebugObject(9)->depth(), 0u);
}

TEST_F(StorDebugTest, ErrorEntryWithoutScopesAndSourceNames) {
  seam_.os().nowSeconds += 3 * 3600 + 25 * 60 + 7;
  seam_.os().nowMicros = 45000;
  StorErrorPrintf(15, "C:\\src\\Win.cpp", 7, "no scope");
  StorErrorPrintf(0, nullptr, 8, "no file");
  StorErrorPrintf(9, "plain.cpp", 9, "100%% literal");
  EXPECT_EQ(read("velkerror.txt"),
            "4242 | Thu 01Jan2026 (tz=0)\n"
            "4242 | 03:25:07.045   velkor: Win.cpp: Line #: 7\n"
            "                   no scope\n"
            "4242 | Thu 01Jan2026 (tz=0)\n"
            "4242 | 03:25:07.045   velkor: ???: Line #: 8\n"
            "                   no file\n"
            "4242 | Thu 01Jan2026 (tz=0)\n"
            "4242 | 03:25:07.045   velkor: plain.cpp: Line #: 9\n"
            "                   100% literal\n");
}

TEST_F(StorDebugTest, ApplicationNameIsCutToEightColumns) {
  const char* saved = pKestlibAppName;
  pKestlibAppName = "averylongname";
  StorErrorPrintf(9, "a.cpp", 1, "m");
  pKestlibAppName = "ab";
  StorErrorPrintf(9, "a.cpp", 2, "m");
  pKestlibAppName = saved;
  const std::string text = read("velkerror.txt");
  EXPECT_NE(text.find("00:00:00.000 averylon: a.cpp"), std::string::npos) << text;
  EXPECT_NE(text.find("00:00:00.000       ab: a.cpp"), std::string::npos) << text;
}

TEST_F(StorDebugTest, FileSizeLimits) {
  struct Case {
    const char* file;
    uint64_t size;
    bool emptied;
  };
  const Case cases[] = {
      {"velktrace.txt", 10485760, true},
      {"velktrace.txt", 10485759, false},
      {"velkerror.txt", 1048576, true},
      {"velkerror.txt", 1048575, false},
  };
  for (const auto& c : cases) {
    makeFileOfSize(c.file, c.size);
    {
      StorDebugTracer scope(9, STOR_DEBUG_TRACE, "Scope::s()");
      VelkErrorPrintf("x.cpp", 1, "entry");
    }
    const uint64_t after = fs::file_size(logFile(c.file));
    if (c.emptied) {
      EXPECT_LT(after, 1000u) << c.file << " " << c.size;
    } else {
      EXPECT_GT(after, c.size) << c.file << " " << c.size;
    }
    fs::remove(logFile(c.file));
    fs::remove(logFile("velkerror.txt"));
  }
}

TEST_F(StorDebugTest, DisabledLogsSkipVelkErrorsAndNewScopes) {
  write("velktrace.txt", "");
  disableDebugLog = 1;
  {
    StorDebugTracer scope(9, STOR_DEBUG_TRACE, "Skipped::s()");
    EXPECT_EQ(storDebugObject(9)->depth(), 0u);
    VelkErrorPrintf("a.cpp", 1, "not written");
  }
  EXPECT_FALSE(has("velkerror.txt"));
  StorErrorPrintf(9, "a.cpp", 2, "written");
  EXPECT_NE(read("velkerror.txt").find("written"), std::string::npos);
  EXPECT_EQ(read("velktrace.txt"), "");
}

TEST_F(StorDebugTest, ConfigurationDumpReplacesThePreviousOne) {
  StorConfigPrintf(9, "<System first=\"1\"/>");
  StorConfigPrintf(9, "<System a=\"100%\"/>");
  EXPECT_EQ(read("velkconfig.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
            "<!-- Thu 01Jan2026 (tz=0) -->\n"
            "<!-- 00:00:00.000   velkor: -->\n"
            "<System a=\"100%\"/>\n");
  EXPECT_EQ(fs::status(logFile("velkconfig.xml")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(StorDebugTest, EventFileOnlyWhenPresentAndBelowTheLimit) {
  StorEventPrintf(9, "<eventlog/>");
  EXPECT_FALSE(has("velkevents.txt"));

  makeFileOfSize("velkevents.txt", 10485760 - 4);
  const std::string big = "<eventlog>12345678</eventlog>";
  StorEventPrintf(9, big.c_str());  // below the limit before: written whole
  EXPECT_EQ(fs::file_size(logFile("velkevents.txt")), 10485760 - 4 + big.size());
  StorEventPrintf(9, "next");
  const std::string marker = "<!-- File size limit exceeded.  Event logging stopped. -->\n";
  const uint64_t withMarker = 10485760 - 4 + big.size() + marker.size();
  EXPECT_EQ(fs::file_size(logFile("velkevents.txt")), withMarker);
  StorEventPrintf(9, "later");
  EXPECT_EQ(fs::file_size(logFile("velkevents.txt")), withMarker);
}

TEST_F(StorDebugTest, EventTextsAreAppendedLiterally) {
  write("velkevents.txt", "");
  StorEventPrintf(9, "<a v=\"%d\"/>");
  StorEventPrintf(0, "<b/>");
  EXPECT_EQ(read("velkevents.txt"), "<a v=\"%d\"/><b/>");
}

TEST_F(StorDebugTest, DeepStacksUseTheBarMarker) {
  write("velktrace.txt", "");
  std::vector<std::unique_ptr<StorDebugTracer>> scopes;
  for (int i = 0; i < 64; ++i) {
    scopes.push_back(std::make_unique<StorDebugTracer>(9, 0x4020, "Deep::d()"));
  }
  VelkTracePrintf("deep");
  scopes.clear();
  const std::string text = read("velktrace.txt");
  EXPECT_NE(text.find("Z   |   |   deep"), std::string::npos) << text;
}
