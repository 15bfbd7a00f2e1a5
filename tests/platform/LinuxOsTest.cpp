#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/LinuxOs.h"
#include "tests/support/TempDir.h"

namespace {

TEST(LinuxOs, WholeFileRoundTripAndListing) {
  testsupport::TempDir dir;
  platform::LinuxOs os;
  std::string file = (dir.path() / "a.txt").string();
  ASSERT_TRUE(os.writeFile(file, "hello\n"));
  EXPECT_EQ(os.readFile(file).value_or(""), "hello\n");
  EXPECT_TRUE(os.exists(file));
  auto entries = os.listDirectory(dir.path().c_str());
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ((*entries)[0].name, "a.txt");
}

TEST(LinuxOs, FailuresReportErrno) {
  platform::LinuxOs os;
  EXPECT_FALSE(os.readFile("/nonexistent/dir/file").has_value());
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(os.listDirectory("/nonexistent/dir").has_value());
  EXPECT_EQ(os.open("/nonexistent/dir/file", O_RDONLY), -1);
}

TEST(OsSelection, SetOsReplacesAndRestores) {
  auto previous = platform::setOs(std::make_unique<platform::LinuxOs>());
  ASSERT_NE(previous, nullptr);
  platform::setOs(std::move(previous));
  EXPECT_GT(platform::os().getpid(), 0);
}

}  // namespace

namespace {

TEST(LinuxOs, InterfaceListHasTheLoopback) {
  platform::LinuxOs os;
  auto list = os.interfaceAddresses();
  ASSERT_TRUE(list.has_value());
  bool loopback = std::any_of(list->begin(), list->end(),
                              [](const platform::InterfaceAddress& a) { return a.name == "lo"; });
  EXPECT_TRUE(loopback);
}

TEST(LinuxOs, MissingLibraryGivesTheLoaderText) {
  platform::LinuxOs os;
  EXPECT_EQ(os.dlopen("/nonexistent/libnothing.so", 1), nullptr);
  EXPECT_NE(os.dlerror().find("libnothing.so"), std::string::npos);
}

}  // namespace
