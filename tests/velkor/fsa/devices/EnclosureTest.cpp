// Enclosure management requests: request layout, data movement by
// sub-command, the write-access test, statuses and multi-FIB answers.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/Enclosure.h"

namespace enclosure_test {

using namespace fsatest;

struct Answer {
  uint32_t status = 0;
  int echo = -1;  // -1: the request word
  uint32_t w[5] = {0, 0, 0, 0, 0};
  uint8_t fill = 0;  // answer data bytes at 64..
};

struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::deque<Answer> answers;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<unsigned long> requests;
  explicit Driver(FSA_ACCESS access = FSA_ACC_READ_WRITE, bool large = false) : adapter(access, large) {
    driver.os().script = [this](unsigned long request, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      requests.push_back(request);
      Answer a = answers.empty() ? Answer{} : answers.front();
      if (!answers.empty()) answers.pop_front();
      uint32_t word;
      std::memcpy(&word, b + 36, 4);
      put32(b, 32, a.status);
      put32(b, 36, a.echo < 0 ? word : static_cast<uint32_t>(a.echo));
      for (int i = 0; i < 5; ++i) put32(b, 40 + 4 * i, a.w[i]);
      for (size_t k = 64; k < size; ++k) b[k] = a.fill;
      return 0;
    };
  }
};

TEST(Enclosure, EmpCountRequest) {
  Driver d(FSA_ACC_READ_ONLY);
  Answer a;
  a.fill = 0;
  d.answers.push_back(a);
  FSA_ENCLOSURE_MGT r;
  r.functionCode = FSA_ECM_GET_EMP_COUNT;
  d.driver.os().script = [&](unsigned long, uint8_t* b, size_t size) {
    d.sent.emplace_back(b, b + size);
    put32(b, 32, 0);
    put32(b, 64, 3);  // three EMPs
    return 0;
  };
  ASSERT_EQ(FsaEnclosureMgt(d.adapter.handle(), &r), 1);
  ASSERT_EQ(d.sent.size(), 1u);
  const auto& f = d.sent[0];
  EXPECT_EQ(le16(f, 4), 500);
  EXPECT_EQ(le16(f, 8), 480);
  EXPECT_EQ(le32(f, 32), 12u);
  EXPECT_EQ(le32(f, 36), 0x10000u);
  EXPECT_EQ(le32(f, 60), 4u) << "sub-command 0: 4 bytes into the inline area";
  EXPECT_EQ(r.transferKind, 0u);
  uint32_t count;
  std::memcpy(&count, r.inlineData.data(), 4);
  EXPECT_EQ(count, 3u);
}

TEST(Enclosure, EmpInfoCopiesTheAnswerWordsAndStatus18IsNoSes) {
  {
    Driver d(FSA_ACC_READ_ONLY);
    d.answers.push_back({0, -1, {1, 2, 3, 80, 5}});
    FSA_ENCLOSURE_MGT r;
    r.functionCode = FSA_ECM_GET_EMP_INFO;
    r.parameters = {2, 0, 0, 0, 0};
    ASSERT_EQ(FsaEnclosureMgt(d.adapter.handle(), &r), 1);
    EXPECT_EQ(le32(d.sent[0], 36), 0x70000u);
    EXPECT_EQ(le32(d.sent[0], 40), 2u) << "EMP index in parameter 1";
    EXPECT_EQ(r.parameters, (std::array<uint32_t, 5>{1, 2, 3, 80, 5}));
  }
  {
    Driver d(FSA_ACC_READ_ONLY);
    d.answers.push_back({18, -1, {1, 2, 3, 80, 5}});
    FSA_ENCLOSURE_MGT r;
    r.functionCode = FSA_ECM_GET_EMP_INFO;
    r.parameters = {2, 9, 9, 9, 9};
    EXPECT_EQ(FsaEnclosureMgt(d.adapter.handle(), &r), 264);
    EXPECT_EQ(r.parameters, (std::array<uint32_t, 5>{2, 9, 9, 9, 9}));
  }
}

TEST(Enclosure, DriveSlotAnswerWordsLandInTheInlineArea) {
  Driver d(FSA_ACC_READ_ONLY);
  d.answers.push_back({0, -1, {7, 0, 0x105, 0, 0x202}});
  FSA_ENCLOSURE_MGT r;
  r.functionCode = kEcmDriveSlot;
  r.parameters[0] = 0x00010003;
  ASSERT_EQ(FsaEnclosureMgt(d.adapter.handle(), &r), 1);
  EXPECT_EQ(le32(d.sent[0], 36), 0x90000u);
  EXPECT_EQ(le32(d.sent[0], 40), 0x00010003u);
  std::vector<uint8_t> inl(r.inlineData.begin(), r.inlineData.end());
  EXPECT_EQ(le32(inl, 0), 7u);
  EXPECT_EQ(le32(inl, 8), 0x105u);
  EXPECT_EQ(le32(inl, 16), 0x202u);
}

TEST(Enclosure, SafteConfigurationGets168BytesAndTheAdapterSerialAlsoOnFailure) {
  for (uint32_t status : {0u, 16u}) {
    Driver d(FSA_ACC_READ_WRITE);
    d.answers.push_back({status, -1, {}, 0x11});
    FSA_ENCLOSURE_MGT r;
    r.functionCode = FSA_ECM_ENCLOSURE_OP;
    r.subCommand = kEcmReadConfig;
    EXPECT_EQ(FsaEnclosureMgt(d.adapter.handle(), &r), status == 0 ? 1 : 262);
    EXPECT_EQ(le32(d.sent[0], 36), 0x20240u);
    EXPECT_EQ(le32(d.sent[0], 60), 168u);
    EXPECT_EQ(r.transferKind, 0x40u);
    std::vector<uint8_t> inl(r.inlineData.begin(), r.inlineData.end());
    EXPECT_EQ(le32(inl, 72), 0x1234u);
    if (status == 0) {
      EXPECT_EQ(inl[167], 0x11);
      EXPECT_EQ(inl[168], 0);
    }
  }
}

TEST(Enclosure, SafteStatusReads908Bytes) {
  Driver d;
  d.answers.push_back({0, -1, {201, 908, 0, 0x77, 0}});
  d.answers.push_back({0, -1, {}, 0x21});
  d.answers.push_back({0, -1, {}, 0x22});
  d.answers.push_back({0, -1, {}, 0x23});
  d.answers.push_back({0, -1, {198}});
  FSA_ENCLOSURE_MGT r;
  r.functionCode = FSA_ECM_ENCLOSURE_OP;
  r.subCommand = kEcmReadStatus;
  ASSERT_EQ(FsaEnclosureMgt(d.adapter.handle(), &r), 1);
  EXPECT_EQ(le32(d.sent[0], 36), 0x20280u);
  EXPECT_EQ(le32(d.sent[0], 60), 908u);
  EXPECT_EQ(r.transferKind, 0x80u);
  EXPECT_EQ(d.sent.size(), 5u) << "908 bytes: 3 pieces of 432 and the stop";
  EXPECT_EQ(r.inlineData[0], 0x21);
  EXPECT_EQ(r.inlineData[907], 0x23);
}

TEST(Enclosure, ASingleAnswerGivesOnlyTheBytesOfItsFib) {
  Driver d;
  d.answers.push_back({0, -1, {}, 0x22});
  FSA_ENCLOSURE_MGT r;
  r.functionCode = FSA_ECM_ENCLOSURE_OP;
  r.subCommand = kEcmReadStatus;
  r.inlineData.fill(0xEE);
  ASSERT_EQ(FsaEnclosureMgt(d.adapter.handle(), &r), 1);
  EXPECT_EQ(r.inlineData[447], 0x22);
  EXPECT_EQ(r.inlineData[448], 0xEE);
}

TEST(Enclosure, RefusalsBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    FSA_ACCESS access;
    uint32_t function, sub, length;
    FSA_STATUS expected;
    size_t sent;
  };
  const Case cases[] = {
      {"function 102", FSA_ACC_READ_WRITE, 102, 0, 0, 264, 0},
      {"sub-command 0x8003", FSA_ACC_READ_WRITE, 2, 0x8003, 0, 262, 0},
      {"alarm control read-only", FSA_ACC_READ_ONLY, 2, 257, 0, 122, 0},
      {"alarm control read-write", FSA_ACC_READ_WRITE, 2, 257, 0, 1, 1},
      {"identify on read-only is sent", FSA_ACC_READ_ONLY, 2, 0x285, 0, 1, 1},
      {"slot identify read-only", FSA_ACC_READ_ONLY, 3, 0x402, 0, 122, 0},
      {"SES page 1985 bytes", FSA_ACC_READ_WRITE, 100, 0x2000, 1985, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Driver d(c.access);
    std::vector<uint8_t> buffer(2000);
    FSA_ENCLOSURE_MGT r;
    r.functionCode = c.function;
    r.subCommand = c.sub;
    r.dataLength = c.length;
    r.buffer = buffer.data();
    EXPECT_EQ(FsaEnclosureMgt(d.adapter.handle(), &r), c.expected);
    EXPECT_EQ(d.sent.size(), c.sent);
  }
}

TEST(Enclosure, SentWhilePaused) {
  Driver d(FSA_ACC_READ_ONLY);
  d.adapter.context().pausedFlag = 1;
  FSA_ENCLOSURE_MGT r;
  r.functionCode = FSA_ECM_GET_EMP_COUNT;
  EXPECT_EQ(FsaEnclosureMgt(d.adapter.handle(), &r), 1);
  EXPECT_EQ(d.sent.size(), 1u);
}

TEST(Enclosure, StatusMap) {
  const std::pair<uint32_t, FSA_STATUS> rows[] = {{16, 262}, {17, 263}, {18, 264}, {19, 265}, {20, 266},
                                                  {21, 257}, {22, 369}, {23, 515}, {1, 257},  {99, 257}};
  for (const auto& [in, out] : rows) {
    Driver d;
    d.answers.push_back({in});
    EXPECT_EQ(ECM_SendReceiveFIB(d.adapter.handle(), 0x10000, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 0, nullptr, 0, 0),
              out)
        << in;
  }
  EXPECT_EQ(ECM_CheckError(0, 0), 0);
  Driver d;
  d.answers.push_back({0, 0x55});
  EXPECT_EQ(ECM_SendReceiveFIB(d.adapter.handle(), 0x10000, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                               nullptr, 0, 0),
            257)
      << "echo mismatch";
}

TEST(Enclosure, MultiFibAnswerIn432BytePiecesThenTheStop) {
  Driver d;
  d.answers.push_back({0, -1, {201, 1000, 0xABC, 0x77, 0}});
  d.answers.push_back({0, -1, {}, 1});
  d.answers.push_back({0, -1, {}, 2});
  d.answers.push_back({0, -1, {}, 3});
  d.answers.push_back({0, -1, {198, 0, 0, 0, 0}});
  std::vector<uint8_t> buffer(1000 + 8, 0xEE);
  uint32_t p1 = 5;
  ASSERT_EQ(ECM_SendReceiveFIB(d.adapter.handle(), 0x642002, &p1, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                               buffer.data(), 1000, 0),
            1);
  ASSERT_EQ(d.sent.size(), 5u);
  for (size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(d.requests[i], FSACTL_SENDFIB);
    EXPECT_EQ(le32(d.sent[i], 32), 2u);
    EXPECT_EQ(le32(d.sent[i], 36), 83u);
    EXPECT_EQ(le32(d.sent[i], 52), 0x77u);
    EXPECT_EQ(le32(d.sent[i], 56), i - 1);
    EXPECT_EQ(le16(d.sent[i], 8), 480);
  }
  EXPECT_EQ(le32(d.sent[4], 36), 84u);
  EXPECT_EQ(le32(d.sent[4], 52), 0x77u);
  EXPECT_EQ(p1, 0xABCu) << "answer word 3 of the first answer";
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[431], 1);
  EXPECT_EQ(buffer[432], 2);
  EXPECT_EQ(buffer[864], 3);
  EXPECT_EQ(buffer[999], 3);
  EXPECT_EQ(buffer[1000], 0xEE);
}

TEST(Enclosure, MultiFibAnswerLongerThanTheBufferIsCut) {
  Driver d;
  d.answers.push_back({0, -1, {201, 1000, 0, 0x77, 0}});
  for (int i = 0; i < 3; ++i) d.answers.push_back({0, -1, {}, 9});
  d.answers.push_back({0, -1, {198}});
  std::vector<uint8_t> buffer(600 + 8, 0xEE);
  ASSERT_EQ(ECM_SendReceiveFIB(d.adapter.handle(), 0x642002, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                               buffer.data(), 600, 0),
            1);
  EXPECT_EQ(buffer[599], 9);
  for (size_t k = 600; k < buffer.size(); ++k) ASSERT_EQ(buffer[k], 0xEE) << k;
}

TEST(Enclosure, WritePayloadSizes) {
  {
    Driver d;  // limit 432
    std::vector<uint8_t> page(440, 0x5C);
    ASSERT_EQ(ECM_SendReceiveFIB(d.adapter.handle(), 0x642000, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 page.data(), 440, nullptr, 0, 0),
              1);
    EXPECT_EQ(d.requests[0], FSACTL_SEND_LARGE_FIB);
    EXPECT_EQ(le16(d.sent[0], 8), 488);
    EXPECT_EQ(le32(d.sent[0], 60), 440u);
    EXPECT_EQ(d.sent[0][64 + 439], 0x5C);
  }
  {
    Driver d;
    std::vector<uint8_t> page(432, 0x5C);
    ECM_SendReceiveFIB(d.adapter.handle(), 0x642000, nullptr, nullptr, nullptr, nullptr, nullptr, page.data(), 432,
                       nullptr, 0, 0);
    EXPECT_EQ(d.requests[0], FSACTL_SENDFIB);
    EXPECT_EQ(le16(d.sent[0], 8), 480);
  }
  {
    Driver d;
    std::vector<uint8_t> page(1985);
    EXPECT_EQ(ECM_SendReceiveFIB(d.adapter.handle(), 0x642000, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 page.data(), 1985, nullptr, 0, 0),
              37);
    EXPECT_TRUE(d.sent.empty());
  }
}

}  // namespace enclosure_test
