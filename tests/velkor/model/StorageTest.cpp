#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/support/Progress.h"
#include "velkor/support/SimpleXmlParser.h"

namespace {

HardDrive* newDrive(uint64_t size, EnumPhysicalDeviceState state = PHYSICAL_DEVICE_READY) {
  return new HardDrive(nullptr, nullptr, 2, size, state, "V", "M", "S", "F", false,
                       static_cast<EnumHardDriveCacheMode>(0), false, false, false, "R", false);
}

}  // namespace

TEST(LogicalDrive, MergingStates) {
  struct Case {
    int current, part, expected;
  };
  const Case cases[] = {{4, 3, 6},   {3, 4, 6}, {3, 8, 3}, {2, 1, 1},  {6, 1, 1}, {1, 3, 1},
                        {5, 3, 7},   {2, 3, 3}, {2, 5, 5}, {8, 5, 10}, {0, 8, 8}, {3, 11, 11},
                        {2, 12, 12}, {2, 9, 2}, {8, 4, 9}, {7, 3, 7}};
  for (const Case& c : cases) {
    LogicalDrive ld;
    ld.state_ = static_cast<EnumLogicalDeviceState>(c.current);
    ld.mergeStateProperty(static_cast<EnumLogicalDeviceState>(c.part));
    EXPECT_EQ(ld.getState(), c.expected) << c.current << " + " << c.part;
  }
}

TEST(LogicalDrive, DefaultsAndLevelTables) {
  LogicalDrive ld;
  EXPECT_EQ(ld.getStripSize(), 1);
  EXPECT_EQ(ld.quickstowWriteCachePolicySetting_, 9);
  EXPECT_TRUE(ld.plainTextVolume_);
  EXPECT_EQ(ld.volatileKeysAction_, 255u);
  EXPECT_STREQ(ld.unixMountPoint_, "none");
  EXPECT_EQ(ld.subState_, 0x7FFFFFFF);
  EXPECT_EQ(ld.initMethod_, 2);
  ld.setMigrationRaidLevelFeature(5, 1);
  ld.setMigrationRaidLevelFeature(24, 1);
  EXPECT_EQ(ld.getMigrationRaidLevelFeature(24), 0);
  EXPECT_STREQ(ld.getStripSizeSupport(99), "");
  ld.setStripSizeSupport(5, std::string(60, '6').c_str());
  EXPECT_EQ(std::string(ld.getStripSizeSupport(5)), std::string(39, '6'));
  LogicalDrive copy(ld);
  EXPECT_EQ(copy.getMigrationRaidLevelFeature(5), 0);
  EXPECT_EQ(std::string(copy.getStripSizeSupport(5)), std::string(39, '6'));
  EXPECT_EQ(modeltest::valueOf(modeltest::attributesOf(ld), "raid5WithStripeSize"),
            std::string(39, '6'));
}

TEST(LogicalDrive, SavedSizeAndFullFormDetails) {
  struct Case {
    uint64_t block, dataSpace;
    const char* size;
  };
  const Case cases[] = {{512, 4194304, "2048"}, {4096, 262144, "1024"}, {520, 1000, "<absent>"}};
  for (const Case& c : cases) {
    LogicalDrive ld;
    ld.blockSize_ = c.block;
    ld.dataSpace_ = c.dataSpace;
    std::string saved = modeltest::attributesOf(ld, true);
    EXPECT_EQ(modeltest::valueOf(saved, "size"), c.size) << c.block;
    EXPECT_EQ(modeltest::valueOf(saved, "sizeUnit"), "MB");
    EXPECT_EQ(modeltest::valueOf(saved, "initMethod"), "2");
  }
  LogicalDrive ld;
  ld.uniqueID_ = 0x1234567890ULL;
  ld.morphPartnerID_ = 0x7FFFFFFF;
  std::string full = modeltest::attributesOf(ld);
  EXPECT_EQ(modeltest::valueOf(full, "uniqueID"), "34567890");
  EXPECT_EQ(modeltest::valueOf(full, "morphType"), "<absent>");
  EXPECT_EQ(modeltest::valueOf(full, "morphPartnerID"), "<absent>");
  EXPECT_EQ(modeltest::valueOf(full, "snapshotBUMode"), "<absent>");
  ld.driveLetter_[0] = 'C';
  ld.driveLetter_[1] = '\\';
  std::string json = modeltest::attributesOf(ld, false, true);
  EXPECT_NE(json.find("\"physicalDriveName\":\"C\\\\\""), std::string::npos);
}

TEST(LogicalDrive, ReadingRules) {
  struct Case {
    std::string attributes;
    std::function<bool(const LogicalDrive&)> check;
    const char* what;
  };
  const std::vector<Case> cases = {
      {"name=\"a\" logicalName=\"b\"", [](const LogicalDrive& l) { return l.name_ == "b"; },
       "logicalName wins"},
      {"name=\"a\" defaultName=\"c\"", [](const LogicalDrive& l) { return l.name_ == "c"; },
       "defaultName replaces"},
      {"sizeUnit=\"gb\"", [](const LogicalDrive& l) { return l.userSizeUnit_ == 1; }, "gb"},
      {"sizeUnit=\"KB\"", [](const LogicalDrive& l) { return l.userSizeUnit_ == 3; }, "KB"},
      {"snapshotType=\"3\"", [](const LogicalDrive& l) { return l.snapshotPartnerID_ == 0; },
       "snapshot partner"},
      {"raid5WithStripeSize=\"" + std::string(60, 'x') + "\"",
       [](const LogicalDrive& l) { return std::string(l.getStripSizeSupport(5)).size() == 39; },
       "strip text cut"},
      {"name=\"R&amp;D\"", [](const LogicalDrive& l) { return l.name_ == "R&D"; },
       "entities decoded"},
  };
  for (const Case& c : cases) {
    std::string text = std::string("<LogicalDrive ") + c.attributes + "/>";
    SimpleXmlParser p(text.data(), text.size());
    p.parseNext();
    BasicLogicalDrive ld(nullptr, p);
    EXPECT_TRUE(c.check(ld)) << c.what;
  }
}

TEST(LogicalDrive, NestedVolumesAndChunkLinks) {
  std::string text =
      "<LogicalDrive logicalDriveID=\"5\">"
      "<LogicalDrive logicalDriveID=\"6\"><Chunk logicalDriveID=\"6\" "
      "chunkID=\"0\"/></LogicalDrive>"
      "</LogicalDrive>";
  SimpleXmlParser p(text.data(), text.size());
  p.parseNext();
  BasicLogicalDrive outer(nullptr, p);
  ASSERT_EQ(outer.getSecondLevelLogicalVector().size(), 1u);
  LogicalDrive* inner = outer.getSecondLevelLogicalVector()[0];
  EXPECT_EQ(inner->getAddr().getLogicalDriveID(), 6u);
  auto* chunk = static_cast<Chunk*>(inner->childList().at(0));
  EXPECT_EQ(chunk->getConsumer(), &outer);
  EXPECT_EQ(chunk->getProviderLogical(), inner);
  outer.deleteAllChildren();
}

TEST(HardDrive, DedicatedSpareIsRecordedOnce) {
  Adapter a;
  auto* ch = new SASChannel(&a, 0, static_cast<EnumSpeed>(0));
  a.addChild(ch);
  HardDrive* spare = newDrive(1000, PHYSICAL_DEVICE_REBUILDING);
  ch->addChild(spare);
  auto* ld = new BasicLogicalDrive(&a, 7);
  a.addChild(ld);
  ld->addAssignedSpare(spare);
  ld->addAssignedSpare(spare);
  spare->addAssignedLogical(ld);
  EXPECT_EQ(ld->getNumAssignedSpares(), 1u);
  EXPECT_EQ(spare->getNumAssignedLogicalDrives(), 1u);
  EXPECT_EQ(spare->getSpareList(), (std::vector<int32_t>{7}));
  EXPECT_EQ(spare->getState(), PHYSICAL_DEVICE_REBUILDING);  // kept
  EXPECT_EQ(spare->getSpareType(), SPARE_DEDICATED);
  ASSERT_EQ(spare->getNumChunks(), 1u);
  auto* chunk = static_cast<Chunk*>(spare->getChunk(0));
  EXPECT_EQ(chunk->getStartSector(), 128u);
  EXPECT_EQ(chunk->getNumSector(), 872u);
  EXPECT_EQ(ld->getNumChunks(), 1u);

  // A drive smaller than the reserved area gets an empty spare chunk.
  HardDrive* tiny = newDrive(100);
  ch->addChild(tiny);
  tiny->getAddr2().setDeviceID(3);
  ld->addAssignedSpare(tiny);
  EXPECT_EQ(static_cast<Chunk*>(tiny->getChunk(0))->getNumSector(), 0u);
  EXPECT_EQ(tiny->getState(), PHYSICAL_DEVICE_HOT_SPARE);
  a.deleteAllChildren();
}

TEST(Chunk, ProvidersAndForms) {
  HardDrive* drive = newDrive(1000);
  LogicalDrive ld;
  Chunk used(drive, &ld, 0, 10, static_cast<EnumChunkType>(1), 0, static_cast<EnumChunkState>(0),
             0x7FFFFFFF, 0x7FFFFFFF);
  EXPECT_EQ(drive->getState(), PHYSICAL_DEVICE_ONLINE);
  HardDrive* other = newDrive(1000);
  Chunk free(other, nullptr, 0, 10, static_cast<EnumChunkType>(1), 0,
             static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF);
  EXPECT_EQ(other->getState(), PHYSICAL_DEVICE_READY);
  Chunk onLd(&ld, static_cast<LogicalDrive*>(nullptr), 0, 10, static_cast<EnumChunkType>(1), 0,
             static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF);
  onLd.setProvider(nullptr);
  EXPECT_EQ(onLd.getProviderLogical(), &ld);
  Chunk copy(used);
  EXPECT_EQ(copy.getAddr().getChunkID(), 0x7FFFFFFFFFFFFFFFULL);
  EXPECT_TRUE(copy == used);
  std::string full = modeltest::attributesOf(used);
  EXPECT_EQ(modeltest::valueOf(full, "startBlock"), modeltest::valueOf(full, "startSector"));
  EXPECT_EQ(modeltest::valueOf(full, "groupNum"), modeltest::valueOf(full, "group"));
  std::string text = "<Chunk chunkID=\"5\"/>";
  SimpleXmlParser p(text.data(), text.size());
  p.parseNext();
  Chunk read(nullptr, nullptr, p);
  EXPECT_EQ(read.getEnclosureID(), 0x7FFFFFFFu);
  delete drive;
  delete other;
}

TEST(Array, FormsAndLinks) {
  Array a;
  std::string full = modeltest::attributesOf(a);
  EXPECT_EQ(modeltest::valueOf(full, "blockSize"), "Not Applicable");
  EXPECT_EQ(modeltest::valueOf(full, "featRaid6Support"), "<absent>");
  a.setRaidLevelFeature(16, 1);
  EXPECT_EQ(a.getRaidLevelFeature(24), 0);
  a.shrinkAvailable_ = true;
  full = modeltest::attributesOf(a);
  EXPECT_EQ(modeltest::valueOf(full, "featRaid6Support"), "1");
  EXPECT_EQ(modeltest::valueOf(full, "shrinkNumberOfParityGroups"), "false");
  EXPECT_EQ(modeltest::valueOf(full, "minShrinkableParityGroups"), "<absent>");

  Adapter ctl;
  ctl.getAddr2().setAdapterID(0);
  auto* ch = new SASChannel(&ctl, 0, static_cast<EnumSpeed>(0));
  ctl.addChild(ch);
  HardDrive* d = newDrive(1000);
  d->getAddr2().setDeviceID(3);
  ch->addChild(d);
  d->addChild(new Chunk(d, nullptr, 0, 10, static_cast<EnumChunkType>(1), 0,
                        static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
  std::string text =
      "<Array arrayID=\"1\" unUsedSpace=\"2048\" arrayFreeSpacePercentage=\"12.500000\">"
      "<Chunk channelID=\"0\" deviceID=\"3\"/></Array>";
  SimpleXmlParser p(text.data(), text.size());
  p.parseNext();
  auto* array = new Array(&ctl, p);
  ctl.addChild(array);
  EXPECT_EQ(array->unUsedSpace_, 2048u);
  EXPECT_EQ(array->freeSpacePercentage_, 12.0);
  ASSERT_EQ(array->getdataDriveVec().size(), 1u);
  EXPECT_EQ(array->getdataDriveVec()[0], d);
  EXPECT_EQ(static_cast<Chunk*>(d->getChunk(0))->getProviderArray(), array);
  std::vector<HardDrive*> drives;
  array->getHardDrives(drives);
  EXPECT_EQ(drives, (std::vector<HardDrive*>{d}));
  auto* ld = new LogicalDrive;
  array->addChild(ld);
  EXPECT_EQ(ld->getAddr().getArrayID(), 1u);
  ctl.deleteAllChildren();
}

TEST(LogicalDrive, ActionsAnswerNotSupported) {
  BasicLogicalDrive ld;
  EXPECT_EQ(ld.verify().GetReturnCode(), -1);
  EXPECT_EQ(ld.setStripeSize(static_cast<EnumStripeSize>(256)).GetReturnCode(), -1);
  EXPECT_EQ(ld.getStripSize(), 1);
  EXPECT_EQ(ld.setName("x").GetReturnCode(), 0);
  EXPECT_EQ(ld.getInterfaceType(), 3);
  ProgressCollection progress;
  EXPECT_EQ(ld.getProgress(progress).GetReturnCode(), -1);
  Array array;
  EXPECT_EQ(array.deleteArray().GetReturnCode(), -1);
  EXPECT_EQ(array.setSSDIOBypass(true).GetReturnCode(), -1);
  EXPECT_FALSE(array.ssdIOBypass_);
}

TEST(LogicalDrive, DeeplyNestedVolumesAreRefused) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "<LogicalDrive logicalDriveID=\"1\">";
  SimpleXmlParser p(text.data(), text.size());
  p.parseNext();
  EXPECT_THROW(BasicLogicalDrive(nullptr, p), SimpleXmlException);
}
