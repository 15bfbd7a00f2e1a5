// The drive error-handling profile of an adapter.
//
// Offers:
//   FsaGetErrorTunableProfileID   the profile in force: 1 aggressive,
//                                 2 normal, 3 relaxed, 4 user defined, 0 other
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

FSA_STATUS FsaGetErrorTunableProfileID(FsaHandle handle, uint32_t* profile);
