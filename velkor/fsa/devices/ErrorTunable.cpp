#include "velkor/fsa/devices/ErrorTunable.h"

FSA_STATUS FsaGetErrorTunableProfileID(FsaHandle, uint32_t*) { return FSA_STS_NOT_IMPLEMENTED; }
