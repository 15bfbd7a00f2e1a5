// A coarse timer of the processor time the whole process used, and the
// library's pause.
#pragma once

#include <ctime>

namespace Common::Synchronization {

class Timer {
 public:
  Timer() { Reset(); }
  void Reset();
  // Processor time used by the whole process since the start, in seconds
  // (not wall-clock time).
  float elapsedSeconds() const;

 private:
  clock_t start_ = 0;
};

// Pauses the calling thread for the given milliseconds on the machine's clock.
void Sleep(unsigned int milliseconds);

}  // namespace Common::Synchronization
