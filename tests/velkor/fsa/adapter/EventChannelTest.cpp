// The event channel and the event thread against the emulated driver: the
// thread's start and its time-out on the virtual clock, delivery to the
// general callback, the poll (order, the closed channel and its reopening,
// a buffer too small), and nothing left running or open after a close.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "tests/velkor/fsa/adapter/EventMachine.h"
#include "velkor/fsa/adapter/EventDelivery.h"
#include "velkor/fsa/adapter/Tasks.h"

namespace {

using namespace fsa_events;

struct Delivered {
  std::atomic<int> calls{0};
  std::atomic<uint32_t> lastCode{0};
  std::atomic<uint32_t> lastContainer{0xFFFFFFFF};
};

int record(uint64_t, uint32_t code, const void* details, void* data) {
  auto* d = static_cast<Delivered*>(data);
  if (code == 0x80) {
    uint32_t number = 0;
    std::memcpy(&number, details, 4);
    d->lastContainer = number;
  }
  d->lastCode = code;
  ++d->calls;
  return 1;
}

class EventChannel : public EventMachine {};

TEST_F(EventChannel, ThreadStartsReadsAndEndsWithTheClose) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, true), 1);
  EXPECT_EQ(count("ioctl 0x420D0"), 1u);  // the thread's own channel
  ASSERT_NE(context()->eventState, nullptr);
  EXPECT_EQ(fsaEventState(*context()).threadActive.load(), 1u);

  // An event sent to every reader reaches the thread and the callback.
  Delivered d;
  ASSERT_EQ(FsaRegisterGeneralCallback(h_, 0x80, record, &d), 1);
  ASSERT_EQ(FtaNotifyAppFilesysChanged(h_, 0), 1);
  ASSERT_TRUE(eventually([&] { return d.calls.load() == 1; }));
  EXPECT_EQ(d.lastCode.load(), 0x80u);
  EXPECT_EQ(d.lastContainer.load(), 0u);

  ASSERT_EQ(FsaCloseAdapter(h_), 1);
  h_ = nullptr;
  EXPECT_EQ(count("ioctl 0x420D8"), 1u);  // the channel is closed, the thread joined
}

TEST_F(EventChannel, OpenFailsWith490WhenTheThreadCannotStartInFiveSeconds) {
  load([](json& a) { a["ioctlFailures"] = json::array({{{"command", "ioctl 0x420D0"}, {"errno", "EIO"}}}); });
  const int64_t before = nowMs();
  EXPECT_EQ(open(FSA_ACC_READ_ONLY, true), 490);
  h_ = nullptr;
  const int64_t waited = nowMs() - before;
  EXPECT_GE(waited, 5000);   // the whole start time-out, on the virtual clock
  EXPECT_LT(waited, 60000);  // and not much more (the open's own reads)
  // Nothing is left: the adapter opens again (without the thread).
  EXPECT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
}

TEST_F(EventChannel, PollReturnsScriptedEventsInOrderThenNoneQueued) {
  load([](json& a) {
    a["events"] = json::array({notify(3), notify(206),
                               {{"kind", "jobProgress"},
                                {"jobs", json::array({{{"id", 9}, {"type", 106}, {"object", 1}, {"status", 102},
                                                       {"total", 1000}, {"done", 250}},
                                                      {{"id", 10}, {"type", 3}, {"object", 3}, {"status", 1}}})}}});
  });
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  tag_FSA_EVENT e;
  ASSERT_EQ(FsaPollForEvent(h_, sizeof e, &e), 1);
  EXPECT_EQ(e.code, 0x4u);
  EXPECT_EQ(e.time, 0u);
  ASSERT_EQ(FsaPollForEvent(h_, sizeof e, &e), 1);
  EXPECT_EQ(e.code, 0x80000000u);
  EXPECT_EQ(fsaBytes(e.details, 320).u32(0), 1u);
  EXPECT_EQ(fsaBytes(e.details, 320).u32(4), 206u);
  // A polled job-progress frame gives its first report only.
  ASSERT_EQ(FsaPollForEvent(h_, sizeof e, &e), 1);
  EXPECT_EQ(e.code, 0x8000u);
  FSA_TASK_INFO info;
  std::memcpy(&info, e.details, sizeof info);
  EXPECT_EQ(info.taskId, 9u);
  EXPECT_EQ(info.progress, 250u);
  EXPECT_EQ(FsaPollForEvent(h_, sizeof e, &e), 336);
}

TEST_F(EventChannel, ABufferTooSmallIsRefusedBeforeAnEventIsTaken) {
  load([](json& a) { a["events"] = json::array({notify(3)}); });
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  tag_FSA_EVENT e;
  EXPECT_EQ(FsaPollForEvent(h_, sizeof e - 1, &e), 5);
  ASSERT_EQ(FsaPollForEvent(h_, sizeof e, &e), 1);  // not lost
  EXPECT_EQ(e.code, 0x4u);
}

TEST_F(EventChannel, AChannelTheDriverNoLongerKnowsIsReportedAndReopened) {
  load([](json& a) {
    a["events"] = json::array({notify(3)});
    a["ioctlFailures"] = json::array({{{"command", "ioctl 0x420D4"}, {"count", 1}, {"errno", "EINVAL"}}});
  });
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  tag_FSA_EVENT e;
  EXPECT_EQ(FsaPollForEvent(h_, sizeof e, &e), 611);
  EXPECT_EQ(count("ioctl 0x420D0"), 2u);  // opened, then opened again
  ASSERT_EQ(FsaPollForEvent(h_, sizeof e, &e), 1);
  EXPECT_EQ(e.code, 0x4u);
  EXPECT_EQ(FsaPollForEvent(h_, sizeof e, &e), 336);
}

TEST_F(EventChannel, ARefusedChannelIsTheTransportsStatusNotAnEmptyQueue) {
  load([](json& a) { a["ioctlFailures"] = json::array({{{"command", "ioctl 0x420D0"}, {"errno", "EIO"}}}); });
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  tag_FSA_EVENT e;
  EXPECT_EQ(FsaPollForEvent(h_, sizeof e, &e), 479);
}

TEST_F(EventChannel, AnEmptyNonWaitingReadCostsAboutOneHundredFiftyMilliseconds) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  tag_FSA_EVENT e;
  ASSERT_EQ(FsaPollForEvent(h_, sizeof e, &e), 336);  // opens the channel
  const int64_t before = nowMs();
  EXPECT_EQ(FsaPollForEvent(h_, sizeof e, &e), 336);
  const int64_t took = nowMs() - before;
  EXPECT_GE(took, 150);
  EXPECT_LT(took, 200);
}

}  // namespace
