// Where the maintenance record keeps the per-drive flag bytes, and how they
// go back: legacy array at 8, extended array at the offset held at 264,
// every byte the view does not own left as read, and no access outside the
// record's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "velkor/tavor/storage/operations/helpers/MaintenanceRecord.h"

namespace maintenance_flags {

using maintenance::FlagView;

std::vector<uint8_t> record(std::size_t length, uint16_t extendedOffset) {
  std::vector<uint8_t> r(length);
  for (std::size_t i = 0; i < length; ++i) r[i] = static_cast<uint8_t>(0xA0 + i % 7);
  r[264] = static_cast<uint8_t>(extendedOffset);
  r[265] = static_cast<uint8_t>(extendedOffset >> 8);
  return r;
}

TEST(MaintenanceFlags, LegacyWithoutExtendedOffset) {
  std::vector<uint8_t> r = record(512, 0);
  const std::vector<uint8_t> sensed = r;
  FlagView view(64);
  ASSERT_EQ(view.size(), 64u);
  ASSERT_TRUE(view.ReadFrom(r.data(), r.size()));
  EXPECT_EQ(view[5], sensed[8 + 5]);
  view[5] = static_cast<uint8_t>(view[5] ^ maintenance::kBlinking);
  ASSERT_TRUE(view.WriteTo(r.data(), r.size()));
  for (std::size_t i = 0; i < r.size(); ++i)
    EXPECT_EQ(r[i], i == 13 ? (sensed[i] ^ 1) : sensed[i]) << i;  // bytes 72-263 as read
}

TEST(MaintenanceFlags, LegacyWithExtendedOffsetWritesBothPlaces) {
  std::vector<uint8_t> r = record(1024, 600);
  FlagView view(64);
  ASSERT_TRUE(view.ReadFrom(r.data(), r.size()));
  for (std::size_t i = 0; i < view.size(); ++i) view[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(view.WriteTo(r.data(), r.size()));
  for (std::size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(r[8 + i], i);
    EXPECT_EQ(r[600 + i], i);
  }
}

TEST(MaintenanceFlags, ExtendedLayoutZeroesTheLegacyArray) {
  std::vector<uint8_t> r = record(1024, 512);
  r[512 + 300] = 0x07;
  FlagView view(512);
  ASSERT_TRUE(view.extended());
  ASSERT_TRUE(view.ReadFrom(r.data(), r.size()));
  EXPECT_EQ(view[300], 0x07);
  ASSERT_TRUE(view.WriteTo(r.data(), r.size()));
  for (std::size_t i = 8; i < 264; ++i) EXPECT_EQ(r[i], 0) << i;
  EXPECT_EQ(r[512 + 300], 0x07);
}

TEST(MaintenanceFlags, PlacesOutsideTheRecordAreRefused) {
  struct Row {
    const char* label;
    uint16_t units;
    std::size_t length;
    uint16_t offset;
  };
  const Row rows[] = {
      {"extended layout without an extended offset", 512, 1024, 0},
      {"extended offset plus count past the record", 512, 1024, 600},
      {"a 512-byte record for 512 units (a size learnt wrongly)", 512, 512, 512},
      {"extended offset inside the header", 512, 2048, 100},
      {"legacy layout, extended offset past the record", 64, 512, 500},
      {"a record shorter than its fixed part", 64, 300, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::vector<uint8_t> r = record(row.length, row.offset);
    const std::vector<uint8_t> before = r;
    FlagView view(row.units);
    EXPECT_FALSE(view.ReadFrom(r.data(), r.size()));
    EXPECT_FALSE(view.WriteTo(r.data(), r.size()));
    EXPECT_EQ(r, before);
  }
}

}  // namespace maintenance_flags
