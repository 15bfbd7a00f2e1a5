#include <gtest/gtest.h>

#include "tests/velkor/raidlib/TestLibrary.h"
#include "velkor/raidlib/Kestlib.h"
#include "velkor/support/StorDebug.h"

using raidlibtest::TestLibrary;

// The process-wide set-up has run before main: the global mutex and the
// debug object of this program's library type exist.
TEST(KestlibTest, ProcessSetUpRanBeforeMain) {
  EXPECT_NE(pKestlibGlobalThreadLocker, nullptr);
  EXPECT_NE(storDebugObject(KESTLIB_TYPE_VELK), nullptr);
  EXPECT_EQ(storDebugUserCount(KESTLIB_TYPE_VELK), 1u);
  KestlibInit second;  // does nothing
  EXPECT_EQ(storDebugUserCount(KESTLIB_TYPE_VELK), 1u);
}

TEST(KestlibTest, AppNameIsNotCopied) {
  EXPECT_STREQ(pKestlibAppName, "velkor");
  static const char kName[] = "tool";
  Kestlib::setKestlibAppName(kName);
  EXPECT_EQ(pKestlibAppName, kName);  // not copied
  Kestlib::setKestlibAppName(nullptr);
  EXPECT_EQ(pKestlibAppName, kName);
  Kestlib::setKestlibAppName("velkor");
}

TEST(KestlibTest, FinishAndInitAgain) {
  Kestlib::Finish();
  EXPECT_EQ(pKestlibGlobalThreadLocker, nullptr);
  EXPECT_EQ(storDebugObject(KESTLIB_TYPE_VELK), nullptr);
  Kestlib::Init();
  EXPECT_NE(pKestlibGlobalThreadLocker, nullptr);
  EXPECT_EQ(storDebugUserCount(KESTLIB_TYPE_VELK), 1u);
}
