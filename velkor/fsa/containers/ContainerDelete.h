// Deleting containers: several at once by their unique ids (one command),
// and the tree of a container (its member containers, then itself) that a
// deletion ends tasks on.
//
// Offers:
//   FsaDeleteMultipleContainer   709 all deleted, 710 some stay (their UIDs
//                                handed back)
//   GetContainerTree             member containers (one level), then itself
//   kMultiDelete...              the request's layout
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/fsa/containers/ContainerInfo.h"  // tag_FSA_CONTAINER
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kMultiDeleteSize = 1284;
inline constexpr unsigned kMultiDeleteMax = 256;
inline constexpr unsigned kMultiDeleteKinds = 1028;
inline constexpr FSA_STATUS kFsaAllDeleted = 709;
inline constexpr FSA_STATUS kFsaSomeNotDeleted = 710;

// count: in, the entries of list; out, 0 (709) or the containers that stay
// (710), whose unique ids fill the first entries.
FSA_STATUS FsaDeleteMultipleContainer(FsaHandle handle, tag_FSA_CONTAINER* list, uint32_t* count);

std::vector<uint32_t> GetContainerTree(FSAAPI_CONTEXT* c, uint32_t number);
