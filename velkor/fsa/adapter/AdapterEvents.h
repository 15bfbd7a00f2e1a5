// What the adapter layer keeps per open adapter for its events: the receive
// slots, the event thread and its semaphores, the poll channel, the general
// callback, the task callbacks and the blink workers. It hangs on the
// context and goes with it: its destructor ends the event thread and every
// blink worker (joined, never left running) before the node closes.
//
// Offers: FsaEventState, fsaEventState (made on first use), the general
// callback type and masks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdint>
#include <memory>
#include <thread>

#include "velkor/fsa/adapter/AifChannel.h"
#include "velkor/fsa/adapter/Semaphore.h"
#include "velkor/fsa/transport/Context.h"

class CTaskCallbackManager;
class FSA_BLINK_MANAGER;

// callback(handleValue, code, details (320 bytes) or none, data) returns
// non-zero to stay subscribed to that code.
using FSA_GENERAL_CALLBACK = int (*)(uint64_t handleValue, uint32_t code, const void* details, void* data);

class FsaEventState : public FsaAdapterState {
 public:
  explicit FsaEventState(FSAAPI_CONTEXT& context);
  ~FsaEventState() override;

  FSAAPI_CONTEXT& context;
  AifSlots slots;

  // The event thread.
  std::atomic<uint32_t> threadActive{0};
  std::atomic<uint32_t> stopping{0};
  std::atomic<uint32_t> waitingForAif{0};
  std::thread thread;
  AifSlot* threadChannel = nullptr;   // guarded by slots.mutex
  std::unique_ptr<CSemaHandle> threadStarted;
  std::unique_ptr<CSemaHandle> threadEnded;
  std::unique_ptr<CSemaHandle> stopSemaphore;
  bool notThreadOwner = false;

  // FsaPollForEvent's channel (no thread).
  AifSlot* pollChannel = nullptr;

  // The general callback.
  std::atomic<uint32_t> callbackMask{0};
  std::atomic<FSA_GENERAL_CALLBACK> callback{nullptr};
  std::atomic<void*> callbackData{nullptr};

  std::unique_ptr<CTaskCallbackManager> tasks;
  std::unique_ptr<FSA_BLINK_MANAGER> blink;

  // The thread's start is resolved once it said it started or it ended.
  void resetStart();
  void resolveStart();
  void awaitStartResolved();

 private:
  std::mutex startMutex_;
  std::condition_variable startChanged_;
  bool startResolved_ = false;
};

FsaEventState& fsaEventState(FSAAPI_CONTEXT& context);
