// Container commands: FIB 500 carrying a VM command (2 for container
// commands), a command code, three parameter words and an optional payload;
// answers that do not fit one FIB come back in continuation FIBs.
//
// Offers:
//   CT_SendReceiveFIB            one container command with its answer
//                                (single or multi-FIB; statuses 198/200/201,
//                                226 = not supported)
//   CT_SendReceiveHistBufferFIB  the six-word variant
//   FSA_THROW                    raise or return a status by mode
//   kCt... / kVm...              the command codes this layer names
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint32_t kVmContainerConfig = 2;   // KM_ContainerConfig
inline constexpr uint32_t kVmIoctl = 3;             // KM_Ioctl
inline constexpr uint32_t kVmDrvErrTblLog = 21;     // KM_DrvErrTblLog
inline constexpr uint32_t kVmSasNvsramAccess = 23;  // KM_SasNvsramAccess

inline constexpr uint32_t kCtContinueData = 83;     // CT_CONTINUE_DATA
inline constexpr uint32_t kCtStopData = 84;         // CT_STOP_DATA

// Command statuses the transport handles itself.
inline constexpr uint32_t kCtStatusDone = 198;
inline constexpr uint32_t kCtStatusMoreData = 200;    // piece 0 in this FIB
inline constexpr uint32_t kCtStatusMoreNoData = 201;  // no data in this FIB
inline constexpr uint32_t kCtResultNotSupported = 226;
inline constexpr uint32_t kCtStatusOk = 218;

inline constexpr uint32_t kCtNoTransferHandle = 0xFFFFFFFF;
inline constexpr uint32_t kCtMaxPayload = 1984;
inline constexpr uint32_t kCtAnswerCapacityMark = 0x80000000;
inline constexpr uint32_t kVmStatusSpecial = 10013;  // answered as 689

// FIB offsets of the container command request and answer.
inline constexpr size_t kCtVmOffset = 32;           // request: VM command; answer: VM status
inline constexpr size_t kCtCommandOffset = 36;      // request: code; answer: echo
inline constexpr size_t kCtParam1Offset = 40;       // answer: command status
inline constexpr size_t kCtParam2Offset = 44;       // answer: word 1
inline constexpr size_t kCtParam3Offset = 48;       // answer: word 2
inline constexpr size_t kCtTransferOffset = 52;     // answer: word 3 (transfer handle)
inline constexpr size_t kCtPieceOffset = 56;        // request: piece index; answer: piece size
inline constexpr size_t kCtCapacityOffset = 60;
inline constexpr size_t kCtPayloadOffset = 64;

// FSA_THROW_MODE: 0 raises, anything else returns the status.
using FSA_THROW_MODE = int;
FSA_STATUS FSA_THROW(FSA_THROW_MODE mode, FSA_STATUS status);

// Sends one container command. p1..p3 fill the parameter words (absent: 0)
// and receive the command status and answer words 1 and 2 of a single
// answer (in a multi-FIB answer only p1 receives the result); p4 receives
// answer word 3. With raise set every failure is raised. started: an answer
// already received through a FIB of another kind (no new command is sent).
FSA_STATUS CT_SendReceiveFIB(FSAAPI_CONTEXT* context, unsigned command, unsigned* p1, unsigned* p2,
                             unsigned* p3, const void* payload, unsigned length, void* answer,
                             unsigned answerLength, int raise,
                             unsigned vmCommand = kVmContainerConfig, const Fib* started = nullptr,
                             unsigned* p4 = nullptr);

// The six words go out at FIB offsets 40-60 and come back into the same
// pointers; up to length bytes of answer data are copied to data. Never
// raises by itself.
FSA_STATUS CT_SendReceiveHistBufferFIB(FSAAPI_CONTEXT* context, unsigned command, void* data,
                                       unsigned length, unsigned* w1, unsigned* w2, unsigned* w3,
                                       unsigned* w4, unsigned* w5, unsigned* w6,
                                       unsigned vmCommand = kVmContainerConfig);
