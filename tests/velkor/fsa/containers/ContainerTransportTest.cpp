// The container-command transport: one row per case of its answer handling.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerTransport.h"

namespace {

using namespace fsatest;

// One firmware answer, written over the request from FIB offset 32. Data
// bytes are the answer's own bytes: byte k of the whole answer is k % 251.
struct Answer {
  uint32_t vmStatus = 0;
  int echo = -1;  // -1: the request's command code
  uint32_t status = 0;
  uint32_t w1 = 0;
  uint32_t w2 = 0;
  uint32_t w3 = 0xFFFFFFFF;
  uint32_t pieceSize = 0;
  uint32_t dataFrom = 0;   // offset in the whole answer of this FIB's data
  uint32_t dataBytes = 0;  // bytes of data in this FIB
};

// What the driver received. Continuation and stop requests keep the words
// the previous answer left in the FIB (so a stop's piece word is that
// answer's piece-size word).
struct Sent {
  unsigned long request;
  uint16_t sizeField;
  uint32_t code;
  uint32_t transferHandle;
  uint32_t pieceIndex;
};

struct Row {
  const char* name;
  bool largeFibs;
  unsigned payload;      // request payload length
  unsigned answerLength;
  std::vector<Answer> answers;
  FSA_STATUS expected;
  std::vector<Sent> sent;
  uint32_t firstWord;    // what the first result pointer holds afterwards
  uint32_t answerBytes;  // bytes of the answer buffer expected to hold answer data
};

constexpr uint32_t H = 0x77;
constexpr unsigned long S = FSACTL_SENDFIB;
constexpr unsigned long L = FSACTL_SEND_LARGE_FIB;

const Row kRows[] = {
    {"single answer", false, 0, 100, {{0, -1, 218, 5, 6, 0xFFFFFFFF, 0, 0, 100}}, 1,
     {{S, 480, 4, 0xFFFFFFFF, 0}}, 218, 100},
    {"single answer cut at the caller's buffer", false, 0, 40, {{0, -1, 218, 0, 0, 0xFFFFFFFF, 0, 0, 448}}, 1,
     {{S, 480, 4, 0xFFFFFFFF, 0}}, 218, 40},
    {"single answer cut at sender size minus 64 (448)", false, 0, 600,
     {{0, -1, 218, 0, 0, 0xFFFFFFFF, 0, 0, 448}}, 1, {{S, 480, 4, 0xFFFFFFFF, 0}}, 218, 448},
    {"200: 1000 bytes in pieces of 400, no stop", false, 0, 1000,
     {{0, -1, 200, 1000, 218, H, 400, 0, 400}, {0, 83, 0, 0, 0, 0, 0, 400, 400}, {0, 83, 0, 0, 0, 0, 0, 800, 200}},
     1, {{S, 480, 4, 0xFFFFFFFF, 0}, {S, 480, 83, H, 1}, {S, 480, 83, H, 2}}, 218, 1000},
    {"200: piece size capped at 448 on 512-byte FIBs", false, 0, 1000,
     {{0, -1, 200, 1000, 218, H, 2000, 0, 448}, {0, 83, 0, 0, 0, 0, 0, 448, 448}, {0, 83, 0, 0, 0, 0, 0, 896, 104}},
     1, {{S, 480, 4, 0xFFFFFFFF, 0}, {S, 480, 83, H, 1}, {S, 480, 83, H, 2}}, 218, 1000},
    {"200: piece size capped at 1984 on 2048-byte FIBs", true, 0, 3000,
     {{0, -1, 200, 3000, 218, H, 4000, 0, 1984}, {0, 83, 0, 0, 0, 0, 0, 1984, 1016}},
     1, {{L, 2016, 4, 0xFFFFFFFF, 0}, {L, 2016, 83, H, 1}}, 218, 3000},
    {"201: pieces of 432 on 512-byte FIBs, then the stop", false, 0, 1000,
     {{0, -1, 201, 1000, 218, H, 0, 0, 0}, {0, 83, 0, 0, 0, 0, 0, 0, 432}, {0, 83, 0, 0, 0, 0, 0, 432, 432},
      {0, 83, 0, 0, 0, 0, 0, 864, 136}, {0, 84, 198, 0, 0, 0, 0, 0, 0}},
     1, {{S, 480, 4, 0xFFFFFFFF, 0}, {S, 480, 83, H, 0}, {S, 480, 83, H, 1}, {S, 480, 83, H, 2}, {S, 480, 84, H, 0}},
     218, 1000},
    {"201 with total 0: no continuation, one stop", false, 0, 100,
     {{0, -1, 201, 0, 218, H, 0, 0, 0}, {0, 84, 198, 0, 0, 0, 0, 0, 0}}, 1,
     {{S, 480, 4, 0xFFFFFFFF, 0}, {S, 480, 84, H, 0}}, 218, 0},
    {"201: a stop answered otherwise is a single answer", false, 0, 100,
     {{0, -1, 201, 0, 218, H, 0, 0, 0}, {0, 84, 37, 0, 0, 0xFFFFFFFF, 0, 0, 0}}, 1,
     {{S, 480, 4, 0xFFFFFFFF, 0}, {S, 480, 84, H, 0}}, 37, 0},
    {"226 in answer word 2 of a 200 answer: only the stop", false, 0, 1000,
     {{0, -1, 200, 1000, 226, H, 400, 0, 400}, {0, 84, 198, 0, 0, 0, 0, 0, 0}}, 1,
     {{S, 480, 4, 0xFFFFFFFF, 0}, {S, 480, 84, H, 400}}, 226, 0},
    {"198 with a handle and 226: not supported, nothing more", false, 0, 100,
     {{0, -1, 198, 0, 226, H, 0, 0, 0}}, 1, {{S, 480, 4, 0xFFFFFFFF, 0}}, 226, 0},
    {"198 with a handle: taken as 218", false, 0, 100,
     {{0, -1, 198, 0, 5, H, 0, 0, 100}}, 1, {{S, 480, 4, 0xFFFFFFFF, 0}}, 218, 100},
    {"433-byte payload on 512-byte FIBs: 2048-byte FIB, size 488", false, 433, 0,
     {{0, -1, 218, 0, 0, 0xFFFFFFFF, 0, 0, 0}}, 1, {{L, 488, 4, 0xFFFFFFFF, 0}}, 218, 0},
    {"432-byte payload on 512-byte FIBs: the context's FIB", false, 432, 0,
     {{0, -1, 218, 0, 0, 0xFFFFFFFF, 0, 0, 0}}, 1, {{S, 480, 4, 0xFFFFFFFF, 0}}, 218, 0},
    {"1984-byte payload is sent", true, 1984, 0,
     {{0, -1, 218, 0, 0, 0xFFFFFFFF, 0, 0, 0}}, 1, {{L, 2016, 4, 0xFFFFFFFF, 0}}, 218, 0},
    {"1984-byte payload on 512-byte FIBs: size 2032", false, 1984, 0,
     {{0, -1, 218, 0, 0, 0xFFFFFFFF, 0, 0, 0}}, 1, {{L, 2032, 4, 0xFFFFFFFF, 0}}, 218, 0},
    {"1985-byte payload gives 37, nothing sent", true, 1985, 0, {}, 37, {}, 0, 0},
    {"VM status 10013 gives 689", false, 0, 0, {{10013, -1, 218, 0, 0, 0xFFFFFFFF, 0, 0, 0}}, 689,
     {{S, 480, 4, 0xFFFFFFFF, 0}}, 0, 0},
    {"other VM status gives 37", false, 0, 0, {{5, -1, 218, 0, 0, 0xFFFFFFFF, 0, 0, 0}}, 37,
     {{S, 480, 4, 0xFFFFFFFF, 0}}, 0, 0},
    {"wrong echo gives 38", false, 0, 0, {{0, 5, 218, 0, 0, 0xFFFFFFFF, 0, 0, 0}}, 38,
     {{S, 480, 4, 0xFFFFFFFF, 0}}, 0, 0},
    {"continuation echo other than 83 gives 38", false, 0, 1000,
     {{0, -1, 200, 1000, 218, H, 400, 0, 400}, {0, 84, 0, 0, 0, 0, 0, 400, 400}}, 38,
     {{S, 480, 4, 0xFFFFFFFF, 0}, {S, 480, 83, H, 1}}, 0, 400},
    {"continuation VM status gives 37", false, 0, 1000,
     {{0, -1, 200, 1000, 218, H, 400, 0, 400}, {10013, 83, 0, 0, 0, 0, 0, 400, 400}}, 37,
     {{S, 480, 4, 0xFFFFFFFF, 0}, {S, 480, 83, H, 1}}, 0, 400},
    {"stop echo other than 84 gives 38", false, 0, 100,
     {{0, -1, 201, 0, 218, H, 0, 0, 0}, {0, 83, 198, 0, 0, 0, 0, 0, 0}}, 38,
     {{S, 480, 4, 0xFFFFFFFF, 0}, {S, 480, 84, H, 0}}, 0, 0},
    {"a total past the caller's buffer fetches only what fits", false, 0, 800,
     {{0, -1, 200, 0xFFFFFFF0, 218, H, 400, 0, 400}, {0, 83, 0, 0, 0, 0, 0, 400, 400}},
     1, {{S, 480, 4, 0xFFFFFFFF, 0}, {S, 480, 83, H, 1}}, 218, 800},
};

class ContainerTransport : public testing::TestWithParam<Row> {};

TEST_P(ContainerTransport, AnswerHandling) {
  const Row& row = GetParam();
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_READ_WRITE, row.largeFibs);
  std::deque<Answer> answers(row.answers.begin(), row.answers.end());
  std::vector<Sent> sent;
  driver.os().script = [&](unsigned long request, uint8_t* b, size_t size) {
    Sent s{request, static_cast<uint16_t>(b[8] | b[9] << 8), 0, 0, 0};
    std::memcpy(&s.code, b + 36, 4);
    std::memcpy(&s.transferHandle, b + 52, 4);
    std::memcpy(&s.pieceIndex, b + 56, 4);
    sent.push_back(s);
    if (answers.empty()) {
      errno = EIO;
      return -1;
    }
    const Answer a = answers.front();
    answers.pop_front();
    put32(b, 32, a.vmStatus);
    put32(b, 36, a.echo < 0 ? s.code : static_cast<uint32_t>(a.echo));
    put32(b, 40, a.status);
    put32(b, 44, a.w1);
    put32(b, 48, a.w2);
    put32(b, 52, a.w3);
    put32(b, 56, a.pieceSize);
    for (uint32_t k = 0; k < a.dataBytes && 64 + k < size; ++k) {
      b[64 + k] = static_cast<uint8_t>((a.dataFrom + k) % 251);
    }
    return 0;
  };
  std::vector<uint8_t> payload(row.payload, 0xA5);
  std::vector<uint8_t> answer(row.answerLength + 16, 0xEE);
  unsigned p1 = 0, p2 = 0, p3 = 218;
  const FSA_STATUS status =
      CT_SendReceiveFIB(&adapter.context(), 4, &p1, &p2, &p3, payload.data(), row.payload,
                        answer.data(), row.answerLength, 0);
  EXPECT_EQ(status, row.expected);
  ASSERT_EQ(sent.size(), row.sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].request, row.sent[i].request);
    EXPECT_EQ(sent[i].sizeField, row.sent[i].sizeField);
    EXPECT_EQ(sent[i].code, row.sent[i].code);
    EXPECT_EQ(sent[i].transferHandle, row.sent[i].transferHandle);
    EXPECT_EQ(sent[i].pieceIndex, row.sent[i].pieceIndex);
  }
  if (row.expected == 1) EXPECT_EQ(p1, row.firstWord);
  for (uint32_t k = 0; k < row.answerBytes; ++k) {
    ASSERT_EQ(answer[k], k % 251) << "answer byte " << k;
  }
  for (size_t k = row.answerLength; k < answer.size(); ++k) {
    ASSERT_EQ(answer[k], 0xEE) << "written past the caller's buffer at " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ContainerTransport, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                           std::string n;
                           for (const char* c = info.param.name; *c; ++c) {
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return n;
                         });

TEST(ContainerTransportRequest, LayoutOfANewCommand) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  adapter.context().supplementFeatureBits = 0x2000;
  std::vector<uint8_t> seen;
  driver.os().script = [&](unsigned long, uint8_t* b, size_t size) {
    seen.assign(b, b + size);
    put32(b, 32, 0);
    put32(b, 40, 218);
    return 0;
  };
  unsigned p1 = 11, p2 = 22, p3 = 33, p4 = 99;
  const uint8_t payload[3] = {1, 2, 3};
  uint8_t answer[8];
  ASSERT_EQ(CT_SendReceiveFIB(&adapter.context(), 234, &p1, &p2, &p3, payload, 3, answer, 8, 1,
                              kVmContainerConfig, nullptr, &p4),
            1);
  ASSERT_EQ(seen.size(), 512u);
  EXPECT_EQ(le16(seen, 4), 500);
  EXPECT_EQ(seen[6], 1);
  EXPECT_EQ(le16(seen, 8), 480);
  EXPECT_EQ(le32(seen, 32), 2u);
  EXPECT_EQ(le32(seen, 36), 234u);
  EXPECT_EQ(le32(seen, 40), 11u);
  EXPECT_EQ(le32(seen, 44), 22u);
  EXPECT_EQ(le32(seen, 48), 33u);
  EXPECT_EQ(le32(seen, 52), 0xFFFFFFFFu);
  EXPECT_EQ(le32(seen, 56), 0u);
  EXPECT_EQ(le32(seen, 60), 0x80000008u);  // capacity, marked by feature bit 0x2000
  EXPECT_EQ(seen[64], 1);
  EXPECT_EQ(seen[66], 3);
  EXPECT_EQ(seen[67], 0);
  EXPECT_EQ(p1, 218u);
  EXPECT_EQ(p4, 0xFFFFFFFFu);  // answer word 3: the firmware left the request's value
}

TEST(ContainerTransportRequest, AbsentParametersAreZeroAndAFailureIsRaisedOnRequest) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  driver.os().script = [&](unsigned long, uint8_t*, size_t) {
    errno = EIO;
    return -1;
  };
  EXPECT_EQ(CT_SendReceiveFIB(&adapter.context(), 4, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                              0, 0),
            479);
  EXPECT_EQ(le32(driver.os().calls[0].bytes, 40), 0u);
  EXPECT_EQ(le32(driver.os().calls[0].bytes, 60), 0u);
  try {
    CT_SendReceiveFIB(&adapter.context(), 4, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, 1);
    ADD_FAILURE() << "not raised";
  } catch (const FsaRaised& r) {
    EXPECT_EQ(r.status, 479);
  }
}

TEST(ContainerTransportRequest, StartedAnswerContinuesWithoutANewCommand) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  Fib started(512);
  started.setU32(40, 201);
  started.setU32(44, 10);
  started.setU32(48, 218);
  started.setU32(52, H);
  driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
    uint32_t code = 0;
    std::memcpy(&code, b + 36, 4);
    put32(b, 32, 0);
    put32(b, 40, code == 84 ? 198 : 0);
    for (int k = 0; k < 10; ++k) b[64 + k] = static_cast<uint8_t>(k + 1);
    return 0;
  };
  uint8_t answer[10] = {};
  unsigned p1 = 0;
  ASSERT_EQ(CT_SendReceiveFIB(&adapter.context(), 900, &p1, nullptr, nullptr, nullptr, 0, answer,
                              10, 1, kVmContainerConfig, &started),
            1);
  ASSERT_EQ(driver.os().calls.size(), 2u);  // one continuation, one stop
  EXPECT_EQ(le32(driver.os().calls[0].bytes, 36), 83u);
  EXPECT_EQ(le32(driver.os().calls[1].bytes, 36), 84u);
  EXPECT_EQ(answer[9], 10);
  EXPECT_EQ(p1, 218u);
}

TEST(ContainerTransportRequest, HistoryBufferHandsSixWordsBack) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<uint8_t> seen;
  driver.os().script = [&](unsigned long, uint8_t* b, size_t size) {
    seen.assign(b, b + size);
    put32(b, 32, 0);
    for (int i = 0; i < 6; ++i) put32(b, 40 + 4 * i, 100 + i);
    b[64] = 0x5A;
    return 0;
  };
  unsigned w[6] = {1, 2, 3, 4, 5, 6};
  uint8_t data[4] = {};
  ASSERT_EQ(CT_SendReceiveHistBufferFIB(&adapter.context(), 263, data, 4, &w[0], &w[1], &w[2], &w[3],
                                        &w[4], nullptr),
            1);
  EXPECT_EQ(le16(seen, 8), 480);
  EXPECT_EQ(le32(seen, 36), 263u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(le32(seen, 40 + 4 * i), static_cast<uint32_t>(i + 1));
  EXPECT_EQ(le32(seen, 60), 0u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w[i], static_cast<unsigned>(100 + i));
  EXPECT_EQ(w[5], 6u);
  EXPECT_EQ(data[0], 0x5A);
}

TEST(ContainerTransportRequest, ThrowModeRaisesOnlyForZero) {
  EXPECT_EQ(FSA_THROW(1, 37), 37);
  try {
    FSA_THROW(0, 38);
    ADD_FAILURE() << "not raised";
  } catch (const FsaRaised& r) {
    EXPECT_EQ(r.status, 38);
  }
}

}  // namespace
