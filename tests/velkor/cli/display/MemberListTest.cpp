#include "velkor/cli/display/MemberList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace velkor::cli {
namespace {

// A logical drive as the first line's back end makes it.
class VelkVolume : public BasicLogicalDrive {
 public:
  using BasicLogicalDrive::BasicLogicalDrive;
  bool isInstanceOf(const char* n) const override {
    return std::strcmp(n, "VelkBasicLogicalDrive") == 0 || BasicLogicalDrive::isInstanceOf(n);
  }
};

class MemberController : public Adapter {
 public:
  MemberController() {
    setFeatures(std::make_unique<AdapterFeatures>());
    getAddr2().setAdapterID(0);
  }
  ~MemberController() override { deleteAllChildren(); }
};

struct Member {
  unsigned long channel;
  unsigned long device;
  int driveState;  // PhysicalDevice state: 2 failed, 4 hot spare
  int spareType;
  int chunkState;  // 2: the segment failed
};

// A controller with the members' channels and disks, and one volume of the
// given level with a chunk on each member, in the order given.
class MemberTree {
 public:
  MemberTree(bool velk, int level, const std::vector<Member>& members) {
    for (unsigned long id = 0; id < 3; ++id) {
      channels_.push_back(new SASChannel(&adapter_, id, static_cast<EnumSpeed>(12)));
      adapter_.addChild(channels_.back());
    }
    const auto raid = static_cast<EnumRaidLevel>(level);
    const auto cache = static_cast<EnumLogicalDriveCacheMode>(0);
    volume_ = velk ? new VelkVolume(&adapter_, nullptr, 0, LD_OPTIMAL, raid, 1000, 0, false, cache,
                                    false, false)
                   : new BasicLogicalDrive(&adapter_, nullptr, 0, LD_OPTIMAL, raid, 1000, 0, false,
                                           cache, false, false);
    adapter_.addChild(volume_);
    for (const Member& m : members) {
      Channel* channel = channels_[m.channel];
      auto* disk = new HardDrive(&adapter_, channel, m.device, 1000000,
                                 static_cast<EnumPhysicalDeviceState>(m.driveState), "V", "M", "S",
                                 "F", false, static_cast<EnumHardDriveCacheMode>(0), true, false,
                                 false, "", false);
      disk->setSpareTypeProperty(static_cast<EnumSpareType>(m.spareType));
      channel->addChild(disk);
      volume_->addChild(new Chunk(disk, volume_, 0, 1000, static_cast<EnumChunkType>(1), 0,
                                  static_cast<EnumChunkState>(m.chunkState), 0, 2));
    }
  }
  std::string print() {
    StringDisplayStream out;
    CONFIGOUT = &out;
    printOrlikSegmentStatus(volume_);
    CONFIGOUT = standardOutputStream();
    return out.text();
  }

 private:
  MemberController adapter_;
  std::vector<Channel*> channels_;
  LogicalDrive* volume_ = nullptr;
};

TEST(MemberList, MarksSparesFailuresAndCutsLongEntries) {
  struct Case {
    const char* golden;
    bool velk;
    int level;
    std::vector<Member> members;
  };
  const Case cases[] = {
      // Mirror with a failed drive and a dedicated spare in its place.
      {"velkor/display/members_mirror_failed.txt",
       true,
       1,
       {{0, 0, 0, 0, 0}, {0, 1, 2, 0, 2}, {1, 3, 4, 2, 1}}},
      // Stripe order; spare marks of types 3 and 1, the second cut to ten
      // characters so that the next entry follows without a blank.
      {"velkor/display/members_stripe_spares.txt",
       false,
       5,
       {{0, 0, 0, 0, 0}, {1, 4, 4, 3, 0}, {2, 100, 4, 1, 0}, {0, 7, 0, 0, 0}}},
      // A segment that failed on a drive that is still present.
      {"velkor/display/members_velk_failed_segment.txt",
       true,
       5,
       {{0, 0, 0, 0, 2}, {0, 1, 0, 0, 0}, {0, 2, 0, 0, 0}}},
      // A RAID volume: two lines only.
      {"velkor/display/members_raid_volume.txt", true, 14, {{0, 0, 0, 0, 0}, {0, 1, 4, 2, 0}}},
  };
  for (const Case& c : cases) {
    MemberTree tree(c.velk, c.level, c.members);
    EXPECT_GOLDEN(tree.print(), c.golden);
  }
}

TEST(MemberList, WideVolumeKeepsEveryMember) {
  std::vector<Member> members;
  for (unsigned long device = 0; device < 64; ++device) members.push_back({0, device, 0, 0, 0});
  MemberTree tree(true, 5, members);
  std::string text = tree.print();
  EXPECT_NE(text.find("   Number of segments                         : 64\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("0,0 0,1 0,2 "), std::string::npos) << text;
  EXPECT_NE(text.find("0,62 0,63 \n"), std::string::npos) << text;
}

TEST(MemberList, NothingWithoutController) {
  BasicLogicalDrive orphan(nullptr, 0);
  StringDisplayStream out;
  CONFIGOUT = &out;
  printOrlikSegmentStatus(&orphan);
  CONFIGOUT = standardOutputStream();
  EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace velkor::cli
