// Partition tables, slices and the sorted partition list: the in-memory
// table and every slice's on-disk table merged, per slice, into partitions
// and the free spaces between them in sector order; and the container cache
// that keeps the last list with the UIDs of its containers.
//
// Offers:
//   FSA_PARTITION_CACHE_ELEMENT, kPce... kinds
//   CT_GetPartitionTableSize, CT_GetPartitionInMemory, CT_GetPartitionsInMemory,
//   CT_GetDiskPartitions, CT_ReadMBR, CT_MbrExists, CT_GetSliceCount,
//   CT_GetSliceInfo, CT_GetSliceInfoNew64, CT_GetMaxNumberOfCtrPartitions
//   CT_GetSortedPartitionList   a new list (retry 0 on the first call)
//   FsaGetSortedPartitionList   the same for a caller, by adapter handle
//   CT_UpdateCache              rebuilds the container cache when it is stale
//   CT_CachedPartitions / CT_CachedUids   what the cache holds
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "velkor/fsa/containers/PartitionElement.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

uint32_t CT_GetPartitionTableSize(FSAAPI_CONTEXT* c);
void CT_GetPartitionInMemory(FSAAPI_CONTEXT* c, uint32_t index, uint8_t* partition420);
void CT_GetPartitionsInMemory(FSAAPI_CONTEXT* c, std::vector<FSA_PARTITION_CACHE_ELEMENT>& table, uint32_t count);
void CT_GetDiskPartitions(FSAAPI_CONTEXT* c, uint32_t slice, std::vector<FSA_PARTITION_CACHE_ELEMENT>& table,
                          uint32_t count);
// true when the command status is 132; mbr gets 48 bytes (40 without the
// 64-bit partition option).
bool CT_ReadMBR(FSAAPI_CONTEXT* c, uint32_t slice, std::array<uint8_t, 48>& mbr);
int CT_MbrExists(FSAAPI_CONTEXT* c, uint32_t slice);
uint32_t CT_GetSliceCount(FSAAPI_CONTEXT* c);
void CT_GetSliceInfo(FSAAPI_CONTEXT* c, uint32_t slice, uint64_t* size, uint64_t* maxSize, uint64_t* word1,
                     uint32_t* handle, uint32_t* word2, uint32_t* type);
// The 64-bit sizes of the drive `handle` from the configuration cache (0
// and 0 when it has no record of it).
void CT_GetSliceInfoNew64(FSAAPI_CONTEXT* c, uint32_t slice, uint64_t* size, uint64_t* maxSize, uint32_t handle);
uint32_t CT_GetMaxNumberOfCtrPartitions(FSAAPI_CONTEXT* c, uint32_t partitionLimit);

std::vector<FSA_PARTITION_CACHE_ELEMENT> CT_GetSortedPartitionList(FSAAPI_CONTEXT* c, int retry = 0);
// The public form: a new list for the caller (9 unknown handle, 123 an
// access mode beyond 6, or the status a read raised).
FSA_STATUS FsaGetSortedPartitionList(FsaHandle handle, uint32_t* count, std::vector<FSA_PARTITION_CACHE_ELEMENT>* list);
FSA_STATUS CT_UpdateCache(FSAAPI_CONTEXT* c);
// Copies taken under the context's container-cache mutex: a rebuild on
// another thread never changes a table a caller is walking.
std::vector<FSA_PARTITION_CACHE_ELEMENT> CT_CachedPartitions(FSAAPI_CONTEXT* c);
std::vector<FsaUidItem> CT_CachedUids(FSAAPI_CONTEXT* c);
