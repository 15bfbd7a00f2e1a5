// The slice a drive carries: from the configuration cache's record of the
// drive when the adapter has 64-bit partition records, else container
// command 154.
//
// Offers:
//   CT_GetSliceFromDriveHandle   the slice, or -1 (with raise: 12, or the
//                                command's failure, raised)
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"

int32_t CT_GetSliceFromDriveHandle(FSAAPI_CONTEXT* context, uint32_t handle, int raise);
