// The interface's own mutex: recursive for the thread that holds it, taken
// by polling (2400 tries, 50 ms apart on the platform clock) so that no wait
// is unbounded; failures raise FSA statuses 485-488.
//
// Offers: CMutexHandle and the faos_ calls on it.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CMutexHandle {
 public:
  // Raises 485 when the mutex cannot be made.
  explicit CMutexHandle(const char* name);
  ~CMutexHandle();
  CMutexHandle(const CMutexHandle&) = delete;
  CMutexHandle& operator=(const CMutexHandle&) = delete;

  // 1, or raises 486 after 2400 busy tries.
  int waitForAndGetMutex();
  // 1 when released or its count lowered; 0 (nothing changes) when the
  // calling thread does not hold it; raises 487 when the unlock fails.
  int releaseMutex();
  // True when another thread holds it.
  bool locked();
  // True when the calling thread holds it.
  bool heldByCaller() const;

  int id() const { return id_; }
  const std::string& name() const { return name_; }

  static constexpr int kTries = 2400;
  static constexpr unsigned kPauseMs = 50;

 private:
  int id_;
  std::string name_;
  pthread_mutex_t mutex_;
  std::atomic<int> locked_{0};
  std::atomic<int> count_{0};
  std::atomic<uint64_t> holder_{0};  // 0: none
};

// A small number per thread, never 0.
uint64_t faos_ThreadId();

std::unique_ptr<CMutexHandle> faos_CreateMutex(const char* name);
int faos_WaitForAndGetMutex(CMutexHandle* handle);
int faos_ReleaseMutex(CMutexHandle* handle);
// 0 for a null handle, else 1 after destroying it (raises 488 on failure).
int faos_DestroyMutex(std::unique_ptr<CMutexHandle>& handle);
bool faux_locked(CMutexHandle* handle);
