// The adapter's event receive channels: three slots per open adapter, each a
// driver event context (FSACTL_OPEN_GET_ADAPTER_FIB) from which the queued
// adapter-initiated FIBs are fetched one at a time. The driver never blocks;
// a waiting read polls it every 50 ms on the platform clock.
//
// Offers: AifSlot, AifSlots, faos_OpenAIFReceiveChannel, faos_GetAIF,
// faos_CloseAIFReceiveChannel and the GetAIF results.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "velkor/fsa/adapter/Semaphore.h"

class FSAAPI_CONTEXT;

struct AifSlot {
  int number = 0;            // from a process-wide counter; only printed
  uint64_t owner = 0;        // the thread that last opened or read it
  int open = 0;
  uint64_t channel = 0;      // the driver's handle; 0 when closed
  int reading = 0;
  int waitingRead = 0;
  int closing = 0;
  CSemaHandle wake;          // posted by the closer for a reader in its loop
  CSemaHandle done;          // posted by that reader when it left the slot

  AifSlot();
};

// The three slots of an open adapter and the "aif" lock over their fields.
struct AifSlots {
  std::mutex mutex;
  std::array<AifSlot, 3> slots;
};

// The 16-byte argument of FSACTL_GET_NEXT_ADAPTER_FIB.
struct AifNextRequest {
  uint32_t channel;
  uint32_t wait;
  void* fib;
};
static_assert(sizeof(AifNextRequest) == 16);

inline constexpr int kAifRead = 0;
inline constexpr int kAifNoneQueued = 1;
inline constexpr int kAifChannelGone = 2;
inline constexpr int kAifSlotNotOpen = 3;
inline constexpr unsigned kAifFibSize = 512;

// The first free slot with a driver context open on it; raises 479 when the
// driver refuses, and 73 when all three slots are in use.
AifSlot* faos_OpenAIFReceiveChannel(FSAAPI_CONTEXT* context);
// Reads one AIF into the 512-byte fib. With wait, polls until an AIF comes,
// the channel is closed or *stop becomes non-zero (then 2).
int faos_GetAIF(FSAAPI_CONTEXT* context, AifSlot* slot, int wait, uint8_t* fib,
                const std::atomic<uint32_t>* stop = nullptr);
// Closes the driver context and frees the slot; raises 479 when the driver
// refused (the slot is free all the same).
void faos_CloseAIFReceiveChannel(FSAAPI_CONTEXT* context, AifSlot* slot);
