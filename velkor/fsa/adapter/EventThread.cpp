#include "velkor/fsa/adapter/EventThread.h"

#include <cstring>
#include <mutex>
#include <system_error>

#include "velkor/fsa/adapter/AdapterEvents.h"
#include "velkor/fsa/adapter/BlinkManager.h"
#include "velkor/fsa/adapter/EventDelivery.h"
#include "velkor/fsa/adapter/TaskCallbacks.h"
#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/Trace.h"

namespace {

// The thread body: read, hand over, until the wait says to end.
void fibThreadProcessing(FSAAPI_CONTEXT* context) {
  FsaEventState& state = fsaEventState(*context);
  uint8_t fib[kAifFibSize];
  for (;;) {
    std::memset(fib, 0, sizeof fib);
    int got = 0;
    try {
      got = AdapterWaitAndGetAsyncFib(context, fib);
    } catch (const FsaRaised&) {
      got = 0;  // a refused channel ends the thread as a closed one does
    }
    if (got == 0) break;
    try {
      AIF_ParseAndProcessFib(context, nullptr, fib);
    } catch (const FsaRaised&) {
    }
  }
  state.threadEnded->SetSemaphore();
  state.resolveStart();
}

}  // namespace

// The task callbacks are made here, not on first use: the event thread and
// the API callers both reach them.
FsaEventState::FsaEventState(FSAAPI_CONTEXT& c) : context(c), tasks(std::make_unique<CTaskCallbackManager>()) {}

FsaEventState::~FsaEventState() {
  // The blink workers and the thread read through the node, which the
  // context closes after this state is gone.
  blink.reset();
  if (thread.joinable()) {
    stopping = 1;
    AifSlot* channel = nullptr;
    {
      std::lock_guard<std::mutex> g(slots.mutex);
      if (threadChannel != nullptr && threadChannel->open != 0) channel = threadChannel;
    }
    if (channel != nullptr) {
      try {
        faos_CloseAIFReceiveChannel(&context, channel);
      } catch (const FsaRaised&) {
      }
    }
    thread.join();
  }
}

void FsaEventState::resetStart() {
  std::lock_guard<std::mutex> g(startMutex_);
  startResolved_ = false;
}

void FsaEventState::resolveStart() {
  {
    std::lock_guard<std::mutex> g(startMutex_);
    startResolved_ = true;
  }
  startChanged_.notify_all();
}

void FsaEventState::awaitStartResolved() {
  std::unique_lock<std::mutex> g(startMutex_);
  startChanged_.wait(g, [this] { return startResolved_; });
}

FsaEventState& fsaEventState(FSAAPI_CONTEXT& context) {
  if (!context.eventState) context.eventState = std::make_unique<FsaEventState>(context);
  return static_cast<FsaEventState&>(*context.eventState);
}

FSA_STATUS AIF_StartThreadProcessing(FSAAPI_CONTEXT* context) {
  FsaApiEntryExit trace("AIF_StartThreadProcessing");
  FsaEventState& state = fsaEventState(*context);
  if (state.threadActive != 0) return 1;
  {
    std::lock_guard<std::mutex> g(state.slots.mutex);
    state.threadChannel = nullptr;
  }
  state.threadActive = 1;
  state.stopping = 0;
  state.resetStart();
  state.stopSemaphore = faos_CreateSemaphore();
  state.threadEnded = faos_CreateSemaphore();
  if (state.notThreadOwner) return 1;
  state.threadStarted = faos_CreateSemaphore();
  FsaUxDbgFilePrintf(kDbgThread, 3, "-> faos_CreateThread\n");
  try {
    state.thread = std::thread(fibThreadProcessing, context);
  } catch (const std::system_error& e) {
    FsaUxDbgFilePrintf(kDbgThread, 2, "-- Failed FAUX_THREAD_CREATE, thread errno=%d\n", e.code().value());
    FsaUxDbgFilePrintf(kDbgThrow, 2, "-- faos_CreateThread: throw FSA_STS_UX_THREAD_CREATE\n");
    state.threadActive = 0;
    FsaRaise(FSA_STS_UX_THREAD_CREATE);
  }
  FsaUxDbgFilePrintf(kDbgThread, 2, "-- Passed FAUX_THREAD_CREATE\n");
  // The thread either says it started or ends: its way there never blocks
  // (the driver answers at once), so this wait is bounded. The time-out
  // below then runs on the platform clock, whatever the real time the
  // thread took to be scheduled.
  state.awaitStartResolved();
  try {
    faos_WaitForSemaphore(state.threadStarted.get(), 180000);
  } catch (const FsaRaised&) {
    // Not started in time: nothing of the thread is left behind.
    AIF_StopThreadProcessing(context);
    throw;
  }
  return 1;
}

int AdapterWaitAndGetAsyncFib(FSAAPI_CONTEXT* context, uint8_t* fib) {
  FsaApiEntryExit trace("InternalWaitAndGetAsyncFib");
  FsaEventState& state = fsaEventState(*context);
  AifSlot* channel = nullptr;
  {
    // Under the slots' lock, so that a stop either sees the channel or the
    // thread sees the stop.
    std::lock_guard<std::mutex> g(state.slots.mutex);
    if (state.stopping != 0 || state.threadActive == 0) return 0;
    channel = state.threadChannel;
  }
  state.waitingForAif = 1;
  if (channel == nullptr) {
    channel = faos_OpenAIFReceiveChannel(context);
    std::lock_guard<std::mutex> g(state.slots.mutex);
    state.threadChannel = channel;
    if (state.stopping != 0) {
      state.waitingForAif = 0;
      return 0;
    }
  }
  if (!state.notThreadOwner) {
    state.threadStarted->SetSemaphore();
    state.resolveStart();
  }
  const int read = faos_GetAIF(context, channel, 1, fib, &state.stopping);
  state.waitingForAif = 0;
  return read == kAifRead ? 1 : 0;
}

void AIF_StopThreadProcessing(FSAAPI_CONTEXT* context) {
  FsaApiEntryExit trace("AIF_StopThreadProcessing");
  FsaEventState& state = fsaEventState(*context);
  AifSlot* channel = nullptr;
  {
    std::lock_guard<std::mutex> g(state.slots.mutex);
    state.stopping = 1;
    if (state.threadChannel != nullptr && state.threadChannel->open != 0) channel = state.threadChannel;
  }
  if (channel != nullptr) {
    try {
      faos_CloseAIFReceiveChannel(context, channel);
    } catch (const FsaRaised&) {
      // The slot is free all the same; the thread ends on its stop flag.
    }
  }
  if (state.thread.joinable()) state.thread.join();
  if (!state.notThreadOwner) faos_DestroySemaphore(state.threadStarted);
  faos_DestroySemaphore(state.stopSemaphore);
  faos_DestroySemaphore(state.threadEnded);
  state.threadActive = 0;
  state.stopping = 0;
}
