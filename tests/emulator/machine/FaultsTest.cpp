// Faults injected from the description: failing node calls in the core,
// failing or truncated firmware commands through the family.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/machine/Faults.h"
#include "platform/Os.h"
#include "tests/emulator/machine/EchoFamily.h"
#include "tests/emulator/machine/MachineTestSupport.h"

namespace echotest {
namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

TEST(InjectedFaults, NodeIsBusyTwiceThenAnswers) {
  TempMachine machine(R"({
    "controllers": [{"family": "echo", "value": 7}],
    "faults": [{"node": "/dev/echo0", "call": "ioctl", "errno": "EBUSY", "count": 2}]
  })");
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  int fd = os.open("/dev/echo0", O_RDWR);
  ASSERT_GE(fd, 0);
  std::uint32_t value = 0;
  int tries = 0;
  int rc;
  while ((rc = os.ioctl(fd, kLoad, &value)) != 0 && errno == EBUSY) ++tries;
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(tries, 2);
  EXPECT_EQ(value, 7u);
  os.close(fd);
}

// "from": the calls before the Nth pass, the Nth and the count after it fail.
TEST(InjectedFaults, NodeFaultFiresFromTheNthCall) {
  struct Case {
    const char* fault;
    std::vector<int> failing;  // 1-based calls that fail with EBUSY, of six
  };
  const Case cases[] = {
      {R"({"node": "/dev/echo0", "call": "ioctl", "errno": "EBUSY", "from": 3})", {3}},
      {R"({"node": "/dev/echo0", "call": "ioctl", "errno": "EBUSY", "from": 2, "count": 3})",
       {2, 3, 4}},
      {R"({"node": "/dev/echo0", "call": "ioctl", "errno": "EBUSY", "from": 9})", {}},
      {R"({"node": "/dev/echo0", "call": "ioctl", "errno": "EBUSY"})", {1}},
  };
  for (const Case& c : cases) {
    TempMachine machine(std::string(R"({"controllers": [{"family": "echo", "value": 7}], "faults": [)") +
                        c.fault + "]}");
    EmulatedOsGuard guard(machine.directory(), echotest::families());
    platform::Os& os = platform::os();
    int fd = os.open("/dev/echo0", O_RDWR);
    ASSERT_GE(fd, 0);
    std::vector<int> failing;
    for (int call = 1; call <= 6; ++call) {
      std::uint32_t value = 0;
      if (os.ioctl(fd, kLoad, &value) != 0) {
        EXPECT_EQ(errno, EBUSY) << c.fault;
        failing.push_back(call);
      }
    }
    EXPECT_EQ(failing, c.failing) << c.fault;
    os.close(fd);
  }
}

TEST(InjectedFaults, OpenFailsForTheNamedNodeOnly) {
  TempMachine machine(R"({
    "controllers": [{"family": "echo"}, {"family": "echo"}],
    "faults": [{"node": "/dev/echo1", "call": "open", "errno": "ENODEV"}]
  })");
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  int first = os.open("/dev/echo0", O_RDWR);
  EXPECT_GE(first, 0);
  EXPECT_EQ(os.open("/dev/echo1", O_RDWR), -1);
  EXPECT_EQ(errno, ENODEV);
  int second = os.open("/dev/echo1", O_RDWR);
  EXPECT_GE(second, 0) << "count defaults to one";
  os.close(first);
  os.close(second);
}

TEST(InjectedFaults, FirmwareCommandStatusAndTruncation) {
  TempMachine machine(R"({
    "controllers": [{"family": "echo"}],
    "faults": [{"family": "echo", "opcode": "0x07", "status": 3, "count": 1},
               {"family": "echo", "opcode": 8, "truncate": 4}]
  })");
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  int fd = os.open("/dev/echo0", O_RDWR);
  ASSERT_GE(fd, 0);
  struct Case {
    std::uint32_t opcode;
    std::uint32_t status;
    const char* reply;
  } cases[] = {{7, 3, "echo reply 7"},  // the planned failure...
               {7, 0, "echo reply 7"},  // ...happens once
               {8, 0, "echo"},          // opcodes compare as numbers
               {9, 0, "echo reply 9"}};
  for (const Case& c : cases) {
    EchoCommand cmd{};
    cmd.opcode = c.opcode;
    ASSERT_EQ(os.ioctl(fd, kCommand, &cmd), 0);
    EXPECT_EQ(cmd.status, c.status) << c.opcode;
    EXPECT_EQ(std::string(cmd.reply, cmd.replyLength), c.reply) << c.opcode;
  }
  os.close(fd);
}

TEST(InjectedFaults, ErrnoNames) {
  EXPECT_EQ(emulator::FaultPlan::errnoFromName("EBUSY"), EBUSY);
  EXPECT_EQ(emulator::FaultPlan::errnoFromName("EAGAIN"), EAGAIN);
  EXPECT_EQ(emulator::FaultPlan::errnoFromName("5"), 5);
  EXPECT_EQ(emulator::FaultPlan::errnoFromName("EWHATEVER"), 0);
  EXPECT_EQ(emulator::FaultPlan::errnoFromName("-1"), 0);
  EXPECT_EQ(emulator::FaultPlan::errnoFromName(""), 0);
}

}  // namespace
}  // namespace echotest
