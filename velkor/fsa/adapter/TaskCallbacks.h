// Tasks (the firmware's jobs) as the interface describes them: the task
// descriptor and task information records, the job-type table, the
// conversion of the firmware's job descriptors and progress reports, and
// the per-adapter callback manager that job-progress events drive (progress
// callbacks and the wait for a task's end).
//
// Offers: FSA_TASK_DESCRIPTOR, FSA_TASK_INFO, the task states,
// fsaTaskFunction, fsaTaskFunctionName, fsaTaskState, CB_JobDescToTaskDesc,
// CB_JobPRToTaskInfo, CTaskCallbackManager, fsaTaskCallbacks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "velkor/fsa/adapter/Semaphore.h"
#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/transport/FsaStatus.h"

class FSAAPI_CONTEXT;

struct FSA_TASK_DESCRIPTOR {
  uint32_t taskId = 0;
  uint32_t function = 0;
  FSA_STORAGE_DEVICE device;
  tag_FSA_CONTAINER container;
  uint32_t adapterSerial = 0;
};
static_assert(sizeof(FSA_TASK_DESCRIPTOR) == 76);

struct FSA_TASK_INFO {
  uint32_t taskId = 0;
  uint32_t function = 0;
  FSA_STORAGE_DEVICE device;
  tag_FSA_CONTAINER container;
  uint32_t notSet = 0;
  uint32_t state = 0;
  uint32_t progress = 0;  // tenths of a percent
  uint32_t specific1 = 0;
  uint32_t specific2 = 0;
  uint32_t adapterSerial = 0;
};
static_assert(sizeof(FSA_TASK_INFO) == 96);

inline constexpr uint32_t kTaskRunning = 0;
inline constexpr uint32_t kTaskSuspended = 1;
inline constexpr uint32_t kTaskFinished = 2;
inline constexpr uint32_t kTaskFailed = 3;
inline constexpr uint32_t kTaskAborted = 4;
inline constexpr uint32_t kTaskUnknown = 5;

inline constexpr uint32_t kTaskFunctionUnknown = 20;
inline constexpr uint32_t kTaskFunctionCopyback = 22;

enum class FsaJobKind { Device, Container, Adapter, Unknown };
// The task function of a job type, and what kind of object the job has.
uint32_t fsaTaskFunction(uint32_t jobType, FsaJobKind* kind);
// "FSA_TF_SD_ZERO" ... by function code; nullptr above 31.
const char* fsaTaskFunctionName(uint32_t function);
// Job status (report offset 16) to task state.
uint32_t fsaTaskState(uint32_t jobStatus);

// desc: a 16-byte job descriptor.
void CB_JobDescToTaskDesc(FSAAPI_CONTEXT* context, const uint8_t* desc, FSA_TASK_DESCRIPTOR* out);
// report: a 48-byte progress report.
void CB_JobPRToTaskInfo(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, const uint8_t* report,
                        FSA_TASK_INFO* out);

// callback(code, info, data): code 1 progress, 99 the last call.
using FSA_TASK_CALLBACK = void (*)(uint32_t code, const FSA_TASK_INFO* info, void* data);

class CTaskCallbackManager {
 public:
  struct ProgressCallbackInfo {
    uint32_t taskId;
    FSA_TASK_CALLBACK callback;
    uint32_t granularity;
    uint32_t lastProgress;
    void* data;
  };

  CTaskCallbackManager();

  void AddCallback(const ProgressCallbackInfo& entry);
  void RemoveCallback(uint32_t taskId);
  // From a report or a given task information; true when a callback ran.
  bool DoCallback(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, const uint8_t* report,
                  const FSA_TASK_INFO* info);
  // Waits until the task is no longer running: 1 when it ended (finished,
  // failed or aborted), 112 when it is suspended (it will not end by
  // itself), the details' status when they cannot be read, 490 after a
  // day on the platform clock. The firmware is asked again every 5 s and
  // after every wake, so a wake that belongs to an earlier wait, or no
  // event thread at all, never ends the wait on a running task.
  FSA_STATUS WaitForTaskFinish(FSAAPI_CONTEXT* context, uint32_t taskId);

  size_t entryCount() const;
  CSemaHandle& finishSemaphore() { return finish_; }
  // The task a wait is waiting for (0: none).
  uint32_t awaitedTaskId() const { return awaited_; }
  void setAwaitedTaskId(uint32_t id) { awaited_ = id; }

  static constexpr uint32_t kRecheckMs = 5000;
  static constexpr uint64_t kWaitLimitMs = 24ull * 3600 * 1000;

 private:
  mutable std::recursive_mutex mutex_;
  std::vector<ProgressCallbackInfo> entries_;
  CSemaHandle finish_;
  std::atomic<uint32_t> awaited_{0};
};

CTaskCallbackManager& fsaTaskCallbacks(FSAAPI_CONTEXT& context);
