// Missing drives read from the array records of a configuration.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tolmar/processors/ctrlshow/MissingDrives.h"

namespace tolmar {
namespace {

// A configuration with the given arrays: each a size and the device ids of
// its drive entries (0xFFFF: missing).
std::vector<uint8_t> configuration(
    const std::vector<std::pair<uint64_t, std::vector<uint16_t>>>& arrays, bool extended,
    size_t declaredArrays = 0) {
  const size_t recordSize = extended ? 544 : 288, entrySize = extended ? 16 : 8;
  std::vector<uint8_t> cfg(32 + arrays.size() * recordSize, 0);
  const size_t count = declaredArrays != 0 ? declaredArrays : arrays.size();
  cfg[4] = static_cast<uint8_t>(count);
  cfg[5] = static_cast<uint8_t>(count >> 8);
  for (size_t a = 0; a < arrays.size(); ++a) {
    uint8_t* record = cfg.data() + 32 + a * recordSize;
    for (int i = 0; i < 8; ++i) record[i] = static_cast<uint8_t>(arrays[a].first >> (8 * i));
    record[8] = static_cast<uint8_t>(arrays[a].second.size());
    for (size_t r = 0; r < arrays[a].second.size(); ++r) {
      record[32 + r * entrySize] = static_cast<uint8_t>(arrays[a].second[r]);
      record[33 + r * entrySize] = static_cast<uint8_t>(arrays[a].second[r] >> 8);
    }
  }
  return cfg;
}

TEST(MissingDrives, EntriesMarkedMissingInEitherRecordForm) {
  for (bool extended : {false, true}) {
    auto cfg = configuration({{1000, {8, 9}}, {4096, {10, 0xFFFF, 12, 0xFFFF}}}, extended);
    auto missing = findMissingDrives(cfg, extended);
    ASSERT_EQ(missing.size(), 2u) << extended;
    EXPECT_EQ(missing[0].arrayPosition, 1);
    EXPECT_EQ(missing[0].row, 1);
    EXPECT_EQ(missing[0].arrayBlocks, 4096u);
    EXPECT_EQ(missing[1].row, 3);
  }
}

TEST(MissingDrives, CountsBeyondTheDataAreBounded) {
  // An array count larger than the data holds stops at the data's end.
  auto cfg = configuration({{1000, {0xFFFF}}}, false, 500);
  EXPECT_EQ(findMissingDrives(cfg, false).size(), 1u);
  // A drive count larger than the record holds stops at the record's room.
  std::vector<uint16_t> all(32, 0xFFFF);
  cfg = configuration({{1000, all}}, false);
  cfg[32 + 8] = 255;
  EXPECT_EQ(findMissingDrives(cfg, false).size(), 32u);
  // Too short to hold even the header, or a record cut short: nothing.
  EXPECT_TRUE(findMissingDrives(std::vector<uint8_t>(31, 0xFF), false).empty());
  cfg = configuration({{1000, {0xFFFF}}}, true);
  cfg.resize(cfg.size() - 1);
  EXPECT_TRUE(findMissingDrives(cfg, true).empty());
}

}  // namespace
}  // namespace tolmar
