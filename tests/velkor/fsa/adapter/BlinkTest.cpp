// The drive blink manager against the emulated firmware: three reads a tick,
// the drive's entry gone when its worker ends (also a worker that cannot
// read the block count), a second call that only resets the count, an
// unknown drive refused, and the close joining every worker.
#include <gtest/gtest.h>

#include "tests/velkor/fsa/adapter/EventMachine.h"
#include "velkor/fsa/adapter/BlinkManager.h"

namespace {

using namespace fsa_events;
using fsa_emulated::at;

class Blink : public EventMachine {};

TEST_F(Blink, FiveSecondsAreFifteenReadsThenTheDriveLeavesTheList) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  FSA_BLINK_MANAGER& blink = fsaBlinkManager(*context());
  ASSERT_EQ(blink.BlinkDrive(context(), at(0, 0), 5), 1);
  blink.JoinWorkers();
  EXPECT_EQ(count("device 6"), 1u);  // one worker
  EXPECT_EQ(count("ct 90"), 15u);
  EXPECT_FALSE(blink.IsDriveBlinking(at(0, 0)));
  EXPECT_EQ(blink.WorkerCount(), 0);
}

TEST_F(Blink, AWorkerThatCannotReadTheBlockCountLeavesTheList) {
  load([](json& a) { a["drives"][0]["blocks"] = 0; });
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  FSA_BLINK_MANAGER& blink = fsaBlinkManager(*context());
  ASSERT_EQ(blink.BlinkDrive(context(), at(0, 0), FSA_BLINK_MANAGER::kForever), 1);
  blink.JoinWorkers();  // it ended at once
  EXPECT_FALSE(blink.IsDriveBlinking(at(0, 0)));
  EXPECT_EQ(blink.WorkerCount(), 0);
  EXPECT_EQ(count("ct 90"), 0u);
}

TEST_F(Blink, AnUnknownDriveIsRefusedAndNothingStarts) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  FSA_BLINK_MANAGER& blink = fsaBlinkManager(*context());
  FSA_STATUS raised = 1;
  try {
    blink.BlinkDrive(context(), at(1, 15), 5);
  } catch (const FsaRaised& r) {
    raised = r.status;
  }
  EXPECT_NE(raised, 1);
  EXPECT_FALSE(blink.IsDriveBlinking(at(1, 15)));
  EXPECT_EQ(blink.WorkerCount(), 0);
}

TEST_F(Blink, ZeroStopsADriveBlinkingUntilStoppedAndTheCloseJoinsTheRest) {
  load();
  ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  FSA_BLINK_MANAGER& blink = fsaBlinkManager(*context());
  ASSERT_EQ(blink.BlinkDrive(context(), at(0, 0), FSA_BLINK_MANAGER::kForever), 1);
  ASSERT_EQ(blink.BlinkDrive(context(), at(0, 1), FSA_BLINK_MANAGER::kForever), 1);
  EXPECT_TRUE(blink.IsDriveBlinking(at(0, 1)));
  ASSERT_EQ(blink.BlinkDrive(context(), at(0, 0), 0), 1);  // no second worker: the count only changes
  ASSERT_TRUE(eventually([&] { return !blink.IsDriveBlinking(at(0, 0)); }));
  EXPECT_TRUE(blink.IsDriveBlinking(at(0, 1)));
  // The close ends the other worker and joins it.
  ASSERT_EQ(FsaCloseAdapter(h_), 1);
  h_ = nullptr;
}

}  // namespace
