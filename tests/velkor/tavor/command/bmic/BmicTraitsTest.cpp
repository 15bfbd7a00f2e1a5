#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "velkor/tavor/command/bmic/BmicTraits.h"

namespace {

TEST(BmicTraits, TheTableHoldsEveryTraitUnderItsOpcode) {
  EXPECT_EQ(kBmicTraitCount, 121u);
  std::set<uint8_t> opcodes;
  std::set<std::string> names;
  for (std::size_t i = 0; i < kBmicTraitCount; ++i) {
    opcodes.insert(kBmicTraitTable[i].opcode);
    names.insert(kBmicTraitTable[i].name);
    const auto& t = kBmicTraitTable[i];
    if (t.lengthOffset != kNoLengthField) {
      EXPECT_LE(t.lengthOffset + 4, t.size) << t.name;
    }
  }
  EXPECT_EQ(opcodes.size(), 73u);
  EXPECT_EQ(names.size(), 121u);
}

// Opcodes, default sizes and length fields of the traits that size reads.
TEST(BmicTraits, SizedReads) {
  struct Row {
    uint8_t opcode;
    uint32_t size, lengthOffset;
    bool has;
  };
  const Row rows[] = {
      {IdentifyControllerTrait::opcode, IdentifyControllerTrait::size,
       IdentifyControllerTrait::lengthOffset, IdentifyControllerTrait::hasLengthField},
      {SenseLogicalDriveStatusTrait::opcode, SenseLogicalDriveStatusTrait::size,
       SenseLogicalDriveStatusTrait::lengthOffset, SenseLogicalDriveStatusTrait::hasLengthField},
      {SenseLogicalDriveConfigurationTrait::opcode, SenseLogicalDriveConfigurationTrait::size,
       SenseLogicalDriveConfigurationTrait::lengthOffset,
       SenseLogicalDriveConfigurationTrait::hasLengthField},
      {SamplePMSDataTrait::opcode, SamplePMSDataTrait::size, SamplePMSDataTrait::lengthOffset,
       SamplePMSDataTrait::hasLengthField},
      {IdentifyPhysicalDriveTrait::opcode, IdentifyPhysicalDriveTrait::size, 0,
       IdentifyPhysicalDriveTrait::hasLengthField},
  };
  const Row expected[] = {{0x11, 1024, 196, true},
                          {0x12, 3584, 1020, true},
                          {0x50, 1024, 256, true},
                          {0xA8, 5464, 72, true},
                          {0x15, 3072, 0, false}};
  for (std::size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    EXPECT_EQ(rows[i].opcode, expected[i].opcode);
    EXPECT_EQ(rows[i].size, expected[i].size);
    if (expected[i].has) {
      EXPECT_EQ(rows[i].lengthOffset, expected[i].lengthOffset);
    }
    EXPECT_EQ(rows[i].has, expected[i].has);
  }
}

// What a big-endian host does to a buffer: each listed field reversed in
// place, every other byte untouched.
TEST(BmicBufferLayout, SwapTouchesExactlyTheListedFields) {
  std::vector<uint8_t> buffer(1024);
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(i * 13 + 1);
  const std::vector<uint8_t> before = buffer;
  swapLayoutFields(buffer.data(), buffer.size(), bmic_layout::kLogicalDriveConfig);
  const std::set<std::size_t> w16 = {4, 8, 10, 12, 14, 24, 30, 35, 39, 42, 50, 62};
  const std::set<std::size_t> w32 = {0, 46, 52, 66, 74, 78};
  const std::set<std::size_t> w64 = {16, 234, 242};
  std::vector<uint8_t> expected = before;
  for (auto at : w16) std::reverse(expected.begin() + at, expected.begin() + at + 2);
  for (auto at : w32) std::reverse(expected.begin() + at, expected.begin() + at + 4);
  for (auto at : w64) std::reverse(expected.begin() + at, expected.begin() + at + 8);
  EXPECT_EQ(buffer, expected);
  EXPECT_EQ(buffer[256], before[256]);  // the length field is not converted
}

TEST(BmicBufferLayout, DriveErrorLogRecordsAndTail) {
  std::vector<uint8_t> buffer(1536, 0);
  // record 63 starts at 8 + 63 * 20 = 1268; its 16-bit field at +16
  buffer[1268 + 16] = 0xAA;
  buffer[1288] = 0x11;
  buffer[1] = 0x22;
  swapLayoutFields(buffer.data(), buffer.size(), bmic_layout::kDriveErrorLog);
  EXPECT_EQ(buffer[1268 + 17], 0xAA);
  EXPECT_EQ(buffer[1291], 0x11);
  EXPECT_EQ(buffer[2], 0x22);
}

TEST(BmicBufferLayout, LittleEndianHostLeavesBuffersAlone) {
  ASSERT_TRUE(hostIsLittleEndian());
  std::vector<uint8_t> buffer(1024);
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(i);
  const auto before = buffer;
  IdentifyControllerTrait::ProcessBuffer(buffer.data(), buffer.size(),
                                         Interface::SysMod::Command::TRANSFER_IN);
  EXPECT_EQ(buffer, before);
  EXPECT_EQ(ConvertValueToLittleEndian<uint32_t>(0x11223344u), 0x11223344u);
  EXPECT_EQ(ChangeOrder<uint32_t>(0x11223344u), 0x44332211u);
}

// A field that would reach past a short buffer is not touched.
TEST(BmicBufferLayout, FieldsPastTheBufferAreSkipped) {
  std::vector<uint8_t> buffer(12, 0x5A);
  buffer[10] = 1;
  swapLayoutFields(buffer.data(), buffer.size(), bmic_layout::kLogicalDriveConfig);
  EXPECT_EQ(buffer[11], 1);  // 16-bit field at 10 fits
  swapLayoutFields(buffer.data(), 11, bmic_layout::kLogicalDriveConfig);
  EXPECT_EQ(buffer[11], 1);  // ... not within 11 bytes: untouched
}

}  // namespace
