#include "velkor/fsa/devices/Spares.h"

FSA_STATUS FsaFailoverSpace(FsaHandle, const tag_FSA_CONTAINER*, int32_t, uint32_t*, FSA_STORAGE_DEVICE*) {
  return FSA_STS_NOT_IMPLEMENTED;
}
