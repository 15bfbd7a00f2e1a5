// Container information on adapters that do not report logical devices:
// the record of one container built from the controller's container record,
// the partition records of its members and a few single commands, and the
// phantom containers whose partitions are still on the drives although the
// controller no longer lists them.
//
// Offers:
//   FsaPartitionGetMostContainerInfo2   the partition-based model of
//                                       FsaGetMostContainerInfo2 (the caller
//                                       ran the entry sequence)
//   GetExtendedType                     the extended type from the members
//   CT_GetPhantomContainer2             1 when a phantom container was found
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

FSA_STATUS FsaPartitionGetMostContainerInfo2(FSAAPI_CONTEXT& c, int32_t next, const tag_FSA_CONTAINER* container,
                                             FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
int32_t GetExtendedType(FSAAPI_CONTEXT* c, uint32_t number, uint32_t type, const cttype& record);
int CT_GetPhantomContainer2(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
