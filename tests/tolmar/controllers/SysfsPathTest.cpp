// Sysfs path and attribute routines, through the platform seam.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempMachine.h"
#include "tolmar/controllers/SysfsPath.h"

namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;
using namespace tolmar;

class SysfsPath : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("SYSFS_PATH");
    machine_ = std::make_unique<TempMachine>(R"({
      "files": {"/sys/class/demo/attr": "0123456789"},
      "symlinks": {"/sys/class/scsi_host/host0/device": "../../../host0",
                   "/sys/class/demo/link": "../demo"},
      "controllers": []})");
    guard_ = std::make_unique<EmulatedOsGuard>(machine_->directory());
  }
  void TearDown() override { unsetenv("SYSFS_PATH"); }
  std::unique_ptr<TempMachine> machine_;
  std::unique_ptr<EmulatedOsGuard> guard_;
};

TEST_F(SysfsPath, MountPathFromTheEnvironment) {
  std::string mnt;
  ASSERT_EQ(cli_get_mnt_path(&mnt), 0);
  EXPECT_EQ(mnt, "/sys");
  setenv("SYSFS_PATH", "/mnt/sys///", 1);
  ASSERT_EQ(cli_get_mnt_path(&mnt), 0);
  EXPECT_EQ(mnt, "/mnt/sys");
  std::string cls;
  ASSERT_EQ(cli_get_class_path(&cls, "scsi_host"), 0);
  EXPECT_EQ(cls, "/mnt/sys/class/scsi_host");
  setenv("SYSFS_PATH", std::string(300, 'x').c_str(), 1);
  EXPECT_EQ(cli_get_mnt_path(&mnt), -1);  // too long: refused, not cut
}

TEST_F(SysfsPath, NamesAndLinks) {
  std::string name;
  EXPECT_EQ(cli_get_name_from_path("/sys/block/sda/", &name), 0);
  EXPECT_EQ(name, "sda");
  EXPECT_EQ(cli_get_name_from_path("sda", &name), -1);
  std::string target;
  ASSERT_EQ(cli_get_link("/sys/class/scsi_host/host0/device", &target), 0);
  EXPECT_EQ(target, "/sys/host0");
  EXPECT_EQ(cli_get_link("/sys/class/demo/attr", &target), -1);
}

TEST_F(SysfsPath, KindsOfPathAndAttributes) {
  EXPECT_EQ(cli_is_path_dir("/sys/class/demo"), 0);
  EXPECT_EQ(cli_is_path_dir("/sys/class/demo/link"), 1);  // a link is not a directory
  EXPECT_EQ(cli_is_path_link("/sys/class/demo/link"), 0);
  EXPECT_EQ(cli_is_path_file("/sys/class/demo/attr"), 0);
  EXPECT_EQ(cli_is_path_file("/sys/class/demo/missing"), 1);
  std::string text;
  EXPECT_EQ(cli_read_attribute("/sys/class/demo/attr", &text, 4), 4);
  EXPECT_EQ(text, "0123");
  EXPECT_EQ(cli_read_attribute("/sys/class/demo/missing", &text, 4), -1);
  EXPECT_EQ(cli_write_attribute("/sys/class/demo/missing", "x"), -1);
}

}  // namespace
