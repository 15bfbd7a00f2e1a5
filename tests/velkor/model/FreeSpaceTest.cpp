#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/FreeSpace.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace {

using Extents = std::vector<std::pair<uint64_t, uint64_t>>;

// A list of one extent (0, size).
FreeSpaceVector make(uint64_t size) {
  FreeSpaceVector v;
  v.SetNumSectors(size);
  return v;
}

Extents of(const FreeSpaceVector& v) {
  Extents e;
  for (const FreeSpace& f : v.extents()) e.emplace_back(f.startSector, f.numSectors);
  return e;
}

// A controller with reserved areas and a drive below it.
class ReservingAdapter : public Adapter {
 public:
  ReservingAdapter(int begin, int end) {
    reservedInBeginning_ = begin;
    reservedInEnd_ = end;
  }
};

}  // namespace

TEST(FreeSpace, Subtracting) {
  struct Case {
    std::vector<std::pair<uint64_t, uint64_t>> cuts;
    Extents expected;
    std::pair<uint64_t, uint64_t> largest;
  };
  const Case cases[] = {
      {{{100, 100}}, {{0, 100}, {200, 800}}, {200, 800}},
      {{{0, 1000}}, {{0, 0}}, {0, 0}},
      {{{0, 50}}, {{50, 950}}, {50, 950}},
      {{{900, 200}}, {{0, 900}}, {0, 900}},
      {{{100, 400}, {0, 100}}, {{0, 0}, {500, 500}}, {500, 500}},
      {{{0, 0}}, {{0, 1000}}, {0, 1000}},
      // Two equal extents: the first wins.
      {{{100, 400}, {600, 400}}, {{0, 100}, {500, 100}}, {0, 100}},
  };
  for (const Case& c : cases) {
    FreeSpaceVector v = make(1000);
    for (auto [s, n] : c.cuts) v.SubtractUsedSpace(s, n);
    EXPECT_EQ(of(v), c.expected);
    EXPECT_EQ(std::make_pair(v.BigFreeStartSector(), v.BigFreeNumSectors()), c.largest);
  }
  // A range that starts before an extent keeps the extent's tail.
  FreeSpaceVector v = make(1000);
  v.SubtractUsedSpace(0, 100);
  v.SubtractUsedSpace(50, 100);
  EXPECT_EQ(of(v), (Extents{{150, 850}}));
}

TEST(FreeSpace, FindAdequatePicksTheSmallestFit) {
  FreeSpaceVector v;
  v.SetNumSectors(2000);
  // Extents of 100, 300, 200 and 200 blocks.
  v.SubtractUsedSpace(100, 10);    // 0-99 | 110-1999
  v.SubtractUsedSpace(410, 10);    // 110-409 (300) | 420-1999
  v.SubtractUsedSpace(620, 10);    // 420-619 (200) | 630-1999
  v.SubtractUsedSpace(830, 1170);  // 630-829 (200)
  uint64_t start = 0, count = 150;
  v.FindAdequate(start, count);
  EXPECT_EQ(start, 420u);
  EXPECT_EQ(count, 200u);
  start = 7;
  count = 400;
  v.FindAdequate(start, count);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(count, 0u);
  count = 0;
  v.FindAdequate(start, count);
  EXPECT_EQ(start, 110u);
  EXPECT_EQ(count, 300u);
}

TEST(FreeSpace, DriveListHonoursReservedAreasAndChunks) {
  ReservingAdapter a(64, 32);
  auto* ch = new SASChannel(&a, 0, static_cast<EnumSpeed>(0));
  a.addChild(ch);
  auto* d = new HardDrive(&a, ch, 1, 10000, PHYSICAL_DEVICE_READY, "V", "M", "S", "F", false,
                          static_cast<EnumHardDriveCacheMode>(0), false, false, false, "R", false);
  ch->addChild(d);
  d->addChild(new Chunk(d, nullptr, 64, 1000, static_cast<EnumChunkType>(1), 0,
                        static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
  d->InitFreeSpace(0);
  EXPECT_EQ(d->getFreeSpace().BigFreeStartSector(), 1064u);
  EXPECT_EQ(d->getFreeSpace().BigFreeNumSectors(), 8904u);
  d->InitFreeSpace(0);  // a second call gives the same list
  EXPECT_EQ(of(d->getFreeSpace()), (Extents{{1064, 8904}}));
  a.deleteAllChildren();
}

TEST(FreeSpace, HolesBetweenChunksOfLogicalDrives) {
  Adapter a;
  auto* ch = new SASChannel(&a, 3, static_cast<EnumSpeed>(0));
  a.addChild(ch);
  auto* d = new HardDrive(&a, ch, 1, 1000, PHYSICAL_DEVICE_READY, "V", "M", "S", "F", false,
                          static_cast<EnumHardDriveCacheMode>(0), false, false, false, "R", false);
  ch->addChild(d);
  auto* ld = new BasicLogicalDrive(&a, 0);
  a.addChild(ld);
  ld->addChild(new Chunk(d, ld, 0, 100, static_cast<EnumChunkType>(1), 0,
                         static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
  auto holes = d->enumerateHoles();
  ASSERT_EQ(holes.size(), 1u);
  // The hole starts right after the chunk: no block is lost.
  EXPECT_EQ(holes[0]->getStartSector(), 100u);
  EXPECT_EQ(holes[0]->getNumSector(), 900u);
  EXPECT_EQ(holes[0]->getAddr().getChannelID(), 3u);
  ld->addChild(new Chunk(d, ld, 500, 100, static_cast<EnumChunkType>(1), 0,
                         static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
  holes = d->enumerateHoles();
  ASSERT_EQ(holes.size(), 2u);
  EXPECT_EQ(holes[0]->getNumSector(), 400u);
  EXPECT_EQ(holes[1]->getStartSector(), 600u);
  auto largest = d->getLargestHole();
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->getStartSector(), 100u);  // 400 blocks, the first of the two largest
  a.deleteAllChildren();
}
