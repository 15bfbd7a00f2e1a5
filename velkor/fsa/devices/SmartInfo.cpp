#include "velkor/fsa/devices/SmartInfo.h"

FSA_STATUS FsaGetSmartDeviceInfo(FsaHandle, int32_t, const FSA_STORAGE_DEVICE*, FSA_SMART_DATA*) {
  return FSA_STS_NOT_IMPLEMENTED;
}
