// A new logical drive on adapters of the logical-device command set: the
// public call that checks the request, chooses the number, builds the
// creation header with its member entries and sends it; and the standard
// identifier of a container number that changed calls hand back.
//
// Offers:
//   FsaCreateLogicalDrive        the public call
//   FsaStandardContainerId       number, UID (cache, else the controller),
//                                adapter serial
//   FsaBuildLogicalDriveHeader   the header and entries (no firmware calls)
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/fsa/containers/ContainerCreate.h"
#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kLogicalDriveHeaderSize = 64;
inline constexpr unsigned kLogicalDriveBufferSize = 2048;
inline constexpr FSA_STATUS kFsaTooFewMembers = 90;
inline constexpr FSA_STATUS kFsaPartitionTableFull = 89;

tag_FSA_CONTAINER FsaStandardContainerId(FSAAPI_CONTEXT* c, uint32_t number);

// What the caller asks of a logical drive, as the header takes it.
struct FsaLogicalDriveRequest {
  uint32_t raidType = 0;
  const char* name = nullptr;
  uint32_t legs = 0;
  uint32_t count = 0;
  const FSA_STORAGE_DEVICE_SPACE* members = nullptr;
  uint32_t stripe = 0;                 // bytes
  const uint32_t* cache = nullptr;     // four words, or none
  int initMethod = 0;
  int priority = 0;
  int writePolicy = 0;
  int quickstow = 0;
  uint32_t blockSize = 512;
};

// The header (64 bytes) and the member entries, in a buffer of
// kLogicalDriveBufferSize bytes; size is the usable size in blocks the
// caller computed.
std::vector<uint8_t> FsaBuildLogicalDriveHeader(const FSAAPI_CONTEXT& c, const FsaLogicalDriveRequest& r,
                                                uint32_t number, uint64_t size);

FSA_STATUS FsaCreateLogicalDrive(FsaHandle handle, tag_FSA_CONTAINER* created, uint32_t raidType, const char* name,
                                 uint32_t legs, uint32_t count, const FSA_STORAGE_DEVICE_SPACE* members,
                                 uint32_t stripe, const uint32_t* cache, int initMethod, int priority,
                                 int writePolicy, int quickstow, uint32_t blockSize, int expose);
