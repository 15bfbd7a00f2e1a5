#include "velkor/fsa/devices/Enclosure.h"

#include <algorithm>
#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

// Continuation and stop requests go as container commands (the codes of
// the container transport).
constexpr FSA_STATUS kEcmBadAnswer = 257;
constexpr FSA_STATUS kEcmBadSubCommand = 262;
constexpr FSA_STATUS kEcmBadFunction = 264;
constexpr uint16_t kEcmSizeField = 480;

constexpr size_t kStatus = 32, kWord = 36, kP1 = 40, kP2 = 44, kP3 = 48, kP4 = 52, kP5 = 56, kXfer = 60,
                 kData = 64;

void setIf(uint32_t* p, uint32_t v) {
  if (p != nullptr) *p = v;
}
uint32_t valueOf(const uint32_t* p) { return p != nullptr ? *p : 0; }

// Sends fib and checks its status and echo: 1 or the failure.
FSA_STATUS exchange(FSAAPI_CONTEXT& c, Fib& fib, unsigned size, uint32_t word) {
  const FSA_STATUS sent = FsaInternalSendReceiveFib(&c, fib, 0, size);
  if (sent != 1) return sent;
  const uint32_t status = fib.u32(kStatus);
  if (status != 0) return ECM_CheckError(status, 0);
  if (fib.u32(kWord) != word) return kEcmBadAnswer;
  return 1;
}

// Answer data is taken only from the bytes of the FIB that was exchanged.
FSA_STATUS singleAnswer(const Fib& fib, uint32_t* p[5], void* read, unsigned readLength) {
  if (readLength > kEcmMaxData) return kEcmBadAnswer;
  const size_t words[5] = {kP1, kP2, kP3, kP4, kP5};
  for (int i = 0; i < 5; ++i) setIf(p[i], fib.u32(words[i]));
  const size_t room = fib.size() > kData ? fib.size() - kData : 0;
  if (read != nullptr && readLength != 0) fib.copyOut(kData, read, std::min<size_t>(readLength, room));
  return 1;
}

FSA_STATUS multiAnswer(FSAAPI_CONTEXT& c, Fib& fib, uint32_t* p[5], void* read, unsigned readLength) {
  const uint32_t total = fib.u32(kP2);
  const uint32_t handBack = fib.u32(kP3);
  const uint32_t handle = fib.u32(kP4);
  const uint32_t piece = c.enclosurePayloadLimit != 0 ? c.enclosurePayloadLimit : 432;
  const uint64_t pieces = (uint64_t{total} + piece - 1) / piece;
  auto* out = static_cast<uint8_t*>(read);
  for (uint64_t i = 0; i < pieces; ++i) {
    fib.setU32(kStatus, kVmContainerConfig);
    fib.setU32(kWord, kCtContinueData);
    fib.setU32(kP4, handle);
    fib.setU32(kP5, static_cast<uint32_t>(i));
    fib.setSizeField(kEcmSizeField);
    const FSA_STATUS st = exchange(c, fib, kFibSmallSize, kCtContinueData);
    if (st != 1) return st;
    // Only what the caller's buffer holds is kept.
    const uint64_t at = i * piece;
    const uint64_t missing = total - at;
    if (out != nullptr && at < readLength) {
      const uint64_t n = std::min({uint64_t{piece}, missing, uint64_t{readLength} - at, uint64_t{fib.size() - kData}});
      fib.copyOut(kData, out + at, static_cast<size_t>(n));
    }
  }
  fib.setU32(kStatus, kVmContainerConfig);
  fib.setU32(kWord, kCtStopData);
  fib.setU32(kP4, handle);
  fib.setSizeField(kEcmSizeField);
  const FSA_STATUS st = exchange(c, fib, kFibSmallSize, kCtStopData);
  if (st != 1) return st;
  if (fib.u32(kP1) == kCtStatusDone) {
    setIf(p[0], handBack);
    return 1;
  }
  return singleAnswer(fib, p, read, readLength);
}

// Data movement of a sub-command: where the answer goes and the kind written.
struct Movement {
  bool writeKind;     // transferKind is written
  uint32_t kind;
  bool write;         // from the caller's buffer
  bool toBuffer;      // read into the caller's buffer
  unsigned inlineRead;
};

Movement movementOf(uint32_t sub) {
  switch (sub & 0xC0C0) {
    case 0x0080: return {true, 0x80, false, false, kEcmInlineSize};
    case 0x0040: return {true, 0x40, false, false, kEcmConfigSize};
    case 0x4000: return {true, 0x4000, false, true, 0};
    case 0x8000: return {true, 0x8000, true, false, 0};
    case 0:
      if (sub == kEcmSendPage) return {true, 0x8000, true, false, 0};
      if (sub == kEcmReceivePage) return {true, 0x4000, false, true, 0};
      return {true, 0, false, false, 4};
    default: return {false, 0, false, false, 0};
  }
}

bool needsWriteAccess(const FSA_ENCLOSURE_MGT& r) {
  const uint32_t f = r.functionCode;
  if (f == FSA_ECM_GET_EMP_COUNT || f == FSA_ECM_GET_EMP_INFO || f == kEcmDriveSlot || f == kEcmSesPages) return false;
  return (r.subCommand & 0x40E0) == 0;
}

}  // namespace

FSA_STATUS ECM_CheckError(uint32_t status, int raise) {
  if (status == 0) return 0;
  FSA_STATUS mapped = kEcmBadAnswer;
  switch (status) {
    case 16: mapped = 262; break;
    case 17: mapped = 263; break;
    case 18: mapped = 264; break;
    case 19: mapped = 265; break;
    case 20: mapped = 266; break;
    case 21: mapped = 257; break;
    case 22: mapped = 369; break;
    case 23: mapped = 515; break;
    default: break;
  }
  if (raise != 0) FsaRaise(mapped);
  return mapped;
}

FSA_STATUS ECM_SendReceiveFIB(FsaHandle handle, uint32_t requestWord, uint32_t* p1, uint32_t* p2,
                              uint32_t* p3, uint32_t* p4, uint32_t* p5, const void* writeData,
                              unsigned writeLength, void* readBuffer, unsigned readLength, int raise) {
  const FSA_STATUS status = FsaRunPublic(
      "ECM_SendReceiveFIB", handle, kFsaReadAccess,
      [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
        if (writeLength > kEcmMaxData) return fsa_status::kBadContainerStatus;
        const uint32_t limit = c.enclosurePayloadLimit != 0 ? c.enclosurePayloadLimit : 432;
        const bool large = writeData != nullptr && writeLength > limit;
        const unsigned size = large ? kFibLargeSize : kFibSmallSize;
        const uint16_t sizeField =
            large ? static_cast<uint16_t>(((writeLength + 7u) & ~7u) + kEcmSizeField - limit) : kEcmSizeField;
        Fib fib = Fib::request(kFibContainerCommand, sizeField, size);
        fib.setU32(kStatus, kVmEnclosureMgt);
        fib.setU32(kWord, requestWord);
        fib.setU32(kP1, valueOf(p1));
        fib.setU32(kP2, valueOf(p2));
        fib.setU32(kP3, valueOf(p3));
        fib.setU32(kP4, valueOf(p4));
        fib.setU32(kP5, valueOf(p5));
        const bool hasPayload = writeData != nullptr && writeLength != 0;
        fib.setU32(kXfer, hasPayload ? writeLength : readLength);
        if (hasPayload) fib.copyIn(kData, writeData, writeLength);
        const FSA_STATUS st = exchange(c, fib, size, requestWord);
        if (st != 1) return st;
        uint32_t* p[5] = {p1, p2, p3, p4, p5};
        if (fib.u32(kP1) == kCtStatusMoreNoData) return multiAnswer(c, fib, p, readBuffer, readLength);
        return singleAnswer(fib, p, readBuffer, readLength);
      },
      FsaPausedCheck::Skip);
  if (status != 1 && raise != 0) FsaRaise(status);
  return status;
}

FSA_STATUS FsaEnclosureMgt(FsaHandle handle, FSA_ENCLOSURE_MGT* r) {
  return FsaRunPublic(
      "FsaEnclosureMgt", handle, kFsaReadAccess,
      [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
        if (r->functionCode > 101) return kEcmBadFunction;
        if (r->subCommand > 0x8002) return kEcmBadSubCommand;
        const Movement m = movementOf(r->subCommand);
        if (m.writeKind) r->transferKind = m.kind;
        if (r->subCommand == kEcmSendPage && r->dataLength > kEcmMaxData) return fsa_status::kBadParameter;
        if (needsWriteAccess(*r) && !kFsaWriteAccess.allows(c.accessMode)) return kFsaWriteAccess.refusal;

        uint32_t words[5];
        std::copy(r->parameters.begin(), r->parameters.end(), words);
        const void* write = m.write ? r->buffer : nullptr;
        const unsigned writeLength = m.write ? r->dataLength : 0;
        void* read = nullptr;
        unsigned readLength = 0;
        if (m.toBuffer) {
          read = r->buffer;
          readLength = r->dataLength;
        } else if (m.inlineRead != 0) {
          read = r->inlineData.data();
          readLength = m.inlineRead;
        }
        const FSA_STATUS st =
            ECM_SendReceiveFIB(handle, r->subCommand | (r->functionCode << 16), &words[0], &words[1], &words[2],
                               &words[3], &words[4], write, writeLength, read, readLength, 0);
        if (m.writeKind && m.kind == 0x40) {
          std::memcpy(r->inlineData.data() + kEcmConfigSerialOffset, &c.adapterSerial, 4);
        }
        if (st != 1) return st;
        if (r->functionCode == FSA_ECM_GET_EMP_INFO) std::copy(words, words + 5, r->parameters.begin());
        if (r->functionCode == kEcmDriveSlot) std::memcpy(r->inlineData.data(), words, sizeof words);
        return 1;
      },
      FsaPausedCheck::Skip);
}

FsaHandle ECM_GetOwnerAdapterHandle(FSAAPI_CONTEXT* c, uint32_t enclosure, uint32_t slot) {
  uint8_t config[kEcmConfigSize] = {};
  uint32_t p1 = enclosure;
  ECM_SendReceiveFIB(c->handle, kEcmReadConfig | (FSA_ECM_ENCLOSURE_OP << 16), &p1, nullptr, nullptr, nullptr,
                     nullptr, nullptr, 0, config, kEcmConfigSize, 1);
  const uint32_t value = common::ByteView(config, sizeof config).u32le(32).value_or(0);
  if (value != 255) {
    uint8_t table[kEcmInlineSize] = {};
    uint32_t e = enclosure, s = slot;
    ECM_SendReceiveFIB(c->handle, kEcmReadSlotTable | (kEcmSafteSlotOp << 16), &e, &s, nullptr, nullptr, nullptr,
                       nullptr, 0, table, kEcmInlineSize, 1);
  }
  return c->handle;
}
