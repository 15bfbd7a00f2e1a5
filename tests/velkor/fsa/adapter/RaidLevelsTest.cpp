// Supported RAID levels, limits and option records from the container
// parameters the firmware reports.
#include <gtest/gtest.h>

#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/adapter/RaidLevels.h"

namespace {

// A group with member counts min..max and stripe sizes (blocks); limit word 8.
ContainerGroup group(int32_t minMembers, int32_t maxMembers, int32_t minStripe = 16,
                     int32_t maxStripe = 2048, int32_t defStripe = 256, int32_t unit = 0,
                     int32_t limit = 64) {
  return ContainerGroup{{minMembers, maxMembers, minStripe, maxStripe, defStripe, unit, 0, 0, limit}};
}
const ContainerGroup kAbsent = group(-1, -1);

// Every level present, two-level variants included.
ContainerParametersT allLevels() {
  ContainerParametersT p;
  p.group[0] = group(1, 32, 16, 2048, 256, 2048);
  p.group[1] = group(2, 32, 32, 1024, 128);
  p.group[2] = group(2, 16);
  p.group[3] = group(3, 32);
  p.group[4] = group(2, 32);
  p.group[5] = group(2, 8);
  p.group[6] = group(0, 0);
  p.group[7] = group(0, 0);
  return p;
}
ExtendedContainerParametersT allExtended() {
  ExtendedContainerParametersT e;
  for (auto& g : e.group) g = group(4, 32);
  return e;
}

struct MaskCase {
  const char* name;
  void (*change)(ContainerParametersT&, ExtendedContainerParametersT&);
  bool extended;
  uint32_t mask;
};

const MaskCase kMaskCases[] = {
    {"every level", [](ContainerParametersT&, ExtendedContainerParametersT&) {}, true, 0xFFF},
    {"simple volumes only (1..1)",
     [](ContainerParametersT& p, ExtendedContainerParametersT&) { p.group[0] = group(1, 1); }, true,
     0xFFD},
    {"no volumes", [](ContainerParametersT& p, ExtendedContainerParametersT&) { p.group[0] = kAbsent; },
     true, 0xFFC},
    {"no RAID volume",
     [](ContainerParametersT& p, ExtendedContainerParametersT&) { p.group[4] = kAbsent; }, true,
     0xFFB},
    {"no two-level variants",
     [](ContainerParametersT& p, ExtendedContainerParametersT&) { p.group[5] = kAbsent; }, true,
     0xFFF & ~(kRaid10 | kRaid50 | kRaid60)},
    {"one word of group 5 at -1 is enough to lose two-level",
     [](ContainerParametersT& p, ExtendedContainerParametersT&) { p.group[5] = group(2, -1); }, true,
     0xFFF & ~(kRaid10 | kRaid50 | kRaid60)},
    {"no RAID 0", [](ContainerParametersT& p, ExtendedContainerParametersT&) { p.group[1] = kAbsent; },
     true, 0xFFF & ~kRaid0},
    {"no RAID 1", [](ContainerParametersT& p, ExtendedContainerParametersT&) { p.group[2] = kAbsent; },
     true, 0xFFF & ~(kRaid1 | kRaid10)},
    {"no RAID 5", [](ContainerParametersT& p, ExtendedContainerParametersT&) { p.group[3] = kAbsent; },
     true, 0xFFF & ~(kRaid5 | kRaid50)},
    {"no 500-series options", [](ContainerParametersT&, ExtendedContainerParametersT&) {}, false,
     0xFFF & ~(kRaid1E | kRaid5EE | kRaid6 | kRaid60)},
    {"no RAID 6", [](ContainerParametersT&, ExtendedContainerParametersT& e) { e.group[0] = kAbsent; },
     true, 0xFFF & ~(kRaid6 | kRaid60)},
    {"no RAID 5EE", [](ContainerParametersT&, ExtendedContainerParametersT& e) { e.group[1] = kAbsent; },
     true, 0xFFF & ~kRaid5EE},
    {"no RAID 1E", [](ContainerParametersT&, ExtendedContainerParametersT& e) { e.group[2] = kAbsent; },
     true, 0xFFF & ~kRaid1E},
};

TEST(RaidLevels, MaskPerFirmwareDescription) {
  for (const MaskCase& c : kMaskCases) {
    ContainerParametersT p = allLevels();
    ExtendedContainerParametersT e = allExtended();
    c.change(p, e);
    const RaidLimits r = computeRaidLimits(p, c.extended ? &e : nullptr);
    EXPECT_EQ(r.supportedRaidLevels, c.mask) << c.name;
  }
}

TEST(RaidLevels, GroupFiveAbsentKeepsSingleLevelsOnly) {
  ContainerParametersT p = allLevels();
  p.group[5] = kAbsent;
  ExtendedContainerParametersT e = allExtended();
  const uint32_t m = computeRaidLimits(p, &e).supportedRaidLevels;
  EXPECT_TRUE(m & kRaid1);
  EXPECT_TRUE(m & kRaid5);
  EXPECT_TRUE(m & kRaid6);
  EXPECT_FALSE(m & kRaid10);
  EXPECT_FALSE(m & kRaid50);
  EXPECT_FALSE(m & kRaid60);
}

TEST(RaidLevels, LimitsAndStripeSizes) {
  ContainerParametersT p = allLevels();
  p.group[3].word[8] = 9;
  p.group[6].word[8] = -3;  // the smallest limit wins, compared signed
  const RaidLimits r = computeRaidLimits(p, nullptr);
  EXPECT_EQ(r.volumeMemberLimit, 32u);
  EXPECT_EQ(r.volumeSizeUnit, 2048u * 512);
  EXPECT_EQ(r.raid0MemberLimit, 32u);
  EXPECT_EQ(r.raid5MemberLimit, 32u);
  EXPECT_EQ(r.minStripeSize, 32u * 512);
  EXPECT_EQ(r.maxStripeSize, 1024u * 512);
  EXPECT_EQ(r.defaultStripeSize, 128u * 512);
  EXPECT_EQ(r.largestMemberCount, 32u);
  EXPECT_EQ(static_cast<int32_t>(r.containerLimit), -3);
}

TEST(RaidLevels, WithoutRaid0StripesComeFromVolumesAndRaid5) {
  ContainerParametersT p = allLevels();
  p.group[1] = kAbsent;
  p.group[0] = group(1, 32, 8, 4096, 64, 2048);
  p.group[3] = group(3, 32, 16, 1024, 512);
  const RaidLimits r = computeRaidLimits(p, nullptr);
  EXPECT_EQ(r.raid0MemberLimit, 0u);
  EXPECT_EQ(r.minStripeSize, 16u * 512);
  EXPECT_EQ(r.maxStripeSize, 4096u * 512);
  EXPECT_EQ(r.defaultStripeSize, 512u * 512);
}

TEST(RaidLevels, UnboundedRaid0MembersIsTheLargestCount) {
  ContainerParametersT p = allLevels();
  p.group[1] = group(2, -1, 32, 1024, 128);
  const RaidLimits r = computeRaidLimits(p, nullptr);
  EXPECT_EQ(r.raid0MemberLimit, 0xFFFFFFFFu);
  EXPECT_EQ(r.largestMemberCount, 0xFFFFFFFFu);
  EXPECT_TRUE(r.supportedRaidLevels & kRaid0);
  EXPECT_EQ(r.minStripeSize, 32u * 512);
  EXPECT_GT(r.largestMemberCount, kMaxMemberCount);
}

TEST(RaidLevels, DecodesTheWireLayout) {
  std::vector<uint8_t> bytes(288, 0);
  common::ByteWriter w(bytes);
  w.u32le(36 * 1 + 4, 16);                  // group 1, maximum members
  w.u32le(36 * 7 + 32, 0xFFFFFFFF);         // group 7, limit word -1
  const ContainerParametersT p = decodeContainerParameters(bytes);
  EXPECT_EQ(p.group[1].word[1], 16);
  EXPECT_EQ(p.group[7].word[8], -1);
  // A short reply reads as the cleared buffer beyond its end.
  const ContainerParametersT s = decodeContainerParameters(common::ByteView(bytes.data(), 40));
  EXPECT_EQ(s.group[1].word[1], 0);
}

TEST(RaidLevels, ContainerOptionsSlots) {
  ContainerParametersT p{};
  for (int g = 0; g < 8; ++g) p.group[g] = group(100 + g, 200 + g, 300 + g, 400 + g);
  ExtendedContainerParametersT e{};
  for (int g = 0; g < 6; ++g) e.group[g] = group(500 + g, 600 + g, 700 + g, 800 + g);
  FSA_CONTAINER_OPTIONS out;
  for (auto& s : out.slot) s = {-7, -7, -7, -7};
  fillContainerOptions(p, &out);
  // slot -> group: 0<-0, 1<-2, 2<-1, 3<-3, 12<-4, 13<-6, 14<-5, 15<-7
  const int base[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {12, 4}, {13, 6}, {14, 5}, {15, 7}};
  for (const auto& b : base) {
    EXPECT_EQ(out.slot[b[0]].minMembers, 100 + b[1]) << b[0];
    EXPECT_EQ(out.slot[b[0]].maxStripe, 400 + b[1]) << b[0];
  }
  for (int s : {4, 5, 6, 7, 11, 16, 18}) EXPECT_EQ(out.slot[s].minMembers, -7) << s;
  fillExtendedContainerOptions(e, &out);
  const int ext[][2] = {{4, 0}, {5, 1}, {6, 2}, {16, 3}, {17, 4}, {18, 5}};
  for (const auto& b : ext) EXPECT_EQ(out.slot[b[0]].maxMembers, 600 + b[1]) << b[0];
  for (int s : {7, 8, 9, 10, 11}) EXPECT_EQ(out.slot[s].minMembers, -7) << s;
}

std::vector<uint8_t> raid6Reply(uint32_t count, uint32_t flags) {
  std::vector<uint8_t> bytes(340, 0);
  common::ByteWriter w(bytes);
  w.u32le(4, 0x11);
  w.u32le(8, 0x22);
  w.u32le(12, count);
  w.u32le(16, flags);
  for (uint32_t i = 0; i < 32; ++i) {
    w.u8(84 + 4 * i, static_cast<uint8_t>(i + 1));
    w.u16le(84 + 4 * i + 2, static_cast<uint16_t>(1000 + i));
    w.u8(212 + 4 * i, static_cast<uint8_t>(i + 101));
  }
  return bytes;
}

TEST(RaidLevels, Raid6OptionsCopyTheCountedEntries) {
  FSA_RAID6_OPTIONS out{};
  decodeRaid6Options(raid6Reply(3, 0), &out);
  EXPECT_EQ(out.word4, 0x11u);
  EXPECT_EQ(out.word8, 0x22u);
  EXPECT_EQ(out.count, 3u);
  EXPECT_EQ(out.table1[2].value0, 3);
  EXPECT_EQ(out.table1[2].value2, 1002);
  EXPECT_EQ(out.table1[3].value0, 0);  // beyond the count
  EXPECT_EQ(out.table2[0].value0, 0);  // no second table without flags bit 0

  FSA_RAID6_OPTIONS two{};
  decodeRaid6Options(raid6Reply(2, 1), &two);
  EXPECT_EQ(two.table2[1].value0, 102);
}

TEST(RaidLevels, Raid6CountAboveTheTableIsCut) {
  FSA_RAID6_OPTIONS out{};
  decodeRaid6Options(raid6Reply(5000, 1), &out);  // would overrun both tables
  EXPECT_EQ(out.table1[31].value0, 32);
  EXPECT_EQ(out.table2[31].value0, 132);
  FSA_RAID6_OPTIONS copy{};
  copyRaid6Options(out, &copy);
  EXPECT_EQ(copy.table2[31].value0, 132);
  // A reply shorter than its count says reads nothing past its end.
  std::vector<uint8_t> shortReply = raid6Reply(32, 1);
  shortReply.resize(100);
  FSA_RAID6_OPTIONS cut{};
  decodeRaid6Options(shortReply, &cut);
  EXPECT_EQ(cut.table1[3].value0, 4);
  EXPECT_EQ(cut.table1[4].value0, 0);
}

}  // namespace
