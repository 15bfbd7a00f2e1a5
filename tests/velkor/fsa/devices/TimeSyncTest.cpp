// Host time synchronisation on the seam's clock: which correction goes out
// for each time qualifier and drift, and when nothing is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/TimeSync.h"

namespace timesync_test {

using namespace fsatest;

constexpr uint32_t kAdapterTime = 1000000000;

struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<std::vector<uint8_t>> sent;
  uint32_t result = 218;
  Driver() {
    adapter.context().supplementFeatureBits = 0x10000;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      put32(b, 32, 0);
      put32(b, 72, result);
      return 0;
    };
  }
  void property(unsigned id) {
    adapter.context().dynamicAdapterProperties[4 + id / 8] |= static_cast<uint8_t>(1u << (id % 8));
  }
  void cached32(size_t offset, uint32_t v) { std::memcpy(adapter.context().dynamicAdapterProperties.data() + offset, &v, 4); }
};

struct Sent {
  uint32_t id;
  size_t offset;  // data offset of the field
  uint32_t value;
};

TEST(TimeSync, CorrectionsFollowTheQualifierAndTheDrift) {
  struct Case {
    std::string name;
    bool offsetMode, clockMode;
    uint32_t adapter;
    int32_t difference;  // the adapter's current UTC-to-local minutes
    int64_t hostAhead;   // host local seconds minus adapter seconds
    int minutesWest;     // the host's zone
    std::vector<Sent> expected;
    FSA_STATUS result = 1;
    uint32_t firmwareResult = 218;
  } cases[] = {
      {"offset mode, 301 s ahead", true, false, kAdapterTime, 0, 301, 0, {{16, 112, 5}}},
      {"offset mode, 300 s ahead", true, false, kAdapterTime, 0, 300, 0, {}},
      {"offset mode, 3600 s behind with difference 60", true, false, kAdapterTime, 60, -3600, 0, {{16, 112, 0}}},
      {"offset mode, 3659 s behind", true, false, kAdapterTime, 0, -3659, 0, {{16, 112, static_cast<uint32_t>(-60)}}},
      // 361 s ahead moves the difference by 6 minutes: 775 + 6 is out of range, 774 + 6 is not.
      {"offset mode, new difference 781", true, false, kAdapterTime, 775, 361, 0, {}},
      {"offset mode, new difference 780", true, false, kAdapterTime, 774, 361, 0, {{16, 112, 780}}},
      {"offset mode, new difference -721", true, false, kAdapterTime, -715, -361, 0, {}},
      {"offset mode, new difference -720", true, false, kAdapterTime, -714, -361, 0,
       {{16, 112, static_cast<uint32_t>(-720)}}},
      {"offset mode, adapter time 0", true, false, 0, 0, 5000, 0, {}},
      {"both modes, 901 s", true, true, kAdapterTime, 0, 901, 0, {{13, 92, 0x10}, {17, 116, kAdapterTime + 901}}},
      {"both modes, 900 s", true, true, kAdapterTime, 0, 900, 0, {}},
      {"both modes, 901 s behind", true, true, kAdapterTime, 0, -901, 0,
       {{13, 92, 0x10}, {17, 116, kAdapterTime - 901}}},
      {"clock mode, 901 s", false, true, kAdapterTime, 0, 901, 0, {{17, 116, kAdapterTime + 901}}},
      {"clock mode, 900 s behind", false, true, kAdapterTime, 0, -900, 0, {}},
      {"clock mode, adapter time 0", false, true, 0, 0, 5000, 0, {}},
      {"no qualifier", false, false, kAdapterTime, 0, 100000, 0, {}},
      // The host's local time is its UTC seconds plus the bias.
      {"clock mode, host zone 120 minutes east", false, true, kAdapterTime, 0, 7200, -120,
       {{17, 116, kAdapterTime + 7200}}},
      {"bias 781 minutes skips everything", false, true, kAdapterTime, 0, 100000, -781, {}},
      {"bias 780 minutes is accepted", false, true, kAdapterTime, 0, 100000, -780,
       {{17, 116, kAdapterTime + 100000}}},
      {"bias -721 minutes skips everything", false, true, kAdapterTime, 0, 100000, 721, {}},
      {"clock mode, refused", false, true, kAdapterTime, 0, 901, 0, {{17, 116, kAdapterTime + 901}}, 92, 219},
  };
  for (const Case& c : cases) {
    Driver d;
    d.result = c.firmwareResult;
    d.driver.os().minutesWest = c.minutesWest;
    // UTC seconds that make the host's local time adapter + hostAhead.
    d.driver.os().nowSeconds =
        static_cast<time_t>(static_cast<int64_t>(c.adapter ? c.adapter : kAdapterTime) + c.hostAhead +
                            60 * static_cast<int64_t>(c.minutesWest));
    d.property(13);
    d.property(16);
    d.property(17);
    d.adapter.context().dynamicAdapterProperties[92] =
        static_cast<uint8_t>((c.offsetMode ? 0x08 : 0) | (c.clockMode ? 0x10 : 0));
    d.cached32(112, static_cast<uint32_t>(c.difference));
    d.cached32(116, c.adapter);

    EXPECT_EQ(FsaSyncTimeStructs(&d.adapter.context()), c.result) << c.name;
    ASSERT_EQ(d.sent.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const std::vector<uint8_t>& fib = d.sent[i];
      const Sent& e = c.expected[i];
      EXPECT_EQ(le32(fib, 32), 26u) << c.name;
      EXPECT_EQ(le32(fib, 32 + 36), e.id) << c.name;
      std::vector<uint8_t> mask(fib.begin() + 36, fib.begin() + 44), wanted(8, 0);
      wanted[e.id / 8] = static_cast<uint8_t>(1u << (e.id % 8));
      EXPECT_EQ(mask, wanted) << c.name << ": one property marked";
      if (e.id == 13)
        EXPECT_EQ(fib[32 + e.offset], e.value) << c.name << ": clock mode only";
      else
        EXPECT_EQ(le32(fib, 32 + e.offset), e.value) << c.name;
    }
  }
}

TEST(TimeSync, AnAdapterThatDidNotReportItsClockIsLeftAlone) {
  Driver d;
  d.driver.os().nowSeconds = kAdapterTime + 5000;
  d.property(13);
  d.adapter.context().dynamicAdapterProperties[92] = 0x10;
  d.cached32(116, kAdapterTime);
  EXPECT_EQ(FsaSyncTimeStructs(&d.adapter.context()), 1);
  EXPECT_TRUE(d.sent.empty());
}

TEST(TimeSync, TheSendersMarkTheirOneProperty) {
  Driver d;
  EXPECT_EQ(SendSetDynPropPMTimeQualifier(&d.adapter.context(), 3, 2), 1);
  EXPECT_EQ(SendSetDynPropPMUTCToLocalTimeDiff(&d.adapter.context(), -90), 1);
  ASSERT_EQ(d.sent.size(), 2u);
  EXPECT_EQ(d.sent[0][32 + 92], 0x08) << "bit 3 from a & 1, bit 4 from b & 1";
  EXPECT_EQ(d.sent[0][32 + 4 + 1], 0x20) << "property 13";
  EXPECT_EQ(le32(d.sent[1], 32 + 112), static_cast<uint32_t>(-90));
  EXPECT_EQ(d.sent[1][32 + 4 + 2], 0x01) << "property 16";
  d.adapter.context().supplementFeatureBits = 0;
  EXPECT_EQ(SendSetDynPropAdapterTime(&d.adapter.context(), 5), 31);
  EXPECT_EQ(d.sent.size(), 2u);
}

}  // namespace timesync_test
