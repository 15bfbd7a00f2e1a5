// Drive error tables, dead-drive log, internal logs and the console log
// against a scripted driver: what each call asks for and how it sizes what
// it reads.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/ControllerLogReads.h"

namespace log_reads_test {

using namespace fsatest;

struct Frame {
  uint16_t command;
  uint32_t vm, code, p1, p2, p3, capacity;
};

// Answers container commands (VM 2 and 21) through `answer`, which fills the
// command status, answer words and data (from FIB 64) of the frame.
struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<Frame> frames;
  std::function<void(const Frame&, uint8_t*)> answer;
  Driver() {
    adapter.context().supplementFeatureBits = 0x10;
    adapter.context().adapterInfoOptions = 0x10000;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t) {
      Frame f{};
      std::memcpy(&f.command, b + 4, 2);
      std::memcpy(&f.vm, b + 32, 4);
      std::memcpy(&f.code, b + 36, 4);
      std::memcpy(&f.p1, b + 40, 4);
      std::memcpy(&f.p2, b + 44, 4);
      std::memcpy(&f.p3, b + 48, 4);
      std::memcpy(&f.capacity, b + 60, 4);
      frames.push_back(f);
      put32(b, 32, 0);
      put32(b, 52, 0xFFFFFFFF);
      if (answer) answer(f, b);
      return 0;
    };
  }
};

TEST(ControllerLogReads, CountedTablesReadWhatFits) {
  Driver d;
  d.answer = [](const Frame& f, uint8_t* b) {
    if (f.code == 2) put32(b, 64, 8);
    if (f.code == 3)
      for (uint32_t i = 0; i < std::min<uint32_t>(f.capacity & 0x7FFFFFFF, 96); ++i) b[64 + i] = static_cast<uint8_t>(i);
  };
  std::vector<uint8_t> entries(5 * 12, 0xEE);
  uint32_t count = 5;
  ASSERT_EQ(FsaGetDriveErrorTable(d.adapter.handle(), &count, entries.data()), 1);
  EXPECT_EQ(count, 5u);
  ASSERT_EQ(d.frames.size(), 2u);
  EXPECT_EQ(d.frames[0].vm, 21u);
  EXPECT_EQ(d.frames[1].code, 3u);
  EXPECT_EQ(d.frames[1].capacity & 0x7FFFFFFF, 60u) << "five 12-byte entries";
  EXPECT_EQ(entries[59], 59);
  count = 0;
  ASSERT_EQ(FsaGetDriveErrorTable(d.adapter.handle(), &count, entries.data()), 1);
  EXPECT_EQ(count, 8u) << "a count of 0 asks for the controller's count";
  EXPECT_EQ(FsaGetDriveErrorTable(d.adapter.handle(), nullptr, nullptr), 7);
}

TEST(ControllerLogReads, DeadDriveLogSizes) {
  struct Case {
    uint16_t version;
    uint32_t headerCount, count6;
    bool buffer;
    uint32_t length;
    FSA_STATUS status;
    uint32_t lengthOut;
  } cases[] = {
      {1, 3, 0, false, 1000, 5, 168},  // a size query
      {1, 3, 0, true, 100, 5, 168},    // too small
      {0, 0, 2, true, 112, 1, 112},    // the count from code 6
      {2, 9, 0, true, 40, 1, 40},      // no size check
  };
  for (const Case& c : cases) {
    Driver d;
    d.answer = [&](const Frame& f, uint8_t* b) {
      if (f.code == 7) {
        put32(b, 64, c.headerCount);
        std::memcpy(b + 64 + 16, &c.version, 2);
      }
      if (f.code == 6) put32(b, 64, c.count6);
    };
    std::vector<uint8_t> header(32, 0), entries(256, 0);
    uint32_t length = c.length;
    EXPECT_EQ(FsaGetDeadDriveLog2(d.adapter.handle(), header.data(), c.buffer ? entries.data() : nullptr, &length),
              c.status)
        << c.version;
    EXPECT_EQ(length, c.lengthOut) << c.version;
    if (c.status == 1) {
      EXPECT_EQ(d.frames.back().code, 8u);
      EXPECT_EQ(d.frames.back().capacity & 0x7FFFFFFF, c.length) << "read with the caller's length";
    }
  }
}

TEST(ControllerLogReads, ClearKeysAndFeatureTests) {
  EXPECT_EQ(FsaDriveErrorKey(0x7FFFFFFF, 3), 0u);
  EXPECT_EQ(FsaDriveErrorKey(0x1FF, 3), (255u << 16) | 3);
  Driver d;
  ASSERT_EQ(FsaClearDriveErrorTable(d.adapter.handle(), 0x1FF, 3, 2), 1);
  EXPECT_EQ(d.frames.back().code, 1u);
  EXPECT_EQ(d.frames.back().p1, (255u << 16) | 3);
  EXPECT_EQ(d.frames.back().p2, 2u);
  OpenAdapter readOnly(FSA_ACC_READ_ONLY);
  readOnly.context().supplementFeatureBits = 0x10;
  EXPECT_EQ(FsaClearDeadDriveLog(readOnly.handle()), 122);
  EXPECT_EQ(FsaResetNvramEventLog(readOnly.handle()), 122);
  d.adapter.context().supplementFeatureBits = 0;
  EXPECT_EQ(FsaClearDeadDriveLog(d.adapter.handle()), 31);
}

TEST(ControllerLogReads, TheConsoleInPiecesOf432) {
  Driver d;
  d.answer = [](const Frame& f, uint8_t* b) {
    put32(b, 40, 150);
    put32(b, 44, f.p2 + f.p3);
    put32(b, 48, f.p3);
    for (uint32_t i = 0; i < f.p3; ++i) b[64 + i] = i % 50 == 0 ? '\r' : 'x';
  };
  std::vector<uint8_t> buffer(1000, 0xAA);
  ASSERT_EQ(FsaReadVelkConsoleData(d.adapter.handle(), 7, 1000, buffer.data()), 1);
  ASSERT_EQ(d.frames.size(), 3u);
  EXPECT_EQ(d.frames[0].p2, 7u);
  EXPECT_EQ(d.frames[1].p2, 7u + 432) << "the position word goes on";
  EXPECT_EQ(buffer[0], ' ') << "carriage returns become blanks";
  EXPECT_EQ(buffer[999], 'x');

  Driver empty;
  empty.answer = [](const Frame&, uint8_t* b) {
    put32(b, 40, 150);
    put32(b, 48, 0);
  };
  EXPECT_EQ(FsaReadVelkConsoleData(empty.adapter.handle(), 0, 1000, buffer.data()), 1);
  EXPECT_EQ(empty.frames.size(), 1u) << "a piece of nothing ends the read";
}

TEST(ControllerLogReads, InternalLogDataInlineAndInconsistent) {
  Driver d;
  d.answer = [](const Frame&, uint8_t* b) {
    put32(b, 34, 5);  // inline length at data 2
    std::memcpy(b + 32 + 17, "hello", 5);
  };
  std::vector<uint8_t> buffer(16, 0);
  ASSERT_EQ(FsaGetControllerInternalLogData(d.adapter.handle(), 3, buffer.data(), 16), 1);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 5), "hello");
  EXPECT_EQ(d.frames[0].command, 912);
  EXPECT_EQ(FsaGetControllerInternalLogData(d.adapter.handle(), 3, buffer.data(), 4), 5);
  d.answer = [](const Frame&, uint8_t* b) {
    b[32 + 6] = 1;     // pieces
    put32(b, 45, 0);   // total 0
  };
  EXPECT_EQ(FsaGetControllerInternalLogData(d.adapter.handle(), 3, buffer.data(), 16), kFsaInternalLogInconsistent);
  d.answer = [](const Frame&, uint8_t*) {};
  EXPECT_EQ(FsaGetControllerInternalLogData(d.adapter.handle(), 3, buffer.data(), 16), 6) << "no inline data";
}

}  // namespace log_reads_test
