// Whole-container controls of the adapter: bringing a failed container back
// online with the enhanced enable command, exchanging a container's number
// with container 0, committing the drive configuration and rebuilding the
// partition cache on request.
//
// Offers:
//   FsaContainerForceOnline        sub-command (not 0) and value; the firmware's
//                                  answer mapped (1, 611-618, 11, 6)
//   FsaContainerSwapDrives         container N becomes 0 and 0 becomes N
//   FsaCommitDriveConfiguration
//   FsaForcePartitionCacheUpdate
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"  // tag_FSA_CONTAINER
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kCtEnableRaidEnhanced = 224;

FSA_STATUS FsaContainerForceOnline(FsaHandle handle, const tag_FSA_CONTAINER* container, uint32_t subCommand,
                                   uint32_t value);
FSA_STATUS FsaContainerSwapDrives(FsaHandle handle, const tag_FSA_CONTAINER* container);
FSA_STATUS FsaCommitDriveConfiguration(FsaHandle handle);
FSA_STATUS FsaForcePartitionCacheUpdate(FsaHandle handle);
