#include "velkor/cli/display/LogicalDriveSection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/velkor/cli/display/DeviceBlockFixture.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/model/Array.h"
#include "velkor/model/Chunk.h"

namespace velkor::cli {
namespace {

using fixture::captureDisplay;
using fixture::Controller;
using fixture::Drive;
using fixture::task;
using fixture::Volume;

// A controller with one SAS channel; drives and volumes are added by the
// tests and freed with the controller.
class VelkGroup : public Array {
 public:
  using Array::Array;
  bool isInstanceOf(const char* n) const override {
    return std::strcmp(n, "VelkArray") == 0 || Array::isInstanceOf(n);
  }
};

class VolumeTree {
 public:
  explicit VolumeTree(bool vantle) : adapter(vantle, true) {
    channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
    adapter.addChild(channel);
  }
  Drive* drive(unsigned long id, int interfaceType, bool ssd, int state = 1) {
    auto* d = new Drive(&adapter, channel, id, state);
    d->setInterfaceType(static_cast<EnumChannelType>(interfaceType));
    d->nonSpinning_ = ssd;
    channel->addChild(d);
    return d;
  }
  Volume* volume(unsigned long number, int level, bool velk) {
    auto* v = new Volume(&adapter, number, level, velk);
    adapter.addChild(v);
    return v;
  }
  // A member chunk of the drive in the volume.
  static void member(Volume* v, Drive* d, unsigned long position, unsigned long long sectors,
                     unsigned long groupSize = 1) {
    v->addChild(new Chunk(d, v, 0, sectors, static_cast<EnumChunkType>(0), 0,
                          static_cast<EnumChunkState>(0), position, groupSize));
  }
  Controller adapter;
  Channel* channel;
};

std::string printed(LogicalDrive* drive) {
  return captureDisplay([&] { printLogicalDrive(drive); });
}

TEST(LogicalDriveSection, FirstFamilyVolumes) {
  VolumeTree tree(false);
  Controller& a = tree.adapter;
  a.setFeature(featRaid5, 1);
  a.setFeature(featCacheSupport, 1);
  a.setFeature(featQuickstowSupport, 1);
  a.setFeature(featQuickstowWriteCacheSupport, 1);
  a.setFeature(featQS7Supported, 1);
  a.limits(8, 8);
  Drive* sasSsd = tree.drive(0, 7, true);
  Drive* sataHdd = tree.drive(1, 1, false);
  Drive* sasHdd = tree.drive(2, 4, false);
  sasHdd->pmState_ = 1;
  Drive* global = tree.drive(3, 4, false, 4);
  global->setSpareTypeProperty(static_cast<EnumSpareType>(1));
  Drive* dedicated = tree.drive(4, 4, false, 4);
  dedicated->setSpareTypeProperty(static_cast<EnumSpareType>(2));
  dedicated->setSpareList({0, 1, 0});
  tree.drive(5, 4, false, 4);  // a hot spare of no spare type
  Drive* otherBlocks = tree.drive(6, 4, false, 4);
  otherBlocks->setSpareTypeProperty(static_cast<EnumSpareType>(1));
  otherBlocks->blockSize_ = 4096;
  Drive* smallSpare = tree.drive(7, 4, false, 4);
  smallSpare->size_ = 1000;

  std::string all;
  // RAID 5 on three drives of mixed kinds, with every kind of spare.
  Volume* five = tree.volume(0, 5, true);
  five->setName("data");
  unsigned long position = 0;
  for (Drive* d : {sasSsd, sataHdd, sasHdd}) VolumeTree::member(five, d, position++, 1048576, 3);
  five->uniqueID_ = 0xAB12CD34EFull;
  five->paritySpace_ = 2097152;
  five->stripeSize_ = static_cast<EnumStripeSize>(256);
  five->readCacheSetting_ = static_cast<EnumLogicalDriveCacheMode>(2);
  five->readCacheMode_ = static_cast<EnumLogicalDriveCacheMode>(3);
  five->writeCacheSetting_ = static_cast<EnumLogicalDriveCacheMode>(3);
  five->quickstowPreferredSetting_ = 2;
  five->quickstowSetting_ = 2;
  five->quickstowWriteCachePreferredSetting_ = 2;
  five->quickstowWriteCacheSetting_ = 2;
  five->quickstowWriteCachePolicySetting_ = 1;
  five->dirtyAnswer = 639;
  five->hasPartition_ = static_cast<EnumLogicalDriveHasPartition>(1);
  five->badBlockCount_ = 2;
  five->snapshotType_ = 1;
  five->pmEnabled_ = true;
  five->pmStandbyTimer_ = 0;
  five->pmOffTimer_ = 45;
  five->pmVerifyTimer_ = 135;
  five->createdWithNoInit_ = true;
  five->tasks = {task(4, 7, 0)};
  all += "=== RAID 5, queued task\n" + printed(five);

  // RAID 0 with a task running: no fault tolerance, so no global spares.
  Volume* zero = tree.volume(1, 0, true);
  zero->setName("scratch");
  zero->dataSpace_ = 0;
  VolumeTree::member(zero, sasHdd, 0, 1000);
  zero->tasks = {task(5, 2, 37)};
  zero->quickstowWriteCacheSetting_ = 0;
  zero->quickstowWCProtected_ = 2;
  zero->dirtyAnswer = 640;
  zero->hasPartition_ = static_cast<EnumLogicalDriveHasPartition>(7);
  all += "=== RAID 0, task running, size 0\n" + printed(zero);

  // A state reported as text only: no status and no details on this line.
  Volume* textOnly = tree.volume(2, 1, true);
  textOnly->setName("mirror");
  textOnly->state_ = static_cast<EnumLogicalDeviceState>(255);
  textOnly->vantleArrayLDStatus_ = "Reconfiguring";
  textOnly->blockSize_ = 4096;
  textOnly->dataSpace_ = 524288;
  textOnly->paritySpace_ = 526850;  // 2058 MB: exactly 10 MB over the size
  textOnly->createdWithNoBuild_ = true;
  textOnly->quickstowWriteCacheSetting_ = 2;
  textOnly->dirtyAnswer = 1;
  VolumeTree::member(textOnly, sataHdd, 0, 1000);
  all += "=== RAID 1 with a text-only state, 4K blocks\n" + printed(textOnly);

  // The other back end's drives list their members compactly.
  Volume* fiveEE = tree.volume(3, 7, false);
  fiveEE->setName("ee");
  fiveEE->raid5EEState_ = 0;
  fiveEE->paritySpace_ = 2048;
  fiveEE->blockSize_ = 520;
  fiveEE->dataSpace_ = 3000;
  fiveEE->writeCacheMode_ = static_cast<EnumLogicalDriveCacheMode>(0);
  VolumeTree::member(fiveEE, sasSsd, 0, 1000);
  VolumeTree::member(fiveEE, sataHdd, 1, 1000);
  all += "=== RAID 5EE of the other back end\n" + printed(fiveEE);

  Volume* mirrorSet = tree.volume(5, 15, false);
  mirrorSet->setName("hidden");
  mirrorSet->paritySpace_ = 2059;  // more than 10 over the size
  mirrorSet->dataSpace_ = 2048;
  all += "=== RAID 15 of the other back end: no name\n" + printed(mirrorSet);

  EXPECT_GOLDEN(all, "velkor/display/logical_drives_other.txt");
}

TEST(LogicalDriveSection, NoRedundancyOnTheController) {
  VolumeTree tree(false);
  tree.adapter.limits(8, 8);
  Drive* d = tree.drive(0, 4, false);
  Volume* v = tree.volume(0, 1, true);
  VolumeTree::member(v, d, 0, 1000);
  const std::string text = printed(v);
  EXPECT_NE(text.find("   Protected by Hot-Spare                     : Not Applicable\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Dedicated Hot-Spare"), std::string::npos);
}

TEST(LogicalDriveSection, SecondLineVolumes) {
  VolumeTree tree(true);
  Controller& a = tree.adapter;
  a.setFeature(featBootConnectorSupport, 1);
  a.setFeature(featEncryptionSupport, 1);
  a.setFeature(featSealvaultVolatileKeySupport, 1);
  a.setFeature(featCacheSupport, 1);
  a.setFeature(featSSDCachingConfigCacheLineSupport, 1);
  a.cryptoOfficer(true);
  a.limits(8, 8);
  auto* array = new VelkGroup(&a, 0, 4194304, 0, 0);
  array->adapter_ = &a;
  array->interfaceType_ = "sas ssd";
  a.addChild(array);
  a.addArray(array);
  Drive* first = tree.drive(0, 7, true);
  Drive* second = tree.drive(1, 7, true);

  std::string all;
  Volume* data = tree.volume(0, 5, true);
  data->setName("vol0");
  data->setArray(array);
  data->arrayID_ = 0;
  std::snprintf(data->driveLetter_, sizeof data->driveLetter_, "%s", "/dev/sdd");
  data->uniqueID_ = 0x600508B1;
  data->taskInProgress_ = true;
  data->tasks = {task(19, 2, 40, 1)};
  data->parityInitializationStatus_ = 2;
  data->interfaceType = 1;
  data->driveType_ = "Data";
  data->stripeSize_ = static_cast<EnumStripeSize>(256);
  data->fullStripeSize_ = 512;
  data->bootType_ = 1;
  data->heads_ = "255";
  data->sectorsPerTrack_ = "32";
  data->cylinders_ = "65535";
  data->caching_ = true;
  data->mountPoints_ = "/srv";
  data->accelerationMethod_ = "Controller Cache";
  data->onBootConnector_ = true;
  data->volumeUniqueID_ = "600508B1001C0000";
  data->plainTextVolume_ = false;
  data->volatileKeysEnabled_ = true;
  array->addChild(new Chunk(first, array, data, 0, 1048576, static_cast<EnumChunkType>(0), 0,
                            static_cast<EnumChunkState>(0), 0, 2));
  array->addChild(new Chunk(second, array, data, 0, 1048576, static_cast<EnumChunkType>(0), 0,
                            static_cast<EnumChunkState>(0), 1, 2));
  all += "=== data volume with rapid parity initialization running\n" + printed(data);

  Volume* cache = tree.volume(1, 9, true);
  cache->setName("cache");
  cache->setArray(array);
  cache->arrayID_ = 0;
  cache->driveType_ = "Cache";
  cache->state_ = static_cast<EnumLogicalDeviceState>(255);
  cache->vantleArrayLDStatus_ = "rapid parity initialization in progress";
  cache->tasks = {task(19, 2, 12, 1)};
  cache->attachedLD_ = 0;
  cache->cacheLineSize_ = 64;
  cache->quickstowWriteCachePolicySetting_ = 2;
  cache->quickstowWritePolicyRequested_ = 1;
  cache->quickstowWritePolicyStatus_ = "Active";
  cache->quickstowReadCacheHits_ = "1200";
  cache->quickstowReadCacheHitRate_ = 37.5f;
  // A striped mirror shows its own segments, two groups of two.
  for (unsigned long i = 0; i < 4; ++i) {
    cache->addChild(new Chunk(i < 2 ? first : second, cache, 2097152 + i * 1000, 1000,
                              static_cast<EnumChunkType>(0), i / 2, static_cast<EnumChunkState>(0),
                              i % 2, 2));
  }
  all += "=== cache volume with a text-only state\n" + printed(cache);

  Volume* backup = tree.volume(2, 1, true);
  backup->setName("backup");
  backup->driveType_ = "split mirror set backup";
  backup->backupCreationTimeStamp_ = "2026-12-01 10:00";
  backup->interfaceType = 2;
  backup->parityInitializationStatus_ = 4;
  all += "=== split mirror backup without an array\n" + printed(backup);

  EXPECT_GOLDEN(all, "velkor/display/logical_drives_vantle.txt");
}

TEST(LogicalDriveSection, SkippedDrives) {
  struct SkipCase {
    unsigned long number;
    int state;
    int simpleVolumeFeature, mode;
    bool printed;
  };
  const SkipCase cases[] = {
      {0, 5, 0, 0, false},                       // system drive
      {3, 2, 0, 0, true},  {4, 2, 0, 0, false},  // top-level limit 4
      {1, 2, 1, 4, true},  {2, 2, 1, 4, false},  // simple volumes: limit 2
      {2, 2, 1, 1, false}, {2, 2, 0, 4, true},   // the feature decides the limit
      {3, 2, 1, 0, true},
  };
  for (const SkipCase& c : cases) {
    VolumeTree tree(false);
    tree.adapter.limits(4, 2);
    tree.adapter.setFeature(featSimpleVolumeMode, c.simpleVolumeFeature);
    tree.adapter.mode(c.mode);
    Volume* v = tree.volume(c.number, 0, true);
    v->state_ = static_cast<EnumLogicalDeviceState>(c.state);
    EXPECT_EQ(!printed(v).empty(), c.printed) << c.number << " " << c.mode;
  }
}

TEST(LogicalDriveSection, TaskQueriesStayWithTheBlock) {
  struct QueryCase {
    bool vantle;
    bool inProgress;
    int queries;
  };
  for (const QueryCase& c : {QueryCase{false, true, 1}, {true, false, 1}, {true, true, 2}}) {
    VolumeTree tree(c.vantle);
    tree.adapter.limits(8, 8);
    Volume* v = tree.volume(0, 5, true);
    v->taskInProgress_ = c.inProgress;
    v->tasks = {task(4, 2, 50)};
    v->taskAnswer = Ret(-4);
    returnCodes = Ret(-5);
    returnCodes.apiReturnCode = 777;
    printed(v);
    EXPECT_EQ(v->taskQueries, c.queries) << c.vantle << c.inProgress;
    // A failing progress query never becomes the command's result.
    EXPECT_EQ(returnCodes.GetReturnCode(), -5);
    EXPECT_EQ(returnCodes.GetAPIReturnCode(), 777);
  }
  returnCodes = Ret(0);
}

TEST(LogicalDriveSection, MemberKinds) {
  struct KindCase {
    std::vector<std::pair<int, int>> members;  // interface type, 0 HDD / 1 SSD / 2 SMR
    const char* interfaceText;
    const char* mediaText;
  };
  const KindCase cases[] = {
      {{}, "Not Applicable", "Not Applicable"},
      {{{7, 1}, {1, 0}}, "SAS/SATA", "HDD/SSD"},
      {{{4, 0}, {4, 2}}, "Serial Attached SCSI", "HDD/SMR HDD"},
      {{{5, 1}, {6, 2}}, "Serial ATA", "SSD/SMR HDD"},
      {{{4, 0}, {6, 1}, {1, 2}}, "SAS/SATA", "HDD/SSD/SMR HDD"},
      {{{3, 0}}, "Not Applicable", "HDD"},
  };
  for (const KindCase& c : cases) {
    VolumeTree tree(false);
    Volume* v = tree.volume(0, 5, true);
    unsigned long id = 0;
    for (auto [iface, kind] : c.members) {
      Drive* d = tree.drive(id, iface, kind == 1);
      if (kind == 2) d->setZonedType(SMR_HOST_AWARE);
      VolumeTree::member(v, d, id++, 100);
    }
    // A drive of the controller that is not a member changes nothing.
    tree.drive(9, 7, true);
    const MemberKinds kinds = memberKindsOf(v);
    EXPECT_EQ(kinds.interfaceText, c.interfaceText);
    EXPECT_EQ(kinds.mediaText, c.mediaText);
  }
}

}  // namespace
}  // namespace velkor::cli

namespace velkor::cli {
namespace {

TEST(LogicalDriveSection, SpaceInMegabytes) {
  struct SpaceCase {
    bool velk;
    uint64_t blockSize;
    unsigned long long blocks, megabytes;
  };
  const SpaceCase cases[] = {
      {true, 512, 4194304, 2048}, {true, 4096, 524288, 2048},     {true, 520, 4194304, 4194304},
      {true, 512, 2047, 0},       {false, 512, 4194304, 4194304},
  };
  for (const SpaceCase& c : cases) {
    fixture::Controller adapter(false);
    fixture::Volume v(&adapter, 0, 5, c.velk);
    v.blockSize_ = c.blockSize;
    EXPECT_EQ(logicalSpaceMb(&v, c.blocks), c.megabytes) << c.velk << " " << c.blockSize;
  }
}

TEST(LogicalDriveSection, SecondLineDriveOfTheOtherBackEndListsItsMembers) {
  fixture::Controller adapter(true);
  adapter.limits(8, 8);
  auto* v = new fixture::Volume(&adapter, 0, 5, false);
  v->driveType_ = "Data";
  adapter.addChild(v);
  const std::string text = fixture::captureDisplay([&] { printLogicalDrive(v); });
  const size_t members = text.find("   Number of segments");
  const size_t bootType = text.find("   Boot Type");
  ASSERT_NE(members, std::string::npos) << text;
  ASSERT_NE(bootType, std::string::npos) << text;
  EXPECT_LT(members, bootType);
}

}  // namespace
}  // namespace velkor::cli
