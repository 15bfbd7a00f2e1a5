#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/MemberList.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace velkor::cli {
namespace {

class SegmentVolume : public BasicLogicalDrive {
 public:
  using BasicLogicalDrive::BasicLogicalDrive;
  bool isInstanceOf(const char* n) const override {
    return std::strcmp(n, "VelkBasicLogicalDrive") == 0 || BasicLogicalDrive::isInstanceOf(n);
  }
};

class SegmentArray : public Array {
 public:
  using Array::Array;
  bool isInstanceOf(const char* n) const override {
    return std::strcmp(n, "VelkArray") == 0 || Array::isInstanceOf(n);
  }
};

class SegmentController : public Adapter {
 public:
  explicit SegmentController(bool vantle) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, vantle ? 1 : 0);
    getAddr2().setAdapterID(0);
  }
  ~SegmentController() override { deleteAllChildren(); }
};

constexpr unsigned long kNone = 0x7FFFFFFF;

struct Seg {
  unsigned long device;  // drive on channel 0, placed in enclosure 1, slot = device
  unsigned long group, position, groupSize;
  int chunkState;
  int driveState;
};

// One controller with a volume (and its array) of the given level whose
// chunks are the segments given.
class SegmentTree {
 public:
  SegmentTree(bool vantle, int level, const std::vector<Seg>& segs) : adapter_(vantle) {
    channel_ = new SASChannel(&adapter_, 0, static_cast<EnumSpeed>(12));
    adapter_.addChild(channel_);
    array_ = new SegmentArray(&adapter_, 0, 4000000, 1000000, 0);
    adapter_.addChild(array_);
    adapter_.addArray(array_);
    volume_ =
        new SegmentVolume(&adapter_, array_, 0, LD_OPTIMAL, static_cast<EnumRaidLevel>(level), 1000,
                          0, false, static_cast<EnumLogicalDriveCacheMode>(0), false, false);
    adapter_.addChild(volume_);
    for (const Seg& s : segs) {
      HardDrive* d = drive(s.device, s.driveState);
      volume_->addChild(new Chunk(d, volume_, 0, 1000, static_cast<EnumChunkType>(1), s.group,
                                  static_cast<EnumChunkState>(s.chunkState), s.position,
                                  s.groupSize));
      array_->addChild(new Chunk(d, array_, volume_, 0, 1000, static_cast<EnumChunkType>(1),
                                 s.group, static_cast<EnumChunkState>(s.chunkState), s.position,
                                 s.groupSize));
    }
  }
  HardDrive* drive(unsigned long id, int state) {
    if (auto* existing = dynamic_cast<HardDrive*>(adapter_.getObject(0, kNone, kNone, 0, id))) {
      return existing;
    }
    auto* d = new HardDrive(&adapter_, channel_, id, 2097152,
                            static_cast<EnumPhysicalDeviceState>(state), "V", "M", "SN", "F", false,
                            static_cast<EnumHardDriveCacheMode>(0), false, false, false, "", false);
    d->blockSize_ = 512;
    d->setInterfaceType(static_cast<EnumChannelType>(4));
    d->setEnclosureID(1);
    d->setSlotID(id);
    d->setConnectorName("CN0");
    channel_->addChild(d);
    return d;
  }
  std::string print(bool arrayMode) {
    StringDisplayStream out;
    CONFIGOUT = &out;
    if (arrayMode) {
      printVelkSegmentStatus(array_);
    } else {
      printVelkSegmentStatus(volume_);
    }
    CONFIGOUT = standardOutputStream();
    return out.text();
  }
  SegmentArray* array() { return array_; }

 private:
  SegmentController adapter_;
  SASChannel* channel_ = nullptr;
  SegmentArray* array_ = nullptr;
  SegmentVolume* volume_ = nullptr;
};

TEST(SegmentTable, DriveTablesOnTheFirstLine) {
  struct Case {
    const char* golden;
    int level;
    std::vector<Seg> segs;
  };
  const Case cases[] = {
      // Mirror: a present and a rebuilding member.
      {"velkor/display/segments_mirror.txt", 1, {{0, 0, 0, 2, 0, 1}, {1, 0, 1, 2, 1, 1}}},
      // Two groups given out of order; group 1 lacks positions 1 and 3.
      {"velkor/display/segments_two_groups.txt",
       9,
       {{4, 1, 0, 4, 0, 1}, {5, 1, 2, 4, 0, 1}, {1, 0, 1, 2, 0, 1}, {0, 0, 0, 2, 2, 2}}},
      // A firmware group size far too large is not filled in.
      {"velkor/display/segments_corrupt_size.txt", 0, {{0, 0, 0, 1ul << 40, 0, 1}}},
  };
  for (const Case& c : cases) {
    SegmentTree tree(false, c.level, c.segs);
    EXPECT_GOLDEN(tree.print(false), c.golden);
  }
}

TEST(SegmentTable, NothingWhenASegmentHasNoGroup) {
  SegmentTree tree(false, 1, {{0, 0, 0, 2, 0, 1}, {1, kNone, 1, 2, 0, 1}});
  EXPECT_EQ(tree.print(false), "");
  SegmentTree noPlace(false, 1, {{0, 0, kNone, 2, 0, 1}});
  EXPECT_EQ(noPlace.print(false), "");
}

TEST(SegmentTable, SecondLineTablesAndSpares) {
  // RAID 5: the drive's own table is left to its array's.
  SegmentTree raid5(true, 5, {{0, 0, 0, 3, 0, 1}, {1, 0, 1, 3, 0, 1}, {2, 0, 2, 3, 0, 1}});
  EXPECT_EQ(raid5.print(false), "");
  HardDrive* spare = raid5.drive(7, 4);
  raid5.array()->setAssignedSpareVector(spare);
  EXPECT_GOLDEN(raid5.print(true), "velkor/display/segments_vantle_array.txt");

  // RAID 10 with a failed member whose active spare took over.
  SegmentTree raid10(true, 9, {{0, 0, 0, 2, 0, 2}, {1, 0, 1, 2, 0, 1}});
  HardDrive* failed = raid10.drive(0, 2);
  HardDrive* active = raid10.drive(6, 1);
  failed->associatedActiveSpare_ = 6;
  active->driveConfigType_ = static_cast<decltype(active->driveConfigType_)>(5);
  EXPECT_GOLDEN(raid10.print(false), "velkor/display/segments_vantle_active_spare.txt");
}

}  // namespace
}  // namespace velkor::cli
