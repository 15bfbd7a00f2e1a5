// Counting semaphores of the interface, process-private. A limited wait
// polls the count in 50 ms steps on the platform clock, so that an emulated
// machine's virtual clock drives every wait; no wait here is unbounded.
//
// Offers: CSemaHandle and the faos_ semaphore calls.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

class CSemaHandle {
 public:
  CSemaHandle();
  CSemaHandle(const CSemaHandle&) = delete;
  CSemaHandle& operator=(const CSemaHandle&) = delete;

  // Takes one count, polling every 50 ms up to limitMs (compared as an
  // unsigned number). Returns 1, or raises 490 when the limit passes.
  int WaitForSemaphore(uint32_t limitMs);
  // Takes one count when there is one.
  bool TryTake();
  // Posts once; returns 1.
  int SetSemaphore();
  // Leaves the count unchanged; returns 1.
  int ResetSemaphore();
  // Takes every pending count; returns how many were taken.
  int Drain();
  int Count() const;
  int Number() const { return number_; }

  static constexpr uint32_t kStepMs = 50;

 private:
  int number_;
  mutable std::mutex mutex_;
  int count_ = 0;
};

// The interface's fixed limit for every wait that is not "without limit".
inline constexpr uint32_t kFsaSemaphoreWaitMs = 5000;

std::unique_ptr<CSemaHandle> faos_CreateSemaphore();
// timeout -1: up to 4294967295 ms; any other value: 5000 ms. Returns 1 or
// raises 490.
int faos_WaitForSemaphore(CSemaHandle* sem, int timeout);
int faos_SetSemaphore(CSemaHandle* sem);
int faos_ResetSemaphore(CSemaHandle* sem);
int faos_DestroySemaphore(std::unique_ptr<CSemaHandle>& sem);
// Yields by sleeping 50 ms on the platform clock.
void faos_SwitchThread();
