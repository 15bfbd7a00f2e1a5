// The controller's built-in diagnostics: the online controller diagnostic
// (FIB 800), a hardware unit's diagnostic test (FIB 915, one request per
// call; the caller polls) and a hardware unit's log (FIB 918); and
// FsaDiagnosticEx, the dump dispatcher for an adapter chosen by index.
//
// Starting a test changes the controller's state: both diagnostics need
// write access.
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/devices/DumpText.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint16_t kFibOnlineDiagnostic = 800;
inline constexpr uint16_t kFibHardwareTest = 915;
inline constexpr uint16_t kFibHardwareLog = 918;
inline constexpr unsigned kHardwareLogData = 452;

struct FSA_HARDWARE_LOG_REQ_RESP {
  uint16_t valid = 0;
  uint32_t hardwareType = 0;
  uint16_t request = 0;
  uint32_t result32 = 0;
  uint16_t result16 = 0;
  uint16_t dataLength = 0;
  std::array<uint8_t, 512> data{};
};

FSA_STATUS FsaOnlineControllerDiagnostic(FsaHandle handle);
FSA_STATUS FsaRunHardwareDiagnosticTest(FsaHandle handle, uint32_t hardwareType, uint32_t subTask, uint32_t* state,
                                        uint32_t* testId, uint16_t* result1, uint16_t* result2);
FSA_STATUS FsaGetHardwareLog(FsaHandle handle, FSA_HARDWARE_LOG_REQ_RESP* record);
FSA_STATUS FsaDiagnosticEx(FsaHandle handle, unsigned adapterIndex, int type, uint32_t* options,
                           FsaDumpCallback callback, void* data);
