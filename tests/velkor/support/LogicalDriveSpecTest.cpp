#include <gtest/gtest.h>

#include <string>

#include "velkor/support/LogicalDriveSpec.h"

TEST(ChunkSpecTest, SettersKeepOneSource) {
  ChunkSpec c;
  EXPECT_EQ(c.logicalDriveID, kUnsetId);
  EXPECT_EQ(c.start, 0u);
  c.setArrayID(3);
  c.setHardDriveID(2, kUnsetId);
  EXPECT_EQ(c.arrayID, 3u);  // device unset: the array stays
  c.setHardDriveID(2, 5);
  EXPECT_EQ(c.arrayID, kUnsetId);
  EXPECT_EQ(c.channelID, 2u);
  c.setLogicalID(kUnsetId);
  EXPECT_EQ(c.channelID, 2u);
  EXPECT_EQ(c.deviceID, 5u);
  c.setLogicalID(4);
  EXPECT_EQ(c.channelID, kUnsetId);
  EXPECT_EQ(c.deviceID, kUnsetId);
  c.setArrayID(1);
  EXPECT_EQ(c.logicalDriveID, kUnsetId);
  EXPECT_EQ(c.arrayID, 1u);

  chunkspec plain{1, 2, 3, 4, 5, 6, 7};
  ChunkSpec fromPlain(plain);
  EXPECT_EQ(fromPlain.logicalDriveID, 1u);
  EXPECT_EQ(fromPlain.size, 5u);
  EXPECT_EQ(fromPlain.chunkType, 7);
  EXPECT_EQ(fromPlain.arrayID, kUnsetId);
}

TEST(LogicalDriveSpecTest, DefaultsNameAndReset) {
  LogicalDriveSpec s;
  EXPECT_EQ(s.raidLevel, RAID_LEVEL_UNSET);
  EXPECT_EQ(s.stripeSize, STRIPE_SIZE_NOT_APPLICABLE);
  EXPECT_EQ(s.taskPriority, PRIORITY_HIGH);
  EXPECT_EQ(s.getCacheLineSize(), 0x7FFFFFFF);
  EXPECT_STREQ(s.getName(), "");

  const std::string seventy(70, 'n');
  s.setName(seventy.c_str());
  EXPECT_EQ(std::string(s.getName()), seventy.substr(0, 64));
  s.setName(nullptr);
  EXPECT_STREQ(s.getName(), "");

  s.blockSize = 4096;
  s.size = 123;
  s.logicalType = 3;
  s.readCache = 1;
  s.osVisibility = true;
  s.addChunk(0, 1, 0, 2048, 0, static_cast<EnumChunkType>(1), kUnsetId);
  s.reset(RAID_5, static_cast<EnumStripeSize>(256), "data");
  EXPECT_TRUE(s.chunks.empty());
  EXPECT_EQ(s.getBlockSize(), 4096);
  EXPECT_EQ(s.getSize(), 123u);
  EXPECT_EQ(s.logicalType, 3);
  EXPECT_EQ(s.readCache, 2);
  EXPECT_FALSE(s.getOSVisibility());
  EXPECT_EQ(s.raidLevel, RAID_5);
  EXPECT_STREQ(s.getName(), "data");
}

TEST(LogicalDriveSpecTest, ChunksFormGroups) {
  LogicalDriveSpec s(RAID_10, static_cast<EnumStripeSize>(128), "g");
  const uint64_t groups[] = {0, 0, 1, 1};
  for (uint64_t d = 0; d < 4; ++d) {
    s.addChunk(0, d, 0, 2048, groups[d], static_cast<EnumChunkType>(1), kUnsetId);
  }
  ASSERT_EQ(s.chunks.size(), 4u);
  EXPECT_EQ(s.chunks[1].group, 0u);
  EXPECT_EQ(s.chunks[2].group, 1u);
  EXPECT_EQ(s.chunks[3].deviceID, 3u);
  EXPECT_EQ(s.chunks[3].logicalDriveID, kUnsetId);
}
