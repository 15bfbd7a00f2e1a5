#include "velkor/cli/display/QuickstowSection.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Golden.h"
#include "tests/velkor/cli/display/DeviceBlockFixture.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/PreservedCacheSection.h"
#include "velkor/model/Array.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/PreservedLogicalDrive.h"

namespace velkor::cli {
namespace {

using fixture::captureDisplay;
using fixture::Controller;
using fixture::Drive;
using fixture::task;
using fixture::Volume;

class CacheTree {
 public:
  CacheTree() : adapter(false, true) {
    adapter.setFeature(featQS7Supported, 1);
    channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
    adapter.addChild(channel);
  }
  Volume* volume(unsigned long number, int level, bool cache, bool velk = true) {
    auto* v = new Volume(&adapter, number, level, velk);
    v->isQuickstow_ = cache;
    adapter.addChild(v);
    return v;
  }
  Drive* drive(unsigned long id, bool ssd, int state = 1) {
    auto* d = new Drive(&adapter, channel, id, state);
    d->nonSpinning_ = ssd;
    channel->addChild(d);
    return d;
  }
  Controller adapter;
  Channel* channel;
};

TEST(QuickstowSection, WriteBackValidation) {
  struct WbcCase {
    const char* note;
    int feature;
    bool withCache;
    unsigned long number;
    int level, state, subState;
    unsigned code;
  };
  const WbcCase cases[] = {
      {"no seventh generation", 0, false, 1, 1, 2, 0, 4},
      {"feature read as negative", -1, true, 1, 1, 2, 0, 4},
      {"no cache drive", 1, false, 1, 1, 2, 0, 0},
      {"RAID 0 cache", 1, true, 1, 0, 2, 0, 3},
      {"RAID 1 optimal", 1, true, 1, 1, 2, 0, 1},
      {"RAID 1 optimal but impacted", 1, true, 1, 1, 2, 7, 2},
      {"RAID 1E degraded", 1, true, 1, 2, 3, 0, 2},
      {"RAID 5 optimal", 1, true, 1, 5, 2, 0x7FFFFFFF, 1},
      {"RAID 10", 1, true, 1, 9, 2, 0, 3},
      // A cache drive numbered 0 is a cache drive like any other.
      {"RAID 1 cache numbered 0", 1, true, 0, 1, 2, 0, 1},
  };
  for (const WbcCase& c : cases) {
    CacheTree tree;
    tree.adapter.setFeature(featQS7Supported, c.feature);
    tree.volume(5, 5, false);  // a data drive is no cache drive
    if (c.withCache) {
      Volume* v = tree.volume(c.number, c.level, true);
      v->state_ = static_cast<EnumLogicalDeviceState>(c.state);
      v->subState_ = static_cast<EnumLogicalDeviceSubState>(c.subState);
    }
    EXPECT_EQ(QuickstowWBCValidation(&tree.adapter), c.code) << c.note;
  }
}

TEST(QuickstowSection, LowestNumberedCacheDrive) {
  CacheTree tree;
  EXPECT_EQ(GetQuickstow(&tree.adapter), nullptr);
  tree.volume(0, 5, false);
  Volume* later = tree.volume(7, 1, true);
  Volume* earlier = tree.volume(3, 1, true);
  EXPECT_EQ(GetQuickstow(&tree.adapter), earlier);
  earlier->isQuickstow_ = false;
  EXPECT_EQ(GetQuickstow(&tree.adapter), later);
  EXPECT_EQ(GetQuickstow(nullptr), nullptr);
}

TEST(QuickstowSection, CoherencyCheckStatus) {
  struct CoherencyCase {
    const char* note;
    bool backgroundAlways;
    int answer;
    int taskType, taskState;  // type 0: no task
    const char* text;
    int queries;
  };
  const CoherencyCase cases[] = {
      {"background check always on", true, 0, 17, 2, "Active always", 0},
      {"check running once", false, 0, 17, 2, "Active once", 1},
      {"check queued", false, 0, 17, 7, "Inactive", 1},
      {"another task running", false, 0, 4, 2, "Inactive", 1},
      {"no task", false, 0, 0, 0, "Inactive", 1},
      {"failed query", false, -4, 17, 2, "Unknown", 1},
  };
  for (const CoherencyCase& c : cases) {
    CacheTree tree;
    tree.adapter.quickstowBackgroundCheck(c.backgroundAlways);
    Volume* v = tree.volume(1, 1, true);
    if (c.taskType != 0) v->tasks = {task(c.taskType, c.taskState, 10)};
    v->taskAnswer = Ret(c.answer);
    EXPECT_STREQ(getCoherencyCheckStatus(v), c.text) << c.note;
    EXPECT_EQ(v->taskQueries, c.queries) << c.note;
  }
  Volume orphan(nullptr, 1, 1, true);
  EXPECT_STREQ(getCoherencyCheckStatus(&orphan), "Unknown");
  EXPECT_STREQ(getCoherencyCheckStatus(nullptr), "Unknown");
}

TEST(QuickstowSection, CacheDriveBlocks) {
  CacheTree tree;
  tree.adapter.setFeature(featQS7PowerManagement, 1);
  tree.adapter.quickstowDirty(true);
  Drive* m0 = tree.drive(0, true);
  Drive* m1 = tree.drive(1, true);
  Drive* ssdSpare = tree.drive(2, true, 4);
  ssdSpare->setSpareTypeProperty(static_cast<EnumSpareType>(1));
  Drive* hddSpare = tree.drive(3, false, 4);  // spinning: never a cache spare
  hddSpare->setSpareTypeProperty(static_cast<EnumSpareType>(1));
  Drive* dedicated = tree.drive(4, true, 4);
  dedicated->setSpareTypeProperty(static_cast<EnumSpareType>(2));
  dedicated->setSpareList({1});

  std::string all;
  Volume* mirror = tree.volume(1, 1, true);
  mirror->setName("qs");
  mirror->paritySpace_ = 2048;
  mirror->quickstowWriteCacheSetting_ = 2;
  mirror->createdWithNoBuild_ = true;
  mirror->pmEnabled_ = true;
  mirror->pmStandbyTimer_ = 30;
  mirror->pmOffTimer_ = 120;
  mirror->pmVerifyTimer_ = 0;
  mirror->pmState_ = static_cast<EnumLogicalDevicePMState>(2);
  mirror->badBlockCount_ = 0;
  mirror->tasks = {task(17, 2, 5)};
  for (Drive* d : {m0, m1}) {
    mirror->addChild(new Chunk(d, mirror, 0, 4096, static_cast<EnumChunkType>(0), 0,
                               static_cast<EnumChunkState>(0), d == m0 ? 0 : 1, 2));
  }
  all +=
      "=== RAID 1 cache of the first back end\n" + captureDisplay([&] { printQuickstow(mirror); });

  // A RAID 0 cache: not protected, its SSD spares listed anyway.
  Volume* stripe = tree.volume(2, 0, true);
  stripe->setName("qs0");
  stripe->dataSpace_ = 4096;
  stripe->stripeSize_ = static_cast<EnumStripeSize>(128);
  stripe->quickstowWCNoBattery_ = 2;
  stripe->taskAnswer = Ret(-9);
  all += "=== RAID 0 cache\n" + captureDisplay([&] { printQuickstow(stripe); });

  // 2048 blocks of 4K are 8 MB, not 1 MB.
  Volume* large = tree.volume(6, 1, true);
  large->setName("qs4k");
  large->blockSize_ = 4096;
  large->dataSpace_ = 2048;
  all += "=== RAID 1 cache of 4K blocks\n" + captureDisplay([&] { printQuickstow(large); });

  // The other back end's cache drive, with the remaining write-cache texts.
  ORYX_DEBUG = 1;
  auto* array = new Array(&tree.adapter, 6, 4194304, 0, 0);
  tree.adapter.addChild(array);
  Volume* other = tree.volume(3, 5, true, false);
  other->setArray(array);
  other->setName("orlik");
  other->blockSize_ = 520;
  other->quickstowWCProtected_ = 2;
  other->createdWithNoInit_ = true;
  other->stripeSize_ = static_cast<EnumStripeSize>(64);
  all += "=== RAID 5 cache of the other back end, traced\n" +
         captureDisplay([&] { printQuickstow(other); });
  ORYX_DEBUG = 0;

  Volume* nonRedundant = tree.volume(4, 15, true, false);
  nonRedundant->quickstowWCNonRedundant_ = 2;
  all += "=== RAID 15 cache: no name\n" + captureDisplay([&] { printQuickstow(nonRedundant); });

  Volume* system = tree.volume(5, 1, true);
  system->state_ = static_cast<EnumLogicalDeviceState>(5);
  all += "=== system drive: nothing\n" + captureDisplay([&] { printQuickstow(system); });

  EXPECT_GOLDEN(all, "velkor/display/quickstow.txt");
}

TEST(PreservedCacheSection, Sections) {
  PreservedLogicalDrive third(3, 40, 1200, 0x1234);
  PreservedLogicalDrive empty(9, 0, 0, 0);
  PreservedLogicalDrive unset;
  std::string all;
  all += captureDisplay([&] { printPreservedCacheSection(&third, -1); });
  all += captureDisplay([&] { printPreservedCacheSection(&third, 0); });
  all += captureDisplay([&] { printPreservedCacheSection(&empty, 1); });
  all += captureDisplay([&] { printPreservedCacheSection(&unset, 2); });
  all += captureDisplay([&] { printPreservedCacheSection(nullptr, 3); });
  EXPECT_GOLDEN(all, "velkor/display/preserved_cache.txt");
}

}  // namespace
}  // namespace velkor::cli
