// Device nodes a program makes or removes under /dev stay for the next run:
// they are kept in the machine's side file blobs/devices.json.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "emulator/machine/EmulatedOs.h"
#include "platform/Os.h"
#include "tests/emulator/machine/EchoFamily.h"
#include "tests/emulator/machine/MachineTestSupport.h"

namespace echotest {
namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

std::filesystem::path devicesFile(const TempMachine& machine) {
  return machine.path() / "blobs" / "devices.json";
}

nlohmann::json readDevices(const TempMachine& machine) {
  std::ifstream in(devicesFile(machine));
  return nlohmann::json::parse(in);
}

struct NodeCase {
  const char* path;
  mode_t mode;  // S_IFCHR or S_IFBLK and permission bits
  unsigned major;
  unsigned minor;
};

TEST(DevicePersistence, NodeMadeInOneRunIsSeenByTheNextWithItsNumbersAndMode) {
  const NodeCase cases[] = {
      {"/dev/kept", S_IFCHR | 0000, kEchoMajor, 7},
      {"/dev/sub/disk", S_IFBLK | 0640, kEchoDiskMajor, 3},
      {"/dev/far", S_IFCHR | 0600, 4095, 1048575},
  };
  TempMachine machine(kEchoMachine);
  {
    EmulatedOsGuard run(machine.directory(), echotest::families());
    ASSERT_EQ(platform::os().mkdir("/dev/sub", 0755), 0);
    for (const NodeCase& c : cases) {
      ASSERT_EQ(platform::os().mknod(c.path, c.mode, makedev(c.major, c.minor)), 0) << c.path;
    }
  }
  EmulatedOsGuard next(machine.directory(), echotest::families());
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.path);
    struct stat st {};
    ASSERT_EQ(platform::os().stat(c.path, &st), 0);
    EXPECT_EQ(st.st_mode, c.mode);
    EXPECT_EQ(major(st.st_rdev), c.major);
    EXPECT_EQ(minor(st.st_rdev), c.minor);
  }
}

TEST(DevicePersistence, NodeOfTheFamilysNumbersIsStillAnsweredByTheFamily) {
  TempMachine machine(kEchoMachine);
  {
    EmulatedOsGuard run(machine.directory(), echotest::families());
    ASSERT_EQ(platform::os().mknod("/dev/ctl", S_IFCHR | 0600, makedev(kEchoMajor, 100)), 0);
  }
  EmulatedOsGuard next(machine.directory(), echotest::families());
  int fd = platform::os().open("/dev/ctl", O_RDWR);
  ASSERT_GE(fd, 0);
  std::uint32_t value = 77;
  EXPECT_EQ(platform::os().ioctl(fd, kStore, &value), 0);
  EXPECT_EQ(platform::os().close(fd), 0);
  EXPECT_EQ(storedValue(machine), 77u);
  // The firmware's own save keeps the node list.
  struct stat st {};
  EXPECT_EQ(platform::os().stat("/dev/ctl", &st), 0);
}

TEST(DevicePersistence, NodeRemovedInOneRunIsGoneInTheNext) {
  TempMachine machine(kEchoMachine);
  {
    EmulatedOsGuard run(machine.directory(), echotest::families());
    ASSERT_EQ(platform::os().mknod("/dev/made", S_IFCHR | 0600, makedev(kEchoMajor, 9)), 0);
  }
  {
    EmulatedOsGuard run(machine.directory(), echotest::families());
    EXPECT_EQ(platform::os().unlink("/dev/echo0"), 0);  // put there by the family
    EXPECT_EQ(platform::os().unlink("/dev/made"), 0);   // made by an earlier run
    // Made again with other numbers in its place.
    ASSERT_EQ(platform::os().mknod("/dev/echodisk0", S_IFCHR | 0644, makedev(kEchoMajor, 100)), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(platform::os().unlink("/dev/echodisk0"), 0);
    ASSERT_EQ(platform::os().mknod("/dev/echodisk0", S_IFCHR | 0644, makedev(kEchoMajor, 100)), 0);
  }
  EmulatedOsGuard next(machine.directory(), echotest::families());
  struct stat st {};
  for (const char* gone : {"/dev/echo0", "/dev/made"}) {
    EXPECT_EQ(platform::os().stat(gone, &st), -1) << gone;
    EXPECT_EQ(errno, ENOENT) << gone;
  }
  ASSERT_EQ(platform::os().stat("/dev/echodisk0", &st), 0);
  EXPECT_EQ(st.st_mode, static_cast<mode_t>(S_IFCHR | 0644));
  EXPECT_EQ(st.st_rdev, makedev(kEchoMajor, 100));
  // One entry per path: the latest change.
  const auto devices = readDevices(machine);
  EXPECT_EQ(devices.size(), 3u) << devices.dump();
}

TEST(DevicePersistence, DescriptionStaysAsItWasAndNoListWithoutNodeChanges) {
  TempMachine machine(kEchoMachine);
  const std::string before = machine.description();
  {
    EmulatedOsGuard run(machine.directory(), echotest::families());
    ASSERT_EQ(platform::os().mkdir("/dev/local", 0755), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(devicesFile(machine)));
  {
    EmulatedOsGuard run(machine.directory(), echotest::families());
    ASSERT_EQ(platform::os().mknod("/dev/x", S_IFCHR | 0600, makedev(kEchoMajor, 1)), 0);
  }
  EXPECT_EQ(machine.description(), before) << "a node made does not rewrite machine.json";
  EXPECT_TRUE(std::filesystem::exists(devicesFile(machine)));
}

TEST(DevicePersistence, MalformedListFailsTheLoadNamingIt) {
  const char* const lists[] = {
      R"({})",
      R"([{"path": "/tmp/x", "kind": "char", "major": 1, "minor": 1}])",
      R"([{"path": "/dev/", "kind": "char", "major": 1, "minor": 1}])",
      R"([{"path": "/dev/x", "kind": "fifo", "major": 1, "minor": 1}])",
      R"([{"path": "/dev/x", "kind": "char", "major": 4096, "minor": 1}])",
      R"([{"path": "/dev/x", "kind": "block", "major": 1}])",
      R"([{"path": "/dev/x", "kind": "char", "major": 1, "minor": 1, "mode": 4096}])",
      R"([{"path": "/dev/x", "kind": "char", "major": -1, "minor": 1}])",
      R"([{"path": "/dev/x", "kind": "char")",
  };
  for (const char* list : lists) {
    SCOPED_TRACE(list);
    TempMachine machine(kEchoMachine);
    std::filesystem::create_directories(devicesFile(machine).parent_path());
    std::ofstream(devicesFile(machine)) << list;
    try {
      EmulatedOsGuard run(machine.directory(), echotest::families());
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("devices.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace echotest
