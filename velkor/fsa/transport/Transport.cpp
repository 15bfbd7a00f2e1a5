#include "velkor/fsa/transport/Transport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/Os.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/FibTrace.h"
#include "velkor/fsa/transport/FsaIoctls.h"

FSA_STATUS faos_SendReceiveFIB(FSAAPI_CONTEXT* context, Fib& fib, unsigned size) {
  const int fd = context != nullptr && context->comm ? context->comm->fd : -1;
  FsaUxDbgFilePrintf(kDbgFib, 5, "-> faos_SendReceiveFIB with fd=%d\n", fd);
  const unsigned sent = size == kFibSmallSize ? kFibSmallSize : kFibLargeSize;
  fib.setXferState(kFibSendXferState);
  fib.setStructType(kFibStructTypeFib);
  fib.setSenderData(0);
  fib.setSenderSize(static_cast<uint16_t>(sent));
  FsaUxDbgFilePrintf(kDbgFib, 5, "-- %s: Size=%d, StructType=%s, Command=%s:%s\n", "FIB header",
                     fib.sizeField(), fauxAscii_FSA_FIBStructType(fib.structType()),
                     fauxAscii_FSA_FIBCommand(fib.command()), fauxAscii_FSA_TFibCommand(fib));
  const unsigned long request = sent == kFibSmallSize ? FSACTL_SENDFIB : FSACTL_SEND_LARGE_FIB;
  FSA_STATUS result = 1;
  if (fd < 0 || platform::os().ioctl(fd, request, fib.bytes()) < 0) {
    const int err = fd < 0 ? EBADF : errno;
    FsaUxDbgFilePrintf(kDbgFib, 3, "-- faos_SendReceiveFIB, Failed ioctl:%s, errno=%d:%s\n",
                       FsaIoctlName(request), err, std::strerror(err));
    FsaUxDbgFilePrintf(kDbgFib, 3, "-- faos_SendReceiveFIB: return FSA_STS_UX_IOCTL_FAILED\n");
    result = FSA_STS_UX_IOCTL_FAILED;
  } else {
    FsaUxDbgFilePrintf(kDbgFib, 5, "-- faos_SendReceiveFIB, Passed %s\n", FsaIoctlName(request));
  }
  FsaUxDbgFilePrintf(kDbgFib, 5, "<- faos_SendReceiveFIB with fd=%d\n", fd);
  return result;
}

FSA_STATUS FsaInternalSendReceiveFib(FSAAPI_CONTEXT* context, Fib& fib, int raise, unsigned size) {
  FSA_STATUS status;
  {
    FsaApiFibDebugger trace(&fib);
    status = faos_SendReceiveFIB(context, fib, size);
  }
  if (status != 1 && raise != 0) FsaRaise(status);
  return status;
}

FSA_STATUS FsaSendReceiveFib(FsaHandle handle, Fib& fib) {
  return FsaRunPublic("FsaSendReceiveFib", handle, kFsaRawSendAccess, [&](FSAAPI_CONTEXT& ctx) {
    fib.setSize(kFibSmallSize);
    return FsaInternalSendReceiveFib(&ctx, fib, 1, kFibSmallSize);
  });
}

uint32_t FsaLargeTransferCrc(const void* data, size_t length) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t crc = 0;
  for (size_t i = 0; i < length; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

FSA_STATUS FsaInternalSendReceiveFibWithLargeTransfer(FSAAPI_CONTEXT* context, unsigned subCommand,
                                                      const void* payload, unsigned length,
                                                      void* out, unsigned* outLength) {
  FsaApiEntryExit trace("FsaInternalSendReceiveFibWithLargeTransfer");
  if (context == nullptr) return fsa_status::kInvalidHandle;
  if ((context->supplementFeatureBits & kFsaFeatureLargeTransfer) == 0) {
    return fsa_status::kNotSupported;
  }
  if (length == 0) return 1;
  if (payload == nullptr) return fsa_status::kBadParameter;
  const auto* bytes = static_cast<const uint8_t*>(payload);
  const unsigned piece = std::min(length, kFsaLargeTransferPiece);
  const unsigned pieces = (length + piece - 1) / piece;
  Fib fib(kFibLargeSize);
  fib.setCommand(kFibGenFIBExecuteWithLargeTransfer);
  fib.setSenderSize(kFibLargeSize);
  uint32_t transferId = 0;
  unsigned lastLength = 0;
  for (unsigned i = 0; i < pieces; ++i) {
    const unsigned offset = i * piece;
    const unsigned n = std::min(piece, length - offset);
    fib.zero(kFibHeaderSize, kFibLargeDataSize);
    fib.setDataU32(0, subCommand);
    fib.setDataU16(4, static_cast<uint16_t>(i == 0 ? 1 : 2));
    fib.setDataU16(6, static_cast<uint16_t>(i));
    fib.setDataU32(8, length);
    fib.setDataU32(12, transferId);
    fib.copyIn(kFibHeaderSize + kFsaLargeTransferPayloadOffset, bytes + offset, n);
    fib.setDataU32(16, FsaLargeTransferCrc(bytes + offset, n));
    fib.setSizeField(static_cast<uint16_t>(kFibLargeDataSize));
    fib.setCommand(kFibGenFIBExecuteWithLargeTransfer);
    const FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib, 0, kFibLargeSize);
    if (sent != 1) return sent;
    const uint32_t pieceStatus = fib.dataU32(0);
    const bool last = i + 1 == pieces;
    if (pieceStatus == 5 || (pieceStatus == 6 && !last)) return fsa_status::kBadParameter;
    if (i == 0) transferId = fib.dataU32(4);
    lastLength = n;
  }
  if (outLength != nullptr && *outLength != 0 && out != nullptr) {
    std::memset(out, 0, *outLength);
    if (*outLength > lastLength) *outLength = lastLength;
    fib.copyOut(kFibHeaderSize, out, std::min<size_t>(*outLength, kFibLargeDataSize));
  }
  return 1;
}

FSA_STATUS FsaInternalDeviceDriverCall(FSAAPI_CONTEXT*, unsigned, void*, unsigned, void*, unsigned,
                                       unsigned*) {
  return fsa_status::kNotOnThisOs;
}
