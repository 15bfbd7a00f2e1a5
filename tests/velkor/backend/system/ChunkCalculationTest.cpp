// The arithmetic of re-creating a saved logical drive: sizes in sectors,
// chunk sizes per RAID level, the RAID 6 geometry, rounding to the stripe
// and legs, in piece order and across enclosures. Expected values are worked
// out by hand from the rules.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "velkor/backend/system/ChunkCalculation.h"

namespace {

VelkChunkCalculation withPieces(EnumRaidLevel level, uint32_t drives) {
  VelkChunkCalculation c;
  c.raidLevel = level;
  c.driveCount = drives;
  for (uint32_t d = 0; d < drives; ++d) c.newSpec.addChunk(0, d, 0, 0, 99, static_cast<EnumChunkType>(0), 0x7FFFFFFF);
  return c;
}

std::vector<uint64_t> groups(const VelkChunkCalculation& c) {
  std::vector<uint64_t> g;
  for (const ChunkSpec& p : c.newSpec.chunks) g.push_back(p.group);
  return g;
}

TEST(ChunkCalculation, SizeInSectors) {
  struct Row {
    uint64_t size;
    int unit, block;
    bool ok;
    uint64_t sectors;
  } rows[] = {
      {1, 1, 512, true, 2117632},  {1, 1, 4096, true, 2097152}, {1, 0, 512, true, 22528},
      {1, 0, 4096, true, 2048},    {1, 2, 512, true, 2147483648ull + 20480},
      {1, 2, 4096, true, 2147483648ull},                        {1, 3, 512, false, 7},
  };
  for (const Row& r : rows) {
    VelkChunkCalculation c;
    c.targetSize = 7;
    EXPECT_EQ(c.sizeInSectors(r.size, r.unit, r.block), r.ok) << r.unit << " " << r.block;
    EXPECT_EQ(c.targetSize, r.sectors) << r.unit << " " << r.block;
  }
}

TEST(ChunkCalculation, ChunkSizePerLevel) {
  struct Row {
    EnumRaidLevel level;
    uint32_t drives;
    int legs;
    uint64_t target;
    bool ok;
    uint64_t chunk;    // 1 when unchanged (the starting value)
    bool spanned;
  } rows[] = {
      {RAID_5, 4, 0, 40959, false, 1, false},            // below the smallest size
      {RAID_5, 4, 0, 40960, true, 13654, false},         // ceil(40960 / 3)
      {RAID_5, 4, 0, 0, true, 0, false},                 // a size of 0 passes
      {RAID_5, 2, 0, 40960, false, 1, false},            // too few drives
      {RAID_0, 3, 0, 100000, true, 33334, false},
      {RAID_1, 2, 0, 100000, true, 100000, false},
      {RAID_1E, 3, 0, 100000, true, 66668, false},       // ceil(100000 / 3) x 2
      {RAID_5EE, 4, 0, 100000, true, 50000, false},
      {RAID_10, 5, 0, 600000, false, 1, false},          // odd count
      {RAID_10, 6, 0, 600000, true, 200000, true},
      {RAID_50, 6, 2, 600000, true, 150000, true},       // ceil(S / 4)
      {RAID_50, 6, 3, 600000, false, 1, true},           // 2 drives per leg: refused, still spanned
      {RAID_50, 6, 4, 600000, false, 1, false},          // legs do not divide
      {RAID_6_REED_SOLOMON, 6, 0, 1000000, true, 250000, false},  // (S / 4) x 6 / 6
      {RAID_6, 17, 0, 1500000, true, 100000, false},     // row without parameters keeps ceil(S / 15)
      {RAID_60_REED_SOLOMON, 8, 2, 1000000, true, 250000, true},  // one leg (S / 2) x 4 / 4, / 2
      {RAID_60, 8, 2, 1000000, true, 250000, true},      // leg of 4 under level 16: (S / 4) x 8 / 4, / 2
      {RAID_RAID_VOLUME, 2, 0, 100000, false, 1, false},
      {RAID_3, 3, 0, 100000, false, 1, false},
      {RAID_1_TRIPLE, 3, 0, 100000, false, 1, false},    // above 19
  };
  for (const auto& r : rows) {
    VelkChunkCalculation c;
    c.raidLevel = r.level;
    c.driveCount = r.drives;
    c.legCount = r.legs;
    c.targetSize = r.target;
    c.stripeSize = 256;
    c.chunkSize = 1;
    EXPECT_EQ(c.calculateChunkSize(), r.ok) << r.level << "/" << r.drives << "/" << r.legs;
    EXPECT_EQ(c.chunkSize, r.chunk) << r.level << "/" << r.drives << "/" << r.legs;
    EXPECT_EQ(c.spannedLevel, r.spanned) << r.level << "/" << r.drives << "/" << r.legs;
  }
}

TEST(ChunkCalculation, Raid6Geometry) {
  struct Row {
    EnumRaidLevel level;
    uint64_t drives;
    int stripe;
    int check;
  } rows[] = {
      {RAID_6, 16, 64, 0}, {RAID_6, 16, 128, 5}, {RAID_6, 3, 64, 1},  {RAID_6, 33, 64, 1},
      {RAID_6, 17, 1024, 0}, {RAID_60, 4, 64, 0}, {RAID_6_REED_SOLOMON, 32, 256, 0},
      {RAID_6_REED_SOLOMON, 32, 512, 5}, {RAID_5, 4, 64, 1},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(VelkChunkCalculation::check_raid6_limits(r.drives, r.stripe, r.level), r.check)
        << r.level << "/" << r.drives << "/" << r.stripe;
  }
  uint64_t chunk = 77;
  EXPECT_EQ(VelkChunkCalculation::set_raid6_chunksize(1000, &chunk, 17, RAID_6), 1);
  EXPECT_EQ(chunk, 77u);
  EXPECT_EQ(VelkChunkCalculation::set_raid6_chunksize(1000, &chunk, 6, RAID_6_REED_SOLOMON), 0);
  EXPECT_EQ(chunk, 250u);
  uint64_t n = 0, p1 = 0, p2 = 0;
  VelkChunkCalculation::get_raid6_params(&n, &p1, &p2, 9, RAID_60);
  EXPECT_EQ(std::make_pair(p1, p2), std::make_pair(uint64_t{9}, uint64_t{27}));
  VelkChunkCalculation::get_raid6_params(&n, &p1, &p2, 40, RAID_6);
  EXPECT_EQ(n, 9u) << "no row: the outputs stay";
}

TEST(ChunkCalculation, AlignToTheStripe) {
  struct Row {
    int stripe;
    uint64_t chunk, aligned;
  } rows[] = {{16, 1000, 1024}, {256, 1000, 1024}, {256, 1025, 1536}, {64, 128, 128}, {32, 0, 0}};
  for (const Row& r : rows) {
    VelkChunkCalculation c;
    c.stripeSize = r.stripe;
    c.chunkSize = r.chunk;
    c.alignChunkSizeWithStripeSize();
    EXPECT_EQ(c.chunkSize, r.aligned) << r.stripe << "/" << r.chunk;
  }
}

TEST(ChunkCalculation, LegsInPieceOrder) {
  VelkChunkCalculation raid10 = withPieces(RAID_10, 8);
  EXPECT_EQ(raid10.setSpannedArrays(), 0);
  EXPECT_EQ(groups(raid10), (std::vector<uint64_t>{0, 0, 1, 1, 2, 2, 3, 3}));

  VelkChunkCalculation small = withPieces(RAID_10, 4);
  EXPECT_EQ(small.setSpannedArrays(), 0);
  EXPECT_EQ(small.legCount, 2);

  VelkChunkCalculation none = withPieces(RAID_50, 6);
  EXPECT_EQ(none.setSpannedArrays(), 0);
  EXPECT_EQ(groups(none), std::vector<uint64_t>(6, 99)) << "no leg count: nothing changes";

  VelkChunkCalculation short_ = withPieces(RAID_50, 6);
  short_.legCount = 2;
  short_.newSpec.chunks.resize(4);
  EXPECT_EQ(short_.setSpannedArrays(), -30);
  EXPECT_EQ(groups(short_), (std::vector<uint64_t>{0, 0, 0, 1}));
}

TEST(ChunkCalculation, LegsAcrossEnclosures) {
  struct Row {
    const char* what;
    EnumRaidLevel level;
    std::vector<std::optional<uint64_t>> enclosures;  // per member device; nothing: no such drive
    std::vector<uint64_t> groups;
    int legCount;
  } rows[] = {
      {"RAID 10 alternating over two enclosures", RAID_10, {0, 1, 0, 1}, {1, 1, 0, 0}, 2},
      {"RAID 50 over three enclosures", RAID_50, {0, 1, 2, 0, 1, 2}, {1, 1, 1, 0, 0, 0}, 2},
      {"uneven spread: unchanged", RAID_10, {0, 0, 0, 1}, {99, 99, 99, 99}, 0},
      {"RAID 10 over four enclosures: unchanged", RAID_10, {0, 1, 2, 3}, {99, 99, 99, 99}, 1},
      {"an unknown enclosure: unchanged", RAID_10, {0, 1, 0x7FFFFFFF, 1}, {99, 99, 99, 99}, 0},
      {"no member in any enclosure: unchanged", RAID_10, {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       {99, 99, 99, 99}, 0},
      {"no member at all: unchanged", RAID_10, {}, {}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    VelkChunkCalculation c = withPieces(r.level, static_cast<uint32_t>(r.enclosures.size()));
    c.configEnclRedundancy([&](uint64_t, uint64_t device) { return r.enclosures.at(device); });
    EXPECT_EQ(groups(c), r.groups);
    EXPECT_EQ(c.legCount, r.legCount);
  }
  // A fixed leg count that the spread does not give: unchanged.
  VelkChunkCalculation fixed = withPieces(RAID_10, 4);
  fixed.legCountFixed = true;
  fixed.legCount = 4;
  fixed.configEnclRedundancy([](uint64_t, uint64_t device) { return std::optional<uint64_t>(device % 2); });
  EXPECT_EQ(groups(fixed), std::vector<uint64_t>(4, 99));
}

}  // namespace

// The controller's drives: free space, the JBOD promotion and membership.
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace {

// Drives 1 to 4 of 10000 sectors on channel 0; drive 1 carries a chunk over
// sectors 0 to 2999, drive 3 is a hot spare.
class DriveTree : public ::testing::Test {
 protected:
  void SetUp() override {
    channel_ = new SASChannel(&adapter_, 0, static_cast<EnumSpeed>(0));
    adapter_.addChild(channel_);
    for (uint64_t id = 1; id <= 4; ++id) {
      auto* d = new HardDrive(&adapter_, channel_, id, 10000, PHYSICAL_DEVICE_READY, "V", "M", "S", "F", false,
                              static_cast<EnumHardDriveCacheMode>(0), false, false, false, "R", false);
      d->setEnclosureID(id % 2);
      channel_->addChild(d);
      drives_.push_back(d);
    }
    drives_[0]->addChild(new Chunk(drives_[0], nullptr, 0, 3000, static_cast<EnumChunkType>(1), 0,
                                   static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
    drives_[2]->setStateProperty(PHYSICAL_DEVICE_HOT_SPARE);
  }
  void TearDown() override { adapter_.deleteAllChildren(); }
  VelkChunkCalculation members(std::vector<uint64_t> ids, EnumRaidLevel level = RAID_1) {
    VelkChunkCalculation c;
    c.raidLevel = level;
    c.driveCount = static_cast<uint32_t>(ids.size());
    for (uint64_t id : ids) c.newSpec.addChunk(0, id, 0, 0, 9, static_cast<EnumChunkType>(0), 0x7FFFFFFF);
    return c;
  }

  Adapter adapter_;
  Channel* channel_ = nullptr;
  std::vector<HardDrive*> drives_;
};

TEST_F(DriveTree, FreeSpaceOfTheMembers) {
  struct Row {
    std::vector<uint64_t> ids;
    int result;
  } rows[] = {{{1, 2}, 0}, {{1, 3}, 4}, {{1, 9}, 4}, {{}, 0}};
  for (const Row& r : rows) EXPECT_EQ(members(r.ids).initHDFreeSpace(&adapter_), r.result) << r.ids.size();
  ChunkSpec piece(0, 1, 0, 0, 0, static_cast<EnumChunkType>(0), 0);
  EXPECT_EQ(VelkChunkCalculation::findMaxChunk(drives_[0], piece), 7000u);
  EXPECT_EQ(piece.start, 3000u);
  EXPECT_EQ(VelkChunkCalculation::findChunk(drives_[0], piece, 5000), 7000u);
  EXPECT_EQ(VelkChunkCalculation::findChunk(drives_[0], piece, 8000), 0u);
  EXPECT_EQ(piece.start, 0u);
}

TEST_F(DriveTree, AJbodIsPromotedOverItsLargestExtentInWholeMegabytes) {
  VelkChunkCalculation two = members({1, 2});
  EXPECT_EQ(two.findJBODPromoteChunkSpace(&adapter_, 0), 4);
  EXPECT_EQ(two.newSpec.chunks.size(), 2u);
  VelkChunkCalculation missing = members({9});
  EXPECT_EQ(missing.findJBODPromoteChunkSpace(&adapter_, 0), 4);

  drives_[0]->InitFreeSpace(0);
  VelkChunkCalculation one = members({1}, RAID_SIMPLE_VOLUME);
  one.newSpec.setName("keep");
  one.newSpec.raidLevel = RAID_SIMPLE_VOLUME;  // the requested logical drive's own level is kept
  one.stripeSize = 256;
  ASSERT_EQ(one.findJBODPromoteChunkSpace(&adapter_, 0), 0);
  ASSERT_EQ(one.newSpec.chunks.size(), 1u);
  const ChunkSpec& p = one.newSpec.chunks[0];
  EXPECT_EQ(p.start, 3000u);
  EXPECT_EQ(p.size, 6144u);  // 7000 down to a multiple of 2048
  EXPECT_EQ(p.group, 0u);
  EXPECT_EQ(p.arrayID, 0x7FFFFFFFu);
  EXPECT_STREQ(one.newSpec.getName(), "keep");
  EXPECT_EQ(one.newSpec.raidLevel, RAID_SIMPLE_VOLUME);
}

TEST_F(DriveTree, EnclosuresAndMembership) {
  // Drives 1 and 3 in enclosure 1, 2 and 4 in enclosure 0.
  VelkChunkCalculation c = members({1, 2, 3, 4}, RAID_10);
  c.configEnclRedundancy(&adapter_);
  EXPECT_EQ(groups(c), (std::vector<uint64_t>{1, 1, 0, 0}));

  auto* logical = new BasicLogicalDrive(&adapter_, 0);
  adapter_.addChild(logical);
  logical->addHardDriveVector(drives_[1]);
  EXPECT_TRUE(VelkChunkCalculation::containsHardDrive(logical, drives_[1]));
  EXPECT_FALSE(VelkChunkCalculation::containsHardDrive(logical, drives_[3]));
  EXPECT_TRUE(VelkChunkCalculation::isMemberOfLogicalDrive(&adapter_, drives_[1]));
  EXPECT_FALSE(VelkChunkCalculation::isMemberOfLogicalDrive(&adapter_, drives_[0]));
}

}  // namespace
