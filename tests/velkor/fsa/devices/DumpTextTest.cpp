// The diagnostic dumps' texts: size and chunk texts, the partition table and
// container rows against goldens written from the dump layouts, for records
// built here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "velkor/fsa/devices/DumpText.h"

namespace dump_text_test {

std::string golden(const char* name) { return std::string(TEST_SOURCE_DIR) + "/golden/" + name; }

struct Record {
  std::vector<uint8_t> b;
  explicit Record(size_t size = kPartitionSize) : b(size, 0) {}
  Record& u8(size_t at, uint8_t v) {
    b[at] = v;
    return *this;
  }
  Record& u16(size_t at, uint16_t v) {
    std::memcpy(&b[at], &v, 2);
    return *this;
  }
  Record& u32(size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
    return *this;
  }
  Record& u64(size_t at, uint64_t v) {
    std::memcpy(&b[at], &v, 8);
    return *this;
  }
  // Creation stamp: time, year, serial words C and D, creation values A and B.
  Record& stamp(uint32_t mo, uint32_t d, uint32_t year, uint32_t h, uint32_t mi, uint32_t s, uint32_t dWord,
                uint32_t cWord, uint8_t a, uint8_t bValue) {
    u32(8, mo | d << 4 | h << 10 | mi << 16 | s << 22);
    u8(7, static_cast<uint8_t>(year - 1900));
    u32(12, cWord).u32(16, dWord).u8(4, a).u8(6, bValue);
    return *this;
  }
};

FSA_PARTITION_CACHE_ELEMENT element(const Record& r, uint32_t kind) {
  FSA_PARTITION_CACHE_ELEMENT e;
  std::memcpy(e.partition.data(), r.b.data(), kPartitionSize);
  e.kind = kind;
  return e;
}

TEST(DumpText, SizeTexts) {
  struct Case {
    uint64_t blocks;
    const char* size;
    const char* size64;
  } cases[] = {
      {2000, "1000KB", "    1000KB"},     {2048, "1024KB", "    1024KB"},
      {3072, " 1.5MB", "     1.5MB"},     {4096, "   2MB", "       2MB"},
      {4194304, "   2GB", "       2GB"},  {13631488, " 6.5GB", "     6.5GB"},
      // A container of 3 TiB is not shown modulo 2 TiB.
      {6442450944ull, "3072GB", "    3072GB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeString(c.blocks), c.size) << c.blocks;
    EXPECT_EQ(SizeString64(c.blocks), c.size64) << c.blocks;
  }
  Record striped;
  striped.u32(48, 4).u32(92, 128);
  EXPECT_EQ(PChunk(striped.b), "64KB");
  Record mirror;
  mirror.u32(48, 2).u32(92, 128);
  EXPECT_EQ(PChunk(mirror.b), "    ");
}

TEST(DumpText, PartitionTable) {
  std::string text;
  Record mirrorMember;
  mirrorMember.u32(0, 0).u64(256, 128).u64(264, 1953000000).u32(40, 4).u32(112, 0x1).u32(116, 0x3).u32(48, 2)
      .u16(56, 2).u32(20, 7).u16(110, 0x12).stamp(3, 14, 2024, 9, 45, 30, 0xABCD1234, 0x00010002, 7, 1);
  Record raid5Member;
  raid5Member.u32(0, 1).u64(256, 2048).u64(264, 3906000000).u32(40, 9).u32(112, 0x40000001).u32(116, 0x6)
      .u32(48, 4).u16(52, 1).u16(72, 3).u16(76, 2).u16(56, 3).u32(44, 9).u16(88, 5).u32(20, 12).u16(60, 1)
      .u32(128, 1).u32(64, 0x4).stamp(12, 31, 1999, 23, 59, 59, 0x00000001, 0xFFFF0000, 200, 0);
  Record free;
  free.u64(256, 2000000128).u64(264, 4096).u32(40, 2);
  Record unknown;
  unknown.u32(0, 3).u32(48, 99);
  const std::vector<FSA_PARTITION_CACHE_ELEMENT> list = {element(mirrorMember, kPceInMemory),
                                                         element(raid5Member, kPceOnDisk), element(free, kPceFree),
                                                         element(unknown, 9)};
  text = MSC_PartitionTableHeader(list.size());
  for (const auto& e : list) text += MSC_PartitionRow(e);
  EXPECT_GOLDEN(text, golden("partition-table.txt"));
}

MSC_ContainerRecord::Member member(const Record& r, uint32_t index, uint32_t bus, uint32_t target) {
  return {r.b, index, bus, target, 0};
}

TEST(DumpText, ContainerRows) {
  // A RAID 5 of three members, the first two initialised.
  MSC_ContainerRecord raid5;
  raid5.number = 0;
  raid5.type = 4;
  raid5.record = Record(1160).u32(0, 3).u64(4, 8388608).b;
  for (uint32_t i = 0; i < 3; ++i) {
    Record m;
    m.u32(48, 4).u32(92, 128).u16(56, 3).u64(256, 128).u64(264, 4194304).u32(40, i + 1)
        .u32(84, i < 2 ? 0x40 : 0).u16(62, i < 2 ? 3 : 0).stamp(1, 2, 2023, 3, 4, 5, 0x11112222, 0x33334444, 5, 1);
    raid5.members.push_back(member(m, i + 1, i < 2 ? 0 : 1, i < 2 ? 10 + i : 2));
  }
  EXPECT_GOLDEN(MSC_ContainerTableHeader() + MSC_ContainerRow(raid5, true).text, golden("container-raid5.txt"));

  // A locked mirror whose first member carries no entries: the second leads
  // and is shown read-only.
  MSC_ContainerRecord mirror;
  mirror.number = 2;
  mirror.type = 2;
  mirror.record = Record(1160).u32(0, 2).u64(4, 3072).u32(12, 0x80000000u).b;
  Record second;
  second.u32(48, 2).u16(56, 2).u64(256, 2048).u64(264, 3072).u32(40, 6).stamp(6, 7, 2021, 8, 9, 10, 0, 1, 0, 0);
  mirror.members = {member(Record(), 4, 0, 0), member(second, 5, 0, 1)};
  EXPECT_GOLDEN(MSC_ContainerRow(mirror, false).text, golden("container-mirror-second-leads.txt"));

  // A volume of two containers (members start at sector 0): a secondary row
  // that lists the member containers after it.
  MSC_ContainerRecord volume;
  volume.number = 4;
  volume.type = 1;
  volume.record = Record(1160).u32(0, 2).u64(4, 4194304ull * 1024 * 3).b;
  Record first, other;
  first.u16(56, 2).u64(264, 100).u32(40, 8);
  other.u16(56, 2).u64(264, 100).u32(40, 9);
  volume.members = {member(first, 1, 0, 0), member(other, 2, 0, 0)};
  const MSC_ContainerText v = MSC_ContainerRow(volume, true);
  EXPECT_GOLDEN(v.text, golden("container-secondary.txt"));
  EXPECT_EQ(v.secondaries, (std::vector<uint32_t>{8, 9}));

  MSC_ContainerRecord snapshot;
  snapshot.number = 6;
  snapshot.type = 5;
  snapshot.record = Record(1160).u64(4, 2000).u32(548, 7).u32(552, 8).u32(540, 1).b;
  EXPECT_GOLDEN(MSC_ContainerRow(snapshot, true).text, golden("container-snapshot.txt"));
}

TEST(DumpText, NamesAndFaultTexts) {
  EXPECT_STREQ(MSC_ContainerTypeName(8, true), "PASSTHRU");
  EXPECT_STREQ(MSC_ContainerTypeName(8, false), "???");
  EXPECT_STREQ(MSC_ContainerTypeName(17, false), "RAID1E");
  EXPECT_STREQ(MSC_ContainerTypeLetter(17), "M");
  EXPECT_STREQ(MSC_LocationName(8), "DSP");
  EXPECT_STREQ(MSC_LocationName(0), "???");
  EXPECT_STREQ(MSC_FaultToleranceText(0x7), "fg");
  EXPECT_STREQ(MSC_FaultToleranceText(0x1), "lg");
  EXPECT_STREQ(MSC_FaultToleranceText(0x4), "lb");
  EXPECT_STREQ(MSC_FaultToleranceText(0x8), "??");
}

}  // namespace dump_text_test
