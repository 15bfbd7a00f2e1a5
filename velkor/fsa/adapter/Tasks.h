// The public task calls: list, details, suspend / resume / terminate, wait,
// progress callbacks, and the host application's own jobs. All speak the
// AIF request protocol (FIB 700).
//
// Offers: FsaGetTaskList, FsaGetTaskDetails, FsaTask, FsaWaitForTaskComplete,
// FsaGetTaskProgress, FtaUpdateJob, FtaFinishJob, FtaNotifyFormatComplete,
// FtaNotifyAppFilesysChanged and the AIF_GetTaskListFor... calls.
#pragma once

#include <cstdint>

#include "velkor/fsa/adapter/TaskCallbacks.h"
#include "velkor/fsa/transport/Context.h"

inline constexpr unsigned kMaxTaskDescriptors = 29;

// Each returns the number of tasks; out (29 descriptors) may be null.
unsigned AIF_GetTaskListForScsi(FSAAPI_CONTEXT* context, uint32_t deviceId, FSA_TASK_DESCRIPTOR* out);
unsigned AIF_GetTaskListForContainer(FSAAPI_CONTEXT* context, uint32_t number, FSA_TASK_DESCRIPTOR* out);
unsigned AIF_GetTaskListForAll(FSAAPI_CONTEXT* context, FSA_TASK_DESCRIPTOR* out);
// Answers: progress reports (48 bytes) or job descriptors (16 bytes) from
// FIB byte 40, counted by the header's Size (from FIB byte 0).
unsigned AIF_TranslatePRResponseFIB(FSAAPI_CONTEXT* context, const uint8_t* fib, FSA_TASK_DESCRIPTOR* out);
unsigned AIF_TranslateJDResponseFIB(FSAAPI_CONTEXT* context, const uint8_t* fib, FSA_TASK_DESCRIPTOR* out);
// Request 103: 1 and the task's information, 100 for a task not known,
// 111 for one already finished.
FSA_STATUS AIF_GetTaskDetails(FSAAPI_CONTEXT* context, uint32_t taskId, FSA_TASK_INFO* info);
void AIF_FillinTaskDescriptor(FSAAPI_CONTEXT* context, FSA_TASK_DESCRIPTOR* descriptors, unsigned count);

FSA_STATUS FsaGetTaskList(FsaHandle handle, const FSA_STORAGE_DEVICE* device, const tag_FSA_CONTAINER* container,
                          FSA_TASK_DESCRIPTOR* buffer, unsigned* count, unsigned bufferSize);
FSA_STATUS FsaGetTaskDetails(FsaHandle handle, uint32_t taskId, FSA_TASK_INFO* info);
// action: 0 suspend, 1 resume, 2 terminate.
FSA_STATUS FsaTask(FsaHandle handle, uint32_t taskId, uint32_t action);
FSA_STATUS FsaWaitForTaskComplete(FsaHandle handle, uint32_t taskId, const tag_FSA_CONTAINER* container,
                                  const FSA_STORAGE_DEVICE* device);
FSA_STATUS FsaGetTaskProgress(FsaHandle handle, uint32_t taskId, uint32_t granularity, FSA_TASK_CALLBACK callback,
                              void* data);
int FtaUpdateJob(FsaHandle handle, uint32_t jobId, uint64_t value);
int FtaFinishJob(FsaHandle handle, uint32_t jobId, uint32_t reason);
FSA_STATUS FtaNotifyFormatComplete(FsaHandle handle, char driveLetter);
FSA_STATUS FtaNotifyAppFilesysChanged(FsaHandle handle, uint32_t container);
