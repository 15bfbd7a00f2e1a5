// Adapter-initiated FIBs into event records: the event-notification parser
// (type to code and details), job-progress reports, API reports; delivery
// to the application's general callback and to the task callbacks; the
// thread-less poll; and the senders of AIF requests.
//
// Offers: ParseAifEventNotifyFib, ParseAifJobProgress, AIF_ParseAndProcessFib,
// AIF_FilterAndProcessEvent, FsaRegisterGeneralCallback, FsaPollForEvent,
// AIF_SendFIB, AIF_SendEventToAllClients, PopulateContainerContents,
// fsaDeviceRecord and the AIF request codes.
#pragma once

#include <cstdint>

#include "velkor/fsa/adapter/AdapterEvents.h"
#include "velkor/fsa/adapter/FsaEvent.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

// AIF commands (FIB byte 32).
inline constexpr uint32_t kAifCmdEventNotify = 1;
inline constexpr uint32_t kAifCmdJobProgress = 2;
inline constexpr uint32_t kAifCmdApiReport = 3;
inline constexpr uint32_t kAifCmdDriverNotify = 4;
inline constexpr unsigned kAifPayload = 40;
inline constexpr unsigned kAifJobReportSize = 48;

// AIF request codes (FIB 700) and answer statuses.
inline constexpr uint32_t kAifReqJobList = 100;
inline constexpr uint32_t kAifReqJobsForCtr = 101;
inline constexpr uint32_t kAifReqJobsForScsi = 102;
inline constexpr uint32_t kAifReqJobReport = 103;
inline constexpr uint32_t kAifReqTerminateJob = 104;
inline constexpr uint32_t kAifReqSuspendJob = 105;
inline constexpr uint32_t kAifReqResumeJob = 106;
inline constexpr uint32_t kAifReqSendAPIReport = 107;
inline constexpr uint32_t kAifReqAPIJobUpdate = 109;
inline constexpr uint32_t kAifReqAPIJobFinish = 110;
inline constexpr uint32_t kAifStsSuccess = 1;
inline constexpr uint32_t kAifStsBadJobID = 4;
inline constexpr uint32_t kAifStsJobFinished = 5;
inline constexpr uint32_t kAifStsAlreadySuspended = 6;
inline constexpr uint32_t kAifStsAlreadyRunning = 7;
inline constexpr unsigned kAifRequestLength = 72;

inline constexpr FSA_STATUS kFsaNoPendingEvents = 336;
inline constexpr FSA_STATUS kFsaEventChannelClosed = 611;

// The container reference of number: the unique id from the cache, else
// asked of the firmware.
void PopulateContainerContents(tag_FSA_CONTAINER* out, FSAAPI_CONTEXT* context, uint32_t number);
FSA_STORAGE_DEVICE fsaDeviceRecord(FSAAPI_CONTEXT* context, uint32_t deviceId);

// Whether the adapter reports event groups with its events. The adapter's
// record names no such bit, so no adapter does: every record has group 0.
bool fsaEventGroupsSupported(FSAAPI_CONTEXT* context);

// notify: the AifEventNotify payload (at least 136 bytes). False when the
// event is dropped (a failover event beyond the highest container).
bool ParseAifEventNotifyFib(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, const uint8_t* notify,
                            uint32_t* code, uint8_t* details, FSA_EVENT_GROUP_INFO* group,
                            bool eventGroups);
inline bool ParseAifEventNotifyFib(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, const uint8_t* notify,
                                   uint32_t* code, uint8_t* details, FSA_EVENT_GROUP_INFO* group) {
  return ParseAifEventNotifyFib(context, lookup, notify, code, details, group,
                                fsaEventGroupsSupported(context));
}
// report: one 48-byte job-progress report.
void ParseAifJobProgress(FSAAPI_CONTEXT* context, const uint8_t* report, uint32_t* code, uint8_t* details);
// The number of 48-byte reports of a job-progress FIB or answer: its header
// Size counts from FIB byte 0 (40 + 48 per report).
unsigned aifReportCount(const uint8_t* fib);

void AIF_ParseAndProcessFib(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, const uint8_t* fib);
void AIF_FilterAndProcessEvent(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, uint32_t code,
                               const uint8_t* details);

FSA_STATUS FsaRegisterGeneralCallback(FsaHandle handle, uint32_t mask, FSA_GENERAL_CALLBACK callback,
                                      void* data);
// Calls the general callback with code 2 when its mask asks for the close.
void fsaNotifyClose(FSAAPI_CONTEXT* context);
FSA_STATUS FsaPollForEvent(FsaHandle handle, unsigned bufferSize, tag_FSA_EVENT* record);

// Sends an AIF request (FIB 700) of length bytes and copies the 512-byte
// answer; raises the transport's status when raise is set, else returns it.
FSA_STATUS AIF_SendFIB(FSAAPI_CONTEXT* context, const void* request, unsigned length, uint8_t* response,
                       int raise);
void AIF_SendEventToAllClients(FSAAPI_CONTEXT* context, uint32_t code, const uint8_t* details);
