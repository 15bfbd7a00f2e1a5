#include "velkor/fsa/devices/Expanders.h"

FSA_STATUS FsaGetExpanderCount(FsaHandle, uint32_t*) { return FSA_STS_NOT_IMPLEMENTED; }

FSA_STATUS FsaGetSASAddress(FsaHandle, uint32_t, const uint32_t*, uint8_t*) { return FSA_STS_NOT_IMPLEMENTED; }

FSA_STATUS FsaSendSMPCommand(FsaHandle, uint32_t, uint32_t, const uint8_t*, uint8_t*, const uint32_t*) {
  return FSA_STS_NOT_IMPLEMENTED;
}
