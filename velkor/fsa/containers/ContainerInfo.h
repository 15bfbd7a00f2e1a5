// The record in which one container (logical drive) is reported, and the
// calls that fill it one container at a time, for a named container or as
// an iteration over all containers of an adapter.
//
// Offers:
//   tag_FSA_CONTAINER, FSA_STORAGE_DEVICE, FSA_PARTITION,
//   FSA_CONTAINER_INFO_EXTND      the records (members last: a caller may
//                                 pass a shorter buffer with its size)
//   FsaGetContainerInfo2          the public call (status 17 ends an
//                                 iteration)
//   FsaGetMostContainerInfo2      by configuration model (the partition-based
//                                 one in PartitionContainerInfo.h)
//   FsaNewGetMostContainerInfo2   from the configuration cache's logical
//                                 devices
//   CT_ConvertCtrInfo / CT_ConvertOnlineCtrInfo   the two conversions
//   FsaInitContainerInfo          the defaults
#pragma once

#include <cstddef>
#include <cstdint>

#include "velkor/fsa/containers/ConfigCache.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint32_t kFsaNoContainer = 0xFFFFFFFF;
inline constexpr unsigned kFsaMaxContainerMembers = 128;
inline constexpr FSA_STATUS kFsaNoMoreContainers = 17;

struct tag_FSA_CONTAINER {
  uint32_t number = kFsaNoContainer;
  uint32_t uid = 0;
  uint32_t adapterSerial = 0;
};

struct FSA_STORAGE_DEVICE {
  uint32_t storageDeviceType = 0;
  uint32_t locationFlag = 0;
  uint32_t busNumber = 0;
  uint32_t target = 0;
  uint32_t lun = 0;
  uint32_t location0 = 0, location1 = 0, location2 = 0;
  uint32_t reserved[4] = {};
  uint32_t adapterSerial = 0;
};

// 13 words: callers size lists of devices by it.
static_assert(sizeof(FSA_STORAGE_DEVICE) == 52);

struct FSA_PARTITION {
  FSA_STORAGE_DEVICE device;
  uint64_t offset = 0;
  uint64_t length = 0;
};

struct FSA_CONTAINER_INFO_EXTND {
  tag_FSA_CONTAINER container;
  char name[16];
  int32_t containerType;
  int32_t extendedContainerType;
  int32_t mirrorStatus;
  int32_t containerUsage;
  int32_t notConfigured, readOnly, locked;
  char driveLetter;
  int32_t diskNumber;
  int32_t hasDeviceMembers;
  uint64_t sizeInBytes;
  uint32_t containerDelay;
  uint32_t creationSerialNumber0, creationSerialNumber1;
  uint8_t creationMonth, creationDay;
  uint16_t creationYear;
  uint8_t creationHour, creationMinute, creationSecond, creationMethod;
  uint32_t chunkSize;
  int32_t morphStatus;
  tag_FSA_CONTAINER morphContainer, morphSource, morphDestination, morphPeer4, morphPeer7, morphPeer5;
  int32_t slaveHalfOfMirror;
  tag_FSA_CONTAINER mirrorPartner;
  int32_t taskInProgress;
  tag_FSA_CONTAINER parentContainer;
  uint32_t creationBuildNumber;
  int64_t maxFileSystemExtension;
  uint32_t specialFlagMask;
  tag_FSA_CONTAINER snapshotOriginal;
  int32_t raid5IsNotRedundant, usedAsBootContainer, fileSysCanBeExpanded, partitionNotTakeUpFullDisk,
      raid5InitiallyRedundant, orphanMorph;
  uint32_t numberOfElements;
  uint8_t partitionExtension[152];
  int32_t usedAsSystemContainer;
  char specialFileName[51];
  int32_t containerIsQuickInit, containerIsSkipInit, containerIsUnconfig;
  uint32_t containerFlags;
  uint32_t badStripeCount;
  uint32_t forceOnlineFlags;
  uint32_t pmState, pmStandbyTimer, pmOffTimer, pmVerifyTimer, pmExtra;
  int32_t ldFlag13, ldFlag14, ldFlag15, ldFlag16, ldFlag23, ldFlag24, ldFlag25, ldFlag22;
  uint8_t cacheWritePolicy;
  uint32_t blockSize;
  FSA_PARTITION members[kFsaMaxContainerMembers];
};

inline constexpr size_t kFsaContainerInfoHeaderSize = offsetof(FSA_CONTAINER_INFO_EXTND, members);
inline constexpr size_t FSA_MAX_CONTAINER_INFO_EXTND_SIZE = sizeof(FSA_CONTAINER_INFO_EXTND);

void FsaInitContainerInfo(FSA_CONTAINER_INFO_EXTND* info);
FSA_STATUS FsaGetContainerInfo2(FsaHandle handle, int32_t next, const tag_FSA_CONTAINER* container,
                                FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
FSA_STATUS FsaGetMostContainerInfo2(FsaHandle handle, int32_t next, const tag_FSA_CONTAINER* container,
                                    FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
FSA_STATUS FsaNewGetMostContainerInfo2(FsaHandle handle, int32_t next, const tag_FSA_CONTAINER* container,
                                       FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
// record: a 432-byte logical-device record. Members are written only up to
// the room the caller's size gives (memberRoom entries).
void CT_ConvertCtrInfo(FSAAPI_CONTEXT* context, const uint8_t* record, FSA_CONTAINER_INFO_EXTND* info,
                       unsigned memberRoom = kFsaMaxContainerMembers);
void CT_ConvertOnlineCtrInfo(FSAAPI_CONTEXT* context, CachedLogDevView* device, FSA_CONTAINER_INFO_EXTND* info,
                             unsigned memberRoom = kFsaMaxContainerMembers);
