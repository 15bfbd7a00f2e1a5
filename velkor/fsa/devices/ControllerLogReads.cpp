#include "velkor/fsa/devices/ControllerLogReads.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/ControllerLogs.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint32_t kFeatureLogs = 0x10;
constexpr uint32_t kOptionsConsole = 0x10000;
constexpr uint32_t kUnsetId = 0x7FFFFFFF;

enum ErrorLogCode : unsigned {
  kClearCounters = 1,
  kErrorCount = 2,
  kErrorTable = 3,
  kClearDeadLog = 5,
  kDeadCount = 6,
  kDeadHeader = 7,
  kDeadEntries = 8,
  kErrorTable2 = 12,
  kErrorTable2Size = 14,
};

FSA_STATUS vm21(FSAAPI_CONTEXT& c, unsigned code, unsigned p1, unsigned p2, void* answer, unsigned length,
                int raise, unsigned* status = nullptr) {
  unsigned w1 = p1, w2 = p2, w3 = 0;
  const FSA_STATUS st =
      CT_SendReceiveFIB(&c, code, &w1, &w2, &w3, nullptr, 0, answer, length, raise, kVmDrvErrTblLog);
  if (status != nullptr) *status = w1;
  return st;
}

uint32_t readCount(FSAAPI_CONTEXT& c, unsigned code) {
  uint32_t n = 0;
  vm21(c, code, 0, 0, &n, 4, 1);
  return n;
}

FSA_STATUS countedTable(FSAAPI_CONTEXT& c, unsigned countCode, unsigned tableCode, unsigned entrySize,
                        uint32_t* count, uint8_t* entries) {
  if (count == nullptr) return fsa_status::kBadParameter;
  const uint32_t n = readCount(c, countCode);
  if (entries == nullptr || *count == 0 || n == 0) {
    *count = n;
    return 1;
  }
  const uint32_t wanted = std::min(n, *count);
  vm21(c, tableCode, 0, 0, entries, wanted * entrySize, 1);
  *count = wanted;
  return 1;
}

template <class Body>
FSA_STATUS logCall(const char* name, FsaHandle handle, FsaAccessRule rule, Body&& body) {
  return FsaRunPublic(name, handle, rule, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((c.supplementFeatureBits & kFeatureLogs) == 0) return fsa_status::kNotSupported;
    return body(c);
  });
}

uint32_t unaligned32(const Fib& fib, size_t dataOffset) { return fib.u32(kFibHeaderSize + dataOffset); }

}  // namespace

uint32_t FsaDriveErrorKey(uint32_t channel, uint32_t device) {
  if (channel == kUnsetId || device == kUnsetId) return 0;
  return (channel & 0xFF) << 16 | (device & 0xFFFF);
}

FSA_STATUS FsaClearDriveErrorTable(FsaHandle handle, uint32_t channel, uint32_t device, uint32_t selector) {
  return logCall("FsaClearDriveErrorTable", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    vm21(c, kClearCounters, FsaDriveErrorKey(channel, device), selector, nullptr, 0, 1);
    return FSA_STATUS{1};
  });
}

FSA_STATUS FsaGetDriveErrorTable(FsaHandle handle, uint32_t* count, uint8_t* entries) {
  return logCall("FsaGetDriveErrorTable", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    return countedTable(c, kErrorCount, kErrorTable, kDriveErrorEntrySize, count, entries);
  });
}

FSA_STATUS FsaGetDriveErrorTableSize(FsaHandle handle, uint32_t* size) {
  return logCall("FsaGetDriveErrorTableSize", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    if (size == nullptr) return fsa_status::kBadParameter;
    *size = 0;
    unsigned status = 0;
    const FSA_STATUS st = vm21(c, kErrorTable2Size, 0, 0, nullptr, 0, 0, &status);
    if (st == 1) *size = status;
    return st;
  });
}

FSA_STATUS FsaGetDriveErrorTable2(FsaHandle handle, uint32_t length, uint8_t* buffer) {
  return logCall("FsaGetDriveErrorTable2", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    if (length == 0 || buffer == nullptr) return fsa_status::kBadParameter;
    return vm21(c, kErrorTable2, 0, 0, buffer, length, 0);
  });
}

FSA_STATUS FsaClearDeadDriveLog(FsaHandle handle) {
  return logCall("FsaClearDeadDriveLog", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    vm21(c, kClearDeadLog, 0, 0, nullptr, 0, 1);
    return FSA_STATUS{1};
  });
}

FSA_STATUS FsaGetDeadDriveLog(FsaHandle handle, uint32_t* count, uint8_t* entries) {
  return logCall("FsaGetDeadDriveLog", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    return countedTable(c, kDeadCount, kDeadEntries, kDeadDriveEntrySize, count, entries);
  });
}

FSA_STATUS FsaGetDeadDriveLog2(FsaHandle handle, uint8_t* header, uint8_t* entries, uint32_t* length) {
  return logCall("FsaGetDeadDriveLog2", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (header == nullptr || length == nullptr) return fsa_status::kBadParameter;
    vm21(c, kDeadHeader, 0, 0, header, kDeadDriveHeaderSize, 1);
    const common::ByteView read(header, kDeadDriveHeaderSize);
    const uint16_t version = read.u16le(16).value_or(0);
    uint32_t count = read.u32le(0).value_or(0);
    uint64_t needed = 0;
    const bool sized = version == 0 || version == 1;
    if (version == 0) {
      count = readCount(c, kDeadCount);
      common::ByteWriter(header, kDeadDriveHeaderSize).u32le(0, count);
    }
    if (sized) needed = uint64_t{count} * kDeadDriveEntrySize;
    if (sized && *length < needed) {
      *length = static_cast<uint32_t>(needed);
      return fsa_status::kBufferTooSmall;
    }
    if (entries == nullptr) {
      *length = static_cast<uint32_t>(needed);
      return fsa_status::kBufferTooSmall;
    }
    if (count != 0 || !sized) std::memset(entries, 0, *length);
    return vm21(c, kDeadEntries, 0, 0, entries, *length, 0);
  });
}

FSA_STATUS FsaResetNvramEventLog(FsaHandle handle) {
  return logCall("FsaResetNvramEventLog", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    Fib fib = Fib::request(kFibNvramEventLogReset, 480);
    FsaInternalSendReceiveFib(&c, fib, 1);
    return FSA_STATUS{1};
  });
}

FSA_STATUS FsaGetControllerInternalLogInfo(FsaHandle handle, uint32_t type, uint8_t* info23) {
  return FsaRunPublic("FsaGetControllerInternalLogInfo", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    if (info23 == nullptr) return fsa_status::kBadParameter;
    Fib fib = Fib::request(kFibInternalLogInfo, 4);
    fib.setDataU32(0, type);
    FsaInternalSendReceiveFib(&c, fib, 1);
    fib.copyOut(kFibHeaderSize, info23, kInternalLogInfoSize);
    return FSA_STATUS{1};
  });
}

FSA_STATUS FsaGetControllerInternalLogData(FsaHandle handle, uint32_t type, uint8_t* buffer, uint32_t length) {
  return FsaRunPublic("FsaGetControllerInternalLogData", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (buffer == nullptr) return fsa_status::kBadParameter;
    Fib fib = Fib::request(kFibInternalLogData, 480);
    fib.setDataU32(0, type);
    FsaInternalSendReceiveFib(&c, fib, 1);
    const uint32_t inlineLength = unaligned32(fib, 2);
    if (fib.dataU8(6) != 0) {
      const uint32_t handleWord = unaligned32(fib, 9);
      const uint32_t total = unaligned32(fib, 13);
      if (total == 0 || fib.dataU16(7) != 0) return kFsaInternalLogInconsistent;
      if (total > length) return fsa_status::kBufferTooSmall;
      Fib started(kFibSmallSize);
      started.setCommand(kFibContainerCommand);
      started.setStructType(1);
      started.setSizeField(static_cast<uint16_t>(c.fibSizeField));
      started.setU32(kCtVmOffset, 0);
      started.setU32(kCtCommandOffset, 0);
      started.setU32(kCtParam1Offset, kCtStatusMoreNoData);
      started.setU32(kCtParam2Offset, total);
      started.setU32(kCtTransferOffset, handleWord);
      return CT_SendReceiveFIB(&c, kCtContinueData, nullptr, nullptr, nullptr, nullptr, 0, buffer, length, 1,
                               kVmContainerConfig, &started);
    }
    if (inlineLength == 0) return 6;
    if (inlineLength > length) return fsa_status::kBufferTooSmall;
    // The inline data follows the reply's header words (data offset 17),
    // and never more than the FIB holds.
    constexpr size_t kInlineAt = 17;
    const size_t room = fib.size() - kFibHeaderSize - kInlineAt;
    fib.copyOut(kFibHeaderSize + kInlineAt, buffer, std::min<size_t>(inlineLength, room));
    return FSA_STATUS{1};
  });
}

FSA_STATUS FsaGetCurrentVelkConsoleParams(FsaHandle handle, uint32_t* word1, uint32_t* size, uint32_t* position) {
  return FsaRunPublic("FsaGetCurrentVelkConsoleParams", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((c.adapterInfoOptions & kOptionsConsole) == 0) return fsa_status::kNotSupported;
    if (word1 == nullptr || size == nullptr || position == nullptr) return fsa_status::kBadParameter;
    CT_NewGetLogSize(&c, position, word1, size, kCtGetLogSize);
    return FSA_STATUS{1};
  });
}

FSA_STATUS FsaReadVelkConsoleData(FsaHandle handle, uint32_t position, uint32_t length, uint8_t* buffer) {
  return FsaRunPublic("FsaReadVelkConsoleData", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((c.adapterInfoOptions & kOptionsConsole) == 0) return fsa_status::kNotSupported;
    if (buffer == nullptr) return fsa_status::kBadParameter;
    std::memset(buffer, 0, length);
    uint32_t offset = 0, word = position;
    std::vector<uint8_t> piece(kLogPieceSize);
    while (offset < length) {
      uint32_t n = kLogPieceSize;
      CT_NewGetNvLogEntry(&c, &word, &n, piece.data(), kCtGetNvLogEntry);
      n = std::min<uint32_t>(n, kLogPieceSize);
      // A piece of nothing before the end would never finish the read.
      if (n == 0) break;
      std::replace(piece.begin(), piece.begin() + n, static_cast<uint8_t>('\r'), static_cast<uint8_t>(' '));
      const uint32_t fits = std::min(n, length - offset);
      std::memcpy(buffer + offset, piece.data(), fits);
      offset += fits;
    }
    return FSA_STATUS{1};
  });
}
