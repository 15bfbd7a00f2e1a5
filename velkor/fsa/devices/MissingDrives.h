// The drives the configuration expects but the adapter cannot find now:
// the missing entries of the physical-presence table, one per drive handle,
// sorted by handle, kept in the context's missing-drive list.
//
// Offers:
//   CT_GetMissingPPITableEntries   the table's entries marked missing
//   CT_SortMissingDrives           one entry per absent drive, by handle
//   CT_GetMissingDiskList          rebuilds the context's list (1 or 91)
#pragma once

#include <vector>

#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/transport/FsaStatus.h"

std::vector<FSA_PPI_ENTRY> CT_GetMissingPPITableEntries(FSAAPI_CONTEXT& c);
std::vector<FSA_PPI_ENTRY> CT_SortMissingDrives(FSAAPI_CONTEXT& c, const std::vector<FSA_PPI_ENTRY>& in);
FSA_STATUS CT_GetMissingDiskList(FSAAPI_CONTEXT& c);
