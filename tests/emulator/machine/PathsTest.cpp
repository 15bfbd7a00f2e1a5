// Paths outside /proc, /sys and /dev live under <machine>/root/, and the
// emulated trees fail as Linux does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "emulator/machine/EmulatedOs.h"
#include "platform/Os.h"
#include "tests/emulator/machine/EchoFamily.h"
#include "tests/emulator/machine/MachineTestSupport.h"

namespace echotest {
namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

TEST(MappedPaths, FilesLandUnderTheMachineRoot) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();

  ASSERT_TRUE(os.writeFile("/var/log/x", "logged\n"));
  EXPECT_EQ(machine.hostFile("/var/log/x"), "logged\n");
  EXPECT_EQ(os.realpath("/var/log/x").value_or("?"), "/var/log/x");
  EXPECT_EQ(os.realpath("/var/log/../lock").value_or("?"), "/var/lock");
  EXPECT_EQ(readThroughOs("/var/log/x"), "logged\n");
  for (const char* dir : {"/var/log", "/var/lock", "/run", "/tmp", "/etc", "/usr/share", "/opt"}) {
    EXPECT_TRUE(std::filesystem::is_directory(machine.path() / "root" / (dir + 1))) << dir;
  }

  // ".." never leads out of the machine.
  ASSERT_TRUE(os.writeFile("/tmp/../../../../etc/escaped", "inside\n"));
  EXPECT_EQ(machine.hostFile("/etc/escaped"), "inside\n");
  EXPECT_EQ(os.realpath("/etc/hostname"), std::nullopt) << "the host's files are not visible";
  EXPECT_EQ(errno, ENOENT);

  // Renames, directories and record locks work on mapped files.
  ASSERT_EQ(os.mkdir("/var/log/sub", 0755), 0);
  ASSERT_EQ(os.rename("/var/log/x", "/var/log/sub/y"), 0);
  EXPECT_EQ(machine.hostFile("/var/log/sub/y"), "logged\n");
  int fd = os.open("/var/lock/tool.lock", O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_LT(fd, emulator::EmulatedOs::kFirstEmulatedFd);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  EXPECT_EQ(os.fcntl(fd, F_SETLK, &lock), 0);
  EXPECT_EQ(os.ioctl(fd, kLoad, nullptr), -1) << "a plain file answers no ioctl";
  EXPECT_EQ(errno, ENOTTY);
  EXPECT_EQ(os.close(fd), 0);
  EXPECT_EQ(os.unlink("/var/lock/tool.lock"), 0);

  // The root lists the emulated trees beside the mapped directories.
  auto root = os.listDirectory("/");
  ASSERT_TRUE(root.has_value());
  for (const char* name : {"proc", "sys", "dev", "var", "tmp"}) {
    EXPECT_TRUE(std::any_of(root->begin(), root->end(), [&](auto& e) { return e.name == name; }))
        << name;
  }
}

TEST(MappedPaths, RelativePathsStayInTheWorkingDirectory) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  const std::string name = "emulated-relative-" + std::to_string(::getpid()) + ".txt";
  ASSERT_TRUE(platform::os().writeFile(name, "here\n"));
  EXPECT_EQ(testsupport::readFile(name), "here\n");
  std::filesystem::remove(name);
}

TEST(MappedPaths, PathsInsideTheMachineDirectoryAreUsedAsGiven) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  const std::string out = (machine.path() / "report.txt").string();
  ASSERT_TRUE(platform::os().writeFile(out, "report\n"));
  EXPECT_EQ(testsupport::readFile(out), "report\n");
}

TEST(EmulatedTrees, FailLikeLinux) {
  TempMachine machine(R"({
    "controllers": [{"family": "echo", "value": 1}],
    "symlinks": {"/sys/loop/a": "b", "/sys/loop/b": "a"}
  })");
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  struct stat st {};
  struct Case {
    const char* what;
    std::function<long()> call;
    int error;
  } cases[] = {
      {"missing file", [&] { return os.open("/sys/nothing", O_RDONLY); }, ENOENT},
      {"missing directory", [&] { return os.stat("/proc/none/x", &st); }, ENOENT},
      {"through a file", [&] { return os.open("/proc/devices/x", O_RDONLY); }, ENOTDIR},
      {"trailing slash on a file", [&] { return os.stat("/proc/devices/", &st); }, ENOTDIR},
      {"directory for writing", [&] { return os.open("/sys/class", O_RDWR); }, EISDIR},
      {"read-only file for writing", [&] { return os.open("/proc/devices", O_WRONLY); }, EACCES},
      {"new file in /sys", [&] { return os.open("/sys/new", O_WRONLY | O_CREAT, 0644); }, EACCES},
      {"O_DIRECTORY on a file", [&] { return os.open("/proc/devices", O_RDONLY | O_DIRECTORY); },
       ENOTDIR},
      {"exclusive create of an existing file",
       [&] { return os.open("/dev/echo0", O_RDWR | O_CREAT | O_EXCL, 0600); }, EEXIST},
      {"symlink loop", [&] { return os.stat("/sys/loop/a", &st); }, ELOOP},
      {"O_NOFOLLOW on a symlink",
       [&] { return os.open("/sys/class/echo/echo0/device", O_RDONLY | O_NOFOLLOW); }, ELOOP},
      {"readlink of a file",
       [&] {
         char buf[8];
         return static_cast<long>(os.readlink("/proc/devices", buf, sizeof buf));
       },
       EINVAL},
      {"unlink in /proc", [&] { return os.unlink("/proc/devices"); }, EACCES},
      {"mkdir in /sys", [&] { return os.mkdir("/sys/new", 0755); }, EACCES},
      {"mknod of a regular file in /dev", [&] { return os.mknod("/dev/file", S_IFREG | 0600, 0); },
       EPERM},
      {"device node outside /dev",
       [&] { return os.mknod("/tmp/node", S_IFCHR | 0600, makedev(kEchoMajor, 0)); }, EPERM},
      {"rename between trees", [&] { return os.rename("/dev/echo0", "/tmp/echo0"); }, EXDEV},
      {"close of an unknown descriptor",
       [&] { return os.close(emulator::EmulatedOs::kFirstEmulatedFd + 999); }, EBADF},
      {"ioctl on an emulated file",
       [&] {
         int fd = os.open("/proc/devices", O_RDONLY);
         int rc = os.ioctl(fd, kLoad, nullptr);
         int err = errno;
         os.close(fd);
         errno = err;
         return rc;
       },
       ENOTTY},
      {"read of a directory",
       [&] {
         int fd = os.open("/sys/class", O_RDONLY | O_DIRECTORY);
         char buf[4];
         long rc = os.read(fd, buf, sizeof buf);
         int err = errno;
         os.close(fd);
         errno = err;
         return rc;
       },
       EISDIR},
      {"write to a descriptor opened for reading",
       [&] {
         int fd = os.open("/sys/class/echo/echo0/value", O_RDONLY);
         long rc = os.write(fd, "1", 1);
         int err = errno;
         os.close(fd);
         errno = err;
         return rc;
       },
       EBADF},
      {"empty path", [&] { return os.stat("", &st); }, ENOENT},
      {"access for writing to /proc", [&] { return os.access("/proc/devices", W_OK); }, EACCES},
  };
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(c.call(), -1) << c.what;
    EXPECT_EQ(errno, c.error) << c.what << ": " << std::strerror(errno);
  }
  EXPECT_FALSE(os.listDirectory("/proc/devices").has_value());
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_EQ(os.access("/dev/echo0", R_OK | W_OK), 0);
  EXPECT_EQ(os.access("/sys/class/echo/echo0/value", W_OK), 0);
}

TEST(EmulatedTrees, OddPathsResolveAsTheKernelWould) {
  TempMachine machine(R"({"controllers": [{"family": "echo"}],
                          "symlinks": {"/sys/abs": "/var/log", "/sys/up": "../../../../tmp"}})");
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  std::string deep = "/sys";
  for (int i = 0; i < 5000; ++i) deep += "/..";
  struct Case {
    std::string path;
    const char* real;  // nullptr: fails
  } cases[] = {
      {"////", "/"},
      {"/./proc/./devices", "/proc/devices"},
      {"/proc/../../../dev/echo0", "/dev/echo0"},
      {"//dev//echo0", "/dev/echo0"},
      {"/dev/echo0/", nullptr},
      {"/sys/abs", "/var/log"},  // a Vfs link to a mapped directory
      {"/sys/up", "/tmp"},       // ".." past the root stays at the root
      {"/sys/abs/../lock", "/var/lock"},
      {deep + "/dev/null", "/dev/null"},
      {"/proc/" + std::string(5000, 'x'), nullptr},
  };
  for (const Case& c : cases) {
    auto real = os.realpath(c.path.c_str());
    if (c.real == nullptr) {
      EXPECT_FALSE(real.has_value()) << c.path.substr(0, 40) << " -> " << real.value_or("");
    } else {
      EXPECT_EQ(real.value_or("(fails)"), c.real) << c.path.substr(0, 40);
    }
  }
  EXPECT_EQ(os.open(nullptr, O_RDONLY), -1);
  EXPECT_EQ(errno, EFAULT);
}

TEST(EmulatedTrees, DescriptionAddsFilesAndSymlinks) {
  TempMachine machine(R"({
    "files": {"/proc/cpuinfo": "processor\t: 0\n", "/sys/module/echo/version": "1.2\n"},
    "symlinks": {"/dev/disk/by-id/echo-1": "../../sda", "/sys/block/sda": "/sys/devices/none"}
  })");
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  EXPECT_EQ(readThroughOs("/proc/cpuinfo"), "processor\t: 0\n");
  EXPECT_EQ(readThroughOs("/sys/module/echo/version"), "1.2\n");
  char buf[64] = {};
  ASSERT_EQ(os.readlink("/dev/disk/by-id/echo-1", buf, sizeof buf), 9);
  EXPECT_STREQ(buf, "../../sda");
  struct stat st {};
  EXPECT_EQ(os.stat("/sys/block/sda", &st), -1) << "a dangling link";
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(os.lstat("/sys/block/sda", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
}  // namespace echotest
