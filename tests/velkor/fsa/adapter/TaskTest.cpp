// Tasks against the emulated task table: lists from answers whose Size
// counts from FIB byte 0, details and progress, control, the bounded waits
// (a suspended task's wait ends; a stale post does not end a later wait),
// and the progress callbacks' granularity.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/velkor/fsa/adapter/EventMachine.h"
#include "velkor/fsa/adapter/EventDelivery.h"
#include "velkor/fsa/adapter/Tasks.h"

namespace {

using namespace fsa_events;

// The healthy adapter's table: 9 a RAID-5 rebuild of container 1 (running,
// 250 of 1000), 10 a verify of device 3 (running), 11 a mirror rebuild of
// container 0 (suspended).
class Tasks : public EventMachine {};

std::vector<uint8_t> report(uint32_t id, uint32_t type, uint32_t status, uint64_t total, uint64_t done) {
  std::vector<uint8_t> r(48, 0);
  FsaBytes b(r.data(), r.size());
  b.put32(0, id);
  b.put32(4, type);
  b.put32(16, status);
  std::memcpy(r.data() + 24, &total, 8);
  std::memcpy(r.data() + 32, &done, 8);
  return r;
}

TEST_F(Tasks, ListsFromBothAnswerKinds) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  unsigned n = 0;
  ASSERT_EQ(FsaGetTaskList(h_, nullptr, nullptr, nullptr, &n, 0), 1);
  EXPECT_EQ(n, 3u);  // job descriptors: Size 40 + 3 x 16

  FSA_TASK_DESCRIPTOR one[1];
  EXPECT_EQ(FsaGetTaskList(h_, nullptr, nullptr, one, &n, sizeof one), 5);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(one[0].taskId, 9u);
  EXPECT_EQ(one[0].function, 8u);  // R5 rebuild
  EXPECT_EQ(one[0].container.number, 1u);
  EXPECT_EQ(one[0].adapterSerial, context()->adapterSerial);

  tag_FSA_CONTAINER c;
  c.number = 1;
  FSA_TASK_DESCRIPTOR list[29];
  ASSERT_EQ(FsaGetTaskList(h_, nullptr, &c, list, &n, sizeof list), 1);
  ASSERT_EQ(n, 1u);  // progress reports: Size 40 + 48
  EXPECT_EQ(list[0].taskId, 9u);

  FSA_STORAGE_DEVICE d;
  EXPECT_EQ(FsaGetTaskList(h_, &d, &c, list, &n, sizeof list), 7);
}

TEST(TaskAnswers, CountsComeFromTheSizeFieldAsALengthFromByteZero) {
  struct Case {
    uint16_t size;
    unsigned descriptors, reports;
  } cases[] = {
      {40, 0, 0}, {55, 0, 0}, {56, 1, 0}, {87, 2, 0}, {88, 3, 1}, {40 + 3 * 48, 9, 3},
      {512, 29, 9},      // a full frame
      {0xFFFF, 29, 9},   // never past the frame
      {480, 27, 9},
  };
  for (const Case& c : cases) {
    uint8_t fib[512] = {};
    FsaBytes(fib, sizeof fib).put16(8, c.size);
    EXPECT_EQ(AIF_TranslateJDResponseFIB(nullptr, fib, nullptr), c.descriptors) << c.size;
    EXPECT_EQ(AIF_TranslatePRResponseFIB(nullptr, fib, nullptr), c.reports) << c.size;
    EXPECT_EQ(aifReportCount(fib), c.reports) << c.size;
  }
}

TEST_F(Tasks, ProgressFromTheReport) {
  load([](json& a) { a["tasks"].push_back({{"id", 12}, {"type", 101}, {"object", 0}, {"status", 102}}); });
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  struct Case {
    uint32_t status;
    uint64_t total, done;
    uint32_t state, progress;
  } cases[] = {
      {102, 1000, 250, 0, 250}, {102, 0, 5, 0, 0},     {2, 10, 1, 2, 1000}, {1, 0, 0, 2, 1000},
      {101, 8, 4, 1, 500},      {3, 1, 1, 4, 1000},    {4, 1, 0, 3, 0},     {77, 1, 1, 5, 1000},
      {102, 3, 1, 0, 333},      {102, 1ull << 62, 1ull << 61, 0, 500},
  };
  for (const Case& c : cases) {
    FSA_TASK_INFO info;
    const std::vector<uint8_t> r = report(12, 101, c.status, c.total, c.done);
    CB_JobPRToTaskInfo(context(), nullptr, r.data(), &info);
    EXPECT_EQ(info.state, c.state) << c.status;
    EXPECT_EQ(info.progress, c.progress) << c.status << " " << c.done << "/" << c.total;
    EXPECT_EQ(info.function, 3u);
  }
  FSA_TASK_INFO info;
  ASSERT_EQ(FsaGetTaskDetails(h_, 9, &info), 1);
  EXPECT_EQ(info.progress, 250u);
  EXPECT_EQ(info.state, 0u);
  EXPECT_EQ(FsaGetTaskDetails(h_, 99, &info), 100);
}

TEST_F(Tasks, ControlAnswersAndTheFirmwareChanges) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_WRITE, false), 1);
  EXPECT_EQ(FsaTask(h_, 10, 0), 155);  // a drive task
  EXPECT_EQ(FsaTask(h_, 9, 3), 92);
  EXPECT_EQ(FsaTask(h_, 11, 0), 112);  // already suspended
  EXPECT_EQ(FsaTask(h_, 9, 1), 113);   // already running
  EXPECT_EQ(FsaTask(h_, 99, 0), 100);
  ASSERT_EQ(FsaTask(h_, 9, 0), 1);
  FSA_TASK_INFO info;
  ASSERT_EQ(FsaGetTaskDetails(h_, 9, &info), 1);
  EXPECT_EQ(info.state, 1u);
  ASSERT_EQ(FsaTask(h_, 9, 2), 1);
  EXPECT_EQ(FsaGetTaskDetails(h_, 9, &info), 111);
}

TEST_F(Tasks, ControlNeedsWriteAccess) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  EXPECT_EQ(FsaTask(h_, 9, 0), 122);
}

TEST_F(Tasks, ASuspendedTasksWaitEnds) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  EXPECT_EQ(FsaWaitForTaskComplete(h_, 11, nullptr, nullptr), 112);
}

TEST_F(Tasks, AFinishedTasksWaitReturnsAtOnce) {
  load([](json& a) { a["tasks"][0]["status"] = 1; });
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  const int64_t before = nowMs();
  EXPECT_EQ(FsaWaitForTaskComplete(h_, 9, nullptr, nullptr), 1);
  EXPECT_LT(nowMs() - before, 1000);
}

TEST_F(Tasks, AStalePostDoesNotEndALaterWait) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  CTaskCallbackManager& tasks = fsaTaskCallbacks(*context());
  // An earlier wait for 11 left, and 11's final report came after it ended.
  tasks.setAwaitedTaskId(11);
  const std::vector<uint8_t> done = report(11, 110, 1, 800, 800);
  tasks.DoCallback(context(), nullptr, done.data(), nullptr);
  ASSERT_EQ(tasks.finishSemaphore().Count(), 1);
  tasks.setAwaitedTaskId(0);
  // The firmware says 11 is suspended: the wait must say so, not "finished".
  EXPECT_EQ(FsaWaitForTaskComplete(h_, 11, nullptr, nullptr), 112);
  EXPECT_EQ(tasks.finishSemaphore().Count(), 0);
}

TEST_F(Tasks, ObjectWaitsAndBadCombinations) {
  load([](json& a) { a["tasks"] = json::array({{{"id", 5}, {"type", 101}, {"object", 2}, {"status", 101}}}); });
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  tag_FSA_CONTAINER c;
  c.number = 3;
  EXPECT_EQ(FsaWaitForTaskComplete(h_, 0, &c, nullptr), 1);  // no task on it
  c.number = 2;
  EXPECT_EQ(FsaWaitForTaskComplete(h_, 0, &c, nullptr), 112);
  FSA_STORAGE_DEVICE d;
  EXPECT_EQ(FsaWaitForTaskComplete(h_, 0, &c, &d), 7);
  EXPECT_EQ(FsaWaitForTaskComplete(h_, 0, nullptr, nullptr), 7);
}

std::vector<std::pair<uint32_t, uint32_t>> calls;
void remember(uint32_t code, const FSA_TASK_INFO* info, void*) { calls.emplace_back(code, info->progress); }

TEST_F(Tasks, ProgressCallbacksFollowTheirGranularity) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  calls.clear();
  CTaskCallbackManager& tasks = fsaTaskCallbacks(*context());
  tasks.AddCallback({9, remember, 100, 0, nullptr});
  for (uint64_t done : {50, 100, 150, 199, 200, 330}) {
    const std::vector<uint8_t> r = report(9, 106, 102, 1000, done);
    tasks.DoCallback(context(), nullptr, r.data(), nullptr);
  }
  const std::vector<uint8_t> other = report(10, 3, 102, 1000, 900);
  tasks.DoCallback(context(), nullptr, other.data(), nullptr);
  const std::vector<uint8_t> last = report(9, 106, 1, 1000, 400);
  tasks.DoCallback(context(), nullptr, last.data(), nullptr);
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{1, 100}, {1, 200}, {1, 330}, {99, 1000}};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(tasks.entryCount(), 0u);
}

TEST_F(Tasks, ThreeReportsInOneFrameMakeThreeCallbacksInOrder) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  calls.clear();
  fsaTaskCallbacks(*context()).AddCallback({0, remember, 0, 0, nullptr});
  uint8_t fib[512] = {};
  FsaBytes f(fib, sizeof fib);
  f.put16(8, 40 + 3 * 48);
  f.put32(32, 2);
  for (uint32_t i = 0; i < 3; ++i) {
    const std::vector<uint8_t> r = report(20 + i, 400, 102, 10, i + 1);
    std::memcpy(fib + 40 + 48 * i, r.data(), r.size());
  }
  AIF_ParseAndProcessFib(context(), nullptr, fib);
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{1, 100}, {1, 200}, {1, 300}};
  EXPECT_EQ(calls, expected);
}

}  // namespace
