// The virtual clock: sleeps cost no real time, reads move time forward a
// little, and local time follows the machine's time zone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "tests/emulator/machine/EchoFamily.h"
#include "emulator/machine/Clock.h"
#include "platform/Os.h"
#include "tests/emulator/machine/MachineTestSupport.h"

namespace echotest {
namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

constexpr time_t kStart = 1768469400;  // 2026-01-15T09:30:00Z

TEST(VirtualClock, RetryLoopOfTwoMinutesTakesNoRealTime) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  const auto realStart = std::chrono::steady_clock::now();
  const time_t first = os.time(nullptr);
  int attempts = 0;
  while (os.time(nullptr) - first < 120) {
    os.sleep(1);
    ++attempts;
  }
  const auto real = std::chrono::steady_clock::now() - realStart;
  EXPECT_EQ(first, kStart);
  EXPECT_EQ(attempts, 120);
  EXPECT_LT(real, std::chrono::milliseconds(500));
}

TEST(VirtualClock, PollingWithoutSleepingStillEnds) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  timespec start{}, now{};
  ASSERT_EQ(os.clock_gettime(CLOCK_MONOTONIC, &start), 0);
  long polls = 0;
  do {
    ASSERT_EQ(os.clock_gettime(CLOCK_MONOTONIC, &now), 0);
    ++polls;
  } while ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < 5000000L);
  EXPECT_EQ(polls, 5000) << "each read moves the clock by one microsecond";
}

TEST(VirtualClock, SleepsOfEveryKindAdvanceTheClock) {
  TempMachine machine(kEchoMachine);
  EmulatedOsGuard guard(machine.directory(), echotest::families());
  platform::Os& os = platform::os();
  timeval before{}, after{};
  ASSERT_EQ(os.gettimeofday(&before, nullptr), 0);
  EXPECT_EQ(os.sleep(2), 0u);
  EXPECT_EQ(os.usleep(250000), 0);
  timespec req{1, 500000000}, rem{9, 9};
  EXPECT_EQ(os.nanosleep(&req, &rem), 0);
  EXPECT_EQ(rem.tv_sec, 0);
  timeval timeout{0, 250000};
  EXPECT_EQ(os.selectSleep(&timeout), 0);
  EXPECT_EQ(timeout.tv_usec, 0);
  ASSERT_EQ(os.gettimeofday(&after, nullptr), 0);
  long long micros = (after.tv_sec - before.tv_sec) * 1000000LL + (after.tv_usec - before.tv_usec);
  EXPECT_EQ(micros, 4000000 + 1) << "4 s of sleeps and the 1 µs of the first read";

  timespec bad{0, 1000000000};
  EXPECT_EQ(os.nanosleep(&bad, nullptr), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(os.selectSleep(nullptr), -1) << "an endless wait is refused, not hung";
}

TEST(VirtualClock, LocalTimeFollowsTheMachineTimeZone) {
  struct Case {
    const char* zone;
    int hour;
    long offset;
  } cases[] = {{"Europe/Berlin", 10, 3600},
               {"UTC", 9, 0},
               {"America/New_York", 4, -5 * 3600},
               {"XST-5:30", 15, 5 * 3600 + 1800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    TempMachine machine(
        std::string(R"({"clock": {"start": "2026-01-15T09:30:00Z", "timezone": ")") + c.zone +
        R"("}})");
    EmulatedOsGuard guard(machine.directory(), echotest::families());
    platform::Os& os = platform::os();
    time_t now = os.time(nullptr);
    struct tm local {};
    ASSERT_NE(os.localtime_r(&now, &local), nullptr);
    EXPECT_EQ(local.tm_hour, c.hour);
    EXPECT_EQ(os.utcOffset(now), c.offset);
  }
}

TEST(VirtualClock, TimeZoneOfTheProcessIsRestored) {
  ::setenv("TZ", "Asia/Tokyo", 1);
  {
    TempMachine machine(kEchoMachine);
    EmulatedOsGuard guard(machine.directory(), echotest::families());
    EXPECT_STREQ(std::getenv("TZ"), "Europe/Berlin");
  }
  EXPECT_STREQ(std::getenv("TZ"), "Asia/Tokyo");
  ::unsetenv("TZ");
}

TEST(VirtualClock, StartTimesParse) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t seconds;
    std::int64_t nanos;
  } cases[] = {
      {"2026-01-15T09:30:00Z", true, kStart, 0},
      {"2026-01-15T10:30:00+01:00", true, kStart, 0},
      {"2026-01-15T04:30:00-05:00", true, kStart, 0},
      {"2026-01-15T09:30:00.25Z", true, kStart, 250000000},
      {"2024-02-29T00:00:00Z", true, 1709164800, 0},
      {"1970-01-01T00:00:00Z", true, 0, 0},
      {"2026-01-15T09:30:00", false, 0, 0},
      {"2025-02-29T00:00:00Z", false, 0, 0},
      {"2026-13-01T00:00:00Z", false, 0, 0},
      {"2026-01-15T24:00:00Z", false, 0, 0},
      {"2026-01-15T09:30:00.Z", false, 0, 0},
      {"2026-01-15T09:30:00Zjunk", false, 0, 0},
      {"yesterday", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int64_t nanos = -1;
    ASSERT_EQ(emulator::Clock::parseStart(c.text, &nanos), c.ok);
    if (c.ok) {
      EXPECT_EQ(nanos, c.seconds * emulator::Clock::kNanosPerSecond + c.nanos);
    }
  }
}

}  // namespace
}  // namespace echotest
