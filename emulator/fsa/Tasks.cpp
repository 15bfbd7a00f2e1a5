// FIB 700: the AIF request protocol over the adapter's task table. Request
// data: the request code at 0, its argument at 8. Answer data: the firmware
// word at 0 (0), the AIF status at 4 (1 success, 3 bad command, 4 bad job
// id, 5 job finished, 6 already suspended, 7 already running) and records
// from 8 (FIB byte 40); the header's Size is 40 plus the records' length.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/Events.h"
#include "emulator/fsa/Wire.h"
#include "emulator/machine/Machine.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Part;
using core::Reply;
using nlohmann::json;

enum AifRequest : std::uint32_t {
  kJobList = 100,
  kJobsForContainer = 101,
  kJobsForScsi = 102,
  kJobReport = 103,
  kTerminateJob = 104,
  kSuspendJob = 105,
  kResumeJob = 106,
  kSendApiReport = 107,
  kApiJobUpdate = 109,
  kApiJobFinish = 110,
};

enum AifStatus : std::uint32_t {
  kSuccess = 1,
  kBadCommand = 3,
  kBadJobId = 4,
  kJobFinished = 5,
  kAlreadySuspended = 6,
  kAlreadyRunning = 7,
};

constexpr std::uint32_t kRunning = 102, kSuspended = 101, kAborted = 3, kFinished = 1;
constexpr std::size_t kRecords = 8;  // data offset of the first record (FIB byte 40)
constexpr std::size_t kDescSize = 16, kReportSize = 48;
constexpr std::size_t kMaxDescs = 29, kMaxReports = 9;

bool ended(const Job& j) { return j.status >= 1 && j.status <= 4; }
bool deviceJob(const Job& j) {
  return j.type == 2 || j.type == 3 || j.type == 4 || j.type == 5 || j.type == 7 || j.type == 9;
}
bool containerJob(const Job& j) {
  return (j.type >= 101 && j.type <= 119) || (j.type >= 300 && j.type <= 303);
}

std::uint32_t argument(const Command& c) { return le32(c.request(), 8); }

void answer(Command& c, Reply& r, std::uint32_t status, std::size_t recordBytes) {
  r.data.resize(std::max(r.data.size(), kRecords + recordBytes), 0);
  put32(r.data, 0, 0);
  put32(r.data, 4, status);
  c.replySize = static_cast<std::uint16_t>(kFibHeader + kRecords + recordBytes);
}

const Job* task(const Command& c, std::uint32_t id) {
  for (const Job& j : c.adapter.tasks)
    if (j.id == id) return &j;
  return nullptr;
}

json& mutableTask(Command& c, std::uint32_t id) {
  for (json& t : c.m.mutableDescription()["controllers"][c.index]["tasks"])
    if (t.value("id", 0xFFFFFFFFu) == id) return t;
  throw std::logic_error("the task left the description");
}

// 100: every task's 16-byte descriptor {id, type, object, 0}, at most 29.
void jobList(Command& c, Reply& r) {
  const std::size_t n = std::min(c.adapter.tasks.size(), kMaxDescs);
  r.data.assign(kRecords + n * kDescSize, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const Job& j = c.adapter.tasks[i];
    common::ByteWriter p = common::ByteWriter(r.data).from(kRecords + i * kDescSize);
    put32(p, 0, j.id);
    put32(p, 4, j.type);
    put32(p, 8, j.object);
  }
  answer(c, r, kSuccess, n * kDescSize);
}

// 101 and 102: the progress reports of a container's or a device's tasks, at most 9.
void reportsOf(Command& c, Reply& r, bool (*kind)(const Job&)) {
  std::vector<const Job*> jobs;
  for (const Job& j : c.adapter.tasks)
    if (kind(j) && j.object == argument(c) && jobs.size() < kMaxReports) jobs.push_back(&j);
  r.data.assign(kRecords + jobs.size() * kReportSize, 0);
  for (std::size_t i = 0; i < jobs.size(); ++i)
    putJobReport(common::ByteWriter(r.data).from(kRecords + i * kReportSize), *jobs[i]);
  answer(c, r, kSuccess, jobs.size() * kReportSize);
}
void jobsForContainer(Command& c, Reply& r) { reportsOf(c, r, containerJob); }
void jobsForScsi(Command& c, Reply& r) { reportsOf(c, r, deviceJob); }

// 103: one task's report; a task that ended answers "finished" with it.
void jobReport(Command& c, Reply& r) {
  const Job* j = task(c, argument(c));
  if (j == nullptr) return answer(c, r, kBadJobId, 0);
  r.data.assign(kRecords + kReportSize, 0);
  putJobReport(common::ByteWriter(r.data).from(kRecords), *j);
  answer(c, r, ended(*j) ? kJobFinished : kSuccess, kReportSize);
}

// 104, 105, 106: terminate, suspend, resume.
void changeJob(Command& c, Reply& r, std::uint32_t to) {
  const Job* j = task(c, argument(c));
  if (j == nullptr) return answer(c, r, kBadJobId, 0);
  if (ended(*j)) return answer(c, r, kJobFinished, 0);
  if (to == kSuspended && j->status == kSuspended) return answer(c, r, kAlreadySuspended, 0);
  if (to == kRunning && j->status == kRunning) return answer(c, r, kAlreadyRunning, 0);
  mutableTask(c, j->id)["status"] = to;
  answer(c, r, kSuccess, 0);
}
void terminateJob(Command& c, Reply& r) { changeJob(c, r, kAborted); }
void suspendJob(Command& c, Reply& r) { changeJob(c, r, kSuspended); }
void resumeJob(Command& c, Reply& r) { changeJob(c, r, kRunning); }

// 107: an API report {107, 0, code, 0, 52 detail bytes} goes to every open
// channel of this adapter as an APIReport AIF.
void sendApiReport(Command& c, Reply& r) {
  AifEvent e;
  e.kind = AifEvent::Kind::ApiReport;
  e.code = argument(c);
  const std::size_t n = std::min<std::size_t>(52, c.dataSize > 16 ? c.dataSize - 16 : 0);
  e.details.assign(c.data + 16, c.data + 16 + n);
  const std::vector<std::uint8_t> frame = aifFrame(e);
  for (auto& [handle, queue] : c.session.channels)
    if (c.session.channelAdapter[handle] == c.index) queue.push_back(frame);
  answer(c, r, kSuccess, 0);
}

// 109: a host job's done units {109, 0, id, 0, u64 value}; 110 ends it.
void apiJobUpdate(Command& c, Reply& r) {
  const Job* j = task(c, argument(c));
  if (j == nullptr) return answer(c, r, kBadJobId, 0);
  mutableTask(c, j->id)["done"] = static_cast<std::uint64_t>(le32(c.request(), 16)) |
                                  static_cast<std::uint64_t>(le32(c.request(), 20)) << 32;
  answer(c, r, kSuccess, 0);
}
void apiJobFinish(Command& c, Reply& r) {
  const Job* j = task(c, argument(c));
  if (j == nullptr) return answer(c, r, kBadJobId, 0);
  mutableTask(c, j->id)["status"] = kFinished;
  answer(c, r, kSuccess, 0);
}

void badCommand(Command& c, Reply& r) { answer(c, r, kBadCommand, 0); }

}  // namespace

Rows taskRows() {
  constexpr std::uint32_t fib = kFibAifRequest;
  const Effect tasks = Effect::changes({Part::Tasks});
  return {
      {{fib, kJobList}, "list the jobs", Effect::reads(), jobList},
      {{fib, kJobsForContainer}, "report a container's jobs", Effect::reads(), jobsForContainer},
      {{fib, kJobsForScsi}, "report a device's jobs", Effect::reads(), jobsForScsi},
      {{fib, kJobReport}, "report a job", Effect::reads(), jobReport},
      {{fib, kTerminateJob}, "terminate a job", tasks, terminateJob},
      {{fib, kSuspendJob}, "suspend a job", tasks, suspendJob},
      {{fib, kResumeJob}, "resume a job", tasks, resumeJob},
      {{fib, kSendApiReport}, "pass an API report to the event channels", Effect::reads(),
       sendApiReport},
      {{fib, kApiJobUpdate}, "update a host job", tasks, apiJobUpdate},
      {{fib, kApiJobFinish}, "finish a host job", tasks, apiJobFinish},
      {{fib, core::kAny}, "refuse an AIF request not known", Effect::reads(), badCommand},
  };
}

}  // namespace emulator::fsa
