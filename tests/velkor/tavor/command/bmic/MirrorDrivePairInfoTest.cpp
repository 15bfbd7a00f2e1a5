// The mirror drive pair answer: entries are read only inside the bytes the
// controller returned, whatever index a drive map asks for.
#include <gtest/gtest.h>

#include <vector>

#include "velkor/tavor/command/bmic/MirrorDrivePairInfo.h"

TEST(MirrorDrivePairInfo, EntriesStayInsideTheAnswer) {
  const std::vector<uint8_t> bytes = {0x02, 0x00, 0x01, 0x01, 0xFF};  // two whole entries and a stray byte
  const MirrorDrivePairInfo answer(bytes.data(), bytes.size());
  struct Row {
    std::size_t index;
    bool has;
    uint16_t entry;
  };
  const Row rows[] = {{0, true, 2}, {1, true, 0x0101}, {2, false, 0}, {768, false, 0}};
  EXPECT_EQ(answer.entryCount(), 2u);
  for (const Row& r : rows) {
    EXPECT_EQ(answer.hasEntry(r.index), r.has) << r.index;
    EXPECT_EQ(answer.entry(r.index), r.entry) << r.index;
  }
  const MirrorDrivePairInfo empty(nullptr, 0);
  EXPECT_EQ(empty.entryCount(), 0u);
  EXPECT_EQ(empty.entry(0), 0u);
}
