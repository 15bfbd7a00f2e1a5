// The adapters' device nodes kept in step with the driver, and the check for
// the second line's driver, on emulated machines.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <memory>
#include <string>

#include "platform/Os.h"
#include "tests/support/TempMachine.h"
#include "velkor/fsa/adapter/BrundCheck.h"
#include "velkor/fsa/adapter/DeviceNode.h"

namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

// A machine whose kelraid driver shows hosts 3 and 7 (two adapters) among
// other drivers' hosts, with major 250.
const char* const kTwoAdapters = R"({
  "files": {
    "/sys/bus/pci/drivers/kelraid/bind": "",
    "/sys/bus/pci/drivers/other/bind": "",
    "/sys/class/scsi_host/host0/proc_name": "ahci\n",
    "/sys/class/scsi_host/host3/proc_name": "kelraid\n",
    "/sys/class/scsi_host/host5/proc_name": "other\n",
    "/sys/class/scsi_host/host7/proc_name": "kelraid\n",
    "/proc/devices": "Character devices:\n  1 mem\n240 kelold\n250 kelraid\n\nBlock devices:\n  8 sd\n"
  },
  "controllers": []})";

class DeviceNode : public ::testing::Test {
 protected:
  void load(const char* description) {
    guard_.reset();
    machine_ = std::make_unique<TempMachine>(description);
    guard_ = std::make_unique<EmulatedOsGuard>(machine_->directory());
  }
  // major, minor of a node, or nullopt when it does not exist.
  std::optional<std::pair<unsigned, unsigned>> node(const char* path) {
    struct stat st;
    if (platform::os().stat(path, &st) != 0) return std::nullopt;
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << path;  // (the emulated /dev keeps no permission bits)
    return std::make_pair(static_cast<unsigned>(major(st.st_rdev)),
                          static_cast<unsigned>(minor(st.st_rdev)));
  }
  std::unique_ptr<TempMachine> machine_;
  std::unique_ptr<EmulatedOsGuard> guard_;
};

TEST_F(DeviceNode, MissingNodesAreMadeWithTheDriversNumbers) {
  load(kTwoAdapters);
  EXPECT_EQ(faux_CheckDeviceNode("/dev/kel0"), 3);
  EXPECT_EQ(faux_CheckDeviceNode("/dev/kel1"), 7);
  EXPECT_EQ(node("/dev/kel0"), std::make_pair(250u, 0u));
  EXPECT_EQ(node("/dev/kel1"), std::make_pair(250u, 1u));
}

TEST_F(DeviceNode, WrongMajorIsReplacedRightOneKept) {
  load(kTwoAdapters);
  ASSERT_EQ(platform::os().mknod("/dev/kel1", S_IFCHR, makedev(199, 1)), 0);
  ASSERT_EQ(platform::os().mknod("/dev/kel0", S_IFCHR | 0600, makedev(250, 0)), 0);
  const KelHostScan scan = scanKelHosts();
  EXPECT_EQ(faux_CheckDeviceNode("/dev/kel1", &scan), 7);
  EXPECT_EQ(node("/dev/kel1"), std::make_pair(250u, 1u));
  struct stat before;
  ASSERT_EQ(platform::os().stat("/dev/kel0", &before), 0);
  EXPECT_EQ(faux_CheckDeviceNode("/dev/kel0", &scan), 3);
  struct stat after;
  ASSERT_EQ(platform::os().stat("/dev/kel0", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // left alone
}

TEST_F(DeviceNode, NodeOfAGoneAdapterIsDeleted) {
  load(kTwoAdapters);
  ASSERT_EQ(platform::os().mknod("/dev/kel2", S_IFCHR, makedev(250, 2)), 0);
  EXPECT_EQ(faux_CheckDeviceNode("/dev/kel2"), std::nullopt);
  EXPECT_EQ(node("/dev/kel2"), std::nullopt);
}

TEST_F(DeviceNode, NothingWithoutTheDriverOrItsMajor) {
  load(R"({"files": {"/proc/devices": "Character devices:\n250 kelraid\n"}, "controllers": []})");
  EXPECT_EQ(faux_CheckDeviceNode("/dev/kel0"), std::nullopt);
  EXPECT_EQ(node("/dev/kel0"), std::nullopt);
  load(R"({"files": {
    "/sys/bus/pci/drivers/kelraid/bind": "",
    "/sys/class/scsi_host/host3/proc_name": "kelraid\n",
    "/proc/devices": "Character devices:\n  1 mem\n"}, "controllers": []})");
  EXPECT_EQ(faux_CheckDeviceNode("/dev/kel0"), 3);  // host known, no major: no node
  EXPECT_EQ(node("/dev/kel0"), std::nullopt);
}

TEST_F(DeviceNode, ProcScsiWhenSysfsHasNoDriver) {
  load(R"({"files": {
    "/proc/scsi/kelraid/2": "", "/proc/scsi/kelraid/3": "",
    "/proc/devices": "Character devices:\n250 kelraid\n"}, "controllers": []})");
  EXPECT_EQ(faux_CheckDeviceNode("/dev/kel1"), 3);
  EXPECT_EQ(node("/dev/kel1"), std::make_pair(250u, 1u));
  ASSERT_EQ(platform::os().mknod("/dev/kel2", S_IFCHR, makedev(250, 2)), 0);
  EXPECT_EQ(faux_CheckDeviceNode("/dev/kel2"), std::nullopt);
  EXPECT_EQ(node("/dev/kel2"), std::nullopt);
}

TEST_F(DeviceNode, PathsWithoutAnIndexAreLeftAlone) {
  load(kTwoAdapters);
  EXPECT_EQ(faux_CheckDeviceNode("/dev/kel"), std::nullopt);
  EXPECT_EQ(faux_CheckDeviceNode("/dev/sda"), std::nullopt);
  EXPECT_EQ(kelDevicePath("KEL3"), "/dev/kel3");
  EXPECT_EQ(kelMajorNumber(), 250u);  // the last "kel" line wins
}

TEST_F(DeviceNode, BrundDriverCheck) {
  load(R"({"controllers": []})");
  EXPECT_FALSE(CheckForBrundDriver("/proc/scsi/none", kBrundModelText, kBrundVendorText));
  struct Row {
    const char* files;
    bool expected;
  };
  const Row rows[] = {
      {R"({"/proc/scsi/scsi": ""})", true},                               // empty
      {R"({"/proc/scsi/scsi": "Attached devices:\n"})", true},            // ordinary header
      {R"({"/proc/scsi/scsi": "Vendor: CORVANE Model: x\n"})", false},    // vendor first
      {R"({"/proc/scsi/scsi": "Brund adapters\nmore\n"})", false},        // model first
      {R"({"/proc/scsi/scsi": "Attached: Vendor: CORVANE\n"})", true},    // not at the start
  };
  for (const Row& r : rows) {
    load((std::string(R"({"files": )") + r.files + R"(, "controllers": []})").c_str());
    EXPECT_EQ(CheckForBrundDriver("/proc/scsi/scsi", kBrundModelText, kBrundVendorText), r.expected)
        << r.files;
  }
  EXPECT_TRUE(isBrundModelText(L"x Brund 3200 y"));
  EXPECT_FALSE(isBrundModelText(L"Series 8 Adapter"));
}

}  // namespace
