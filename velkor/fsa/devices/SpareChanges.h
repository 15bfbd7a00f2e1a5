// Hot-spare changes: assigning and removing dedicated and global spares
// through the fail-over container commands, with every slice handled so
// far undone when one fails, and marking or clearing candidate spares in the
// drives' software metadata sectors.
//
// Offers:
//   FsaSpareWorkingCount     the caller's count as the layers take it
//   FsaChangeSpares          sub-commands 0, 1, 3 and 4 for a container's
//                            unique id (global ones ignore it)
//   FsaChangeCandidateSpares sub-commands 7 and 8
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"  // FSA_STORAGE_DEVICE
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr FSA_STATUS kFsaNotASpare = 553;
inline constexpr unsigned kFsaMaxSpareDevices = 64;

// 0 becomes 1, counts up to 64 stay, larger counts become 64.
uint32_t FsaSpareWorkingCount(uint32_t count);

// Inside a public call's frame; raises nothing (statuses are returned).
FSA_STATUS FsaChangeSpares(FSAAPI_CONTEXT& c, uint32_t uid, int32_t subCommand, uint32_t count,
                           const FSA_STORAGE_DEVICE* devices);
FSA_STATUS FsaChangeCandidateSpares(FSAAPI_CONTEXT& c, int32_t subCommand, uint32_t count,
                                    const FSA_STORAGE_DEVICE* devices);
