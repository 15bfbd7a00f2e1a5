// Initial values the model hands out before the back end fills an object,
// and the accessors that do more than read one field.
#include <gtest/gtest.h>

#include <string>

#include "velkor/model/Array.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/SASConnector.h"
#include "velkor/support/Addr.h"

TEST(Accessors, HardDriveInitialValues) {
  HardDrive d;
  EXPECT_EQ(static_cast<int>(d.getSanitizeLockSetting()), 255);
  EXPECT_EQ(static_cast<int>(d.getSedSecurityAndOwnershipStatus()), 255);
  EXPECT_EQ(static_cast<int>(d.getWriteCacheEnable()), 4);
  EXPECT_EQ(d.getHDConnectorFunctionalMode(), 4u);
  EXPECT_EQ(d.getEnclosureChainPosition(), 0x7FFFFFFFu);
  EXPECT_EQ(d.getArrayID(), 0x7FFFFFFFu);
  EXPECT_EQ(d.getDriveUniqueID(), "Not Applicable");
  EXPECT_STREQ(d.getActivePath(), "Not Available");
  EXPECT_STREQ(d.getRedundantPath(), "Not Available");
  EXPECT_STREQ(d.getUnsupportedReason(), "Not Applicable");
  // Properties the model gives no value of its own start cleared.
  EXPECT_EQ(d.getNumUsableBlocks(), 0u);
  EXPECT_EQ(d.getMaxUsableBlocks(), 0u);
  EXPECT_FALSE(d.getIsDriveExposedToOS());
  EXPECT_FALSE(d.getSsdHas56DayWarning());
  EXPECT_EQ(d.getNumSASConnector(), 0u);
  EXPECT_EQ(d.getSASConnector(0), nullptr);
  EXPECT_EQ(d.getAssignedLogical(0), nullptr);
}

TEST(Accessors, HardDriveSettersAndConnectors) {
  HardDrive d;
  d.setWriteCacheMode(static_cast<EnumHardDriveCacheMode>(1));
  d.setSsdHas56DayWarning(true);
  d.setSmartAttributeGivingWarning(9);
  d.setbHasDeadMetaData(true);
  d.setArrayID(3);
  EXPECT_EQ(static_cast<int>(d.getWriteCacheEnable()), 1);
  EXPECT_TRUE(d.getSsdHas56DayWarning());
  EXPECT_EQ(d.getSmartAttributeGivingWarning(), 9);
  EXPECT_TRUE(d.getbHasDeadMetaData());
  EXPECT_EQ(d.getArrayID(), 3u);
  SASConnector c;
  d.addSASConnector(&c);
  d.addSASConnector(nullptr);
  EXPECT_EQ(d.getNumSASConnector(), 1u);
  EXPECT_EQ(d.getSASConnector(0), &c);
  EXPECT_EQ(d.getSASConnector(1), nullptr);
}

TEST(Accessors, LogicalDriveInitialValuesAndSetters) {
  LogicalDrive ld;
  EXPECT_EQ(static_cast<int>(ld.getStripeSize()), 1);
  EXPECT_EQ(ld.getStripeSize(), ld.getStripSize());
  EXPECT_EQ(ld.getRaid5EEState(), 0x7FFFFFFFu);
  EXPECT_EQ(ld.getParityInitializationType(), 255u);
  EXPECT_EQ(ld.getParityInitializationStatus(), 255u);
  EXPECT_EQ(ld.getAttachedLD(), 0x7FFFFFFFu);
  EXPECT_EQ(ld.getMorphPartnerID(), 0x7FFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(ld.getSubState()), 0x7FFFFFFFu);
  EXPECT_STREQ(ld.getUnixMountPoint(), "none");
  EXPECT_TRUE(ld.getOSVisibility());
  EXPECT_EQ(ld.getDrive(0), nullptr);
  EXPECT_EQ(ld.getLogical(0), nullptr);
  EXPECT_EQ(ld.getLogicalChunk(0), nullptr);

  ld.setHasPartitionProperty(static_cast<EnumLogicalDriveHasPartition>(1));
  EXPECT_TRUE(ld.hasOSPartition());
  ld.setHasPartitionProperty(static_cast<EnumLogicalDriveHasPartition>(2));
  EXPECT_FALSE(ld.hasOSPartition());
  EXPECT_EQ(static_cast<int>(ld.getHasPartition()), 2);
  ld.addToParitySpace(5);
  ld.addToParitySpace(7);
  EXPECT_EQ(ld.getParitySpace(), 12u);
  EXPECT_EQ(ld.getParitySpace64(), 12u);
  ld.setSubState(static_cast<EnumLogicalDeviceSubState>(3));
  ld.setMorphPartnerID(4);
  ld.setBootType(2);
  ld.setHasSMRDrive(true);
  EXPECT_EQ(static_cast<int>(ld.getSubState()), 3);
  EXPECT_EQ(ld.getMorphPartnerID(), 4u);
  EXPECT_EQ(ld.getBootType(), 2);
  EXPECT_TRUE(ld.hasSMRDrive());
}

TEST(Accessors, ArrayTextsAndRanges) {
  Array a;
  EXPECT_STREQ(a.getArrayName(), "Not Applicable");
  EXPECT_STREQ(a.getStatus(), "Not Applicable");
  EXPECT_STREQ(a.getArrayUniqueID(), "Not Applicable");
  EXPECT_EQ(a.getArrayUtilizationPercentage(), 0.0);
  a.shrinkParityGroups_ = {true, 1, 4, 1};
  a.expandDrivesPerParityGroup_ = {true, 2, 8, 2};
  EXPECT_TRUE(a.isShrinkNumberOfParityGroups());
  EXPECT_EQ(a.getMaxShrinkableParityGroups(), 4);
  EXPECT_TRUE(a.getExpandDrivesPerParityGroup());
  EXPECT_EQ(a.getIncrementOfsExpandableDrivesPerParityGroup(), 2);
  EXPECT_FALSE(a.getExpandNumberOfParityGroups());
  a.setStripeSize(256);
  EXPECT_EQ(a.getStripeSize(), 256);
  Array numbered(nullptr, 2, 100, 40, 1);
  EXPECT_EQ(numbered.getSize(), 100u);
  EXPECT_EQ(numbered.getFreeSpace(), 40u);
  EXPECT_EQ(numbered.getNestedLevel(), 1u);
}

namespace {

// Counts which spare operation each alias reaches.
class CountingDrive : public HardDrive {
 public:
  Ret createAssignedHotSpare(const AddrCollection&, EnumSpareType) override {
    return Ret(++byList);
  }
  Ret createAssignedHotSpare(LogicalDrive*) override { return Ret(++byVolume); }
  Ret deleteHotSpare() override { return Ret(++deleted); }
  Ret deleteAssignedHotSpare(const AddrCollection&) override { return Ret(++deletedFrom); }
  using HardDrive::deleteAssignedHotSpare;
  int byList = 0, byVolume = 0, deleted = 0, deletedFrom = 0;
};

}  // namespace

TEST(Accessors, SpareAliasesReachTheirOperations) {
  CountingDrive d;
  AddrCollection list;
  const auto type = static_cast<EnumSpareType>(2);
  EXPECT_EQ(d.createAssignedSpare(list, type).GetReturnCode(), 1);
  d.createDedicatedHotSpare(list, type);
  d.createDedicatedSpare(list, type);
  d.createAssignedSpare(nullptr);
  d.createDedicatedHotSpare(nullptr);
  d.createDedicatedSpare(nullptr);
  for (auto del : {&HardDrive::deleteSpare, &HardDrive::deleteAssignedSpare,
                   &HardDrive::deleteDedicatedHotSpare, &HardDrive::deleteDedicatedSpare,
                   &HardDrive::removeDedicatedSpare}) {
    (d.*del)();
  }
  d.deleteAssignedHotSpare();
  d.deleteAssignedSpare(list);
  d.deleteDedicatedHotSpare(list);
  d.deleteDedicatedSpare(list);
  d.removeDedicatedSpare(list);
  EXPECT_EQ(d.byList, 3);
  EXPECT_EQ(d.byVolume, 3);
  EXPECT_EQ(d.deleted, 6);
  EXPECT_EQ(d.deletedFrom, 4);
}

TEST(Accessors, SecondLevelDetailsAreTheBackEndsOwn) {
  LogicalDrive ld;
  std::vector<VelkLogicalDriveInfo*> info{nullptr};
  ld.getSecondLevelVectorInfo(info);
  EXPECT_EQ(info.size(), 1u);  // untouched
}
