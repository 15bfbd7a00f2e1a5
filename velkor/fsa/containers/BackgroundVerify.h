// The adapter's background verify (the data scrub): starting and stopping
// it, whether it is on, and how eagerly it runs (a priority 1-3, or the days
// a full pass may take on adapters with the verify-days option), with the
// public calls over them.
//
// Offers:
//   CT_StartContainerVerify, CT_VerifyTaskOn, CT_VerifySetPriority,
//   CT_VerifySetPriorityDays, CT_VerifyGetPriority, CT_VerifyGetPriorityDays
//   FsaVerifyContainer2 / FsaVerifyContainer       start, stop, set the rate
//   FsaVerifyContainerGetInfo / ...GetInfo2        on or off, the rate
//   FSA_VERIFY_SETTINGS / FSA_VERIFY_INFO          the callers' records
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

// Supplement feature bit: the verify rate is a number of days.
inline constexpr uint32_t kFsaFeatureVerifyDays = 0x4000000;

enum FSA_BG_VERIFY_PRIORITY_TYPE : uint32_t { FSA_BG_VERIFY_PRIORITY_NONE = 0 };

enum : int { FSA_VERIFY_START = 0, FSA_VERIFY_STOP = 1, FSA_VERIFY_SET_RATE = 2 };

// Word 0 the priority (0: use word 1), word 1 days or a priority.
struct FSA_VERIFY_SETTINGS {
  std::array<uint32_t, 33> words{};
};
static_assert(sizeof(FSA_VERIFY_SETTINGS) == 132);

// Word 0: 1 when the background verify is on. Words 1 and 2 are left 0.
struct FSA_VERIFY_INFO {
  std::array<uint32_t, 3> words{};
};

void CT_StartContainerVerify(FSAAPI_CONTEXT* c, int start);
int CT_VerifyTaskOn(FSAAPI_CONTEXT* c);
void CT_VerifySetPriority(FSAAPI_CONTEXT* c, uint32_t priority);
void CT_VerifySetPriorityDays(FSAAPI_CONTEXT* c, uint32_t value);
void CT_VerifyGetPriority(FSAAPI_CONTEXT* c, uint32_t* priority);
void CT_VerifyGetPriorityDays(FSAAPI_CONTEXT* c, uint32_t* days);

FSA_STATUS FsaVerifyContainer2(FsaHandle handle, int operation, const FSA_VERIFY_SETTINGS* settings, void* unused);
FSA_STATUS FsaVerifyContainer(FsaHandle handle, int flag);
FSA_STATUS FsaVerifyContainerGetInfo(FsaHandle handle, FSA_VERIFY_INFO* info);
FSA_STATUS FsaVerifyContainerGetInfo2(FsaHandle handle, FSA_VERIFY_INFO* info, FSA_VERIFY_SETTINGS* settings,
                                      void* unused);
