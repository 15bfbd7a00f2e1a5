// Whether two elements of the sorted partition list share a container, and
// whether an element conflicts with an active partition of the container
// cache.
//
// Offers:
//   DoPartitionContainerNumbersMatch   the elements share a container number
//   CT_IsConflictingPartition          an inactive element whose container an
//                                      active cached partition also names
#pragma once

#include "velkor/fsa/containers/PartitionElement.h"
#include "velkor/fsa/transport/Context.h"

bool DoPartitionContainerNumbersMatch(const FSA_PARTITION_CACHE_ELEMENT& a, const FSA_PARTITION_CACHE_ELEMENT& b);
bool CT_IsConflictingPartition(FSAAPI_CONTEXT* c, const FSA_PARTITION_CACHE_ELEMENT& e);
