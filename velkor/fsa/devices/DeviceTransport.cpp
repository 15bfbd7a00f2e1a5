#include "velkor/fsa/devices/DeviceTransport.h"

#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Trace.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

struct DeviceStatusRow {
  uint32_t firmware;
  FSA_STATUS fsa;
};

constexpr DeviceStatusRow kDeviceStatusMap[] = {
    {0, 1}, {5, 72}, {17, 703}, {22, 7}, {10001, 9}, {10004, 31}, {10012, 659}, {10017, 706},
};

}  // namespace

FSA_STATUS FsaMapDeviceStatus(uint32_t control, uint32_t status, uint32_t firstAnswerWord) {
  if (status == 5 && control == kDcFlashNewCode) return firstAnswerWord == 9 ? 745 : 1;
  for (const DeviceStatusRow& row : kDeviceStatusMap) {
    if (row.firmware == status) return row.fsa;
  }
  return fsa_status::kDeviceCommandFailed;
}

FSA_STATUS SCSI_sendfib(FSAAPI_CONTEXT* context, uint32_t objectId, uint32_t control, void* data,
                        unsigned length, int raise) {
  auto finish = [raise](FSA_STATUS status) {
    if (status != 1 && raise != 0) FsaRaise(status);
    return status;
  };
  if (context == nullptr) return finish(fsa_status::kInvalidHandle);
  if (length > kDeviceMaxPayload) return finish(fsa_status::kPayloadTooLong);
  Fib fib(kFibSmallSize);
  fib.setCommand(kFibContainerCommand);
  fib.setStructType(kFibStructTypeFib);
  fib.setSizeField(static_cast<uint16_t>(length + 20));
  fib.setU32(32, 3);
  fib.setU32(36, kDeviceObjectDrive);
  fib.setU32(40, context->scsiMethod);
  fib.setU32(44, objectId);
  fib.setU32(48, control);
  if (data != nullptr && length != 0) fib.copyIn(kDevicePayloadOffset, data, length);
  // A second send of the same FIB after a transport failure.
  const Fib request = fib;
  FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib, 0, kFibSmallSize);
  if (sent != 1) {
    fib = request;
    sent = FsaInternalSendReceiveFib(context, fib, 0, kFibSmallSize);
  }
  if (sent != 1) return finish(sent);
  if (data != nullptr && length != 0) fib.copyOut(kDevicePayloadOffset, data, length);
  return finish(FsaMapDeviceStatus(control, fib.u32(32), fib.u32(kDevicePayloadOffset)));
}

int FsaDisableDebugLogs() {
  fsaDisableDebugLog = true;
  return 1;
}
