#include "velkor/fsa/adapter/Semaphore.h"

#include <atomic>
#include <thread>

#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/FsaStatus.h"
#include "velkor/fsa/transport/OsServices.h"

namespace {

int nextSemaphoreNumber() {
  static std::atomic<int> counter{0};
  int n = counter.fetch_add(1);
  return n % 10000;
}

}  // namespace

CSemaHandle::CSemaHandle() : number_(nextSemaphoreNumber()) {
  FsaUxDbgFilePrintf(kDbgSema, 4, "-> CSemaHandle\n");
  FsaUxDbgFilePrintf(kDbgSema, 4, "<- CSemaHandle\n");
}

bool CSemaHandle::TryTake() {
  std::lock_guard<std::mutex> g(mutex_);
  if (count_ == 0) return false;
  --count_;
  return true;
}

int CSemaHandle::WaitForSemaphore(uint32_t limitMs) {
  FsaUxDbgFilePrintf(kDbgSema, 4, "-> WaitForSemaphore:(%d,%d,%d)\n", number_, 0, Count());
  uint32_t elapsed = 0;
  while (!TryTake()) {
    faos_Sleep(kStepMs);
    // The platform clock may be virtual and return at once: let the thread
    // that is to post run.
    std::this_thread::yield();
    elapsed += kStepMs;
    if (elapsed >= limitMs) {
      FsaUxDbgFilePrintf(kDbgThrow, 2, "-- WaitForSemaphore: throw FSA_STS_UX_SEMA_WAIT\n");
      FsaRaise(FSA_STS_UX_SEMA_WAIT);
    }
  }
  FsaUxDbgFilePrintf(kDbgSema, 4, "<- WaitForSemaphore:(%d,%d,%d)\n", number_, 0, Count());
  return 1;
}

int CSemaHandle::SetSemaphore() {
  FsaUxDbgFilePrintf(kDbgSema, 4, "-> SetSemaphore:(%d,%d,%d)\n", number_, 0, Count());
  {
    std::lock_guard<std::mutex> g(mutex_);
    ++count_;
  }
  FsaUxDbgFilePrintf(kDbgSema, 4, "<- SetSemaphore:(%d,%d,%d)\n", number_, 0, Count());
  return 1;
}

int CSemaHandle::ResetSemaphore() {
  FsaUxDbgFilePrintf(kDbgLater, 2, "-> ResetSemaphore:(%d,%d,%d)\n", number_, 0, Count());
  return 1;
}

int CSemaHandle::Drain() {
  std::lock_guard<std::mutex> g(mutex_);
  const int taken = count_;
  count_ = 0;
  return taken;
}

int CSemaHandle::Count() const {
  std::lock_guard<std::mutex> g(mutex_);
  return count_;
}

std::unique_ptr<CSemaHandle> faos_CreateSemaphore() { return std::make_unique<CSemaHandle>(); }

int faos_WaitForSemaphore(CSemaHandle* sem, int timeout) {
  return sem->WaitForSemaphore(timeout == -1 ? 0xFFFFFFFFu : kFsaSemaphoreWaitMs);
}

int faos_SetSemaphore(CSemaHandle* sem) { return sem->SetSemaphore(); }

int faos_ResetSemaphore(CSemaHandle* sem) { return sem->ResetSemaphore(); }

int faos_DestroySemaphore(std::unique_ptr<CSemaHandle>& sem) {
  if (!sem) return 1;
  FsaUxDbgFilePrintf(kDbgSema, 4, "<> ~CSemaHandle\n");
  sem.reset();
  return 1;
}

void faos_SwitchThread() {
  FsaUxDbgFilePrintf(kDbgThread, 3, "-> faos_SwitchThread\n");
  faos_Sleep(50);
  std::this_thread::yield();
  FsaUxDbgFilePrintf(kDbgThread, 3, "<- faos_SwitchThread\n");
}
