// Hot spares: the dedicated spares of a container and the adapter's global
// spares, listed and changed through the fail-over container commands.
//
// Offers:
//   FSA_FF_...           the sub-commands
//   FsaFailoverSpace     the public call
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"  // tag_FSA_CONTAINER, FSA_STORAGE_DEVICE
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr int32_t FSA_FF_ADDFAILOVER = 0;
inline constexpr int32_t FSA_FF_REMOVEFAILOVER = 1;
inline constexpr int32_t FSA_FF_GETFAILOVER = 2;
inline constexpr int32_t FSA_FF_ADD_GLOBAL_SPARE = 3;
inline constexpr int32_t FSA_FF_REMOVE_GLOBAL_SPARE = 4;
inline constexpr int32_t FSA_FF_GET_GLOBAL_SPARE = 5;
inline constexpr int32_t FSA_FF_ADD_CANDIDATE_SPARE = 7;
inline constexpr int32_t FSA_FF_REMOVE_CANDIDATE_SPARE = 8;

// count: in, the records passed or the room for them; out, as the
// sub-command says (the records filled for the list sub-commands).
FSA_STATUS FsaFailoverSpace(FsaHandle handle, const tag_FSA_CONTAINER* container, int32_t subCommand,
                            uint32_t* count, FSA_STORAGE_DEVICE* devices);
