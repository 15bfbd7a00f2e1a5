// SMART history reads against a scripted firmware: the six request words
// of every piece, the piece sizes, the answer mapping and the end of a read
// that stops making progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/SmartHistory.h"

namespace smart_history_test {

using namespace fsatest;

struct Words {
  uint32_t w[6];
};

// Answers command 263 with the words the test sets: status word, then each
// piece delivers `deliver` bytes (capped at what was asked) of a running
// pattern, and word 4 the next continuation.
struct Firmware {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<Words> requests;
  uint32_t answer = 218;          // word 1 of a piece answer
  uint32_t statusAnswer = 218;    // word 1 of the status answer
  uint32_t dataLength = 0;        // the status answer's data length
  int64_t deliver = -1;           // bytes per piece (-1: all asked)
  uint32_t moduleCount = 0;
  Firmware() {
    driver.os().script = [this](unsigned long, uint8_t* b, size_t) {
      Words in{};
      for (int i = 0; i < 6; ++i) std::memcpy(&in.w[i], b + 40 + 4 * i, 4);
      requests.push_back(in);
      put32(b, 32, 0);
      const bool pieceRead = in.w[0] == 2 || (in.w[0] == 1 && (in.w[1] == 1 || in.w[1] == 2 || in.w[1] == 4 || in.w[1] == 5));
      if (in.w[0] == 1 && (in.w[1] == 0 || in.w[1] == 3)) {
        put32(b, 40, answer);
        put32(b, 56, moduleCount);
      } else if (pieceRead) {
        const uint32_t asked = in.w[2];
        const uint32_t got = deliver < 0 ? asked : std::min<uint32_t>(asked, static_cast<uint32_t>(deliver));
        for (uint32_t i = 0; i < got; ++i) b[64 + i] = static_cast<uint8_t>(in.w[3] + i);
        put32(b, 40, answer);
        put32(b, 48, got);
        put32(b, 52, in.w[3] + got);
      } else {
        // The status request: a, d, e, c, b, f in words 1 to 6.
        put32(b, 40, statusAnswer);
        put32(b, 44, dataLength);  // d: the data length
        put32(b, 48, 1000000);     // e: clock frequency
        put32(b, 52, 65536);       // c: buffer size
        put32(b, 56, 7);           // b: word 2 of the caller
      }
      return 0;
    };
  }
  FsaHandle h() { return adapter.handle(); }
};

TEST(SmartHistory, StatusWordsComeBackInTheCallersOrder) {
  Firmware f;
  f.dataLength = 1500;
  uint32_t w1 = 11, w2 = 12, size = 13, length = 14, clock = 15;
  ASSERT_EQ(FsaGetSmartHistoryBufferStatus(f.h(), &w1, &w2, &size, &length, &clock), 1);
  ASSERT_EQ(f.requests.size(), 1u);
  // Out as a, d, e, c, b, f: word 1, data length, clock, buffer size, word 2, 0.
  const uint32_t sent[6] = {11, 14, 15, 13, 12, 0};
  EXPECT_TRUE(std::equal(sent, sent + 6, f.requests[0].w));
  EXPECT_EQ(w1, 218u);
  EXPECT_EQ(w2, 7u);
  EXPECT_EQ(size, 65536u);
  EXPECT_EQ(length, 1500u);
  EXPECT_EQ(clock, 1000000u);

  Firmware refused;
  refused.statusAnswer = 219;
  EXPECT_EQ(FsaGetSmartHistoryBufferStatus(refused.h(), &w1, &w2, &size, &length, &clock), 6);
}

TEST(SmartHistory, ModuleCountByKind) {
  struct Case {
    int kind;
    uint32_t answer;
    FSA_STATUS expected;
    uint32_t operation;  // word 2 sent; none for a refused kind
  } cases[] = {{0, 218, 1, 0}, {1, 218, 1, 3}, {0, 219, 6, 0}, {2, 218, 31, 0}, {-1, 218, 31, 0}};
  for (const Case& c : cases) {
    Firmware f;
    f.answer = c.answer;
    f.moduleCount = 9;
    uint32_t count = 77;
    EXPECT_EQ(FsaGetSmartHistoryModuleCount(f.h(), c.kind, &count), c.expected) << c.kind;
    if (c.expected == 31) {
      EXPECT_TRUE(f.requests.empty()) << c.kind;
      continue;
    }
    ASSERT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(f.requests[0].w[0], 1u);
    EXPECT_EQ(f.requests[0].w[1], c.operation);
    EXPECT_EQ(count, c.expected == 1 ? 9u : 77u);
  }
}

TEST(SmartHistory, DictionaryAndDescriptorPieces) {
  struct Case {
    int kind;
    uint32_t length;
    std::vector<uint32_t> pieces;
  } cases[] = {{0, 1000, {432, 432, 136}}, {1, 432, {432}}, {0, 0, {}}, {1, 433, {432, 1}}};
  for (const Case& c : cases) {
    Firmware f;
    std::vector<uint8_t> buffer(c.length + 1, 0xEE);
    EXPECT_EQ(FsaGetSmartHistoryDictionary(f.h(), c.kind, 5, c.length, buffer.data()), 1) << c.length;
    ASSERT_EQ(f.requests.size(), c.pieces.size()) << c.length;
    uint32_t at = 0;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      const Words& w = f.requests[i];
      const uint32_t expected[6] = {1, c.kind == 0 ? 2u : 5u, c.pieces[i], at, 5, 0};
      EXPECT_TRUE(std::equal(expected, expected + 6, w.w)) << c.length << " piece " << i;
      at += c.pieces[i];
    }
    for (uint32_t i = 0; i < c.length; ++i) ASSERT_EQ(buffer[i], static_cast<uint8_t>(i)) << i;
    EXPECT_EQ(buffer[c.length], 0xEE) << "nothing past the length";
  }

  Firmware d;
  std::vector<uint8_t> descriptors(36, 0);
  EXPECT_EQ(FsaGetSmartHistoryDescriptor(d.h(), 1, 3, descriptors.data()), 1);
  ASSERT_EQ(d.requests.size(), 1u);
  const uint32_t expected[6] = {1, 4, 36, 0, 0, 0};
  EXPECT_TRUE(std::equal(expected, expected + 6, d.requests[0].w)) << "12 bytes per module";
  EXPECT_EQ(FsaGetSmartHistoryDescriptor(d.h(), 2, 3, descriptors.data()), 31);
  EXPECT_EQ(FsaGetSmartHistoryDictionary(d.h(), 2, 0, 10, descriptors.data()), 31);
  EXPECT_EQ(d.requests.size(), 1u);
}

TEST(SmartHistory, DictionaryFailures) {
  Firmware refused;
  refused.answer = 219;
  std::vector<uint8_t> buffer(1000);
  EXPECT_EQ(FsaGetSmartHistoryDictionary(refused.h(), 0, 1, 1000, buffer.data()), 6);
  EXPECT_EQ(refused.requests.size(), 1u);

  Firmware stalled;
  stalled.deliver = 0;
  EXPECT_EQ(FsaGetSmartHistoryDictionary(stalled.h(), 0, 1, 1000, buffer.data()), 6)
      << "a piece of no bytes ends the read";
  EXPECT_EQ(stalled.requests.size(), 1u);

  Firmware shortPieces;
  shortPieces.deliver = 400;
  EXPECT_EQ(FsaGetSmartHistoryDictionary(shortPieces.h(), 0, 1, 1000, buffer.data()), 1);
  ASSERT_EQ(shortPieces.requests.size(), 3u);
  EXPECT_EQ(shortPieces.requests[1].w[2], 432u);
  EXPECT_EQ(shortPieces.requests[1].w[3], 400u) << "the continuation the firmware handed back";
  EXPECT_EQ(shortPieces.requests[2].w[2], 200u);
}

TEST(SmartHistory, BufferDataIsCutToTheCapacity) {
  Firmware f;
  f.answer = 150;
  f.dataLength = 1500;
  std::vector<uint8_t> buffer(1000);
  uint32_t length = 0;
  EXPECT_EQ(FsaGetSmartHistoryBufferData(f.h(), 1000, &length, buffer.data()), 1);
  EXPECT_EQ(length, 1000u);
  ASSERT_EQ(f.requests.size(), 4u) << "the status, then three pieces";
  const uint32_t pieces[3] = {432, 432, 136};
  uint32_t at = 0;
  for (int i = 0; i < 3; ++i) {
    const uint32_t expected[6] = {2, 0, pieces[i], at, 0, 0};
    EXPECT_TRUE(std::equal(expected, expected + 6, f.requests[i + 1].w)) << i;
    at += pieces[i];
  }
  EXPECT_EQ(buffer[999], static_cast<uint8_t>(999));

  struct Case {
    uint32_t statusAnswer, pieceAnswer;
    FSA_STATUS expected;
  } cases[] = {{219, 150, 6}, {218, 151, 168}, {218, 218, 169}, {218, 0, 169}};
  for (const Case& c : cases) {
    Firmware g;
    g.statusAnswer = c.statusAnswer;
    g.answer = c.pieceAnswer;
    g.dataLength = 100;
    uint32_t got = 0;
    EXPECT_EQ(FsaGetSmartHistoryBufferData(g.h(), 1000, &got, buffer.data()), c.expected) << c.pieceAnswer;
  }
}

}  // namespace smart_history_test
