#include "velkor/fsa/adapter/AifChannel.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/Os.h"
#include "velkor/fsa/adapter/AdapterEvents.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/FsaIoctls.h"
#include "velkor/fsa/transport/FsaStatus.h"
#include "velkor/fsa/transport/Mutex.h"
#include "velkor/fsa/transport/OsServices.h"

namespace {

constexpr unsigned kAifPauseMs = 50;
// How long a closer waits for a reader to leave the slot, and a reader for
// the closer's word: both are on this process's own threads, so the wait
// ends long before; the limit only keeps a fault from hanging a close.
constexpr uint32_t kAifHandOverLimitMs = 5000;

int nextAifSlotNumber() {
  static std::atomic<int> counter{0};
  return counter.fetch_add(1) % 10000;
}

const char* aifWaitMark(const AifSlot& s) { return s.waitingRead != 0 ? "w" : ""; }

int aifFd(FSAAPI_CONTEXT* context) { return context->comm ? context->comm->fd : -1; }

void aifPause() {
  faos_Sleep(kAifPauseMs);
  std::this_thread::yield();
}

// Waits on a hand-over semaphore; a missed post ends the wait at its limit.
void aifHandOver(CSemaHandle& sem) {
  try {
    sem.WaitForSemaphore(kAifHandOverLimitMs);
  } catch (const FsaRaised&) {
  }
}

}  // namespace

AifSlot::AifSlot() : number(nextAifSlotNumber()) {}

AifSlot* faos_OpenAIFReceiveChannel(FSAAPI_CONTEXT* context) {
  FsaUxDbgFilePrintf(kDbgAif, 3, "-> faos_OpenAIFReceiveChannel\n");
  AifSlots& slots = fsaEventState(*context).slots;
  std::lock_guard<std::mutex> g(slots.mutex);
  AifSlot* slot = nullptr;
  for (AifSlot& s : slots.slots) {
    if (s.open == 0) {
      slot = &s;
      break;
    }
  }
  if (slot == nullptr) {
    FsaUxDbgFilePrintf(kDbgThrow, 2, "-- faos_OpenAIFReceiveChannel: no free slot\n");
    FsaRaise(73);
  }
  slot->open = 1;
  uint64_t handle = 0;
  if (platform::os().ioctl(aifFd(context), FSACTL_OPEN_GET_ADAPTER_FIB, &handle) < 0) {
    const int error = errno;
    FsaUxDbgFilePrintf(kDbgIoctl, 3,
                       "-- faos_OpenAIFReceiveChannel, Failed FSACTL_OPEN_GET_ADAPTER_FIB, errno=%d:%s\n",
                       error, error != 0 ? std::strerror(error) : "");
    FsaUxDbgFilePrintf(kDbgThrow, 2, "-- faos_OpenAIFReceiveChannel: throw FSA_STS_UX_IOCTL_FAILED\n");
    slot->open = 0;
    FsaRaise(FSA_STS_UX_IOCTL_FAILED);
  }
  slot->channel = handle;
  FsaUxDbgFilePrintf(kDbgIoctl, 3,
                     "-- faos_OpenAIFReceiveChannel, Passed FSACTL_OPEN_GET_ADAPTER_FIB,  [CHANNEL=0x%08lx]\n",
                     static_cast<unsigned long>(handle));
  slot->owner = faos_ThreadId();
  FsaUxDbgFilePrintf(kDbgAif, 2, "<- faos_OpenAIFReceiveChannel:(AIF=%d%s)\n", slot->number, aifWaitMark(*slot));
  return slot;
}

int faos_GetAIF(FSAAPI_CONTEXT* context, AifSlot* slot, int wait, uint8_t* fib,
                const std::atomic<uint32_t>* stop) {
  AifSlots& slots = fsaEventState(*context).slots;
  FsaUxDbgFilePrintf(kDbgAif, 3, "-> faos_GetAIF: (AIF=%d%s), wait=%s\n", slot->number, aifWaitMark(*slot),
                     wait != 0 ? "TRUE" : "FALSE");
  AifNextRequest request{};
  {
    std::lock_guard<std::mutex> g(slots.mutex);
    if (slot->open == 0) return kAifSlotNotOpen;
    if (slot->closing != 0) return kAifChannelGone;
    slot->reading = 1;
    slot->waitingRead = wait;
    slot->owner = faos_ThreadId();
    request.channel = static_cast<uint32_t>(slot->channel);
  }
  request.wait = 0;
  request.fib = fib;

  int result = kAifNoneQueued;
  bool emptyPass = false;
  for (;;) {
    if (emptyPass) aifPause();
    if (stop != nullptr && stop->load() != 0) {
      result = kAifChannelGone;
      break;
    }
    if (platform::os().ioctl(aifFd(context), FSACTL_GET_NEXT_ADAPTER_FIB, &request) >= 0) {
      FsaUxDbgFilePrintf(kDbgIoctl, 3, "-- faos_GetAIF, Passed FSACTL_GET_NEXT_ADAPTER_FIB\n");
      result = kAifRead;
      break;
    }
    int error = errno;
    bool closing = false;
    {
      std::lock_guard<std::mutex> g(slots.mutex);
      closing = slot->closing != 0;
    }
    if (closing) {
      FsaUxDbgFilePrintf(kDbgIoctl, 3, "-- faos_GetAIF, Passed FSACTL_GET_NEXT_ADAPTER_FIB, ioclt with EINTR:%s\n",
                         std::strerror(EINTR));
      aifHandOver(slot->wake);
      result = kAifChannelGone;
      break;
    }
    if (error == EINTR) continue;
    if (error == EINVAL) {
      result = kAifChannelGone;
      aifPause();
      break;
    }
    if (error != EAGAIN) {
      FsaUxDbgFilePrintf(kDbgIoctl, 3, "-- faos_GetAIF, Passed FSACTL_GET_NEXT_ADAPTER_FIB, ioclt errno=%d:%s\n",
                         EAGAIN, "EAGAIN");
    }
    aifPause();
    if (wait == 0) {
      result = kAifNoneQueued;
      aifPause();
      break;
    }
    emptyPass = true;
  }
  {
    std::lock_guard<std::mutex> g(slots.mutex);
    if (slot->closing != 0) {
      slot->done.SetSemaphore();
      result = kAifChannelGone;
    }
    slot->waitingRead = 0;
    slot->reading = 0;
  }
  aifPause();
  FsaUxDbgFilePrintf(kDbgAif, 2, "<- faos_GetAIF: (AIF=%d%s)\n", slot->number, aifWaitMark(*slot));
  return result;
}

void faos_CloseAIFReceiveChannel(FSAAPI_CONTEXT* context, AifSlot* slot) {
  AifSlots& slots = fsaEventState(*context).slots;
  bool reading = false;
  {
    std::lock_guard<std::mutex> g(slots.mutex);
    FsaUxDbgFilePrintf(kDbgAif, 2, "-> faos_CloseAIFReceiveChannel: (AIF=%d%s), AifInUse=%s\n", slot->number,
                       aifWaitMark(*slot), slot->reading != 0 ? "YES" : "NO");
    slot->closing = 1;
    reading = slot->reading != 0;
    if (reading) slot->wake.SetSemaphore();
  }
  if (reading) aifHandOver(slot->done);
  const uint64_t handle = slot->channel;
  const int rc = platform::os().ioctl(aifFd(context), FSACTL_CLOSE_GET_ADAPTER_FIB,
                                      reinterpret_cast<void*>(static_cast<uintptr_t>(handle)));
  const int error = errno;
  FsaUxDbgFilePrintf(kDbgIoctl, 3,
                     "-- faos_CloseAIFReceiveChannel, Called FSACTL_CLOSE_GET_ADAPTER_FIB, [CHANNEL=0x%08lx], stat: %d\n",
                     static_cast<unsigned long>(handle), rc);
  {
    std::lock_guard<std::mutex> g(slots.mutex);
    slot->channel = 0;
    slot->closing = 0;
    slot->open = 0;
    // A post that the reader made after the closer stopped waiting must not
    // end the next hand-over early.
    slot->wake.Drain();
    slot->done.Drain();
  }
  if (rc < 0) {
    FsaUxDbgFilePrintf(kDbgIoctl, 3,
                       "-- faos_CloseAIFReceiveChannel, Failed ioctl:FSACTL_CLOSE_GET_ADAPTER_FIB, errno=%d:%s\n",
                       error, std::strerror(error));
    FsaUxDbgFilePrintf(kDbgThrow, 2, "-- faos_CloseAIFReceiveChannel: throw FSA_STS_UX_IOCTL_FAILED\n");
    FsaRaise(FSA_STS_UX_IOCTL_FAILED);
  }
  FsaUxDbgFilePrintf(kDbgAif, 3, "<- faos_CloseAIFReceiveChannel: (AIF=%d%s)\n", slot->number, aifWaitMark(*slot));
}
