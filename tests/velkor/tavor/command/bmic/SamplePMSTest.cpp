#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "velkor/tavor/command/bmic/SamplePMSData.h"

namespace {

std::vector<uint8_t> sample(uint32_t version, uint32_t at80 = 0, uint32_t at84 = 0) {
  std::vector<uint8_t> b(5464, 0);
  std::memcpy(b.data() + 4, &version, 4);
  std::memcpy(b.data() + 80, &at80, 4);
  std::memcpy(b.data() + 84, &at84, 4);
  return b;
}

TEST(SamplePMSData, LayoutByVersion) {
  struct Case {
    uint32_t version;
    bool flag;
    uint16_t count1;
    uint32_t firstStride, firstConverted, firstStart, secondConverted, secondStart;
  };
  const Case cases[] = {
      {100, false, 2, 64, 32, 88, 0, 88 + 2 * 64},
      {110, false, 3, 320, 320, 88, 28, 88 + 3 * 320},
      {105, true, 1, 64, 56, 1000, 20, 2000},
      {108, false, 1, 96, 84, 88, 24, 88 + 96},
  };
  for (const auto& c : cases) {
    auto b = sample(c.version, 1000, 2000);
    const SamplePMSLayout l = processSamplePMSBuffer(b.data(), b.size(), c.flag, c.count1, 1);
    EXPECT_EQ(l.firstStride, c.firstStride) << c.version;
    EXPECT_EQ(l.firstConverted, c.firstConverted) << c.version;
    EXPECT_EQ(l.firstStart, c.firstStart) << c.version;
    EXPECT_EQ(l.secondConverted, c.secondConverted) << c.version;
    EXPECT_EQ(l.secondStart, c.secondStart) << c.version;
  }
}

// Offsets and counts the device gives may point anywhere: nothing outside
// the buffer is touched (the sanitizer watches).
TEST(SamplePMSData, RecordsPastTheBuffer) {
  auto b = sample(110, 0xFFFFFF00u, 0x7FFFFFF0u);
  const auto before = b;
  processSamplePMSBuffer(b.data(), b.size(), true, 65535, 65535);
  EXPECT_EQ(b, before);  // a little-endian host converts nothing
  std::vector<uint8_t> tiny(6, 0);
  processSamplePMSBuffer(tiny.data(), tiny.size(), true, 3, 3);
}

}  // namespace
