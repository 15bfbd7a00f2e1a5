#include "velkor/tavor/common/Timer.h"

#include "platform/Os.h"

namespace Common::Synchronization {

namespace {
// The process's processor time in microseconds, as clock() counts it.
clock_t processorClock() {
  struct timespec ts = {};
  if (platform::os().clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0;
  return static_cast<clock_t>(ts.tv_sec) * 1000000 + static_cast<clock_t>(ts.tv_nsec / 1000);
}
}  // namespace

void Timer::Reset() { start_ = processorClock(); }

float Timer::elapsedSeconds() const {
  return static_cast<float>(static_cast<double>(processorClock() - start_) / 1000000.0);
}

// A whole-second part goes to nanosleep as seconds, so pauses of a second and
// more stay within range.
void Sleep(unsigned int milliseconds) {
  struct timespec request = {};
  request.tv_sec = static_cast<time_t>(milliseconds / 1000);
  request.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  platform::os().nanosleep(&request, nullptr);
}

}  // namespace Common::Synchronization
