// The event channel: scripted adapter-initiated FIBs (AIFs) reach every
// channel a run opens, in order and in the layout the readers take.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_events_test {

using Bytes = std::vector<uint8_t>;

using fsa_test::hex;

class Events : public fsa_test::FsaAdapter {};

struct NextRequest {
  uint32_t handle, wait;
  void* buffer;
};

// Scripted events reach every channel a run opens, in order, each channel
// its own copy; a job-progress AIF's Size is 40 + 48 per report.
TEST_F(Events, ScriptedEventsReachEveryChannelInOrder) {
  openFixture();
  nlohmann::json d = nlohmann::json::parse(machine_->description());
  d["controllers"][0]["events"] = nlohmann::json::parse(R"([
      {"kind": "notify", "type": 5, "words": [7, 0, 0], "groupObject": 3, "groupKind": 2},
      {"kind": "jobProgress", "jobs": [
          {"id": 9, "type": 101, "object": 1, "status": 102, "total": 1000, "done": 250},
          {"id": 10, "type": 2, "object": 4, "status": 1, "total": 0, "done": 0}]},
      {"kind": "apiReport", "code": 1234, "details": "aa bb"}])");
  guard_.reset();
  machine_->setDescription(d.dump());
  guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  platform::Os& os = platform::os();
  const int fd = openNode(0);
  uint64_t first = 0, second = 0;
  ASSERT_EQ(os.ioctl(fd, 0x420D0, &first), 0);
  ASSERT_EQ(os.ioctl(fd, 0x420D0, &second), 0);
  ASSERT_NE(first, second);

  auto next = [&](uint64_t handle, Bytes* aif) {
    aif->assign(512, 0xEE);
    NextRequest req{static_cast<uint32_t>(handle), 0, aif->data()};
    return os.ioctl(fd, 0x420D4, &req);
  };
  Bytes aif;
  ASSERT_EQ(next(first, &aif), 0);
  EXPECT_EQ(fsa_test::le32(&aif[32]), 1u) << "EventNotify";
  EXPECT_EQ(fsa_test::le32(&aif[40]), 5u);
  EXPECT_EQ(fsa_test::le32(&aif[44]), 7u);
  EXPECT_EQ(fsa_test::le32(&aif[40 + 124]), 3u);
  EXPECT_EQ(fsa_test::le32(&aif[40 + 132]), 2u);

  ASSERT_EQ(next(first, &aif), 0);
  EXPECT_EQ(fsa_test::le32(&aif[32]), 2u) << "JobProgress";
  EXPECT_EQ(aif[8] | aif[9] << 8, 40 + 2 * 48) << "Size counts from FIB byte 0";
  EXPECT_EQ(Bytes(aif.begin() + 40, aif.begin() + 88),
            hex("09 00 00 00 65 00 00 00 01 00 00 00 00 00 00 00 66 00 00 00 00 00 00 00 "
                               "e8 03 00 00 00 00 00 00 fa 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
  EXPECT_EQ(fsa_test::le32(&aif[88]), 10u) << "the second report";

  ASSERT_EQ(next(first, &aif), 0);
  EXPECT_EQ(fsa_test::le32(&aif[32]), 3u) << "APIReport";
  EXPECT_EQ(fsa_test::le32(&aif[40]), 1234u);
  EXPECT_EQ(Bytes(aif.begin() + 48, aif.begin() + 51), hex("aa bb 00"));

  errno = 0;
  EXPECT_EQ(next(first, &aif), -1);
  EXPECT_EQ(errno, EAGAIN) << "the first channel's queue is drained";
  ASSERT_EQ(next(second, &aif), 0);
  EXPECT_EQ(fsa_test::le32(&aif[32]), 1u) << "the second channel has its own copy";
}

}  // namespace fsa_events_test
