#include "velkor/fsa/devices/Expanders.h"

#include <algorithm>
#include <cstring>

#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"
#include "velkor/fsa/transport/Trace.h"

namespace {

constexpr uint16_t kFibExpander = 910;
constexpr uint16_t kExpanderSizeField = 480;
constexpr uint32_t kSmpPassThrough = 0, kExpanderCount = 2, kSasAddress = 3;
constexpr uint32_t kPiece = 452;
constexpr uint32_t kNextPiece = 0x20000;
constexpr uint32_t kMoreResponse = 0x100000;
constexpr uint32_t kGenericSmp = 1u << 23;  // second supplement options word
// Data offsets of the request record.
constexpr size_t kFunction = 0, kExpander = 4, kPrevious = 16, kTotal = 20, kRoom = 24, kPayload = 28;

Fib expanderRequest(uint32_t function, uint32_t expander, uint32_t room) {
  Fib fib = Fib::request(kFibExpander, kExpanderSizeField, kFibSmallSize);
  fib.setDataU32(kFunction, function);
  fib.setDataU32(kExpander, expander);
  fib.setDataU32(kRoom, room);
  return fib;
}

FSA_STATUS headerError(uint32_t status) {
  switch (status) {
    case 2: return 661;
    case 3: return 662;
    case 4: return 663;
    default: return 660;
  }
}

}  // namespace

FSA_STATUS FsaGetExpanderCount(FsaHandle handle, uint32_t* count) {
  return FsaRunPublic("FsaGetExpanderCount", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    Fib fib = expanderRequest(kExpanderCount, 0, 4);
    FsaInternalSendReceiveFib(&c, fib, 1);
    if (count != nullptr) *count = fib.dataU32(kPayload);
    return 1;
  });
}

FSA_STATUS FsaGetSASAddress(FsaHandle handle, uint32_t expander, const uint32_t* length, uint8_t* buffer) {
  return FsaRunPublic("FsaGetSASAddress", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (length == nullptr || buffer == nullptr) return fsa_status::kBadParameter;
    const uint32_t n = std::min(*length, kPiece);
    Fib fib = expanderRequest(kSasAddress, expander, n);
    FsaInternalSendReceiveFib(&c, fib, 1);
    fib.copyOut(kFibHeaderSize + kPayload, buffer, n);
    return 1;
  });
}

FSA_STATUS FsaSendSMPCommand(FsaHandle handle, uint32_t expander, uint32_t requestLength, const uint8_t* request,
                             uint8_t* response, const uint32_t* capacity) {
  const uint32_t room = capacity != nullptr ? *capacity : 0;
  FsaApiEntryExit trace("FsaSendSMPCommand");
  trace.logToFileV("transferLengthIN: %u   responseDataLengthIN: %u", requestLength, room);
  return FsaRunPublic("FsaSendSMPCommand", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    // A request needs at least one piece; an empty one is refused.
    if (request == nullptr || requestLength == 0 || (room != 0 && response == nullptr)) {
      return fsa_status::kBadParameter;
    }
    const bool generic = (c.supplementOptions2 & kGenericSmp) != 0;
    if (requestLength > kPiece && !generic) {
      trace.logToFileV("transferLength is more than %u Bytes and Genric SMP Support: %d", kPiece, 0);
      return 670;
    }
    if (room > kPiece && !generic) {
      trace.logToFileV("reponseDataLengthIN is more than %u Bytes and Genric SMP Support: %d", kPiece, 0);
      return 671;
    }
    uint32_t offset = 0;
    uint32_t status = 0;
    Fib fib(kFibSmallSize);
    do {
      const uint32_t n = std::min(requestLength - offset, kPiece);
      fib = expanderRequest(kSmpPassThrough, expander, room);
      fib.setDataU32(kPrevious, status);
      fib.setDataU32(kTotal, requestLength);
      fib.copyIn(kFibHeaderSize + kPayload, request + offset, n);
      const FSA_STATUS sent = FsaCatch([&] { return FsaInternalSendReceiveFib(&c, fib, 1); });
      if (sent != 1) {
        trace.logToFileV("Error after sending the SMP Request FIB. Status: %d", sent);
        return sent;
      }
      status = fib.dataU32(kPrevious);
      offset += n;
    } while (status == kNextPiece && offset < requestLength);
    if (offset < requestLength) {
      trace.logToFile("Request Loop is completed but firmware did not accept the whole request");
      return 672;
    }
    if ((status & ~kMoreResponse) != 0) {
      trace.logToFileV("SMP Header Status: %x", status);
      return headerError(status);
    }
    const uint32_t total = fib.dataU32(kRoom);
    if (room < total) {
      trace.logToFileV("Response buffer size is smaller than dataReceiveLength in SMP Response: %u Bytes", total);
      return fsa_status::kBufferTooSmall;
    }
    trace.logToFile("SMP Request completed successfully");
    const uint32_t kept0 = fib.dataU32(kFunction), kept4 = fib.dataU32(kExpander), kept16 = status,
                   kept20 = fib.dataU32(kTotal);
    uint32_t copied = 0;
    uint32_t s = status;
    for (;;) {
      const uint32_t n = std::min(total - copied, kPiece);
      if (n != 0) fib.copyOut(kFibHeaderSize + kPayload, response + copied, n);
      copied += n;
      if (s != kMoreResponse) break;
      fib = Fib::request(kFibExpander, kExpanderSizeField, kFibSmallSize);
      fib.setDataU32(kFunction, kept0);
      fib.setDataU32(kExpander, kept4);
      fib.setDataU32(kPrevious, kept16);
      fib.setDataU32(kTotal, kept20);
      fib.setDataU32(kRoom, total);
      const FSA_STATUS sent = FsaCatch([&] { return FsaInternalSendReceiveFib(&c, fib, 1); });
      if (sent != 1) {
        trace.logToFileV("Error after sending the SMP Response FIB. Status: %d", sent);
        return sent;
      }
      if (copied >= total) break;
      s = fib.dataU32(kPrevious);
    }
    if (copied < total) {
      trace.logToFile("Response Loop is completed but firmware did not give us the whole response");
      return 673;
    }
    return 1;
  });
}
