// SAS expanders behind the adapter, reached through FIB 910: their count,
// an expander's SAS address and SMP request frames passed through to one.
//
// Offers:
//   FsaGetExpanderCount, FsaGetSASAddress, FsaSendSMPCommand
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

FSA_STATUS FsaGetExpanderCount(FsaHandle handle, uint32_t* count);
// length: the bytes wanted (at most 452).
FSA_STATUS FsaGetSASAddress(FsaHandle handle, uint32_t expander, const uint32_t* length, uint8_t* buffer);
// capacity: the response buffer's room; read, never written.
FSA_STATUS FsaSendSMPCommand(FsaHandle handle, uint32_t expander, uint32_t requestLength, const uint8_t* request,
                             uint8_t* response, const uint32_t* capacity);
