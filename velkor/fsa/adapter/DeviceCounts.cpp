#include "velkor/fsa/adapter/DeviceCounts.h"

#include "velkor/fsa/transport/FsaStatus.h"

uint32_t FsaGetPhysicalDeviceCount(FsaHandle) { return FSA_STS_NOT_IMPLEMENTED; }
uint32_t FsaGetLogicalDeviceCount(FsaHandle) { return FSA_STS_NOT_IMPLEMENTED; }
