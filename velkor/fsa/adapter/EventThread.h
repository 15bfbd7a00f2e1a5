// The event thread of an open adapter: it opens its own receive channel,
// says it started, then reads adapter-initiated FIBs and hands each to the
// event parser until the adapter closes. The opener waits up to 5000 ms on
// the platform clock for the start; the close ends the thread and joins it.
//
// Offers: AIF_StartThreadProcessing, AIF_StopThreadProcessing,
// AdapterWaitAndGetAsyncFib.
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/FsaStatus.h"

class FSAAPI_CONTEXT;

// 1; raises 490 when the thread has not started within 5000 ms (the thread
// is then ended and joined before the raise).
FSA_STATUS AIF_StartThreadProcessing(FSAAPI_CONTEXT* context);
// Ends the thread (closing its channel) and joins it; clears the flags.
void AIF_StopThreadProcessing(FSAAPI_CONTEXT* context);
// 1 when an AIF was read into the 512-byte fib, 0 when the thread must end.
int AdapterWaitAndGetAsyncFib(FSAAPI_CONTEXT* context, uint8_t* fib);
