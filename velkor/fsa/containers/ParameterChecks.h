// The checks the public container calls run before they change anything:
// a container against a mask of conditions (each bit one condition with its
// own status, tested in a fixed order), stripe sizes, the channel mode of
// drives, free space offered for a new container and the tasks of a drive.
//
// Offers:
//   kPck...                     the mask bits
//   PCK_ContainerIsRet          the first failing condition's status (1: none)
//   PCK_ContainerIs             the same as raise-or-answer
//   PCK_ScsiDeviceIs            a drive with tasks (270)
//   PCK_ValidateChunkSize, PCK_ValidateUserChunkSize (26)
//   PCK_ValidateChannelMode (7, 36, 28)
//   PCK_ValidateFreeSpace (581, 147, 148, 149, 150, 146)
//   PCK_HasNoHostDriver
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerCreate.h"  // FSA_STORAGE_DEVICE_SPACE
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint64_t kPckSingleLevelOnly = 1ull << 1;        // 141
inline constexpr uint64_t kPckNotMultilevel = 1ull << 2;          // 107 (141 single-level with bit 1)
inline constexpr uint64_t kPckNotSecondLevelMember = 1ull << 3;   // 142
inline constexpr uint64_t kPckReadOnly = 1ull << 4;               // 143
inline constexpr uint64_t kPckNotReadOnly = 1ull << 5;            // 144
inline constexpr uint64_t kPckTasks = 1ull << 6;                  // 145
inline constexpr uint64_t kPckNotVolume = 1ull << 7;              // 151
inline constexpr uint64_t kPckExists = 1ull << 8;                 // 153
inline constexpr uint64_t kPckBrokenMirrorSlave = 1ull << 9;      // 172
inline constexpr uint64_t kPckNotVisible = 1ull << 10;            // 173
inline constexpr uint64_t kPckFullMembers = 1ull << 11;           // 175
inline constexpr uint64_t kPckNotMirrorOr1E = 1ull << 12;         // 103
inline constexpr uint64_t kPckNotRedundant = 1ull << 13;          // 180
inline constexpr uint64_t kPckSnapshot = 1ull << 14;              // 186
inline constexpr uint64_t kPckNotSnapshot = 1ull << 15;           // 185
inline constexpr uint64_t kPckInUse = 1ull << 17;                 // 93
inline constexpr uint64_t kPckClearTask = 1ull << 18;             // 205
inline constexpr uint64_t kPckReconfigurationPair = 1ull << 19;   // 212
inline constexpr uint64_t kPckRaid5 = 1ull << 20;                 // 223
inline constexpr uint64_t kPckFtDisk = 1ull << 23;                // 315
inline constexpr uint64_t kPckPassThrough = 1ull << 24;           // 356
inline constexpr uint64_t kPckNtfs = 1ull << 25;                  // 386
inline constexpr uint64_t kPckNoDeadMembers = 1ull << 27;         // 405
inline constexpr uint64_t kPckHiddenReconfiguration = 1ull << 28; // 406
inline constexpr uint64_t kPckNetware = 1ull << 29;               // 420
inline constexpr uint64_t kPckLocked = 1ull << 30;                // 42
inline constexpr uint64_t kPckDynamicDisk = 1ull << 32;           // 531
inline constexpr uint64_t kPckDynamicDiskFs = 1ull << 33;         // 529
inline constexpr uint64_t kPckDynamicDiskSpan = 1ull << 34;       // 530
inline constexpr uint64_t kPckDynamicDiskParts = 1ull << 35;      // 532
inline constexpr uint64_t kPckOpen = 1ull << 36;                  // 547

FSA_STATUS PCK_ContainerIsRet(FSAAPI_CONTEXT* c, uint32_t number, uint64_t mask, int* exists);
// Answer mode: true when a condition failed for an existing container,
// false otherwise; without it a failure is raised.
bool PCK_ContainerIs(FSAAPI_CONTEXT* c, uint32_t number, uint64_t mask, int answer);
bool PCK_ScsiDeviceIs(FSAAPI_CONTEXT* c, uint32_t handle, uint32_t mask, int answer);
void PCK_ValidateChunkSize(FSAAPI_CONTEXT* c, uint32_t stripe, uint64_t size);
void PCK_ValidateUserChunkSize(FSAAPI_CONTEXT* c, uint32_t* stripe);
void PCK_ValidateChannelMode(FSAAPI_CONTEXT* c, uint32_t mode, const FSA_STORAGE_DEVICE* devices, uint32_t count);
void PCK_ValidateFreeSpace(FSAAPI_CONTEXT* c, const FSA_STORAGE_DEVICE_SPACE* spaces, uint32_t count,
                           int smallAllowed, uint32_t blockSize);
bool PCK_HasNoHostDriver(const FSAAPI_CONTEXT* c);
