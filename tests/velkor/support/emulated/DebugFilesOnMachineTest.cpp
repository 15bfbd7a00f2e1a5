// The debug facility on an emulated machine: its files land in the machine's
// own /var/log, with the machine's process id and virtual clock.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <string>

#include "platform/Os.h"
#include "tests/support/TempMachine.h"
#include "velkor/support/Date.h"
#include "velkor/support/OsWrappers.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr const char* kDebugMachine = R"({
  "pid": 777,
  "clock": {"start": "2026-03-02T10:20:30Z", "timezone": "UTC"}
})";

void makeEmptyFile(const char* path) {
  platform::os().mkdir("/var", 0755);
  platform::os().mkdir("/var/log", 0755);
  ASSERT_TRUE(platform::os().writeFile(path, ""));
}

}  // namespace

TEST(DebugFilesOnMachineTest, TraceAndErrorFilesInTheMachine) {
  testsupport::TempMachine machine(kDebugMachine);
  testsupport::EmulatedOsGuard guard(machine.directory());
  makeEmptyFile("/var/log/velktrace.txt");
  doStorDebugInitialization(KESTLIB_TYPE_VELK);
  {
    StorDebugTracer scope(9, STOR_DEBUG_TRACE, "Kestlib::getSystemConfig(char** pXmlOUT)");
    VelkErrorPrintf("velkor/raidlib/Kestlib.cpp", 12, "*** Exception Caught ***");
  }
  doStorDebugCleanup(KESTLIB_TYPE_VELK);
  EXPECT_EQ(machine.hostFile("/var/log/velktrace.txt"),
            "777 | Mon 02Mar2026 (tz=0)\n"
            "777 | 10:20:30.000   velkor: Kestlib::getSystemConfig(char** pXmlOUT) IN\n"
            "777 | 10:20:30.000   velkor: 0   *** Exception Caught ***\n"
            "777 | 10:20:30.000   velkor: Kestlib::getSystemConfig(char** pXmlOUT) OUT\n");
  EXPECT_EQ(machine.hostFile("/var/log/velkerror.txt"),
            "777 | Mon 02Mar2026 (tz=0)\n"
            "777 | 10:20:30.000   velkor: Kestlib.cpp: Line #: 12\n"
            "                   Kestlib::getSystemConfig(char** pXmlOUT)\n"
            "                       *** Exception Caught ***\n");
}

TEST(DebugFilesOnMachineTest, SleepsAndDatesFollowTheVirtualClock) {
  testsupport::TempMachine machine(kDebugMachine);
  testsupport::EmulatedOsGuard guard(machine.directory());
  const Date before;
  MilliSleep(2500);
  const Date after;
  EXPECT_EQ(after.getTime() - before.getTime(), 2);
  EXPECT_EQ(before.toString(), "Mon Mar  2 10:20:30 2026\n");
  StorTimeInfo now(true);
  EXPECT_EQ(now.millisecond, 500);
}

TEST(DebugFilesOnMachineTest, DatesInAZoneWithSummerTime) {
  testsupport::TempMachine machine(R"({
    "clock": {"start": "2026-01-15T09:30:00Z", "timezone": "Europe/Berlin"}
  })");
  testsupport::EmulatedOsGuard guard(machine.directory());
  const Date winter;
  EXPECT_EQ(winter.getHour(), 10);
  const Date summer(6, 15, 126, 12, 0, 0);
  EXPECT_EQ(summer.getTime(), 1784109600);  // 2026-07-15 10:00:00 UTC
  EXPECT_EQ(summer.getHour(), 12);
  // 02:30 on the night the clocks go forward does not exist: it is read as
  // standard time and shown as 03:30 summer time.
  const Date skipped(2, 29, 126, 2, 30, 0);
  EXPECT_EQ(skipped.getTime(), 1774747800);  // 2026-03-29 01:30:00 UTC
  EXPECT_EQ(skipped.getHour(), 3);
  EXPECT_EQ(skipped.getMinutes(), 30);
}
