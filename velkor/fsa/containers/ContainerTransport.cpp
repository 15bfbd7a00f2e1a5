#include "velkor/fsa/containers/ContainerTransport.h"

#include <algorithm>
#include <cstring>

#include "velkor/fsa/transport/Transport.h"

namespace {

class ContainerExchange {
 public:
  ContainerExchange(FSAAPI_CONTEXT& ctx, int raise) : ctx_(ctx), raise_(raise != 0) {}

  FSA_STATUS fail(FSA_STATUS status) const {
    if (raise_) FsaRaise(status);
    return status;
  }

  // The checks of every answer: VM status, then the echo.
  FSA_STATUS checkAnswer(const Fib& fib, unsigned command) const {
    const uint32_t vm = fib.u32(kCtVmOffset);
    if (vm != 0) {
      return fail(vm == kVmStatusSpecial ? fsa_status::kVmStatus10013
                                         : fsa_status::kBadContainerStatus);
    }
    if (fib.u32(kCtCommandOffset) != command) return fail(fsa_status::kBadContainerResponse);
    return 1;
  }

  // Continuation and stop requests: the context's own FIB size; a transport
  // failure is raised in every case.
  void sendFollowUp(Fib& fib, unsigned command, uint32_t handle) {
    fib.setU32(kCtVmOffset, kVmContainerConfig);
    fib.setU32(kCtCommandOffset, command);
    fib.setU32(kCtTransferOffset, handle);
    fib.setCommand(kFibContainerCommand);
    fib.setStructType(kFibStructTypeFib);
    fib.setSizeField(static_cast<uint16_t>(ctx_.fibSizeField));
    sentSize_ = ctx_.fibSize;
    FsaInternalSendReceiveFib(&ctx_, fib, 1, sentSize_);
  }

  unsigned answerRoom() const { return sentSize_ > kCtPayloadOffset ? sentSize_ - kCtPayloadOffset : 0; }

  unsigned sentSize_ = 512;

 private:
  FSAAPI_CONTEXT& ctx_;
  bool raise_;
};

void setIf(unsigned* p, uint32_t v) {
  if (p != nullptr) *p = v;
}

// Copies the answer data of fib into answer[offset, answerLength), at most n
// bytes; never past the caller's buffer.
void copyAnswer(const Fib& fib, void* answer, unsigned answerLength, uint64_t offset, uint64_t n) {
  if (answer == nullptr || offset >= answerLength) return;
  const uint64_t room = answerLength - offset;
  fib.copyOut(kCtPayloadOffset, static_cast<uint8_t*>(answer) + offset,
              static_cast<size_t>(std::min(room, n)));
}

FSA_STATUS singleAnswer(const Fib& fib, uint32_t status, unsigned* p1, unsigned* p2, unsigned* p3,
                        unsigned* p4, void* answer, unsigned answerLength, unsigned room) {
  setIf(p1, status);
  setIf(p2, fib.u32(kCtParam2Offset));
  setIf(p3, fib.u32(kCtParam3Offset));
  setIf(p4, fib.u32(kCtTransferOffset));
  if (answer != nullptr && answerLength != 0) {
    copyAnswer(fib, answer, answerLength, 0, std::min(answerLength, room));
  }
  return 1;
}

}  // namespace

FSA_STATUS FSA_THROW(FSA_THROW_MODE mode, FSA_STATUS status) {
  if (mode == 0) FsaRaise(status);
  return status;
}

FSA_STATUS CT_SendReceiveFIB(FSAAPI_CONTEXT* context, unsigned command, unsigned* p1, unsigned* p2,
                             unsigned* p3, const void* payload, unsigned length, void* answer,
                             unsigned answerLength, int raise, unsigned vmCommand,
                             const Fib* started, unsigned* p4) {
  if (context == nullptr) {
    if (raise != 0) FsaRaise(fsa_status::kInvalidHandle);
    return fsa_status::kInvalidHandle;
  }
  FSAAPI_CONTEXT& ctx = *context;
  ContainerExchange exchange(ctx, raise);
  Fib fib(kFibLargeSize);
  if (started != nullptr) {
    fib = *started;
    exchange.sentSize_ = started->size();
  } else {
    if (length > kCtMaxPayload) return exchange.fail(fsa_status::kBadContainerStatus);
    fib.setCommand(kFibContainerCommand);
    fib.setStructType(kFibStructTypeFib);
    fib.setU32(kCtVmOffset, vmCommand);
    fib.setU32(kCtCommandOffset, command);
    fib.setU32(kCtParam1Offset, p1 != nullptr ? *p1 : 0);
    fib.setU32(kCtParam2Offset, p2 != nullptr ? *p2 : 0);
    fib.setU32(kCtParam3Offset, p3 != nullptr ? *p3 : 0);
    fib.setU32(kCtTransferOffset, kCtNoTransferHandle);
    fib.setU32(kCtPieceOffset, 0);
    uint32_t capacity = answerLength;
    if ((ctx.supplementFeatureBits & kFsaFeatureMarkAnswerCapacity) != 0) {
      capacity |= kCtAnswerCapacityMark;
    }
    fib.setU32(kCtCapacityOffset, capacity);
    if (length <= ctx.maxRequestPayload) {
      fib.setSizeField(static_cast<uint16_t>(ctx.fibSizeField));
      exchange.sentSize_ = ctx.fibSize;
    } else {
      fib.setSizeField(static_cast<uint16_t>((((length & 0xFFFF) + 7) & ~7u) + 48));
      exchange.sentSize_ = kFibLargeSize;
    }
    if (payload != nullptr && length != 0) fib.copyIn(kCtPayloadOffset, payload, length);
    fib.setSize(exchange.sentSize_);
    const FSA_STATUS sent = FsaInternalSendReceiveFib(&ctx, fib, 0, exchange.sentSize_);
    if (sent != 1) return exchange.fail(sent);
    const FSA_STATUS checked = exchange.checkAnswer(fib, command);
    if (checked != 1) return checked;
  }

  const uint32_t status = fib.u32(kCtParam1Offset);
  const uint32_t total = fib.u32(kCtParam2Offset);
  const uint32_t result = fib.u32(kCtParam3Offset);
  const uint32_t handle = fib.u32(kCtTransferOffset);
  const bool multi = status == kCtStatusMoreData || status == kCtStatusMoreNoData;
  if (handle == kCtNoTransferHandle || (status != kCtStatusDone && !multi)) {
    return singleAnswer(fib, status, p1, p2, p3, p4, answer, answerLength, exchange.answerRoom());
  }
  if (status == kCtStatusDone) {
    if (result == kCtResultNotSupported) {
      setIf(p1, kCtResultNotSupported);
      return 1;
    }
    return singleAnswer(fib, kCtStatusOk, p1, p2, p3, p4, answer, answerLength,
                        exchange.answerRoom());
  }

  // Multi-FIB answer: T bytes in pieces of P, result R, transfer handle H.
  if (result != kCtResultNotSupported) {
    uint64_t piece;
    uint64_t next;
    if (status == kCtStatusMoreData) {
      piece = std::min<uint64_t>(fib.u32(kCtPieceOffset), exchange.answerRoom());
      if (piece == 0) piece = 1;
      copyAnswer(fib, answer, answerLength, 0, std::min<uint64_t>(piece, total));
      next = 1;
    } else {
      piece = ctx.maxRequestPayload == 0 ? 1 : ctx.maxRequestPayload;
      next = 0;
    }
    // Only the pieces that land in the caller's buffer are fetched, so a
    // total the firmware overstates never runs past the buffer nor asks for
    // billions of pieces.
    const uint64_t wanted = std::min<uint64_t>(total, answerLength);
    const uint64_t pieces = (wanted + piece - 1) / piece;
    for (uint64_t i = next; i < pieces; ++i) {
      fib.setU32(kCtPieceOffset, static_cast<uint32_t>(i));
      if (status == kCtStatusMoreData) {
        fib.setU32(kCtCapacityOffset, answerLength | kCtAnswerCapacityMark);
      }
      exchange.sendFollowUp(fib, kCtContinueData, handle);
      if (fib.u32(kCtVmOffset) != 0) return exchange.fail(fsa_status::kBadContainerStatus);
      if (fib.u32(kCtCommandOffset) != kCtContinueData) {
        return exchange.fail(fsa_status::kBadContainerResponse);
      }
      const uint64_t offset = i * piece;
      copyAnswer(fib, answer, answerLength, offset, std::min<uint64_t>(piece, total - offset));
    }
    if (status == kCtStatusMoreData) {
      setIf(p1, result);
      return 1;
    }
  }

  // Stop request: status 201, or a "not supported" result.
  exchange.sendFollowUp(fib, kCtStopData, handle);
  if (fib.u32(kCtVmOffset) != 0) return exchange.fail(fsa_status::kBadContainerStatus);
  if (fib.u32(kCtCommandOffset) != kCtStopData) return exchange.fail(fsa_status::kBadContainerResponse);
  const uint32_t stopStatus = fib.u32(kCtParam1Offset);
  if (stopStatus == kCtStatusDone) {
    setIf(p1, result);
    return 1;
  }
  return singleAnswer(fib, stopStatus, p1, p2, p3, p4, answer, answerLength, exchange.answerRoom());
}

FSA_STATUS CT_SendReceiveHistBufferFIB(FSAAPI_CONTEXT* context, unsigned command, void* data,
                                       unsigned length, unsigned* w1, unsigned* w2, unsigned* w3,
                                       unsigned* w4, unsigned* w5, unsigned* w6,
                                       unsigned vmCommand) {
  if (context == nullptr) return fsa_status::kInvalidHandle;
  unsigned* words[6] = {w1, w2, w3, w4, w5, w6};
  Fib fib(kFibSmallSize);
  fib.setCommand(kFibContainerCommand);
  fib.setStructType(kFibStructTypeFib);
  fib.setSizeField(static_cast<uint16_t>(kFibSmallDataSize));
  fib.setU32(kCtVmOffset, vmCommand);
  fib.setU32(kCtCommandOffset, command);
  for (size_t i = 0; i < 6; ++i) fib.setU32(40 + 4 * i, words[i] != nullptr ? *words[i] : 0);
  const FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib, 0, kFibSmallSize);
  if (sent != 1) return sent;
  if (fib.u32(kCtVmOffset) != 0) return fsa_status::kBadContainerStatus;
  if (fib.u32(kCtCommandOffset) != command) return fsa_status::kBadContainerResponse;
  for (size_t i = 0; i < 6; ++i) setIf(words[i], fib.u32(40 + 4 * i));
  if (data != nullptr && length != 0) {
    fib.copyOut(kCtPayloadOffset, data, std::min<size_t>(length, kFibSmallSize - kCtPayloadOffset));
  }
  return 1;
}
