// Having the controller write zeros over a container: the whole container,
// or only its file-system area; then every client of the adapter hears that
// the container's contents changed.
//
// Offers:
//   CT_Zero                   the whole container (raises 609, 106)
//   CT_ClearFileSystem        the file-system area (raises 41, 45); the event
//                             only when announce is set
//   FsaHasEventChannel        whether change events can be sent
//   FsaSendContainerEvent     an event with the container's standard
//                             identifier as its details
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"

inline constexpr uint32_t kFsaEventContentsChanged = 128;

void CT_Zero(FSAAPI_CONTEXT* c, uint32_t container);
void CT_ClearFileSystem(FSAAPI_CONTEXT* c, uint32_t container, int announce);

bool FsaHasEventChannel(FSAAPI_CONTEXT* c);
void FsaSendContainerEvent(FSAAPI_CONTEXT* c, uint32_t code, uint32_t container);
