// A drive's failure-prediction (SMART) settings and error count: the
// informational-exceptions mode page as the drive reports it, from the
// cached physical-device record or asked with device commands.
//
// Offers:
//   FSA_SMART_DATA            the record
//   FsaGetSmartDeviceInfo     the public call (devices on RAID channels)
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"  // FSA_STORAGE_DEVICE
#include "velkor/fsa/transport/FsaStatus.h"

struct FSA_SMART_DATA {
  int32_t smartEnabled = 0;
  FSA_STORAGE_DEVICE device;
  uint32_t smartMRIE = 0;
  int32_t smartDisableException = 0;
  int32_t smartLogError = 0;
  int32_t smartPerf = 0;
  uint32_t smartRCount = 0;
  uint32_t smartErrorCount = 0;
  uint32_t smartIntervalTimer = 0;
  int32_t smartTestError = 0;
  int32_t mrieChangeable = 0;
  int32_t disableExceptionChangeable = 0;
  int32_t logErrorChangeable = 0;
  int32_t perfChangeable = 0;
  int32_t rCountChangeable = 0;
  int32_t intervalTimerChangeable = 0;
  int32_t testErrorChangeable = 0;
};

FSA_STATUS FsaGetSmartDeviceInfo(FsaHandle handle, int32_t next, const FSA_STORAGE_DEVICE* device,
                                 FSA_SMART_DATA* record);
