#include "velkor/fsa/containers/ErrorTunableFib.h"

#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr size_t kResultWord = 36;  // FIB offset: the controller's result

FSA_STATUS mapResult(uint32_t result) {
  switch (result) {
    case 0: return 1;
    case 22:
    case 10014: return 691;
    case 10015: return 693;
    case 10016: return 692;
    default: return 690;
  }
}

}  // namespace

FSA_STATUS SendErrorTunableFib(FSAAPI_CONTEXT* context, uint8_t* record, uint32_t vmCommand) {
  Fib fib = Fib::request(kFibContainerCommand, static_cast<uint16_t>(kErrorTunableRecordSize), kFibSmallSize);
  fib.copyIn(kFibHeaderSize, record, kErrorTunableRecordSize);
  fib.setDataU32(0, vmCommand);
  const Fib sent = fib;
  if (FsaInternalSendReceiveFib(context, fib, 0) != 1) {
    fib = sent;
    if (FsaInternalSendReceiveFib(context, fib, 0) != 1) return 690;
  }
  fib.copyOut(kFibHeaderSize, record, kErrorTunableRecordSize);
  return mapResult(fib.u32(kResultWord));
}
