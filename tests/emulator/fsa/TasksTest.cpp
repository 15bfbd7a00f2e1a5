// The AIF request protocol (FIB 700) over the fixture's tasks: 9 a RAID-5
// rebuild of container 1 (running, 250 of 1000), 10 a verify of device 3
// (running), 11 a mirror rebuild (suspended). Answers: firmware word at
// FIB 32, AIF status at 36, records from 40, Size = 40 + the records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_tasks_test {

using Bytes = std::vector<uint8_t>;
using fsa_test::le32;
using fsa_test::putLe;

using fsa_test::hex;

class Tasks : public fsa_test::FsaAdapter {
 protected:
  void SetUp() override {
    openFixture();
    fd_ = openNode(0);
  }
  Bytes request(uint32_t code, uint32_t argument = 0) {
    Bytes f = fsa_test::fib(700, 72);
    putLe(&f[32], code, 4);
    putLe(&f[40], argument, 4);
    EXPECT_EQ(send(fd_, f), 0);
    return f;
  }
  static uint32_t status(const Bytes& f) { return le32(&f[36]); }
  static uint16_t size(const Bytes& f) { return static_cast<uint16_t>(f[8] | f[9] << 8); }
  int fd_ = -1;
};

TEST_F(Tasks, ListsAndReportsCarryTheirSizeFromFibByteZero) {
  const Bytes list = request(100);
  EXPECT_EQ(le32(&list[32]), 0u);
  EXPECT_EQ(status(list), 1u);
  EXPECT_EQ(size(list), 40 + 3 * 16);
  EXPECT_EQ(Bytes(list.begin() + 40, list.begin() + 88),
            hex("09 00 00 00 6a 00 00 00 01 00 00 00 00 00 00 00 "
                "0a 00 00 00 03 00 00 00 03 00 00 00 00 00 00 00 "
                "0b 00 00 00 6e 00 00 00 00 00 00 00 00 00 00 00"));

  const Bytes container = request(101, 1);
  EXPECT_EQ(size(container), 40 + 48);
  EXPECT_EQ(Bytes(container.begin() + 40, container.begin() + 88),
            hex("09 00 00 00 6a 00 00 00 01 00 00 00 00 00 00 00 66 00 00 00 00 00 00 00 "
                "e8 03 00 00 00 00 00 00 fa 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
  EXPECT_EQ(size(request(101, 0)), 40 + 48) << "container 0: the mirror rebuild";
  EXPECT_EQ(size(request(101, 3)), 40) << "no job on container 3";
  const Bytes device = request(102, 3);
  EXPECT_EQ(size(device), 40 + 48);
  EXPECT_EQ(le32(&device[40]), 10u);

  const Bytes report = request(103, 9);
  EXPECT_EQ(status(report), 1u);
  EXPECT_EQ(le32(&report[40 + 32]), 250u) << "done units";
  const Bytes unknown = request(103, 77);
  EXPECT_EQ(status(unknown), 4u) << "bad job id";
  EXPECT_EQ(size(unknown), 40);
  EXPECT_EQ(status(request(99)), 3u) << "bad command";
}

TEST_F(Tasks, SuspendResumeAndTerminateFollowTheJobsState) {
  const struct {
    uint32_t code, task, status;
  } steps[] = {
      {105, 9, 1}, {105, 9, 6}, {106, 9, 1}, {106, 9, 7}, {106, 11, 1},
      {104, 9, 1}, {104, 9, 5}, {105, 9, 5}, {103, 9, 5}, {104, 77, 4},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.code) + " on task " + std::to_string(s.task));
    EXPECT_EQ(status(request(s.code, s.task)), s.status);
  }
  const nlohmann::json d = nlohmann::json::parse(machine_->description());
  EXPECT_EQ(d["controllers"][0]["tasks"][0]["status"], 3) << "9 aborted";
  EXPECT_EQ(d["controllers"][0]["tasks"][2]["status"], 102) << "11 running again";
}

TEST_F(Tasks, AnApiReportReachesEveryOpenChannelOfTheAdapter) {
  platform::Os& os = platform::os();
  uint64_t channel = 0;
  ASSERT_EQ(os.ioctl(fd_, 0x420D0, &channel), 0);
  Bytes f = fsa_test::fib(700, 68);
  putLe(&f[32], 107, 4);
  putLe(&f[40], 4321, 4);
  for (int i = 0; i < 52; ++i) f[48 + i] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(send(fd_, f), 0);
  EXPECT_EQ(status(f), 1u);

  Bytes aif(512, 0);
  struct {
    uint32_t handle, wait;
    void* buffer;
  } next{static_cast<uint32_t>(channel), 0, aif.data()};
  ASSERT_EQ(os.ioctl(fd_, 0x420D4, &next), 0);
  EXPECT_EQ(le32(&aif[32]), 3u) << "APIReport";
  EXPECT_EQ(le32(&aif[40]), 4321u);
  EXPECT_EQ(aif[48], 1);
  EXPECT_EQ(aif[48 + 51], 52);
  EXPECT_EQ(aif[48 + 52], 0) << "52 detail bytes";
}

}  // namespace fsa_tasks_test
