// Sending FIBs to the kelraid driver.
//
// Offers:
//   faos_SendReceiveFIB        the OS layer's send: writes the transport's
//                              header fields and issues FSACTL_SENDFIB (512)
//                              or FSACTL_SEND_LARGE_FIB (any other size);
//                              1, or 479 when the ioctl fails.
//   FsaInternalSendReceiveFib  the same inside a FIB-trace scope; with raise
//                              set a failure is raised instead of returned.
//   FsaSendReceiveFib          the public raw send of a caller-built 512-byte
//                              FIB (frame: 9, access 1/2/3/6 else 124, 129).
//   FsaInternalSendReceiveFibWithLargeTransfer
//                              a payload cut into 1996-byte pieces of FIB 907.
//   FsaLargeTransferCrc        the pieces' CRC-32 (reflected 0xEDB88320,
//                              initial value 0, no final inversion).
//   FsaInternalDeviceDriverCall  514: not available on this system.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/FsaStatus.h"

FSA_STATUS faos_SendReceiveFIB(FSAAPI_CONTEXT* context, Fib& fib, unsigned size);
FSA_STATUS FsaInternalSendReceiveFib(FSAAPI_CONTEXT* context, Fib& fib, int raise, unsigned size);
// Sends with the FIB's own nominal size.
inline FSA_STATUS FsaInternalSendReceiveFib(FSAAPI_CONTEXT* context, Fib& fib, int raise) {
  return FsaInternalSendReceiveFib(context, fib, raise, static_cast<unsigned>(fib.size()));
}
FSA_STATUS FsaSendReceiveFib(FsaHandle handle, Fib& fib);

inline constexpr uint32_t kFsaLargeTransferPiece = 1996;
inline constexpr size_t kFsaLargeTransferPayloadOffset = 20;  // from the data area
FSA_STATUS FsaInternalSendReceiveFibWithLargeTransfer(FSAAPI_CONTEXT* context, unsigned subCommand,
                                                      const void* payload, unsigned length,
                                                      void* out, unsigned* outLength);
uint32_t FsaLargeTransferCrc(const void* data, size_t length);

FSA_STATUS FsaInternalDeviceDriverCall(FSAAPI_CONTEXT* context, unsigned code, void* in,
                                       unsigned inLength, void* out, unsigned outLength,
                                       unsigned* returned);
