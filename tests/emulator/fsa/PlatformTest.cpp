// What the programs find of the first family's driver on the emulated
// machine: its major in /proc/devices, its PCI driver directory, the SCSI
// hosts in sysfs and /proc/scsi, the nodes they make and replace, and the
// lock files under /var/lock that outlive the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_platform_test {

std::optional<std::string> readFile(const char* path) {
  platform::Os& os = platform::os();
  int fd = os.open(path, O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[256];
  ssize_t n;
  while ((n = os.read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  os.close(fd);
  return text;
}

class Platform : public fsa_test::FsaAdapter {};

TEST_F(Platform, TheDriverIsFoundWhereTheEnumerationLooks) {
  openFixture();
  EXPECT_NE(readFile("/proc/devices").value_or("").find("250 kelraid\n"), std::string::npos);
  EXPECT_EQ(readFile("/sys/class/scsi_host/host3/proc_name"), "kelraid\n");
  EXPECT_EQ(readFile("/sys/class/scsi_host/host3/flags"), "");
  EXPECT_EQ(readFile("/proc/scsi/kelraid/3"), "");
  auto drivers = platform::os().listDirectory("/sys/bus/pci/drivers");
  ASSERT_TRUE(drivers);
  bool found = false;
  for (const auto& e : *drivers) found = found || e.name == "kelraid";
  EXPECT_TRUE(found);
}

TEST_F(Platform, HostFlagsComeFromTheDescription) {
  openMachine(R"({"controllers": [{"family": "fsa", "node": 0, "host": 6,
                                   "hostFlags": "SUPPORTED_JBOD\n"}]})");
  EXPECT_EQ(readFile("/sys/class/scsi_host/host6/flags"), "SUPPORTED_JBOD\n");
  EXPECT_EQ(readFile("/proc/scsi/kelraid/6"), "SUPPORTED_JBOD\n");
}

TEST_F(Platform, NoDriverLineWhenTheDriverIsNotLoaded) {
  openMachine(R"({"fsa": {"registered": false, "sysfs": false},
                  "controllers": [{"family": "fsa", "node": 0, "host": 3}]})");
  EXPECT_EQ(readFile("/proc/devices").value_or("").find("kelraid"), std::string::npos);
  EXPECT_FALSE(readFile("/sys/class/scsi_host/host3/proc_name"));
}

TEST_F(Platform, TheProgramMakesAMissingNodeAndReplacesOneOfAnotherMajor) {
  openMachine(R"({"fsa": {"nodes": [{"index": 1, "major": 99}]},
                  "controllers": [{"family": "fsa", "node": 0, "host": 3},
                                  {"family": "fsa", "node": 1, "host": 4}]})");
  platform::Os& os = platform::os();
  struct stat st {};
  ASSERT_EQ(os.stat("/dev/kel1", &st), 0) << "the stale node is there";
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(major(st.st_rdev), 99u);
  int stale = os.open("/dev/kel1", O_RDWR);
  ASSERT_GE(stale, 0);
  std::vector<uint8_t> f = fsa_test::fib(703, 4);
  errno = 0;
  EXPECT_EQ(os.ioctl(stale, 0x42008, f.data()), -1) << "nothing answers behind a stale node";
  os.close(stale);

  ASSERT_EQ(os.unlink("/dev/kel1"), 0);
  ASSERT_EQ(os.mknod("/dev/kel1", S_IFCHR | 0000, makedev(250, 1)), 0);
  ASSERT_EQ(os.mknod("/dev/kel0", S_IFCHR | 0000, makedev(250, 0)), 0);
  ASSERT_EQ(os.stat("/dev/kel1", &st), 0);
  EXPECT_EQ(major(st.st_rdev), 250u);
  EXPECT_EQ(minor(st.st_rdev), 1u);
  for (const char* node : {"/dev/kel0", "/dev/kel1"}) {
    SCOPED_TRACE(node);
    int fd = os.open(node, O_RDWR);
    ASSERT_GE(fd, 0);
    f = fsa_test::fib(703, 4);
    EXPECT_EQ(os.ioctl(fd, 0x42008, f.data()), 0);
    os.close(fd);
  }
  // The adapter behind kel1 answered: the frame log names its node.
  EXPECT_EQ(runner().log().back().node, 1u);
}

// A node with the driver's major stated in the description stands for one
// a program made in an earlier run: it answers without a new mknod.
TEST_F(Platform, ANodeStatedWithTheDriversMajorReachesItsAdapter) {
  openMachine(R"({"fsa": {"nodes": [{"index": 0, "major": 250}]},
                  "controllers": [{"family": "fsa", "node": 0, "host": 3}]})");
  platform::Os& os = platform::os();
  int fd = os.open("/dev/kel0", O_RDWR);
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> f = fsa_test::fib(703, 4);
  EXPECT_EQ(os.ioctl(fd, 0x42008, f.data()), 0);
  os.close(fd);
  errno = 0;
  EXPECT_EQ(os.mknod("/dev/kel0", S_IFCHR, makedev(250, 0)), -1);
  EXPECT_EQ(errno, EEXIST);
}

// The node a program put in place of a stale one is there in the next run
// and reaches its adapter without a new mknod.
TEST_F(Platform, AReplacedNodeStaysForTheNextRun) {
  openMachine(R"({"fsa": {"nodes": [{"index": 1, "major": 99}]},
                  "controllers": [{"family": "fsa", "node": 1, "host": 4}]})");
  ASSERT_EQ(platform::os().unlink("/dev/kel1"), 0);
  ASSERT_EQ(platform::os().mknod("/dev/kel1", S_IFCHR | 0000, makedev(250, 1)), 0);

  guard_.reset();
  guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  platform::Os& os = platform::os();
  struct stat st {};
  ASSERT_EQ(os.stat("/dev/kel1", &st), 0);
  EXPECT_EQ(st.st_mode, static_cast<mode_t>(S_IFCHR | 0000));
  EXPECT_EQ(st.st_rdev, makedev(250, 1));
  int fd = os.open("/dev/kel1", O_RDWR);
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> f = fsa_test::fib(703, 4);
  EXPECT_EQ(os.ioctl(fd, 0x42008, f.data()), 0);
  os.close(fd);
  EXPECT_EQ(runner().log().back().node, 1u);
}

TEST_F(Platform, ALockFileAndItsLockLastBeyondTheRun) {
  openFixture();
  platform::Os& os = platform::os();
  ASSERT_EQ(os.mkdir("/var/lock", 0775) == 0 || errno == EEXIST, true);
  const char* path = "/var/lock/.kel0lock";
  int fd = os.open(path, O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(os.write(fd, path, std::strlen(path)), static_cast<ssize_t>(std::strlen(path)));
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  EXPECT_EQ(os.fcntl(fd, F_SETLK, &lock), 0);
  os.close(fd);

  // The next run on the same machine finds the file as it was left.
  guard_.reset();
  guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  EXPECT_EQ(readFile(path), path);
  EXPECT_EQ(machine_->hostFile(path), path) << "kept inside the machine";
}

TEST_F(Platform, WritesToScanAndResetAreKeptInTheDescription) {
  openFixture();
  platform::Os& os = platform::os();
  int fd = os.open("/sys/class/scsi_host/host3/scan", O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(os.write(fd, "0 1 0\n", 6), 6);
  os.close(fd);
  fd = os.open("/sys/class/scsi_host/host3/reset_host", O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(os.write(fd, "!\0", 2), 2);
  os.close(fd);
  const nlohmann::json d = nlohmann::json::parse(machine_->description());
  EXPECT_EQ(d["controllers"][0]["scanWrites"], nlohmann::json::array({"30 20 31 20 30 0a"}));
  EXPECT_EQ(d["controllers"][0]["resetWrites"], nlohmann::json::array({"21 00"}));
}

}  // namespace fsa_platform_test
