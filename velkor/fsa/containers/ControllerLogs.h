// The controller's text logs read with container commands: the NV log (its
// line form and its piece form), the history buffer and its obfuscation
// method, and the SMART history log's status, module count and descriptors.
//
// Offers:
//   FsaNvLogRing            the NV log's line count and first line as the
//                           last CT_GetLogSize answered (process-wide)
//   CT_GetLogSize, CT_GetNvLogEntry, CT_GetLegacyNvLogEntry
//   CT_NewGetLogSize, CT_GetHistLogSize, CT_NewGetNvLogEntry
//   CT_SetGetNvLogObfuscationMethod
//   CT_GetSmartLogStatus, CT_GetSmartLogModuleCount,
//   CT_GetSmartHistoryLogDescriptor
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kCtGetNvLogEntry = 57;       // CT_GET_NVLOG_ENTRY
inline constexpr unsigned kCtGetLogSize = 189;         // CT_GET_LOG_SIZE
inline constexpr unsigned kCtGetHistLogSize = 231;     // CT_GET_HIST_LOG_SIZE
inline constexpr unsigned kCtGetHistLogEntry = 232;    // CT_GET_HIST_LOG_ENTRY
inline constexpr unsigned kCtSmartHistory = 263;
inline constexpr unsigned kNvLogLineSize = 101;
inline constexpr unsigned kNvLogLegacyLineSize = 61;
inline constexpr unsigned kLogPieceSize = 432;
inline constexpr uint32_t kNvLogPlainText = 0xFFFFFFFF;

inline constexpr FSA_STATUS kFsaNoLogEntry = 168;
inline constexpr FSA_STATUS kFsaLogEntryFailed = 169;

struct FsaNvLogRing {
  uint32_t logLines = 0;
  uint32_t startLine = 0;
};
FsaNvLogRing& FsaNvLogRingState();

// Raise transport failures (and 168 / 169 for entries).
void CT_GetLogSize(FSAAPI_CONTEXT* c);
void CT_GetNvLogEntry(FSAAPI_CONTEXT* c, uint32_t line, uint32_t selector, uint8_t* line101);
void CT_GetLegacyNvLogEntry(FSAAPI_CONTEXT* c, uint32_t line, uint32_t selector, uint8_t* line61);
void CT_NewGetLogSize(FSAAPI_CONTEXT* c, uint32_t* w1, uint32_t* w2, uint32_t* w3, unsigned command);
void CT_GetHistLogSize(FSAAPI_CONTEXT* c, uint32_t* w1, uint32_t* w2, uint32_t* w3, unsigned command);
// word: the position in, the next position out; length: the bytes asked
// for in, the bytes delivered out (at most what was asked).
void CT_NewGetNvLogEntry(FSAAPI_CONTEXT* c, uint32_t* word, uint32_t* length, uint8_t* buffer, unsigned command);
void CT_SetGetNvLogObfuscationMethod(FSAAPI_CONTEXT* c, uint32_t* method);

// The six words go out as a, d, e, c, b, f (words 1 to 6) and come back the
// same way; a failure leaves them as given.
void CT_GetSmartLogStatus(FSAAPI_CONTEXT* c, uint32_t* a, uint32_t* b, uint32_t* cWord, uint32_t* d, uint32_t* e,
                          uint32_t* f, unsigned command);
// Words 1, 2 and 5 from and to a, b and count.
void CT_GetSmartLogModuleCount(FSAAPI_CONTEXT* c, uint32_t* a, uint32_t* b, uint32_t* count, unsigned command);
// Reads total bytes in pieces of at most 432: 1, 6 (a piece refused, or one
// of 0 bytes before the end), or a transport status.
FSA_STATUS CT_GetSmartHistoryLogDescriptor(FSAAPI_CONTEXT* c, uint32_t* status, uint32_t* word2, uint32_t total,
                                           uint8_t* buffer, unsigned command);
