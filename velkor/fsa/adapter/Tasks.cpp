#include "velkor/fsa/adapter/Tasks.h"

#include <algorithm>
#include <cstring>

#include "velkor/fsa/adapter/EventDelivery.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/HandleTable.h"
#include "velkor/fsa/transport/OsServices.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr unsigned kTaskJobDescSize = 16;
constexpr unsigned kTaskSuspendPolls = 10;
constexpr unsigned kTaskSuspendPollMs = 1000;

// A 72-byte AIF request {code, 0, argument, 0...}; the 512-byte answer.
void aifRequest(FSAAPI_CONTEXT* c, uint32_t code, uint32_t argument, uint8_t* answer) {
  uint8_t request[kAifRequestLength] = {};
  FsaBytes r(request, sizeof request);
  r.put32(0, code);
  r.put32(8, argument);
  AIF_SendFIB(c, request, sizeof request, answer, 1);
}

uint32_t answerStatus(const uint8_t* answer) { return fsaBytes(answer, kAifFibSize).u32(kFibHeaderSize + 4); }

// The records of an answer counted by its Size (from FIB byte 0), never
// more than the frame or the caller's 29 entries hold.
unsigned recordCount(const uint8_t* fib, unsigned recordSize) {
  const uint16_t size = fsaBytes(fib, kAifFibSize).u16(kFibSizeOffset);
  if (size < kAifPayload + recordSize) return 0;
  const unsigned n = (size - kAifPayload) / recordSize;
  return std::min({n, (kAifFibSize - kAifPayload) / recordSize, kMaxTaskDescriptors});
}

bool containerFunction(uint32_t f) {
  return (f >= 3 && f <= 5) || (f >= 7 && f <= 9) || (f >= 14 && f <= 18) || (f >= 20 && f <= 27) || f == 29 ||
         f == 30;
}
bool deviceFunction(uint32_t f) { return f <= 2 || f == 12 || f == 28 || f == 31; }
bool hostJobFunction(uint32_t f) { return f == 15 || f == 16 || f == 18 || f == 21; }

FSA_STATUS controlStatus(uint32_t status) {
  switch (status) {
    case kAifStsSuccess: return 1;
    case kAifStsBadJobID: return 100;
    case kAifStsJobFinished: return 111;
    case kAifStsAlreadySuspended: return 112;
    case kAifStsAlreadyRunning: return 113;
    default: return 6;
  }
}

// The host-application job requests (109, 110), sent through the public
// raw send; the answer is read in the same FIB.
int hostJob(FsaHandle handle, uint32_t code, uint32_t jobId, uint64_t value, uint32_t reason, bool update) {
  Fib fib = Fib::request(kFibAifRequest, kAifRequestLength);
  fib.setDataU32(0, code);
  fib.setDataU32(8, jobId);
  if (update) {
    fib.setDataU32(16, static_cast<uint32_t>(value));
    fib.setDataU32(20, static_cast<uint32_t>(value >> 32));
  } else {
    fib.setDataU32(12, reason);
  }
  FsaSendReceiveFib(handle, fib);
  if (fib.dataU32(0) != 0) return 4;
  const uint32_t status = fib.dataU32(4);
  if (status == kAifStsSuccess) return update ? (fib.dataU32(8) == 0 ? 1 : 2) : 1;
  if (status == kAifStsBadJobID) return 3;
  return 5;
}

}  // namespace

unsigned AIF_TranslatePRResponseFIB(FSAAPI_CONTEXT* context, const uint8_t* fib, FSA_TASK_DESCRIPTOR* out) {
  const unsigned n = recordCount(fib, kAifJobReportSize);
  if (out != nullptr)
    for (unsigned i = 0; i < n; ++i) CB_JobDescToTaskDesc(context, fib + kAifPayload + i * kAifJobReportSize, &out[i]);
  return n;
}

unsigned AIF_TranslateJDResponseFIB(FSAAPI_CONTEXT* context, const uint8_t* fib, FSA_TASK_DESCRIPTOR* out) {
  const unsigned n = recordCount(fib, kTaskJobDescSize);
  if (out != nullptr)
    for (unsigned i = 0; i < n; ++i) CB_JobDescToTaskDesc(context, fib + kAifPayload + i * kTaskJobDescSize, &out[i]);
  return n;
}

unsigned AIF_GetTaskListForScsi(FSAAPI_CONTEXT* context, uint32_t deviceId, FSA_TASK_DESCRIPTOR* out) {
  uint8_t answer[kAifFibSize];
  aifRequest(context, kAifReqJobsForScsi, deviceId, answer);
  return AIF_TranslatePRResponseFIB(context, answer, out);
}

unsigned AIF_GetTaskListForContainer(FSAAPI_CONTEXT* context, uint32_t number, FSA_TASK_DESCRIPTOR* out) {
  uint8_t answer[kAifFibSize];
  aifRequest(context, kAifReqJobsForCtr, number, answer);
  return AIF_TranslatePRResponseFIB(context, answer, out);
}

unsigned AIF_GetTaskListForAll(FSAAPI_CONTEXT* context, FSA_TASK_DESCRIPTOR* out) {
  uint8_t answer[kAifFibSize];
  aifRequest(context, kAifReqJobList, 0, answer);
  return AIF_TranslateJDResponseFIB(context, answer, out);
}

void AIF_FillinTaskDescriptor(FSAAPI_CONTEXT* context, FSA_TASK_DESCRIPTOR* descriptors, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    FSA_TASK_DESCRIPTOR& d = descriptors[i];
    d.adapterSerial = context->adapterSerial;
    if (containerFunction(d.function)) {
      PopulateContainerContents(&d.container, context, d.container.number);
    } else if (deviceFunction(d.function)) {
      d.device.adapterSerial = context->adapterSerial;
    }
  }
}

FSA_STATUS AIF_GetTaskDetails(FSAAPI_CONTEXT* context, uint32_t taskId, FSA_TASK_INFO* info) {
  uint8_t answer[kAifFibSize];
  aifRequest(context, kAifReqJobReport, taskId, answer);
  const uint32_t status = answerStatus(answer);
  if (status == kAifStsBadJobID) return 100;
  if (status == kAifStsJobFinished) return 111;
  CB_JobPRToTaskInfo(context, nullptr, answer + kAifPayload, info);
  return 1;
}

FSA_STATUS FsaGetTaskList(FsaHandle handle, const FSA_STORAGE_DEVICE* device, const tag_FSA_CONTAINER* container,
                          FSA_TASK_DESCRIPTOR* buffer, unsigned* count, unsigned bufferSize) {
  return FsaRunPublic("FsaGetTaskList", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (device != nullptr && container != nullptr) return fsa_status::kBadParameter;
    FSA_TASK_DESCRIPTOR list[kMaxTaskDescriptors];
    unsigned n = 0;
    if (device != nullptr) {
      n = AIF_GetTaskListForScsi(&c, static_cast<uint32_t>(SCSI_GetInternalID(&c, device)), list);
    } else if (container != nullptr) {
      n = AIF_GetTaskListForContainer(&c, container->number, list);
    } else {
      n = AIF_GetTaskListForAll(&c, list);
    }
    if (count != nullptr) *count = n;
    if (buffer == nullptr) return 1;
    const unsigned fit = std::min(bufferSize / static_cast<unsigned>(sizeof(FSA_TASK_DESCRIPTOR)), n);
    std::copy(list, list + fit, buffer);
    AIF_FillinTaskDescriptor(&c, buffer, fit);
    return fit == n ? 1 : fsa_status::kBufferTooSmall;
  });
}

FSA_STATUS FsaGetTaskDetails(FsaHandle handle, uint32_t taskId, FSA_TASK_INFO* info) {
  return FsaRunPublic("FsaGetTaskDetails", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    FSA_TASK_INFO local;
    const FSA_STATUS s = AIF_GetTaskDetails(&c, taskId, &local);
    if (s == 1 && info != nullptr) *info = local;
    return s;
  });
}

FSA_STATUS FsaTask(FsaHandle handle, uint32_t taskId, uint32_t action) {
  return FsaRunPublic("FsaTask", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (action > 2) return 92;
    FSA_TASK_INFO info;
    const FSA_STATUS details = AIF_GetTaskDetails(&c, taskId, &info);
    if (details != 1) return details;
    uint8_t answer[kAifFibSize];
    if (action == 2) {
      if (hostJobFunction(info.function)) return FtaFinishJob(handle, taskId, 3) == 1 ? 1 : 6;
      aifRequest(&c, kAifReqTerminateJob, taskId, answer);
      return controlStatus(answerStatus(answer));
    }
    if (deviceFunction(info.function)) return 155;
    if (info.function == 15 || info.function == 16 || info.function == 21) return 367;
    aifRequest(&c, action == 0 ? kAifReqSuspendJob : kAifReqResumeJob, taskId, answer);
    for (unsigned i = 0; i < kTaskSuspendPolls; ++i) {
      faos_Sleep(kTaskSuspendPollMs);
      FSA_TASK_INFO now;
      if (AIF_GetTaskDetails(&c, taskId, &now) != 1) break;
      if (action == 0 && now.state != kTaskRunning) break;
      if (action == 1 && now.state != kTaskSuspended) break;
    }
    return controlStatus(answerStatus(answer));
  });
}

FSA_STATUS FsaWaitForTaskComplete(FsaHandle handle, uint32_t taskId, const tag_FSA_CONTAINER* container,
                                  const FSA_STORAGE_DEVICE* device) {
  return FsaRunPublic("FsaWaitForTaskComplete", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (taskId != 0 && container == nullptr && device == nullptr)
      return fsaTaskCallbacks(c).WaitForTaskFinish(&c, taskId);
    if (taskId != 0 || (container == nullptr) == (device == nullptr)) return fsa_status::kBadParameter;
    for (;;) {
      FSA_TASK_DESCRIPTOR list[kMaxTaskDescriptors];
      const unsigned n = device != nullptr
                             ? AIF_GetTaskListForScsi(&c, static_cast<uint32_t>(SCSI_GetInternalID(&c, device)), list)
                             : AIF_GetTaskListForContainer(&c, container->number, list);
      if (n == 0) return 1;
      const FSA_STATUS waited = fsaTaskCallbacks(c).WaitForTaskFinish(&c, list[0].taskId);
      if (waited != 1) return waited;
      if (n == 1) return 1;
    }
  });
}

FSA_STATUS FsaGetTaskProgress(FsaHandle handle, uint32_t taskId, uint32_t granularity, FSA_TASK_CALLBACK callback,
                              void* data) {
  return FsaRunPublic("FsaGetTaskProgress", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    CTaskCallbackManager& tasks = fsaTaskCallbacks(c);
    if (callback == nullptr) {
      tasks.RemoveCallback(taskId);
      return 1;
    }
    tasks.AddCallback({taskId, callback, granularity, 0, data});
    FSA_TASK_DESCRIPTOR list[kMaxTaskDescriptors];
    const unsigned n = AIF_GetTaskListForAll(&c, list);
    for (unsigned i = 0; i < n; ++i) {
      uint8_t answer[kAifFibSize];
      aifRequest(&c, kAifReqJobReport, list[i].taskId, answer);
      if (answerStatus(answer) == kAifStsJobFinished) continue;
      if (fsaBytes(answer, kAifFibSize).u16(kFibSizeOffset) < kAifPayload + kAifJobReportSize) continue;
      tasks.DoCallback(&c, nullptr, answer + kAifPayload, nullptr);
    }
    return 1;
  });
}

int FtaUpdateJob(FsaHandle handle, uint32_t jobId, uint64_t value) {
  return hostJob(handle, kAifReqAPIJobUpdate, jobId, value, 0, true);
}

int FtaFinishJob(FsaHandle handle, uint32_t jobId, uint32_t reason) {
  return hostJob(handle, kAifReqAPIJobFinish, jobId, 0, reason, false);
}

FSA_STATUS FtaNotifyFormatComplete(FsaHandle handle, char) {
  // Drive letters do not exist on this system.
  return UtilGetContextFromHandle(handle) != nullptr ? 1 : fsa_status::kInvalidHandle;
}

FSA_STATUS FtaNotifyAppFilesysChanged(FsaHandle handle, uint32_t container) {
  return FsaRunPublic("FtaNotifyAppFilesysChanged", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    uint8_t details[kFsaEventDetailsSize] = {};
    tag_FSA_CONTAINER ref;
    PopulateContainerContents(&ref, &c, container);
    FsaBytes(details, sizeof details).container(0, ref);
    AIF_SendEventToAllClients(&c, kFsaEmFileSystemChange, details);
    return 1;
  });
}
