// The virtual clock of an emulated machine. It starts at the time set in the
// description and moves only when the programs sleep (at once, by the time
// asked) or read it (by one microsecond, so that a loop polling the clock
// still ends). It does not persist between runs.
#pragma once

#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

namespace emulator {

class Clock {
 public:
  static constexpr std::int64_t kNanosPerSecond = 1000000000;
  // Default start: 2026-01-15T09:30:00Z.
  static constexpr std::int64_t kDefaultStart = 1768469400LL * kNanosPerSecond;
  // Time since boot when the clock starts, for the monotonic clocks.
  static constexpr std::int64_t kUptimeAtStart = 1000LL * kNanosPerSecond;

  explicit Clock(std::int64_t startNanos = kDefaultStart) : start_(startNanos) {}

  // Wall-clock time now, without moving the clock.
  std::int64_t realtime() const;
  // Time since boot now, without moving the clock.
  std::int64_t monotonic() const;
  // A read by the program: returns the time now, then moves the clock by 1 µs.
  std::int64_t readRealtime();
  std::int64_t readMonotonic();
  void advance(std::int64_t nanos);
  // Sets the start (the time read before any time has passed).
  void reset(std::int64_t startNanos);

  // "2026-01-15T09:30:00Z", "2026-01-15T10:30:00+01:00", "2026-01-15T09:30:00.250Z".
  // Returns false on any other text.
  static bool parseStart(const std::string& text, std::int64_t* nanos);

 private:
  mutable std::mutex mutex_;
  std::int64_t start_;
  std::int64_t elapsed_ = 0;
};

}  // namespace emulator
