#include "velkor/fsa/devices/SmartHistory.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/ControllerLogs.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint32_t kSmartAnswerOk = 218;
constexpr uint32_t kSmartPieceOk = 150;
constexpr uint32_t kSmartNoLog = 151;
constexpr uint32_t kSmartRequest = 1;
constexpr uint32_t kSmartDataRequest = 2;
constexpr FSA_STATUS kSmartRefused = 6;

enum class SmartOp { ModuleCount = 0, Descriptor = 1, Dictionary = 2 };

bool kindKnown(int kind) { return kind == 0 || kind == 1; }
uint32_t smartOperation(SmartOp op, int kind) { return static_cast<uint32_t>(op) + (kind == 1 ? 3u : 0u); }

// The status words, read with the caller's values going out.
FSA_STATUS bufferStatus(FSAAPI_CONTEXT& c, uint32_t* w1, uint32_t* w2, uint32_t* size, uint32_t* length,
                        uint32_t* clock) {
  uint32_t spare = 0;
  CT_GetSmartLogStatus(&c, w1, w2, size, length, clock, &spare, kCtSmartHistory);
  return *w1 == kSmartAnswerOk ? 1 : kSmartRefused;
}

// Reads `length` bytes piece by piece. first/second: words 1 and 2 of each
// request, fifth: word 5. ok: the answer of a delivered piece; refused(w1)
// gives the status of any other answer. A piece of no bytes ends the read
// (the firmware would otherwise be asked the same thing for ever).
template <class Refused>
FSA_STATUS readSmartPieces(FSAAPI_CONTEXT& c, uint32_t first, uint32_t second, uint32_t fifth, uint32_t length,
                      uint8_t* buffer, uint32_t ok, Refused&& refused) {
  uint32_t copied = 0, continuation = 0;
  while (copied < length) {
    const uint32_t piece = std::min<uint32_t>(length - copied, kLogPieceSize);
    std::array<uint8_t, kLogPieceSize> data{};
    unsigned w1 = first, w2 = second, w3 = piece, w4 = continuation, w5 = fifth, w6 = 0;
    const FSA_STATUS st =
        CT_SendReceiveHistBufferFIB(&c, kCtSmartHistory, data.data(), kLogPieceSize, &w1, &w2, &w3, &w4, &w5, &w6);
    if (st != 1) return st;
    if (w1 != ok) return refused(w1);
    const uint32_t got = std::min<uint32_t>(w3, piece);
    if (got == 0) return kSmartRefused;
    std::memcpy(buffer + copied, data.data(), got);
    copied += got;
    continuation = w4;
  }
  return 1;
}

}  // namespace

FSA_STATUS FsaGetSmartHistoryBufferStatus(FsaHandle handle, uint32_t* word1, uint32_t* word2, uint32_t* bufferSize,
                                          uint32_t* dataLength, uint32_t* clockFrequency) {
  return FsaRunPublic("FsaGetSmartHistoryBufferStatus", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    if (!word1 || !word2 || !bufferSize || !dataLength || !clockFrequency) return fsa_status::kBadParameter;
    return bufferStatus(c, word1, word2, bufferSize, dataLength, clockFrequency);
  });
}

FSA_STATUS FsaGetSmartHistoryModuleCount(FsaHandle handle, int kind, uint32_t* count) {
  return FsaRunPublic("FsaGetSmartHistoryModuleCount", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (!kindKnown(kind)) return fsa_status::kNotSupported;
    if (count == nullptr) return fsa_status::kBadParameter;
    uint32_t a = kSmartRequest, b = smartOperation(SmartOp::ModuleCount, kind), n = 0;
    CT_GetSmartLogModuleCount(&c, &a, &b, &n, kCtSmartHistory);
    if (a != kSmartAnswerOk) return kSmartRefused;
    *count = n;
    return 1;
  });
}

FSA_STATUS FsaGetSmartHistoryDescriptor(FsaHandle handle, int kind, uint32_t modules, uint8_t* buffer) {
  return FsaRunPublic("FsaGetSmartHistoryDescriptor", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (!kindKnown(kind)) return fsa_status::kNotSupported;
    if (buffer == nullptr && modules != 0) return fsa_status::kBadParameter;
    uint32_t status = kSmartRequest, op = smartOperation(SmartOp::Descriptor, kind);
    return CT_GetSmartHistoryLogDescriptor(&c, &status, &op, modules * kSmartDescriptorSize, buffer,
                                           kCtSmartHistory);
  });
}

FSA_STATUS FsaGetSmartHistoryDictionary(FsaHandle handle, int kind, uint32_t module, uint32_t length,
                                        uint8_t* buffer) {
  return FsaRunPublic("FsaGetSmartHistoryDictionary", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (!kindKnown(kind)) return fsa_status::kNotSupported;
    if (buffer == nullptr && length != 0) return fsa_status::kBadParameter;
    return readSmartPieces(c, kSmartRequest, smartOperation(SmartOp::Dictionary, kind), module, length, buffer,
                      kSmartAnswerOk, [](uint32_t) { return kSmartRefused; });
  });
}

FSA_STATUS FsaGetSmartHistoryBufferData(FsaHandle handle, uint32_t capacity, uint32_t* length, uint8_t* buffer) {
  return FsaRunPublic("FsaGetSmartHistoryBufferData", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (length == nullptr || (buffer == nullptr && capacity != 0)) return fsa_status::kBadParameter;
    uint32_t w1 = 0, w2 = 0, size = 0, dataLength = 0, clock = 0;
    if (bufferStatus(c, &w1, &w2, &size, &dataLength, &clock) != 1) return kSmartRefused;
    *length = std::min(dataLength, capacity);
    return readSmartPieces(c, kSmartDataRequest, 0, 0, *length, buffer, kSmartPieceOk,
                      [](uint32_t answer) { return answer == kSmartNoLog ? kFsaNoLogEntry : kFsaLogEntryFailed; });
  });
}
