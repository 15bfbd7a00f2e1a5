// Keeps a controller's clock in step with the host's local time when its
// configuration is read: depending on the time qualifier the adapter
// reported, either its UTC-to-local offset is moved or its clock is set.
// The host's time and bias come from the platform seam.
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

// 1 when nothing had to be sent, else the status of the last request.
// Called with the adapter already entered.
FSA_STATUS FsaSyncTimeStructs(FSAAPI_CONTEXT* context);

FSA_STATUS SendSetDynPropPMUTCToLocalTimeDiff(FSAAPI_CONTEXT* context, int32_t minutes);
FSA_STATUS SendSetDynPropAdapterTime(FSAAPI_CONTEXT* context, uint32_t seconds);
FSA_STATUS SendSetDynPropPMTimeQualifier(FSAAPI_CONTEXT* context, uint32_t a, uint32_t b);
