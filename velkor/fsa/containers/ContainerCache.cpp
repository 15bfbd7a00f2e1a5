#include "velkor/fsa/containers/ContainerCache.h"

FSA_STATUS FsaContainerGetCacheParams(FsaHandle, const FSA_CONTAINER_INFO_EXTND*, tag_FSA_CONTAINER_PARAMS*,
                                      uint32_t) {
  return FSA_STS_NOT_IMPLEMENTED;
}

FSA_STATUS FsaContainerGetCacheMode(FsaHandle, const FSA_CONTAINER_INFO_EXTND*, tag_FSA_CONTAINER_PARAMS*) {
  return FSA_STS_NOT_IMPLEMENTED;
}
