// The emulated /proc, /sys and /dev of a machine with the echo family, read
// through platform::Os as the programs do, and the firmware's answers.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "emulator/machine/Counters.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Machine.h"
#include "platform/Os.h"
#include "tests/emulator/machine/EchoFamily.h"
#include "tests/emulator/machine/MachineTestSupport.h"
#include "tests/support/Golden.h"

namespace echotest {
namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

TEST(EmulatedDevices, ProcDevicesListsTheFamilyMajor) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  EXPECT_GOLDEN(readThroughOs("/proc/devices"), TEST_SOURCE_DIR "/golden/proc-devices.txt");
}

TEST(EmulatedDevices, SysfsTreeWithSymlinkedDevice) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();

  struct stat st {};
  ASSERT_EQ(os.lstat("/sys/class/echo/echo0/device", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(os.stat("/sys/class/echo/echo0/device", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));

  char target[256] = {};
  ssize_t n = os.readlink("/sys/class/echo/echo0/device", target, sizeof target);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(target, n), "../../../devices/pci0000:00/0000:00:10.0");
  EXPECT_EQ(os.realpath("/sys/class/echo/echo0/device").value_or("?"),
            "/sys/devices/pci0000:00/0000:00:10.0");
  EXPECT_EQ(os.realpath("/sys/class/echo/echo0/device/../0000:00:10.0/vendor").value_or("?"),
            "/sys/devices/pci0000:00/0000:00:10.0/vendor")
      << "'..' after a symlink goes to the target's parent, as in the kernel";
  EXPECT_EQ(readThroughOs("/sys/class/echo/echo0/device/vendor"), "0x1f2e\n");
  EXPECT_EQ(readThroughOs("/sys/class/echo/echo0/value"), "41\n");

  int dir = os.open("/sys/class/echo/echo0/device", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  int vendor = os.openat(dir, "vendor", O_RDONLY);
  ASSERT_GE(vendor, 0);
  char text[16] = {};
  EXPECT_EQ(os.read(vendor, text, sizeof text), 7);
  EXPECT_STREQ(text, "0x1f2e\n");
  EXPECT_EQ(os.close(vendor), 0);
  EXPECT_EQ(os.close(dir), 0);

  auto entries = os.listDirectory("/sys/class/echo/echo0");
  ASSERT_TRUE(entries.has_value());
  std::sort(entries->begin(), entries->end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, "device");
  EXPECT_EQ((*entries)[0].type, DT_LNK);
  EXPECT_EQ((*entries)[1].name, "value");
  EXPECT_EQ((*entries)[1].type, DT_REG);
}

TEST(EmulatedDevices, NodeIsACharacterDeviceAnsweredByItsFirmware) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();

  struct stat st {};
  ASSERT_EQ(os.stat("/dev/echo0", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(major(st.st_rdev), kEchoMajor);
  EXPECT_EQ(minor(st.st_rdev), 0u);

  int fd = os.open("/dev/echo0", O_RDWR);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  std::uint32_t value = 41;
  EXPECT_EQ(os.ioctl(fd, kAddOne, &value), 0);
  EXPECT_EQ(value, 42u);
  value = 0;
  EXPECT_EQ(os.ioctl(fd, kLoad, &value), 0);
  EXPECT_EQ(value, 41u);
  errno = 0;
  EXPECT_EQ(os.ioctl(fd, 0x1234, &value), -1);
  EXPECT_EQ(errno, ENOTTY);
  ASSERT_EQ(os.fstat(fd, &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(os.close(fd), 0);

  emulator::CommandCounters& counters = guard.os().machine().counters();
  EXPECT_EQ(counters.total("echo"), 2u);
  EXPECT_EQ(counters.opcodeCount("echo", "add-one"), 1u);
  EXPECT_EQ(counters.opcodeCount("echo", "load"), 1u);
}

TEST(EmulatedDevices, BlockNodesHaveTheirOwnNumbers) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  struct stat st {};
  ASSERT_EQ(os.stat("/dev/echodisk0", &st), 0);
  EXPECT_TRUE(S_ISBLK(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(kEchoDiskMajor, 0));
  int fd = os.open("/dev/echodisk0", O_RDWR);
  ASSERT_GE(fd, 0);
  std::uint32_t value = 1;
  EXPECT_EQ(os.ioctl(fd, kAddOne, &value), 0);
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(os.close(fd), 0);

  // The same numbers as a character node, or unbound block numbers: no driver.
  ASSERT_EQ(os.mknod("/dev/as-char", S_IFCHR | 0600, makedev(kEchoDiskMajor, 0)), 0);
  EXPECT_EQ(os.open("/dev/as-char", O_RDWR), -1);
  EXPECT_EQ(errno, ENXIO);
  ASSERT_EQ(os.mknod("/dev/other-disk", S_IFBLK | 0600, makedev(kEchoDiskMajor, 9)), 0);
  ASSERT_EQ(os.lstat("/dev/other-disk", &st), 0);
  EXPECT_TRUE(S_ISBLK(st.st_mode));
  EXPECT_EQ(os.open("/dev/other-disk", O_RDONLY), -1);
  EXPECT_EQ(errno, ENXIO);
  ASSERT_EQ(os.mknod("/dev/echodisk0-again", S_IFBLK | 0600, makedev(kEchoDiskMajor, 0)), 0);
  fd = os.open("/dev/echodisk0-again", O_RDWR);
  EXPECT_GE(fd, 0);
  os.close(fd);
}

TEST(EmulatedDevices, DevNullSwallowsWritesAndReadsNothing) {
  TempMachine machine(R"({})");
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  int fd = os.open("/dev/null", O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(os.write(fd, "gone", 4), 4);
  char buf[4];
  EXPECT_EQ(os.read(fd, buf, sizeof buf), 0);
  EXPECT_EQ(os.close(fd), 0);
}

TEST(EmulatedDevices, ChangeBySysfsWriteIsSavedAndShown) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  ASSERT_TRUE(os.writeFile("/sys/class/echo/echo0/value", "77\n"));
  EXPECT_EQ(storedValue(machine), 77u);
  EXPECT_EQ(readThroughOs("/sys/class/echo/echo0/value"), "77\n");
  errno = 0;
  EXPECT_FALSE(os.writeFile("/sys/class/echo/echo0/value", "not a number"));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(storedValue(machine), 77u);
}

TEST(EmulatedDevices, ReadsAtOffsetsAndSeeks) {
  TempMachine machine(
      R"({"files": {"/proc/cpuinfo": "processor\t: 0\nmodel name\t: Test CPU\n"}})");
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  int fd = os.open("/proc/cpuinfo", O_RDONLY);
  ASSERT_GE(fd, 0);
  char buf[8] = {};
  EXPECT_EQ(os.pread(fd, buf, 5, 4), 5);
  EXPECT_EQ(std::string(buf, 5), "essor");
  EXPECT_EQ(os.read(fd, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "proc");
  EXPECT_EQ(os.lseek(fd, -5, SEEK_END), 31);
  EXPECT_EQ(os.read(fd, buf, 8), 5);
  EXPECT_EQ(std::string(buf, 5), " CPU\n");
  EXPECT_EQ(os.read(fd, buf, 8), 0);
  EXPECT_EQ(os.lseek(fd, -100, SEEK_CUR), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(os.close(fd), 0);
}

TEST(EmulatedDevices, NodesMadeByTheProgramReachTheBoundFirmware) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  ASSERT_EQ(os.mkdir("/dev/echo", 0755), 0);
  ASSERT_EQ(os.mknod("/dev/echo/ctl", S_IFCHR | 0600, makedev(kEchoMajor, 100)), 0);
  EXPECT_EQ(os.mknod("/dev/echo/ctl", S_IFCHR | 0600, makedev(kEchoMajor, 100)), -1);
  EXPECT_EQ(errno, EEXIST);
  int fd = os.open("/dev/echo/ctl", O_RDWR);
  ASSERT_GE(fd, 0);
  std::uint32_t value = 1;
  ASSERT_EQ(os.ioctl(fd, kStore, &value), 0);  // changes the description: a reload follows
  EXPECT_EQ(os.close(fd), 0);

  // The node survives the machine reloading its description.
  machine.setDescription(R"({"controllers": [{"family": "echo", "value": 5}]})");
  struct stat st {};
  ASSERT_EQ(os.stat("/dev/echo/ctl", &st), 0);
  EXPECT_EQ(readThroughOs("/sys/class/echo/echo0/value"), "5\n");

  // Numbers with no firmware behind them.
  ASSERT_EQ(os.mknod("/dev/stray", S_IFCHR | 0600, makedev(kEchoMajor, 7)), 0);
  EXPECT_EQ(os.open("/dev/stray", O_RDWR), -1);
  EXPECT_EQ(errno, ENXIO);
  EXPECT_EQ(os.unlink("/dev/stray"), 0);
  EXPECT_EQ(os.stat("/dev/stray", &st), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST(EmulatedDevices, FirmwareExceptionFailsTheCallAndDropsItsChange) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  int fd = os.open("/dev/echo0", O_RDWR);
  ASSERT_GE(fd, 0);
  std::uint32_t value = 0;
  errno = 0;
  EXPECT_EQ(os.ioctl(fd, kThrow, &value), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(os.ioctl(fd, kLoad, &value), 0);
  EXPECT_EQ(value, 41u);
  EXPECT_EQ(storedValue(machine), 41u);
  errno = 0;
  EXPECT_EQ(os.ioctl(fd, kSilentFailure, &value), -1);
  EXPECT_EQ(errno, EIO) << "a failure without a reason does not read as success";
  os.close(fd);
}

TEST(EmulatedDevices, DescriptionThatCannotBeWrittenFailsTheCall) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  int fd = os.open("/dev/echo0", O_RDWR);
  ASSERT_GE(fd, 0);
  char good[] = "array one";
  EXPECT_EQ(os.ioctl(fd, kName, good), 0);
  char bad[] = "bad \xff\xfe name";
  errno = 0;
  EXPECT_EQ(os.ioctl(fd, kName, bad), -1) << "not reported as done";
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(nlohmann::json::parse(machine.description())["controllers"][0]["name"], "array one");
  std::uint32_t value = 0;
  EXPECT_EQ(os.ioctl(fd, kLoad, &value), 0) << "the machine goes on";
  EXPECT_EQ(value, 41u);
  os.close(fd);
}

}  // namespace
}  // namespace echotest
