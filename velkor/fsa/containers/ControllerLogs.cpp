#include "velkor/fsa/containers/ControllerLogs.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "velkor/fsa/containers/ContainerTransport.h"

namespace {

constexpr uint32_t kEntryOk = 150;
constexpr uint32_t kEntryNone = 151;
constexpr uint32_t kPieceRequest = 151;
constexpr uint32_t kObfuscationRequest = 398;

void checkEntry(uint32_t status) {
  if (status == kEntryOk) return;
  FsaRaise(status == kEntryNone ? kFsaNoLogEntry : kFsaLogEntryFailed);
}

void nvLogEntry(FSAAPI_CONTEXT* c, uint32_t line, uint32_t selector, uint8_t* buffer, unsigned size) {
  unsigned p1 = line, p2 = selector, p3 = 0;
  CT_SendReceiveFIB(c, kCtGetNvLogEntry, &p1, &p2, &p3, nullptr, 0, buffer, size, 1);
  checkEntry(p1);
}

void threeWords(FSAAPI_CONTEXT* c, uint32_t* w1, uint32_t* w2, uint32_t* w3, unsigned command) {
  unsigned p1 = *w1, p2 = *w2, p3 = *w3;
  CT_SendReceiveFIB(c, command, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 1);
  *w1 = p1;
  *w2 = p2;
  *w3 = p3;
}

}  // namespace

FsaNvLogRing& FsaNvLogRingState() {
  static FsaNvLogRing ring;
  return ring;
}

void CT_GetLogSize(FSAAPI_CONTEXT* c) {
  FsaNvLogRing& ring = FsaNvLogRingState();
  unsigned p1 = ring.logLines, p2 = ring.startLine, p3 = 0;
  CT_SendReceiveFIB(c, kCtGetLogSize, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 1);
  ring.logLines = p1;
  ring.startLine = p2;
}

void CT_GetNvLogEntry(FSAAPI_CONTEXT* c, uint32_t line, uint32_t selector, uint8_t* line101) {
  nvLogEntry(c, line, selector, line101, kNvLogLineSize);
}

void CT_GetLegacyNvLogEntry(FSAAPI_CONTEXT* c, uint32_t line, uint32_t selector, uint8_t* line61) {
  nvLogEntry(c, line, selector, line61, kNvLogLegacyLineSize);
}

void CT_NewGetLogSize(FSAAPI_CONTEXT* c, uint32_t* w1, uint32_t* w2, uint32_t* w3, unsigned command) {
  threeWords(c, w1, w2, w3, command);
}

void CT_GetHistLogSize(FSAAPI_CONTEXT* c, uint32_t* w1, uint32_t* w2, uint32_t* w3, unsigned command) {
  threeWords(c, w1, w2, w3, command);
}

void CT_NewGetNvLogEntry(FSAAPI_CONTEXT* c, uint32_t* word, uint32_t* length, uint8_t* buffer, unsigned command) {
  const uint32_t asked = *length;
  unsigned p1 = kPieceRequest, p2 = *word, p3 = asked;
  CT_SendReceiveFIB(c, command, &p1, &p2, &p3, nullptr, 0, buffer, asked, 1);
  checkEntry(p1);
  *word = p2;
  *length = std::min<uint32_t>(p3, asked);
}

void CT_SetGetNvLogObfuscationMethod(FSAAPI_CONTEXT* c, uint32_t* method) {
  unsigned p1 = kObfuscationRequest, p2 = *method, p3 = 0;
  CT_SendReceiveFIB(c, kCtGetHistLogEntry, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 1);
  *method = p2;
}

void CT_GetSmartLogStatus(FSAAPI_CONTEXT* c, uint32_t* a, uint32_t* b, uint32_t* cWord, uint32_t* d, uint32_t* e,
                          uint32_t* f, unsigned command) {
  unsigned w[6] = {*a, *d, *e, *cWord, *b, *f};
  std::array<uint8_t, kLogPieceSize> data{};
  if (CT_SendReceiveHistBufferFIB(c, command, data.data(), kLogPieceSize, &w[0], &w[1], &w[2], &w[3], &w[4],
                                  &w[5]) != 1)
    return;
  *a = w[0];
  *d = w[1];
  *e = w[2];
  *cWord = w[3];
  *b = w[4];
  *f = w[5];
}

void CT_GetSmartLogModuleCount(FSAAPI_CONTEXT* c, uint32_t* a, uint32_t* b, uint32_t* count, unsigned command) {
  unsigned w[6] = {*a, *b, 0, 0, *count, 0};
  std::array<uint8_t, kLogPieceSize> data{};
  if (CT_SendReceiveHistBufferFIB(c, command, data.data(), kLogPieceSize, &w[0], &w[1], &w[2], &w[3], &w[4],
                                  &w[5]) != 1)
    return;
  *a = w[0];
  *b = w[1];
  *count = w[4];
}

FSA_STATUS CT_GetSmartHistoryLogDescriptor(FSAAPI_CONTEXT* c, uint32_t* status, uint32_t* word2, uint32_t total,
                                           uint8_t* buffer, unsigned command) {
  const uint32_t kept = *status;
  uint32_t position = 0, read = 0;
  while (read < total) {
    const uint32_t piece = std::min<uint32_t>(total - read, kLogPieceSize);
    std::array<uint8_t, kLogPieceSize> data{};
    unsigned w1 = kept, w2 = *word2, w3 = piece, w4 = position, w5 = 0, w6 = 0;
    const FSA_STATUS st = CT_SendReceiveHistBufferFIB(c, command, data.data(), kLogPieceSize, &w1, &w2, &w3, &w4, &w5, &w6);
    if (st != 1) return st;
    if (w1 != 218) return 6;
    const uint32_t got = std::min({w3, piece, total - read});
    // A piece of nothing before the end would never finish the read.
    if (got == 0) return 6;
    std::memcpy(buffer + read, data.data(), got);
    read += got;
    position = w4;
  }
  return 1;
}
