// Handles, the public-call frame and the interface's mutex.
#include <gtest/gtest.h>

#include <thread>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/HandleTable.h"
#include "velkor/fsa/transport/Mutex.h"

namespace {

using namespace fsatest;

std::unique_ptr<FSAAPI_CONTEXT> context(FSA_ACCESS access = FSA_ACC_READ_ONLY) {
  auto ctx = std::make_unique<FSAAPI_CONTEXT>();
  ctx->accessMode = access;
  ctx->adapterMutex = faos_CreateMutex("KavoWrapperMutexkel0");
  return ctx;
}

TEST(HandleTable, HandlesCountFrom4096AndAreNeverReused) {
  UtilFreeHandleResources();
  const FsaHandle a = UtilCreateHandle(context());
  const FsaHandle b = UtilCreateHandle(context());
  EXPECT_EQ(fsaHandleValue(a), 4096u);
  EXPECT_EQ(fsaHandleValue(b), 4097u);
  UtilDeleteHandle(a);
  const FsaHandle c = UtilCreateHandle(context());
  EXPECT_EQ(fsaHandleValue(c), 4098u);
  EXPECT_EQ(UtilGetContextFromHandle(a), nullptr);
  UtilDeleteHandle(b);
  UtilDeleteHandle(c);
}

TEST(HandleTable, DeletingTheFirstOfThreeKeepsTheOthersReachable) {
  UtilFreeHandleResources();
  std::vector<FSAAPI_CONTEXT*> contexts;
  std::vector<FsaHandle> handles;
  for (int i = 0; i < 3; ++i) {
    auto ctx = context();
    contexts.push_back(ctx.get());
    handles.push_back(UtilCreateHandle(std::move(ctx)));
  }
  UtilDeleteHandle(handles[0]);
  EXPECT_EQ(UtilGetContextFromHandle(handles[0]), nullptr);
  EXPECT_EQ(UtilGetContextFromHandle(handles[1]), contexts[1]);
  EXPECT_EQ(UtilGetContextFromHandle(handles[2]), contexts[2]);
  UtilDeleteHandle(fsaHandleFromValue(99));  // unknown: nothing changes
  EXPECT_EQ(UtilGetContextFromHandle(handles[2]), contexts[2]);
  UtilFreeHandleResources();
}

TEST(HandleTable, LookupsByIndexAndSerial) {
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_READ_ONLY, false, 0x5150);
  const FsaHandle h = adapter.handle();
  FsaHandle out = fsaHandleFromValue(1);
  EXPECT_EQ(FsaGetHandleFromIndex(h, 0, &out), 1);
  EXPECT_EQ(out, h);
  EXPECT_EQ(FsaGetHandleFromIndex(h, 1, &out), 3);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(FsaGetHandleFromSerial(h, 0x5150, &out), 1);
  EXPECT_EQ(out, h);
  EXPECT_EQ(FsaGetHandleFromSerial(h, 0x5151, &out), 3);
  EXPECT_EQ(out, nullptr);
  int index = 7;
  EXPECT_EQ(FsaGetIndexFromSerial(h, 0x5150, &index), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(FsaGetIndexFromSerial(h, 1, &index), 3);
  EXPECT_EQ(index, 0);
  const FsaHandle unknown = fsaHandleFromValue(77);
  EXPECT_EQ(FsaGetHandleFromIndex(unknown, 0, &out), 9);
  EXPECT_EQ(FsaGetHandleFromSerial(unknown, 0x5150, &out), 9);
  EXPECT_EQ(FsaGetIndexFromSerial(unknown, 0x5150, &index), 9);
}

struct FrameRow {
  FSA_ACCESS access;
  FsaAccessRule rule;
  uint32_t paused;
  FSA_STATUS expected;
};

// Lookup 9, the access rule (read 0-6 else 123, write 1/3/6 else 122), then
// the paused flag 129; the body runs only when all pass.
const FrameRow kFrames[] = {
    {0, kFsaReadAccess, 0, 1},   {6, kFsaReadAccess, 0, 1},  {7, kFsaReadAccess, 0, 123},
    {2, kFsaReadAccess, 0, 1},   {2, kFsaWriteAccess, 0, 122}, {7, kFsaWriteAccess, 0, 122},
    {0, kFsaWriteAccess, 0, 122}, {1, kFsaWriteAccess, 0, 1}, {3, kFsaWriteAccess, 0, 1},
    {6, kFsaWriteAccess, 0, 1},  {1, kFsaWriteAccess, 1, 129}, {0, kFsaReadAccess, 1, 129},
    {7, kFsaReadAccess, 1, 123},
};

TEST(PublicFrame, LookupAccessAndPausedChecksInOrder) {
  ScopedFibDriver driver;
  for (const FrameRow& row : kFrames) {
    SCOPED_TRACE(testing::Message() << "access " << row.access << " paused " << row.paused);
    OpenAdapter adapter(row.access);
    adapter.context().pausedFlag = row.paused;
    bool ran = false;
    const FSA_STATUS status = FsaRunPublic("Probe", adapter.handle(), row.rule, [&](FSAAPI_CONTEXT&) {
      ran = true;
      return 1;
    });
    EXPECT_EQ(status, row.expected);
    EXPECT_EQ(ran, row.expected == 1);
    EXPECT_EQ(adapter.context().busyFlag.load(), 0u);
  }
  bool ran = false;
  EXPECT_EQ(FsaRunPublic("Probe", fsaHandleFromValue(5), kFsaReadAccess, [&](FSAAPI_CONTEXT&) {
              ran = true;
              return 1;
            }),
            9);
  EXPECT_FALSE(ran);
}

TEST(PublicFrame, PausedCheckCanBeSkipped) {
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_READ_WRITE);
  adapter.context().pausedFlag = 1;
  EXPECT_EQ(FsaRunPublic("Probe", adapter.handle(), kFsaWriteAccess,
                         [](FSAAPI_CONTEXT&) { return 1; }, FsaPausedCheck::Skip),
            1);
}

TEST(PublicFrame, RaisedStatusBecomesTheResultAndReleasesTheFlag) {
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_READ_WRITE);
  adapter.context().partitionLayoutCache.buffer().assign(64, 1);
  EXPECT_EQ(FsaRunPublic("Probe", adapter.handle(), kFsaWriteAccess, [](FSAAPI_CONTEXT& ctx) {
              EXPECT_EQ(ctx.busyFlag.load(), 1u);
              FsaRaise(37);
              return 1;
            }),
            37);
  EXPECT_EQ(adapter.context().busyFlag.load(), 0u);
  EXPECT_TRUE(adapter.context().partitionLayoutCache.buffer().empty());
}

TEST(PublicFrame, NestedCallDoesNotOwnTheBusyFlag) {
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_READ_WRITE);
  const FsaHandle h = adapter.handle();
  FsaRunPublic("Outer", h, kFsaWriteAccess, [&](FSAAPI_CONTEXT& ctx) {
    EXPECT_EQ(ctx.busyFlag.load(), 1u);
    FsaRunPublic("Inner", h, kFsaReadAccess, [](FSAAPI_CONTEXT& inner) {
      EXPECT_EQ(inner.busyFlag.load(), 1u);
      return 1;
    });
    EXPECT_EQ(ctx.busyFlag.load(), 1u);  // the inner call left it set
    return 1;
  });
  EXPECT_EQ(adapter.context().busyFlag.load(), 0u);
}

TEST(PublicFrame, UtilityModeClearsTheFlagEvenUnderAnOuterCall) {
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_UTILITY);
  const FsaHandle h = adapter.handle();
  FsaRunPublic("Outer", h, kFsaReadAccess, [&](FSAAPI_CONTEXT& ctx) {
    FsaRunPublic("Inner", h, kFsaReadAccess, [](FSAAPI_CONTEXT&) { return 1; });
    EXPECT_EQ(ctx.busyFlag.load(), 0u);
    return 1;
  });
}

TEST(PublicFrame, AdapterMutexIsHeldOnlyForTheClaim) {
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_READ_WRITE);
  FsaRunPublic("Probe", adapter.handle(), kFsaWriteAccess, [&](FSAAPI_CONTEXT& ctx) {
    EXPECT_FALSE(ctx.adapterMutex->heldByCaller());
    return 1;
  });
}

TEST(Mutex, RecursiveForItsHolderAndRefusesOtherReleasers) {
  ScopedFibDriver driver;
  auto m = faos_CreateMutex("test");
  ASSERT_EQ(faos_WaitForAndGetMutex(m.get()), 1);
  ASSERT_EQ(faos_WaitForAndGetMutex(m.get()), 1);
  int otherRelease = -1;
  bool otherSawLocked = false;
  std::thread([&] {
    otherRelease = faos_ReleaseMutex(m.get());
    otherSawLocked = faux_locked(m.get());
  }).join();
  EXPECT_EQ(otherRelease, 0);
  EXPECT_TRUE(otherSawLocked);
  EXPECT_EQ(faos_ReleaseMutex(m.get()), 1);
  std::thread([&] { otherSawLocked = faux_locked(m.get()); }).join();
  EXPECT_TRUE(otherSawLocked);  // still held once
  EXPECT_EQ(faos_ReleaseMutex(m.get()), 1);
  std::thread([&] { otherSawLocked = faux_locked(m.get()); }).join();
  EXPECT_FALSE(otherSawLocked);
  EXPECT_EQ(faos_ReleaseMutex(m.get()), 0);  // free: nothing to release
  EXPECT_EQ(faos_DestroyMutex(m), 1);
  EXPECT_EQ(faos_DestroyMutex(m), 0);
}

TEST(Mutex, AnotherThreadGivesUpAfter2400TriesOnTheClock) {
  ScopedFibDriver driver;
  auto m = faos_CreateMutex("busy");
  ASSERT_EQ(faos_WaitForAndGetMutex(m.get()), 1);
  FSA_STATUS raised = 0;
  std::thread([&] {
    try {
      faos_WaitForAndGetMutex(m.get());
    } catch (const FsaRaised& r) {
      raised = r.status;
    }
  }).join();
  EXPECT_EQ(raised, 486);
  EXPECT_EQ(driver.os().sleptMicros, 2400L * 50 * 1000);
  faos_ReleaseMutex(m.get());
}

}  // namespace
