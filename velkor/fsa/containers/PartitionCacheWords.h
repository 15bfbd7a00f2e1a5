// A container's cache settings and modes on adapters without a
// configuration cache: the settings from its first member partition, the
// modes from the adapter's global cache statistics.
//
// Offers:
//   CT_PartitionCacheParams   read setting = partition byte 137, write = 136
//   CT_PartitionCacheMode     entry N of the global cache statistics
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

struct tag_FSA_CONTAINER_PARAMS;

FSA_STATUS CT_PartitionCacheParams(FSAAPI_CONTEXT& c, uint32_t number, tag_FSA_CONTAINER_PARAMS* out);
FSA_STATUS CT_PartitionCacheMode(FSAAPI_CONTEXT& c, uint32_t number, tag_FSA_CONTAINER_PARAMS* out);
