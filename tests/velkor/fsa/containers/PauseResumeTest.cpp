// Pausing and resuming adapter I/O.
#include <gtest/gtest.h>

#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/PauseResume.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

using namespace fsatest;

// The firmware: FIB 704 answers the paused word; container commands 65 and
// 66 answer their statuses. sentCodes lists 704 and the container codes.
struct PausingFirmware {
  bool paused = false;
  int unpauseAfterPolls = -1;  // after a release: polls until running again
  uint32_t pauseStatus = 173;
  uint32_t releaseStatus = 174;
  std::vector<uint32_t> sentCodes;
  std::vector<uint32_t> pauseParams;

  int answer(uint8_t* b) {
    uint16_t command = static_cast<uint16_t>(b[4] | b[5] << 8);
    if (command == 704) {
      sentCodes.push_back(704);
      if (unpauseAfterPolls == 0) paused = false;
      if (unpauseAfterPolls > 0) --unpauseAfterPolls;
      put32(b, 32, paused ? 1 : 0);
      return 0;
    }
    uint32_t code = 0;
    std::memcpy(&code, b + 36, 4);
    sentCodes.push_back(code);
    if (code == 65) {
      for (size_t off : {40, 44, 48}) {
        uint32_t v = 0;
        std::memcpy(&v, b + off, 4);
        pauseParams.push_back(v);
      }
    }
    put32(b, 32, 0);
    put32(b, 40, code == 65 ? pauseStatus : releaseStatus);
    return 0;
  }
};

struct Fixture {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_WRITE};
  PausingFirmware firmware;
  Fixture() {
    driver.os().script = [this](unsigned long, uint8_t* b, size_t) { return firmware.answer(b); };
  }
};

TEST(PauseResume, PauseSetsTheFlagAndLaterCallsAnswer129) {
  Fixture f;
  EXPECT_EQ(FsaPauseResumeIo(f.adapter.handle(), 30), 1);
  EXPECT_EQ(f.firmware.sentCodes, (std::vector<uint32_t>{704, 65}));
  EXPECT_EQ(f.firmware.pauseParams, (std::vector<uint32_t>{30, 0, 0}));
  EXPECT_EQ(f.adapter.context().pausedFlag.load(), 1u);
  EXPECT_EQ(FsaRunPublic("Probe", f.adapter.handle(), kFsaReadAccess,
                         [](FSAAPI_CONTEXT&) { return 1; }),
            129);
}

TEST(PauseResume, NegativeSecondsMeanTheLargestNumber) {
  Fixture f;
  EXPECT_EQ(FsaPauseResumeIo(f.adapter.handle(), -1), 1);
  EXPECT_EQ(f.firmware.pauseParams.at(0), 0x7FFFFFFFu);
}

TEST(PauseResume, PausingAPausedAdapterGives129AndSendsNoPause) {
  Fixture f;
  f.firmware.paused = true;
  EXPECT_EQ(FsaPauseResumeIo(f.adapter.handle(), 30), 129);
  EXPECT_EQ(f.firmware.sentCodes, (std::vector<uint32_t>{704}));
}

TEST(PauseResume, ARefusedPauseLeavesNoPausedFlag) {
  for (uint32_t refusal : {432u, 5u}) {
    Fixture f;
    f.firmware.pauseStatus = refusal;
    EXPECT_EQ(FsaPauseResumeIo(f.adapter.handle(), 30), refusal == 432 ? 669 : 115);
    EXPECT_EQ(f.adapter.context().pausedFlag.load(), 0u);
  }
}

TEST(PauseResume, ResumeReleasesAndWaitsOnTheClock) {
  Fixture f;
  f.firmware.paused = true;
  f.firmware.unpauseAfterPolls = 2;
  f.adapter.context().pausedFlag = 1;
  EXPECT_EQ(FsaPauseResumeIo(f.adapter.handle(), 0), 1);
  // The opening poll, the release, then two polls 2500 ms apart.
  EXPECT_EQ(f.firmware.sentCodes, (std::vector<uint32_t>{704, 66, 704, 704}));
  EXPECT_EQ(f.driver.os().sleptMicros, 2L * 2500 * 1000);
  EXPECT_EQ(f.adapter.context().pausedFlag.load(), 0u);
}

TEST(PauseResume, ResumeThatNeverEndsGives116After48Rounds) {
  Fixture f;
  f.firmware.paused = true;
  EXPECT_EQ(FsaPauseResumeIo(f.adapter.handle(), 0), 116);
  EXPECT_EQ(f.driver.os().sleptMicros, 48L * 2500 * 1000);
}

TEST(PauseResume, ResumingARunningAdapterSendsNothingMore) {
  Fixture f;
  f.adapter.context().pausedFlag = 1;
  EXPECT_EQ(FsaPauseResumeIo(f.adapter.handle(), 0), 1);
  EXPECT_EQ(f.firmware.sentCodes, (std::vector<uint32_t>{704}));
  EXPECT_EQ(f.adapter.context().pausedFlag.load(), 0u);
}

TEST(PauseResume, ReleaseStatuses) {
  for (uint32_t status : {174u, 175u, 9u}) {
    Fixture f;
    f.firmware.paused = true;
    f.firmware.releaseStatus = status;
    f.firmware.unpauseAfterPolls = 1;
    EXPECT_EQ(FsaPauseResumeIo(f.adapter.handle(), 0), status == 9 ? 116 : 1) << status;
    EXPECT_EQ(f.adapter.context().containerCacheStale.load(), status == 175) << status;
  }
}

TEST(PauseResume, NeedsWriteAccess) {
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_READ_ONLY);
  EXPECT_EQ(FsaPauseResumeIo(adapter.handle(), 30), 122);
  EXPECT_TRUE(driver.os().calls.empty());
}

}  // namespace
