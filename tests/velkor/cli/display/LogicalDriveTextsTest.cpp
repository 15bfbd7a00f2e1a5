#include "velkor/cli/display/LogicalDriveTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace velkor::cli {
namespace {

// A drive whose controller leaves write caching to the member disks.
class MemberCachedDrive : public BasicLogicalDrive {
 public:
  using BasicLogicalDrive::BasicLogicalDrive;
  bool isInstanceOf(const char* n) const override {
    return std::strcmp(n, "OrlikBasicLogicalDrive") == 0 || BasicLogicalDrive::isInstanceOf(n);
  }
  int iface = 3;
  int getInterfaceType() const override { return iface; }
};

class LdTextController : public Adapter {
 public:
  LdTextController() {
    setFeatures(std::make_unique<AdapterFeatures>());
    getAddr2().setAdapterID(0);
  }
};

// A controller with two member disks on one channel and a volume with one
// chunk on each.
struct Tree {
  LdTextController adapter;
  Channel* channel = nullptr;
  HardDrive* disks[2] = {};
  MemberCachedDrive* volume = nullptr;

  Tree() {
    channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
    adapter.addChild(channel);
    for (unsigned long id = 0; id < 2; ++id) {
      disks[id] = new HardDrive(&adapter, channel, id, 1000000, PHYSICAL_DEVICE_READY, "V", "M",
                                "S", "F", false, static_cast<EnumHardDriveCacheMode>(0), true,
                                false, false, "", false);
      channel->addChild(disks[id]);
    }
    volume = new MemberCachedDrive(&adapter, nullptr, 0, LD_OPTIMAL, static_cast<EnumRaidLevel>(1),
                                   500000, 500000, false, static_cast<EnumLogicalDriveCacheMode>(0),
                                   false, false);
    adapter.addChild(volume);
    for (HardDrive* d : disks) {
      volume->addChild(new Chunk(d, volume, 0, 500000, static_cast<EnumChunkType>(1), 0,
                                 static_cast<EnumChunkState>(0), 0, 2));
      volume->addHardDriveVector(d);
    }
  }
  ~Tree() { adapter.deleteAllChildren(); }
};

TEST(LogicalDriveTexts, SettingsAndModesFollowTheirValueTables) {
  struct Case {
    int value;
    const char* writeSetting;
    const char* readMode;
    const char* readSetting;
  };
  const Case cases[] = {
      {0, "Not Supported", "Not Supported", "Not Supported"},
      {1, "Disabled", "Off", "Disabled"},
      {2, "Enabled", "On", "Enabled"},
      {3, "On when protected by battery/QVD", "On", "Enabled"},
      {4, "Disabled", "Off", "Disabled"},
      {-1, "Disabled", "Off", "Disabled"},
  };
  for (const Case& c : cases) {
    BasicLogicalDrive drive(nullptr, 0);
    drive.writeCacheSetting_ = static_cast<EnumLogicalDriveCacheMode>(c.value);
    drive.readCacheMode_ = static_cast<EnumLogicalDriveCacheMode>(c.value);
    drive.readCacheSetting_ = static_cast<EnumLogicalDriveCacheMode>(c.value);
    EXPECT_STREQ(getWriteCacheSetting(&drive), c.writeSetting) << c.value;
    EXPECT_STREQ(getReadCacheMode(&drive), c.readMode) << c.value;
    EXPECT_STREQ(getReadCacheSetting(&drive), c.readSetting) << c.value;
  }
}

TEST(LogicalDriveTexts, InterfaceTypeTexts) {
  const std::pair<int, const char*> cases[] = {
      {0, "SATA"}, {1, "SAS"}, {2, "SAS/SATA"}, {3, "Unknown"}, {-1, "Unknown"}};
  for (const auto& [value, text] : cases) {
    MemberCachedDrive drive(nullptr, 0);
    drive.iface = value;
    EXPECT_STREQ(getInterfaceTypeString(&drive), text) << value;
  }
}

TEST(LogicalDriveTexts, FaultToleranceByLevelAndParity) {
  for (int level = -1; level <= 30; ++level) {
    bool expected = level == 1 || level == 2 || level == 3 || level == 4 || level == 5 ||
                    level == 6 || level == 7 || level == 9 || level == 10 || level == 11 ||
                    level == 16 || level == 17 || level == 18 || level == 19;
    EXPECT_EQ(hasFaultTolerance(level, 0), expected) << level;
    if (level != 14) {
      EXPECT_EQ(hasFaultTolerance(level, 5), expected) << level;
    }
  }
  EXPECT_FALSE(hasFaultTolerance(14, 0));
  EXPECT_TRUE(hasFaultTolerance(14, 5));
  EXPECT_FALSE(hasFaultTolerance(8, 1000));
}

TEST(LogicalDriveTexts, WriteCacheModeOfItsOwnOrFromMembers) {
  struct Case {
    int ownMode;
    bool memberCached;
    bool supported;
    int diskSetting[2];
    const char* expected;
  };
  const Case cases[] = {
      {2, false, true, {0, 0}, "On"},
      {3, true, true, {1, 1}, "On"},
      {1, true, true, {1, 1}, "Off"},
      {-5, false, true, {0, 0}, "Off"},
      {0, false, true, {1, 1}, "Not Supported"},
      {0, true, true, {0, 0}, "Enabled"},
      {0, true, true, {0, 1}, "Disabled"},
      {0, true, true, {5, 3}, "Not Supported"},
      {0, true, false, {0, 0}, "Not Supported"},
  };
  for (const Case& c : cases) {
    Tree tree;
    tree.volume->writeCacheMode_ = static_cast<EnumLogicalDriveCacheMode>(c.ownMode);
    for (int i = 0; i < 2; ++i) {
      tree.disks[i]->writeCacheEnable_ = static_cast<EnumHardDriveCacheMode>(c.diskSetting[i]);
      tree.disks[i]->writeCacheEnableSupported_ = c.supported;
    }
    if (c.memberCached) {
      EXPECT_STREQ(getWriteCacheMode(tree.volume), c.expected) << c.ownMode;
    } else {
      BasicLogicalDrive plain(&tree.adapter, 1);
      plain.writeCacheMode_ = static_cast<EnumLogicalDriveCacheMode>(c.ownMode);
      EXPECT_STREQ(getWriteCacheMode(&plain), c.expected) << c.ownMode;
    }
  }
}

TEST(LogicalDriveTexts, PowerStateNamedOrTakenFromMembers) {
  const std::pair<int, const char*> named[] = {
      {1, "Active"}, {2, "Standby"}, {3, "Powered Off"}, {4, "Verifying"}, {5, "Stay Awake"}};
  Tree tree;
  for (const auto& [state, text] : named) {
    EXPECT_STREQ(getPMStateDisplayString(tree.volume, state), text) << state;
  }
  struct Case {
    uint64_t disk0, disk1;
    const char* expected;
  };
  const Case fromMembers[] = {
      {0, 0, "Powered Off"}, {2, 0, "Standby"}, {2, 1, "Active"}, {3, 3, "Powered Off"}};
  for (const Case& c : fromMembers) {
    tree.disks[0]->pmState_ = c.disk0;
    tree.disks[1]->pmState_ = c.disk1;
    EXPECT_STREQ(getPMStateDisplayString(tree.volume, 0), c.expected) << c.disk0 << c.disk1;
    EXPECT_STREQ(getPMStateDisplayString(tree.volume, 9), c.expected) << c.disk0 << c.disk1;
  }
  BasicLogicalDrive lone(nullptr, 0);
  EXPECT_STREQ(getPMStateDisplayString(&lone, 0), "Powered Off");
  tree.volume->addHardDriveVector(nullptr);
  tree.disks[1]->pmState_ = 1;
  EXPECT_STREQ(getPMStateDisplayString(tree.volume, 0), "Active");
}

}  // namespace
}  // namespace velkor::cli
