// Pausing and resuming an adapter's input and output.
//
// Offers:
//   CT_PauseIo / CT_ReleaseIo   container commands 65 and 66 (raise 669/115
//                               and 116 when the firmware refuses)
//   FsaPauseResumeIo            seconds != 0 pauses (negative: the largest
//                               positive number), 0 resumes; for every
//                               adapter of the handle's list
#pragma once

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kCtPauseIo = 65;
inline constexpr unsigned kCtReleaseIo = 66;
// Resume waits for the adapter: at most 48 rounds, 2500 ms apart.
inline constexpr int kFsaResumeRounds = 48;
inline constexpr unsigned kFsaResumePauseMs = 2500;

void CT_PauseIo(FSAAPI_CONTEXT* context, unsigned seconds, unsigned second, unsigned flag);
void CT_ReleaseIo(FSAAPI_CONTEXT* context);

FSA_STATUS FsaPauseResumeIo(FsaHandle handle, int seconds);
FSA_STATUS internalPauseResumeIo(FsaHandle handle, int seconds, int flag);
