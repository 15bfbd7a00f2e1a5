#include "velkor/fsa/adapter/TaskCallbacks.h"

#include <cstring>

#include "velkor/fsa/adapter/AdapterEvents.h"
#include "velkor/fsa/adapter/EventDelivery.h"
#include "velkor/fsa/adapter/Tasks.h"
#include "velkor/fsa/transport/OsServices.h"
#include "velkor/fsa/transport/Trace.h"

namespace {

struct JobRow {
  uint32_t jobType;
  uint32_t function;
  FsaJobKind kind;
};
constexpr JobRow kJobTypes[] = {
    {2, 0, FsaJobKind::Device},       {3, 1, FsaJobKind::Device},       {4, 2, FsaJobKind::Device},
    {5, 12, FsaJobKind::Device},      {7, 28, FsaJobKind::Device},      {9, 31, FsaJobKind::Device},
    {101, 3, FsaJobKind::Container},  {102, 4, FsaJobKind::Container},  {103, 5, FsaJobKind::Container},
    {105, 7, FsaJobKind::Container},  {106, 8, FsaJobKind::Container},  {107, 9, FsaJobKind::Container},
    {108, 14, FsaJobKind::Container}, {110, 17, FsaJobKind::Container}, {111, 20, FsaJobKind::Container},
    {112, 22, FsaJobKind::Container}, {113, 23, FsaJobKind::Container}, {114, 24, FsaJobKind::Container},
    {115, 25, FsaJobKind::Container}, {116, 26, FsaJobKind::Container}, {117, 27, FsaJobKind::Container},
    {118, 29, FsaJobKind::Container}, {119, 30, FsaJobKind::Container}, {300, 15, FsaJobKind::Container},
    {301, 16, FsaJobKind::Container}, {302, 18, FsaJobKind::Container}, {303, 21, FsaJobKind::Container},
    {400, 19, FsaJobKind::Adapter},
};

constexpr const char* kFunctionNames[32] = {
    "FSA_TF_SD_ZERO",          "FSA_TF_SD_VERIFY",          "FSA_TF_SD_EXERCISE",
    "FSA_TF_CTR_ZERO",         "FSA_TF_CTR_COPY",           "FSA_TF_CTR_MCREATE",
    "FSA_TF_RESERVED1",        "FSA_TF_CTR_MSCRUB",         "FSA_TF_CTR_R5REBUILD",
    "FSA_TF_CTR_R5SCRUB",      "FSA_TF_RESERVED2",          "FSA_TF_RESERVED3",
    "FSA_TF_SD_VERIFY_REPLACE", "FSA_TF_RESERVED4",         "FSA_TF_CTR_MORPH",
    "FSA_TF_CTR_FORMAT_NTFS",  "FSA_TF_CTR_FORMAT_FAT",     "FSA_TF_CTR_MREBUILD",
    "FSA_TF_CTR_UPDATE_SNAPSHOT", "FSA_TF_ADAPTER_VERIFY",  "FSA_TF_UNKNOWN",
    "FSA_TF_CTR_FORMAT_FAT32", "FSA_TF_CTR_COPYBACK",       "FSA_TF_CTR_R5EECOMPACT",
    "FSA_TF_CTR_R5EEEXPAND",   "FSA_TF_CTR_R6REBUILD",      "FSA_TF_CTR_R6SCRUB",
    "FSA_TF_CTR_SS_BACKUP",    "FSA_TF_SD_SECURE_ERASE",    "FSA_TF_CTR_QUICKSTOW_FLUSH",
    "FSA_TF_CTR_QUICKSTOW_VERIFY", "FSA_TF_SD_ATA_SECURE_ERASE",
};

}  // namespace

uint32_t fsaTaskFunction(uint32_t jobType, FsaJobKind* kind) {
  for (const JobRow& row : kJobTypes) {
    if (row.jobType == jobType) {
      if (kind != nullptr) *kind = row.kind;
      return row.function;
    }
  }
  if (kind != nullptr) *kind = FsaJobKind::Unknown;
  return kTaskFunctionUnknown;
}

const char* fsaTaskFunctionName(uint32_t function) { return function < 32 ? kFunctionNames[function] : nullptr; }

uint32_t fsaTaskState(uint32_t status) {
  switch (status) {
    case 1:
    case 2: return kTaskFinished;
    case 3: return kTaskAborted;
    case 4: return kTaskFailed;
    case 5: return 6;
    case 6: return 7;
    case 101: return kTaskSuspended;
    case 102: return kTaskRunning;
    default: return kTaskUnknown;
  }
}

void CB_JobDescToTaskDesc(FSAAPI_CONTEXT* context, const uint8_t* desc, FSA_TASK_DESCRIPTOR* out) {
  const FsaBytes d = fsaBytes(desc, 16);
  *out = FSA_TASK_DESCRIPTOR{};
  out->function = kTaskFunctionUnknown;
  out->device.storageDeviceType = 1;
  out->container.number = kFsaNoContainer;
  out->taskId = d.u32(0);
  FsaJobKind kind = FsaJobKind::Unknown;
  out->function = fsaTaskFunction(d.u32(4), &kind);
  if (kind == FsaJobKind::Device) {
    out->device = fsaDeviceRecord(context, d.u32(8));
  } else if (kind == FsaJobKind::Container) {
    PopulateContainerContents(&out->container, context, d.u32(8));
  }
}

void CB_JobPRToTaskInfo(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, const uint8_t* report, FSA_TASK_INFO* out) {
  FSAAPI_CONTEXT* from = lookup != nullptr ? lookup : context;
  const FsaBytes r = fsaBytes(report, kAifJobReportSize);
  *out = FSA_TASK_INFO{};
  const uint64_t total = r.u64(24), done = r.u64(32);
  // Wide arithmetic: done x 1000 passes 64 bits for counts above 2^54.
  out->progress = total == 0 ? 0
                             : static_cast<uint32_t>(static_cast<unsigned __int128>(done) * 1000u / total);
  out->specific1 = r.u32(40);
  out->specific2 = r.u32(44);
  out->adapterSerial = from->adapterSerial;
  FSA_TASK_DESCRIPTOR desc;
  CB_JobDescToTaskDesc(from, report, &desc);
  out->taskId = desc.taskId;
  out->function = desc.function;
  out->device = desc.device;
  out->container = desc.container;
  const uint32_t status = r.u32(16);
  out->state = fsaTaskState(status);
  if (status == 1 || status == 2) out->progress = 1000;
}

CTaskCallbackManager::CTaskCallbackManager() = default;

void CTaskCallbackManager::AddCallback(const ProgressCallbackInfo& entry) {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  entries_.push_back(entry);
}

void CTaskCallbackManager::RemoveCallback(uint32_t taskId) {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  if (taskId == 0) {
    entries_.clear();
    return;
  }
  for (size_t i = 0; i < entries_.size();) {
    if (entries_[i].taskId == taskId) {
      entries_[i] = entries_.back();
      entries_.pop_back();
    } else {
      ++i;
    }
  }
}

size_t CTaskCallbackManager::entryCount() const {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  return entries_.size();
}

bool CTaskCallbackManager::DoCallback(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, const uint8_t* report,
                                      const FSA_TASK_INFO* given) {
  FSA_TASK_INFO info;
  if (report != nullptr) {
    CB_JobPRToTaskInfo(context, lookup, report, &info);
  } else if (given != nullptr) {
    info = *given;
  } else {
    return false;
  }
  if (info.state >= kTaskFinished && info.taskId == awaited_) finish_.SetSemaphore();
  bool called = false;
  std::lock_guard<std::recursive_mutex> g(mutex_);
  for (size_t i = 0; i < entries_.size(); ++i) {
    ProgressCallbackInfo& e = entries_[i];
    if (e.taskId != 0 && e.taskId != info.taskId) continue;
    FsaApiEntryExit trace("callback-from-FsaGetTaskProgress");
    if (e.taskId == 0) {
      e.callback(1, &info, e.data);
    } else if (info.state < kTaskFinished) {
      if (info.progress < e.lastProgress + e.granularity) continue;
      e.callback(1, &info, e.data);
    } else {
      e.callback(99, &info, e.data);
      called = true;
      RemoveCallback(info.taskId);
      break;
    }
    e.lastProgress = info.progress;
    called = true;
  }
  return called;
}

FSA_STATUS CTaskCallbackManager::WaitForTaskFinish(FSAAPI_CONTEXT* context, uint32_t taskId) {
  finish_.ResetSemaphore();
  // A post left by an earlier task's end must not end this wait.
  finish_.Drain();
  awaited_ = taskId;
  struct Clear {
    std::atomic<uint32_t>& id;
    ~Clear() { id = 0; }
  } clear{awaited_};
  uint64_t waited = 0;
  for (;;) {
    FSA_TASK_INFO info;
    const FSA_STATUS details = AIF_GetTaskDetails(context, taskId, &info);
    if (details == 111) return 1;  // already finished
    if (details != 1) return details;
    if (info.state >= kTaskFinished) return 1;
    if (info.state == kTaskSuspended) return 112;
    if (waited >= kWaitLimitMs) return FSA_STS_UX_SEMA_WAIT;
    try {
      finish_.WaitForSemaphore(kRecheckMs);
    } catch (const FsaRaised&) {
    }
    // Asked again whether woken or not: the firmware has the last word.
    waited += kRecheckMs;
  }
}

CTaskCallbackManager& fsaTaskCallbacks(FSAAPI_CONTEXT& context) {
  FsaEventState& state = fsaEventState(context);
  if (!state.tasks) state.tasks = std::make_unique<CTaskCallbackManager>();
  return *state.tasks;
}
