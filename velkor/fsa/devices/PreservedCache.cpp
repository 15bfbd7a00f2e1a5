#include "velkor/fsa/devices/PreservedCache.h"

FSA_STATUS FsaGetPreservedLogicalDriveInfo(FsaHandle, FSA_PRESERVED_CACHE_INFO*) { return FSA_STS_NOT_IMPLEMENTED; }
