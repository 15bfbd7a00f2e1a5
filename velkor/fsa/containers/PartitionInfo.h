// One partition (a container's piece on one drive): where it lies, its
// state and the containers that own it; for one given partition or as a
// walk over all partitions of an adapter.
//
// Offers:
//   FSA_PARTITION_INFO           the record
//   FsaGetFsaPartitionInfo       the public call (13 ends a walk)
//   FsaNewGetFsaPartitionInfo    from the cached segments of adapters that
//                                report logical devices
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/transport/FsaStatus.h"

struct FSA_PARTITION_INFO {
  FSA_STORAGE_DEVICE device;
  uint64_t offset = 0;
  uint64_t length = 0;
  int32_t partitionType = 0;
  int32_t primaryContainerType = 0;
  tag_FSA_CONTAINER primaryContainer;
  int32_t secondaryContainerType = 0;
  tag_FSA_CONTAINER secondaryContainer;
  int32_t readOnly = 0;
  int32_t mirrorSlaveSpace = 0;
  uint32_t badBlockCount = 0;
};

inline constexpr FSA_STATUS kFsaNoMorePartitions = 13;

FSA_STATUS FsaGetFsaPartitionInfo(FsaHandle handle, int32_t next, const FSA_PARTITION* partition,
                                  FSA_PARTITION_INFO* info);
FSA_STATUS FsaNewGetFsaPartitionInfo(FsaHandle handle, int32_t next, const FSA_PARTITION* partition,
                                     FSA_PARTITION_INFO* info);
