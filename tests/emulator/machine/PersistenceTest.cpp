// Changes made by one run are seen by the next; concurrent runs serialize on
// the machine's lock and lose nothing; counters are written at exit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "emulator/machine/EmulatedOs.h"
#include "platform/Os.h"
#include "platform/Select.h"
#include "emulator/Select.h"
#include "tests/emulator/machine/EchoFamily.h"
#include "tests/emulator/machine/MachineTestSupport.h"
#include "tests/support/RunProgram.h"

namespace echotest {
namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

int ioctlOn(const char* node, unsigned long request, std::uint32_t* value) {
  platform::Os& os = platform::os();
  int fd = os.open(node, O_RDWR);
  if (fd < 0) return -1;
  int rc = os.ioctl(fd, request, value);
  os.close(fd);
  return rc;
}

std::string selfPath() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Run as a child process by the tests below (ECHO_CHILD=<increments>): loads
// the machine named by EMULATED_MACHINE, increments the echo value that many
// times through ioctls and leaves through exit().
TEST(ChildProcess, Run) {
  const char* increments = std::getenv("ECHO_CHILD");
  if (increments == nullptr) GTEST_SKIP() << "only run as a child process";
  std::string error;
  if (!emulator::selectMachineFromEnvironment(echotest::families(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(2);
  }
  int fd = platform::os().open("/dev/echo0", O_RDWR);
  if (fd < 0) std::exit(3);
  for (int i = std::atoi(increments); i > 0; --i) {
    std::uint32_t unused = 0;
    if (platform::os().ioctl(fd, kIncrement, &unused) != 0) std::exit(4);
  }
  std::exit(0);
}

testsupport::RunResult runChild(const TempMachine& machine, int increments,
                                const std::string& stats = "") {
  testsupport::RunOptions options;
  options.env["EMULATED_MACHINE"] = machine.directory();
  options.env["ECHO_CHILD"] = std::to_string(increments);
  if (!stats.empty()) options.env["EMULATED_MACHINE_STATS"] = stats;
  return testsupport::runProgram({selfPath(), "--gtest_filter=ChildProcess.Run"}, options);
}

TEST(MachinePersistence, ChangeInOneRunIsSeenByTheNext) {
  TempMachine machine(kEchoMachine);
  {
    EmulatedOsGuard run(machine.directory(), echotest::families());
    std::uint32_t value = 1234;
    ASSERT_EQ(ioctlOn("/dev/echo0", kStore, &value), 0);
  }
  EXPECT_EQ(storedValue(machine), 1234u);
  EXPECT_FALSE(std::filesystem::exists(machine.path() / "machine.json.tmp"));
  {
    EmulatedOsGuard run(machine.directory(), echotest::families());
    std::uint32_t value = 0;
    ASSERT_EQ(ioctlOn("/dev/echo0", kLoad, &value), 0);
    EXPECT_EQ(value, 1234u);
    EXPECT_EQ(readThroughOs("/sys/class/echo/echo0/value"), "1234\n");
  }
  // The rest of the description is kept as it was.
  auto saved = nlohmann::json::parse(machine.description());
  EXPECT_EQ(saved["pid"], 31337);
  EXPECT_EQ(saved["clock"]["timezone"], "Europe/Berlin");
}

// A description without a version (version 0) loads as it always did; it is
// written at the current version by the first change saved, and a run that
// changes nothing leaves the file as it was.
TEST(MachinePersistence, AnUnversionedDescriptionIsWrittenAtTheCurrentVersionByTheNextChange) {
  TempMachine machine(kEchoMachine);
  ASSERT_FALSE(nlohmann::json::parse(machine.description()).contains("version"));
  const std::string before = machine.description();
  {
    EmulatedOsGuard run(machine.directory(), echotest::families());
    std::uint32_t value = 0;
    ASSERT_EQ(ioctlOn("/dev/echo0", kLoad, &value), 0);
  }
  EXPECT_EQ(machine.description(), before) << "nothing saved";
  {
    EmulatedOsGuard run(machine.directory(), echotest::families());
    std::uint32_t value = 77;
    ASSERT_EQ(ioctlOn("/dev/echo0", kStore, &value), 0);
  }
  auto saved = nlohmann::json::parse(machine.description());
  EXPECT_EQ(saved["version"], 1);
  EXPECT_EQ(storedValue(machine), 77u);
  saved.erase("version");
  auto old = nlohmann::json::parse(before);
  old["controllers"] = saved["controllers"];
  EXPECT_EQ(saved, old) << "nothing else changed";
}

TEST(MachinePersistence, RunSeesAChangeMadeMeanwhileByAnother) {
  TempMachine machine(kEchoMachine);
  emulator::EmulatedOs first(machine.directory(), echotest::families());
  emulator::EmulatedOs second(machine.directory(), echotest::families());
  int a = first.open("/dev/echo0", O_RDWR);
  int b = second.open("/dev/echo0", O_RDWR);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  for (int i = 0; i < 10; ++i) {
    std::uint32_t unused = 0;
    ASSERT_EQ(first.ioctl(a, kIncrement, &unused), 0);
    ASSERT_EQ(second.ioctl(b, kIncrement, &unused), 0);
  }
  std::uint32_t value = 0;
  ASSERT_EQ(first.ioctl(a, kLoad, &value), 0);
  EXPECT_EQ(value, 61u);
  EXPECT_EQ(second.readFile("/sys/class/echo/echo0/value").value_or("?"), "61\n");
  first.close(a);
  second.close(b);
}

TEST(MachinePersistence, DescriptionBrokenMeanwhileFailsCallsUntilMended) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  int fd = os.open("/dev/echo0", O_RDWR);
  ASSERT_GE(fd, 0);
  machine.setDescription("{}");  // valid JSON for the helper; then broken by hand
  testsupport::TempDir scratch;
  std::filesystem::copy_file(scratch.write("broken.json", "{\"controllers\": ["),
                             machine.path() / "machine.json",
                             std::filesystem::copy_options::overwrite_existing);
  std::uint32_t value = 0;
  errno = 0;
  EXPECT_EQ(os.ioctl(fd, kLoad, &value), -1);
  EXPECT_EQ(errno, EIO);
  struct stat st {};
  EXPECT_EQ(os.stat("/dev/echo0", &st), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(nlohmann::json::parse(machine.description(), nullptr, false).is_discarded(), true)
      << "the emulator never overwrites a description it cannot read";

  // Valid JSON that the family refuses fails the same way, call after call,
  // and is never overwritten with the older state.
  const std::string refused = R"({"controllers": [{"family": "echo", "value": "x"}]})";
  machine.setDescription(refused);
  for (int i = 0; i < 2; ++i) {
    errno = 0;
    EXPECT_EQ(os.ioctl(fd, kIncrement, &value), -1);
    EXPECT_EQ(errno, EIO);
  }
  EXPECT_EQ(machine.description(), refused);

  machine.setDescription(R"({"controllers": [{"family": "echo", "value": 8}]})");
  EXPECT_EQ(os.ioctl(fd, kLoad, &value), 0);
  EXPECT_EQ(value, 8u);
  os.close(fd);
}

TEST(MachinePersistence, ThreadsOfOneProgramShareTheMachineSafely) {
  TempMachine machine(R"({"controllers": [{"family": "echo", "value": 0}]})");
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      platform::Os& os = platform::os();
      for (int i = 0; i < 50; ++i) {
        int fd = os.open("/dev/echo0", O_RDWR);
        std::uint32_t unused = 0;
        if (fd < 0 || os.ioctl(fd, kIncrement, &unused) != 0 || os.close(fd) != 0) ++failures;
        if (!os.readFile("/sys/class/echo/echo0/value")) ++failures;
        os.usleep(1000);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(storedValue(machine), 200u);
}

TEST(MachinePersistence, ConcurrentRunsLoseNoUpdate) {
  TempMachine machine(R"({"controllers": [{"family": "echo", "value": 0}]})");
  testsupport::RunResult results[2];
  std::thread one([&] { results[0] = runChild(machine, 200); });
  std::thread two([&] { results[1] = runChild(machine, 200); });
  one.join();
  two.join();
  for (const auto& r : results) EXPECT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json saved;
  ASSERT_NO_THROW(saved = nlohmann::json::parse(machine.description()));
  EXPECT_EQ(saved["controllers"][0]["value"], 400);
}

TEST(MachinePersistence, CountersAreWrittenWhenTheProgramExits) {
  TempMachine machine(kEchoMachine);
  const std::string stats = (machine.path() / "stats.json").string();
  testsupport::RunResult r = runChild(machine, 3, stats);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json counters;
  ASSERT_NO_THROW(counters = nlohmann::json::parse(testsupport::readFile(stats)));
  EXPECT_EQ(counters, nlohmann::json::parse(
                          R"({"families": {"echo": {"total": 3, "opcodes": {"increment": 3}}}})"));
  EXPECT_FALSE(std::filesystem::exists(stats + ".tmp"));
}

TEST(MachinePersistence, CountersThatCannotBeWrittenAreReported) {
  TempMachine machine(kEchoMachine);
  const std::string stats = (machine.path() / "no-such-dir" / "stats.json").string();
  testsupport::RunResult r = runChild(machine, 1, stats);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err,
            "EMULATED_MACHINE_STATS: cannot write " + stats + ": No such file or directory\n");
}

TEST(MachinePersistence, ProgramReportsAMachineThatDoesNotLoad) {
  testsupport::TempDir empty("no-machine");
  testsupport::RunOptions options;
  options.env["EMULATED_MACHINE"] = empty.path().string();
  options.env["ECHO_CHILD"] = "1";
  testsupport::RunResult r =
      testsupport::runProgram({selfPath(), "--gtest_filter=ChildProcess.Run"}, options);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "EMULATED_MACHINE: " + empty.path().string() +
                       "/machine.json: no machine description in the directory\n");
}

}  // namespace
}  // namespace echotest
