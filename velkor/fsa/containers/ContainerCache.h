// How the controller caches one container: the read and write settings of
// its first member partition (or of its cached logical device) and the
// cache modes the adapter's global cache statistics report.
//
// Offers:
//   tag_FSA_CONTAINER_PARAMS     the two words handed to the caller
//   FsaContainerGetCacheParams   the read and write settings
//   FsaContainerGetCacheMode     the read and write modes
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/transport/FsaStatus.h"

struct tag_FSA_CONTAINER_PARAMS {
  uint32_t readSetting = 0;
  uint32_t writeSetting = 0;
};

// Only the container number (the record's first word) is read. passOn is
// handed unchanged to the call made for a reconfiguration container.
FSA_STATUS FsaContainerGetCacheParams(FsaHandle handle, const FSA_CONTAINER_INFO_EXTND* container,
                                      tag_FSA_CONTAINER_PARAMS* params, uint32_t passOn);
FSA_STATUS FsaContainerGetCacheMode(FsaHandle handle, const FSA_CONTAINER_INFO_EXTND* container,
                                    tag_FSA_CONTAINER_PARAMS* mode);
