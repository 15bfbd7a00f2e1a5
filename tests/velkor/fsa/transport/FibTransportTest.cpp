// Sending FIBs: the ioctl numbers, the header fields the transport rewrites,
// the public raw send's frame and the large transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/transport/FsaIoctls.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

using namespace fsatest;

struct IoctlRow {
  unsigned long number;
  const char* name;
};

// The driver's request numbers as the interface lists them.
const IoctlRow kIoctls[] = {
    {0x42008, "FSACTL_SENDFIB"},
    {0x42168, "FSACTL_SEND_LARGE_FIB"},
    {0x4204C, "FSACTL_SEND_RAW_SRB"},
    {0x420EC, "FSACTL_MINIPORT_REV_CHECK"},
    {0x4211C, "FSACTL_GET_PCI_INFO"},
    {0x42164, "FSACTL_GET_VERSION_STATUS"},
    {0x42198, "FSACTL_GET_HBA_INFO"},
    {0x420D0, "FSACTL_OPEN_GET_ADAPTER_FIB"},
    {0x420D4, "FSACTL_GET_NEXT_ADAPTER_FIB"},
    {0x420D8, "FSACTL_CLOSE_GET_ADAPTER_FIB"},
    {0x163, "FSACTL_DELETE_DISK"},
    {0x173, "FSACTL_QUERY_DISK"},
};

TEST(FsaIoctls, OneTableOfNumbersAndNames) {
  size_t rows = 0;
  const FsaIoctl* table = fsaIoctlTable(&rows);
  ASSERT_EQ(rows, std::size(kIoctls));
  for (size_t i = 0; i < rows; ++i) {
    EXPECT_EQ(table[i].number, kIoctls[i].number) << i;
    EXPECT_STREQ(table[i].name, kIoctls[i].name) << i;
    EXPECT_STREQ(FsaIoctlName(kIoctls[i].number), kIoctls[i].name);
  }
  EXPECT_STREQ(FsaIoctlName(0x42009), "unknown ioctl");
}

struct HeaderRow {
  unsigned size;
  unsigned long request;
  uint32_t callerXferState;
  uint8_t callerStructType;
  uint16_t callerSenderSize;
  uint32_t callerSenderData;
};

// Whatever the caller put there, the transport sends transfer state
// 0x100001, structure type 1, sender data 0 and sender size = the FIB size;
// the command and the Size field go as the caller set them.
const HeaderRow kHeaders[] = {
    {512, 0x42008, 0x21, 1, 0, 0},
    {512, 0x42008, 1, 7, 2048, 0xDEADBEEF},
    {2048, 0x42168, 0x21, 0, 512, 5},
    {2048, 0x42168, 0xFFFFFFFF, 0xFF, 0xFFFF, 0xFFFFFFFF},
};

TEST(FibTransport, HeaderRewrittenAndIoctlChosenBySize) {
  for (const HeaderRow& row : kHeaders) {
    SCOPED_TRACE(row.size);
    ScopedFibDriver driver;
    OpenAdapter adapter;
    Fib fib(row.size);
    fib.setXferState(row.callerXferState);
    fib.setCommand(703);
    fib.setStructType(row.callerStructType);
    fib.setSizeField(4);
    fib.setSenderSize(row.callerSenderSize);
    fib.setSenderData(row.callerSenderData);
    fib.setU32(12, 0);
    fib.setDataU32(0, 0x11223344);
    ASSERT_EQ(FsaInternalSendReceiveFib(&adapter.context(), fib, 0, row.size), 1);
    ASSERT_EQ(driver.os().calls.size(), 1u);
    const IoctlCall& call = driver.os().calls[0];
    EXPECT_EQ(call.request, row.request);
    ASSERT_EQ(call.bytes.size(), row.size);
    EXPECT_EQ(le32(call.bytes, 0), 0x100001u);
    EXPECT_EQ(le16(call.bytes, 4), 703);
    EXPECT_EQ(call.bytes[6], 1);
    EXPECT_EQ(le16(call.bytes, 8), 4);
    EXPECT_EQ(le16(call.bytes, 10), row.size);
    EXPECT_EQ(le32(call.bytes, 20), 0u);
    EXPECT_EQ(le32(call.bytes, 32), 0x11223344u);
  }
}

TEST(FibTransport, ReplyIsReadFromTheSameBuffer) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  driver.os().script = [](unsigned long, uint8_t* b, size_t) {
    put32(b, 32, 7);
    return 0;
  };
  Fib fib = Fib::request(704, 4);
  ASSERT_EQ(FsaInternalSendReceiveFib(&adapter.context(), fib, 1), 1);
  EXPECT_EQ(fib.dataU32(0), 7u);
}

TEST(FibTransport, FailedIoctlGives479RaisedOnlyWhenAsked) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  driver.os().script = [](unsigned long, uint8_t*, size_t) {
    errno = EIO;
    return -1;
  };
  Fib fib = Fib::request(703, 4);
  EXPECT_EQ(FsaInternalSendReceiveFib(&adapter.context(), fib, 0), 479);
  try {
    FsaInternalSendReceiveFib(&adapter.context(), fib, 1);
    ADD_FAILURE() << "not raised";
  } catch (const FsaRaised& raised) {
    EXPECT_EQ(raised.status, 479);
  }
}

struct RawSendRow {
  FSA_ACCESS access;
  FSA_STATUS expected;
};

// The public raw send accepts access modes 1, 2, 3 and 6.
const RawSendRow kRawSend[] = {
    {0, 124}, {1, 1}, {2, 1}, {3, 1}, {4, 124}, {5, 124}, {6, 1}, {7, 124}, {9, 124},
};

TEST(FibTransport, PublicRawSendFrame) {
  for (const RawSendRow& row : kRawSend) {
    SCOPED_TRACE(row.access);
    ScopedFibDriver driver;
    OpenAdapter adapter(row.access);
    Fib fib = Fib::request(703, 4, 2048);
    EXPECT_EQ(FsaSendReceiveFib(adapter.handle(), fib), row.expected);
    EXPECT_EQ(driver.os().calls.size(), row.expected == 1 ? 1u : 0u);
    if (!driver.os().calls.empty()) {
      EXPECT_EQ(driver.os().calls[0].request, FSACTL_SENDFIB);
    }
  }
  ScopedFibDriver driver;
  Fib fib = Fib::request(703, 4);
  EXPECT_EQ(FsaSendReceiveFib(fsaHandleFromValue(1), fib), 9);
  OpenAdapter paused;
  paused.context().pausedFlag = 1;
  EXPECT_EQ(FsaSendReceiveFib(paused.handle(), fib), 129);
  EXPECT_TRUE(driver.os().calls.empty());
}

TEST(LargeTransfer, CrcHasInitialValueZeroAndNoFinalInversion) {
  EXPECT_EQ(FsaLargeTransferCrc("abc", 3), 0xCA6598D0u);
  EXPECT_EQ(FsaLargeTransferCrc("", 0), 0u);
}

struct PieceReply {
  uint32_t status;
  uint32_t transferId;
};

struct LargeRow {
  const char* name;
  unsigned length;
  std::vector<PieceReply> replies;
  FSA_STATUS expected;
  size_t piecesSent;
};

const LargeRow kLarge[] = {
    {"1996 bytes: one piece", 1996, {{0, 77}}, 1, 1},
    {"1997 bytes: two pieces", 1997, {{0, 77}, {0, 0}}, 1, 2},
    {"piece status 6 in the last piece is accepted", 1997, {{0, 77}, {6, 0}}, 1, 2},
    {"piece status 6 before the last gives 7", 1997, {{6, 77}, {0, 0}}, 7, 1},
    {"piece status 5 gives 7", 1996, {{5, 77}}, 7, 1},
    {"piece status 5 in the last piece gives 7", 4000, {{0, 9}, {0, 0}, {5, 0}}, 7, 3},
    {"nothing to send", 0, {}, 1, 0},
};

TEST(LargeTransfer, PiecesPhasesIdsAndRefusals) {
  for (const LargeRow& row : kLarge) {
    SCOPED_TRACE(row.name);
    ScopedFibDriver driver;
    OpenAdapter adapter;
    adapter.context().supplementFeatureBits = 0x20000;
    size_t next = 0;
    driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
      const PieceReply r = next < row.replies.size() ? row.replies[next] : PieceReply{0, 0};
      ++next;
      put32(b, 32, r.status);
      put32(b, 36, r.transferId);
      return 0;
    };
    std::vector<uint8_t> payload(row.length);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7 + 1);
    EXPECT_EQ(FsaInternalSendReceiveFibWithLargeTransfer(&adapter.context(), 908, payload.data(),
                                                         row.length, nullptr, nullptr),
              row.expected);
    const auto& calls = driver.os().calls;
    ASSERT_EQ(calls.size(), row.piecesSent);
    for (size_t i = 0; i < calls.size(); ++i) {
      const auto& b = calls[i].bytes;
      EXPECT_EQ(calls[i].request, FSACTL_SEND_LARGE_FIB);
      EXPECT_EQ(le16(b, 4), 907);
      EXPECT_EQ(le16(b, 8), 2016);
      EXPECT_EQ(le16(b, 10), 2048);
      EXPECT_EQ(le32(b, 32), 908u);
      EXPECT_EQ(le16(b, 36), i == 0 ? 1 : 2);
      EXPECT_EQ(le16(b, 38), i);
      EXPECT_EQ(le32(b, 40), row.length);
      EXPECT_EQ(le32(b, 44), i == 0 ? 0u : row.replies[0].transferId);
      const size_t n = std::min<size_t>(1996, row.length - i * 1996);
      EXPECT_EQ(le32(b, 48), FsaLargeTransferCrc(payload.data() + i * 1996, n));
      EXPECT_TRUE(std::equal(payload.begin() + i * 1996, payload.begin() + i * 1996 + n,
                             b.begin() + 52));
    }
  }
}

TEST(LargeTransfer, NeedsTheLargeTransferFeature) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  uint8_t byte = 1;
  EXPECT_EQ(FsaInternalSendReceiveFibWithLargeTransfer(&adapter.context(), 908, &byte, 1, nullptr,
                                                       nullptr),
            31);
  EXPECT_TRUE(driver.os().calls.empty());
}

TEST(LargeTransfer, ReplyCopiedUpToTheLastPiecesLength) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  adapter.context().supplementFeatureBits = 0x20000;
  driver.os().script = [](unsigned long, uint8_t* b, size_t) {
    for (size_t i = 32; i < 2048; ++i) b[i] = static_cast<uint8_t>(i);
    put32(b, 32, 0);
    return 0;
  };
  std::vector<uint8_t> payload(2000, 0x55);  // pieces of 1996 and 4 bytes
  std::vector<uint8_t> out(100, 0xEE);
  unsigned outLength = 100;
  ASSERT_EQ(FsaInternalSendReceiveFibWithLargeTransfer(&adapter.context(), 908, payload.data(),
                                                       2000, out.data(), &outLength),
            1);
  EXPECT_EQ(outLength, 4u);
  EXPECT_EQ(out[0], 0);  // the piece status word
  EXPECT_EQ(out[4], 0);  // zeroed beyond the copied bytes
  EXPECT_EQ(out[99], 0);
}

TEST(FibTransport, DeviceDriverCallIsNotOnThisSystem) {
  EXPECT_EQ(FsaInternalDeviceDriverCall(nullptr, 0, nullptr, 0, nullptr, 0, nullptr), 514);
}

}  // namespace
