// A machine that cannot be loaded is refused with one line naming the path
// and what is wrong; the machine's identity and terminal come from the
// description.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/emulator/machine/EchoFamily.h"
#include "emulator/Select.h"
#include "emulator/machine/EmulatedOs.h"
#include "platform/Os.h"
#include "platform/Select.h"
#include "tests/emulator/machine/MachineTestSupport.h"

namespace echotest {
namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

std::string loadError(const std::string& directory) {
  try {
    emulator::EmulatedOs os(directory, echotest::families());
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(loaded)";
}

TEST(MachineDescription, MalformedDescriptionsAreRefusedClearly) {
  struct Case {
    const char* description;
    const char* message;  // after "<dir>/machine.json: "
  } cases[] = {
      {"{\"pid\": 1,",
       "parse error at line 1, column 11: syntax error while parsing object key - "
       "unexpected end of input; expected string literal"},
      {"[1, 2]", "the description must be a JSON object"},
      {R"({"pid": "4242"})", "\"pid\" must be a process id (1 to 4194304)"},
      {R"({"pid": 0})", "\"pid\" must be a process id (1 to 4194304)"},
      {R"({"clock": {"start": "soon"}})",
       "\"clock\".\"start\" must be a time such as \"2026-01-15T09:30:00Z\""},
      {R"({"clock": {"timezone": "Mars/Olympus"}})",
       "\"clock\".\"timezone\" must name a time zone such as \"Europe/Berlin\" or a POSIX rule"},
      {R"({"clock": {"timezone": "../../etc/passwd"}})",
       "\"clock\".\"timezone\" must name a time zone such as \"Europe/Berlin\" or a POSIX rule"},
      {R"({"uname": {"release": 6}})", "\"uname\".\"release\" must be a text of at most 64 bytes"},
      {R"({"uname": {"kernel": "6.1"}})", "\"uname\" has an unknown field \"kernel\""},
      {R"({"controllers": [{"family": "nosuch"}]})",
       "\"controllers\"[0]: family \"nosuch\" is not emulated by this build"},
      {R"({"controllers": {"family": "echo"}})", "\"controllers\" must be a list"},
      {R"({"controllers": [{"family": "echo", "value": "x"}]})",
       "family \"echo\": \"value\" must be a number,\nnot a text"},
      {R"({"faults": [{"node": "/dev/x", "errno": "EWHAT"}]})",
       "\"faults\"[0]: unknown errno \"EWHAT\""},
      {R"({"faults": [{"node": "/dev/x", "call": "read", "errno": "EIO"}]})",
       "\"faults\"[0]: \"call\" must be \"ioctl\" or \"open\""},
      {R"({"faults": [{"family": "echo", "opcode": "1"}]})",
       "\"faults\"[0]: a command fault needs \"status\" or \"truncate\""},
      {R"({"faults": [{"family": "echo", "opcode": 1, "status": 2, "count": 0}]})",
       "\"faults\"[0]: \"count\" must be a positive whole number"},
      {R"({"terminal": {"tty": "0"}})", "\"terminal\".\"tty\" must be a list of descriptors"},
      {R"({"files": {"/etc/passwd": "x"}})",
       "\"files\"/\"symlinks\": not under /proc, /sys or /dev: /etc/passwd"},
      {R"({"files": {"/proc/../etc/x": "x"}})",
       "\"files\"/\"symlinks\": '..' in an emulated path: /proc/../etc/x"},
      {R"({"files": {"/proc/a": 1}})", "\"files\".\"/proc/a\" must be a string"},
      {R"({"version": 2})", "\"version\": 2 is newer than this emulator reads (1)"},
      {R"({"version": "1"})", "\"version\": expected a whole number"},
      {R"({"version": -1})", "\"version\": expected a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    testsupport::TempDir dir("bad-machine");
    dir.write("machine.json", c.description);
    EXPECT_EQ(loadError(dir.path().string()), dir.path().string() + "/machine.json: " + c.message);
  }
}

TEST(MachineDescription, MissingMachineIsNamed) {
  testsupport::TempDir dir("gone");
  const std::string missing = dir.path().string() + "/nowhere";
  EXPECT_EQ(loadError(missing),
            missing + ": no such machine directory (No such file or directory)");
  dir.write("file", "");
  EXPECT_EQ(loadError(dir.path().string() + "/file"),
            dir.path().string() + "/file: not a machine directory");
  EXPECT_EQ(loadError(dir.path().string()),
            dir.path().string() + "/machine.json: no machine description in the directory");
}

TEST(MachineDescription, SelectionFromTheEnvironment) {
  testsupport::TempDir dir("select");
  const std::string missing = dir.path().string() + "/nowhere";
  ::setenv("EMULATED_MACHINE", missing.c_str(), 1);
  std::string error;
  EXPECT_FALSE(platform::selectOsFromEnvironment(&error));
  EXPECT_EQ(error, "EMULATED_MACHINE: " + missing +
                       ": no such machine directory (No such file or directory)");
  EXPECT_EQ(error.find('\n'), std::string::npos);

  testsupport::TempDir bad("select-bad");
  bad.write("machine.json", R"({"controllers": [{"family": "echo", "value": "x"}]})");
  ::setenv("EMULATED_MACHINE", bad.path().c_str(), 1);
  EXPECT_FALSE(emulator::selectMachineFromEnvironment(echotest::families(), &error));
  EXPECT_EQ(error, "EMULATED_MACHINE: " + bad.path().string() +
                       "/machine.json: family \"echo\": \"value\" must be a number, not a text");

  ::unsetenv("EMULATED_MACHINE");
  error.clear();
  EXPECT_TRUE(platform::selectOsFromEnvironment(&error));
  EXPECT_EQ(error, "");
}

TEST(MachineDescription, IdentityFromTheDescriptionOrDefaults) {
  {
    TempMachine machine(R"({})");
    EmulatedOsGuard guard(machine.directory(), echotest::families());
    struct utsname u {};
    ASSERT_EQ(platform::os().uname(&u), 0);
    EXPECT_STREQ(u.sysname, "Linux");
    EXPECT_STREQ(u.machine, "x86_64");
    EXPECT_STRNE(u.nodename, "");
    EXPECT_STRNE(u.release, "");
    EXPECT_EQ(platform::os().getpid(), 4242);
    EXPECT_EQ(platform::os().time(nullptr), 1768469400) << "the default start";
  }
  {
    TempMachine machine(R"({"pid": 777, "uname": {"nodename": "array-7", "release": "5.10.0"}})");
    EmulatedOsGuard guard(machine.directory(), echotest::families());
    struct utsname u {};
    ASSERT_EQ(platform::os().uname(&u), 0);
    EXPECT_STREQ(u.nodename, "array-7");
    EXPECT_STREQ(u.release, "5.10.0");
    EXPECT_STREQ(u.sysname, "Linux");
    EXPECT_EQ(platform::os().getpid(), 777);
  }
}

TEST(MachineDescription, ScriptedTerminal) {
  {
    TempMachine machine(R"({"terminal": {"tty": [0, 1], "keys": "y\n"}})");
    EmulatedOsGuard guard(machine.directory(), echotest::families());
    platform::Os& os = platform::os();
    EXPECT_EQ(os.isatty(0), 1);
    EXPECT_EQ(os.isatty(1), 1);
    EXPECT_EQ(os.isatty(2), 0);
    EXPECT_EQ(os.readKey(), 'y');
    EXPECT_EQ(os.readKey(), '\n');
    EXPECT_EQ(os.readKey(), -1);
    EXPECT_EQ(os.readKey(), -1);
  }
  {
    TempMachine machine(R"({})");
    EmulatedOsGuard guard(machine.directory(), echotest::families());
    EXPECT_EQ(platform::os().isatty(0), 0);
    EXPECT_EQ(platform::os().isatty(1), 0);
    EXPECT_EQ(platform::os().readKey(), -1);
  }
}

}  // namespace
}  // namespace echotest
