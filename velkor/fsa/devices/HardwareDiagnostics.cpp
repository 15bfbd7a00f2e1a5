#include "velkor/fsa/devices/HardwareDiagnostics.h"

#include <algorithm>

#include "velkor/fsa/devices/DiagnosticDump.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/HandleTable.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint32_t kFeatureOnlineDiagnostic = 0x1;
constexpr uint32_t kTestRefused = 255;

}  // namespace

FSA_STATUS FsaOnlineControllerDiagnostic(FsaHandle handle) {
  return FsaRunPublic("FsaOnlineControllerDiagnostic", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if ((c.supplementFeatureBits & kFeatureOnlineDiagnostic) == 0) return fsa_status::kNotSupported;
    Fib fib = Fib::request(kFibOnlineDiagnostic, 4);
    FsaInternalSendReceiveFib(&c, fib, 1);
    return fib.dataU8(0) == 0 ? FSA_STATUS{1} : FSA_STATUS{6};
  });
}

FSA_STATUS FsaRunHardwareDiagnosticTest(FsaHandle handle, uint32_t hardwareType, uint32_t subTask, uint32_t* state,
                                        uint32_t* testId, uint16_t* result1, uint16_t* result2) {
  return FsaRunPublic("FsaRunHardwareDiagnosticTest", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    Fib fib = Fib::request(kFibHardwareTest, 32);
    fib.setDataU32(0, hardwareType);
    fib.setDataU32(4, subTask);
    fib.setDataU32(12, testId != nullptr ? *testId : 0);
    FsaInternalSendReceiveFib(&c, fib, 1);
    if (fib.dataU32(0) == kTestRefused) return FSA_STATUS{713};
    if (fib.dataU32(0) == 1 && fib.dataU32(4) == kTestRefused) return FSA_STATUS{715};
    if (state != nullptr) *state = fib.dataU32(8);
    if (testId != nullptr) *testId = fib.dataU32(12);
    if (result1 != nullptr) *result1 = fib.dataU16(16);
    if (result2 != nullptr) *result2 = fib.dataU16(18);
    return FSA_STATUS{1};
  });
}

FSA_STATUS FsaGetHardwareLog(FsaHandle handle, FSA_HARDWARE_LOG_REQ_RESP* record) {
  return FsaRunPublic("FsaGetHardwareLog", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (record == nullptr) return fsa_status::kBadParameter;
    Fib fib = Fib::request(kFibHardwareLog, 20);
    fib.setDataU32(4, record->hardwareType);
    fib.setDataU16(8, record->request);
    FsaInternalSendReceiveFib(&c, fib, 1);
    if (fib.dataU32(4) != record->hardwareType) return 740;
    if (fib.dataU16(0) != 1) return 739;
    record->valid = 1;
    record->result32 = fib.dataU32(12);
    record->result16 = fib.dataU16(16);
    record->dataLength = fib.dataU16(18);
    const size_t n = std::min<size_t>({record->dataLength, record->data.size(), kHardwareLogData});
    fib.copyOut(kFibHeaderSize + 28, record->data.data(), n);
    return 1;
  });
}

FSA_STATUS FsaDiagnosticEx(FsaHandle handle, unsigned adapterIndex, int type, uint32_t* options,
                           FsaDumpCallback callback, void* data) {
  FsaHandle target = nullptr;
  const FSA_STATUS found = FsaRunPublic("FsaDiagnosticEx", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT&) {
    return FsaGetHandleFromIndex(handle, adapterIndex, &target);
  });
  if (found != 1) return found;
  return FsaDiagnostic(target, type, options, callback, data);
}
