#include <gtest/gtest.h>

#include <string>

#include "velkor/tavor/sys/DeviceHandle.h"

using namespace Core::SysMod;

namespace {

std::string handleWith(std::initializer_list<std::pair<unsigned, std::string>> set) {
  HandleFields fields;
  for (const auto& [index, value] : set) fields[index] = value;
  return toDeviceInfo(fields);
}

TEST(DeviceHandle, JoinAndSplitKeepEveryField) {
  HandleFields empty;
  const std::string joined = toDeviceInfo(empty);
  std::string expected;
  for (int i = 0; i < 27; ++i) expected += "\r\n";
  EXPECT_EQ(joined, expected);

  HandleFields fields;
  for (unsigned i = 0; i < kHandleFieldCount - 1; ++i) fields[i] = "f" + std::to_string(i);
  HandleFields back;
  toPropertyTable(toDeviceInfo(fields), back);
  for (unsigned i = 0; i < kHandleFieldCount; ++i) EXPECT_EQ(back[i], fields[i]) << i;
}

TEST(DeviceHandle, ShortAndOverlongTexts) {
  HandleFields fields;
  toPropertyTable("only", fields);
  EXPECT_EQ(fields[0], "only");
  for (unsigned i = 1; i < kHandleFieldCount; ++i) EXPECT_EQ(fields[i], "");

  std::string overlong;
  for (int i = 0; i < 40; ++i) overlong += std::to_string(i) + "\r\n";
  toPropertyTable(overlong, fields);
  EXPECT_EQ(fields[27], "27");  // the surplus is ignored, nothing written past field 27
}

TEST(DeviceHandle, FieldReaders) {
  const std::string csmi = handleWith({{21, "CSMI:7:5000C50012345678"}, {24, "CSMI:0:0000000000000000"}});
  EXPECT_EQ(getSasAddress(csmi), "5000C50012345678");
  EXPECT_EQ(getPhyIdentifier(csmi), 7);
  EXPECT_EQ(getParentSasAddress(csmi), "0000000000000000");

  const std::string ciss = handleWith({{21, "CISS:0000024100000000"}, {23, "PHYSICAL_DRIVE"}});
  EXPECT_EQ(getSasAddress(ciss), "0000024100000000");
  EXPECT_EQ(getPhyIdentifier(ciss), 0);
  EXPECT_EQ(getDeviceBusIndex(ciss), 1);
  EXPECT_EQ(getDeviceBusIndex(handleWith({{21, "CISS:0000024100000000"}, {23, "LOCAL_LOGICAL_DEVICE"}})), 2);
  EXPECT_EQ(getDeviceBusIndex(handleWith({{21, "SCSI:0:5:0"}})), 0);
  EXPECT_EQ(getDeviceBusIndex(handleWith({{21, "CISS:"}, {23, "PHYSICAL_DRIVE"}})), 0);

  unsigned char bytes[8];
  std::fill(bytes, bytes + 8, 0xEE);
  getSasAddress(handleWith({{21, "CISS:0102"}}), bytes);
  const unsigned char expected[8] = {0x01, 0x02, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(bytes, bytes + 8, expected));  // no stale bytes

  EXPECT_EQ(getDeviceType(handleWith({{23, "TAPE_DRIVE"}})), 1);
  EXPECT_EQ(getDeviceType(handleWith({{23, "SEP"}})), 6);
  EXPECT_EQ(getDeviceType(handleWith({})), 8);
  EXPECT_EQ(getDeviceIndex(handleWith({{19, " 42x"}})), 42);
  EXPECT_EQ(getDeviceIndex(handleWith({{19, "x"}})), 0);
}

TEST(DeviceHandle, SameDeviceIsKeyAndAddress) {
  const std::string a = handleWith({{3, "/sys/x"}, {21, "CISS:0000000000004001"}, {6, "A"}});
  EXPECT_TRUE(isSameDevice(a, handleWith({{3, "/sys/x"}, {21, "CISS:0000000000004001"}, {6, "B"}})));
  EXPECT_FALSE(isSameDevice(a, handleWith({{3, "/sys/x"}, {21, "CISS:0000000000004002"}})));
  EXPECT_FALSE(isSameDevice(a, handleWith({{3, "/sys/y"}, {21, "CISS:0000000000004001"}})));
}

}  // namespace
