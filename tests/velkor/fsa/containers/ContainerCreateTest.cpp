// Container creation records: every firmware type's layout byte for byte,
// the member-count rules, the room each record has, the command statuses
// and the old-form fallback, the RAID 6 size and the spanned types with
// the caller's legs. Expected records are written from the record layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/velkor/fsa/containers/CreationFirmware.h"
#include "velkor/fsa/containers/ContainerCreate.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace creation_test {
namespace {

constexpr uint64_t kMember = kGiB;      // 2097152 blocks of 512 bytes
constexpr uint32_t kM = 2097152;
constexpr uint64_t kAt1MiB = 1 << 20;   // start 2048 blocks
constexpr uint32_t kStart = 2048;
constexpr uint64_t kNoStart = ~uint64_t{0};

// An expected record: 1068 zero bytes with fields set by offset.
struct Expected {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kCreateRecordSize, 0);
  Expected& u32(size_t at, uint32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
    return *this;
  }
  Expected& u16(size_t at, uint16_t v) {
    std::memcpy(bytes.data() + at, &v, 2);
    return *this;
  }
  // The creation stamp: 1, 0, 2, year - 1900, packed time, controller serial.
  Expected& stamp(size_t at) {
    bytes[at] = 1;
    bytes[at + 1] = 0;
    bytes[at + 2] = 2;
    bytes[at + 3] = 126;
    u32(at + 4, kPackedNow);
    std::memcpy(bytes.data() + at + 8, kControllerSerial, 8);
    return *this;
  }
  // A member entry {slice, start}: the drive at target t has slice 10 + t.
  Expected& entry(size_t at, uint32_t target, uint32_t start = kStart) { return u32(at, 10 + target).u32(at + 4, start); }
};

struct RecordRow {
  const char* name;
  FSA_CONTAINER_TYPE type;
  uint32_t members;
  uint32_t features;  // supplement feature bits besides the wide handles
  unsigned length;    // bytes sent
  std::function<Expected()> expected;
};

// Container 5, stripe 64 KiB (128 blocks), quick initialisation asked for,
// members at targets 0, 1, 2, ... each 1 GiB from 1 MiB.
const RecordRow kRecords[] = {
    {"mirror", FSA_CT_MIRROR, 2, 0, 48,
     [] { return Expected().u32(0, 2).u32(4, 5).u32(8, kM).u32(12, 3).stamp(16).entry(32, 0).entry(40, 1); }},
    {"stripe: 4 x 1 GiB is 8388608 blocks, 72 bytes", FSA_CT_STRIPE, 4, 0, 72,
     [] {
       return Expected().u32(0, 3).u32(4, 5).u32(8, 8388608).u32(12, 128).stamp(16).u32(32, 4).u32(36, 0)
           .entry(40, 0).entry(48, 1).entry(56, 2).entry(64, 3);
     }},
    {"volume: 12-byte entries with their lengths", FSA_CT_VOLUME, 2, 0, 60,
     [] {
       return Expected().u32(0, 1).u32(4, 5).u32(8, 2 * kM).stamp(12).u32(28, 2).u32(32, 0)
           .entry(36, 0).u32(44, kM).entry(48, 1).u32(56, kM);
     }},
    {"RAID 5", FSA_CT_RAID5, 3, 0, 64,
     [] {
       return Expected().u32(0, 4).u32(4, 5).u32(8, 2 * kM).u32(12, 128).u32(16, 3).stamp(20).u32(36, 3)
           .entry(40, 0).entry(48, 1).entry(56, 2);
     }},
    {"RAID 5EE", FSA_CT_RAID5EE, 4, 0, 72,
     [] {
       return Expected().u32(0, 15).u32(4, 5).u32(8, 2 * kM).u32(12, 128).u32(16, 3).stamp(20).u32(36, 4)
           .entry(40, 0).entry(48, 1).entry(56, 2).entry(64, 3);
     }},
    {"RAID 10 wide: second members from 552", FSA_CT_RAID10, 4, 0x10, 568,
     [] {
       return Expected().u32(0, 10).u32(4, 5).u32(8, 2 * kM).u32(12, 128).stamp(16).u32(32, 2).u32(36, 3)
           .entry(40, 0).entry(48, 2).entry(552, 1).entry(560, 3);
     }},
    {"RAID 10 narrow: member 1 at 232, member 3 at 240", FSA_CT_RAID10, 4, 0, 248,
     [] {
       return Expected().u32(0, 10).u32(4, 5).u32(8, 2 * kM).u32(12, 128).stamp(16).u32(32, 2).u32(36, 3)
           .entry(40, 0).entry(48, 2).entry(232, 1).entry(240, 3);
     }},
    {"volume of mirrors: 16-byte pairs, no size", FSA_CT_VOLUME_OF_MIRRORS, 4, 0, 64,
     [] {
       return Expected().u32(0, 12).u32(4, 5).stamp(8).u32(24, 2).u32(28, 3)
           .u16(32, 10).u16(34, 11).u32(36, kM).u32(40, kStart).u32(44, kStart)
           .u16(48, 12).u16(50, 13).u32(52, kM).u32(56, kStart).u32(60, kStart);
     }},
    {"RAID 50 of 6: 2 legs of 3, stripe 64 KiB whatever was asked", FSA_CT_RAID50, 6, 0, 88,
     [] {
       Expected e;
       e.u32(0, 14).u32(4, 5).stamp(8).u32(24, 2 * 2 * kM).u32(28, 128).u16(32, 2).u16(34, 3).u32(36, 3);
       for (uint32_t i = 0; i < 6; ++i) e.entry(40 + 8 * i, i);
       return e;
     }},
    {"RAID 1E: size is half of all members", FSA_CT_RAID1E, 3, 0, 68,
     [] {
       return Expected().u32(0, 17).u32(4, 5).u32(8, 0).u32(12, 3 * kM / 2).u32(16, 128).stamp(20).u32(36, 3)
           .u32(40, 3).entry(44, 0).entry(52, 1).entry(60, 2);
     }},
    {"RAID 6 of 4 (2 data, 2 parity): d x member rounded to 2048 blocks", FSA_CT_RAID6, 4, 0, 72,
     [] {
       return Expected().u32(0, 18).u32(4, 5).u32(8, 2 * kM).u32(12, 128).u32(16, 3).stamp(20).u32(36, 4)
           .entry(40, 0).entry(48, 1).entry(56, 2).entry(64, 3);
     }},
};

std::vector<FSA_STORAGE_DEVICE_SPACE> members(uint32_t n, uint64_t length = kMember) {
  std::vector<FSA_STORAGE_DEVICE_SPACE> m;
  for (uint32_t i = 0; i < n; ++i) m.push_back(member(i, kAt1MiB, length));
  return m;
}

FSA_STATUS createIn(Firmware& fw, FSA_CONTAINER_TYPE type, const std::vector<FSA_STORAGE_DEVICE_SPACE>& m,
                    uint32_t stripe = 65536, int quick = 1, int noBuild = 0) {
  return FsaCatch([&] {
    CT_CreateNewContainer(fw.ctx(), 5, type, m.data(), static_cast<uint32_t>(m.size()), stripe, quick, 512, noBuild);
    return 1;
  });
}

TEST(CreationRecord, EveryFirmwareTypeByteForByte) {
  for (const RecordRow& row : kRecords) {
    SCOPED_TRACE(row.name);
    Firmware fw;
    fw.ctx()->supplementFeatureBits |= row.features;
    fw.raid6(4, 2, 2);
    ASSERT_EQ(createIn(fw, row.type, members(row.members), row.type == FSA_CT_RAID50 ? 262144 : 65536), 1);
    const auto sent = fw.sentOf(179);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t> want = row.expected().bytes;
    const std::vector<uint8_t>& got = sent[0]->payload;
    ASSERT_GE(got.size(), row.length);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + row.length),
              std::vector<uint8_t>(want.begin(), want.begin() + row.length));
    // Nothing past the request's length travels.
    EXPECT_TRUE(std::all_of(got.begin() + row.length, got.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(fw.sentOf(221).empty());
  }
}

TEST(CreationRecord, SixtyFourBitAdaptersGetTheWholeRecordWithTheSizeHighWord) {
  struct Case {
    const char* name;
    FSA_CONTAINER_TYPE type;
    uint32_t n;
    size_t high;
    uint32_t features;
    unsigned length;
  };
  // 4 TiB members: sizes pass 2^32 blocks.
  const Case cases[] = {
      {"stripe", FSA_CT_STRIPE, 2, 1064, 0, kCreateRecordSize},  // 2 x 2^33 blocks: high word 4
      {"RAID 5", FSA_CT_RAID5, 3, 168, 0, kCreateRecordSize},
      {"RAID 10 narrow keeps its own length", FSA_CT_RAID10, 2, 1064, 0, 232 + 8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Firmware fw;
    fw.ctx()->adapterInfoOptions |= 0x40000;
    ASSERT_EQ(createIn(fw, k.type, members(k.n, 4096 * kGiB)), 1);
    const auto sent = fw.sentOf(221);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(fw.sentOf(179).empty());
    uint32_t high = 0;
    if (k.length > k.high) std::memcpy(&high, sent[0]->payload.data() + k.high, 4);
    const uint32_t dataMembers = k.type == FSA_CT_STRIPE ? 2 : k.type == FSA_CT_RAID5 ? 2 : 1;
    EXPECT_EQ(high, k.length > k.high ? dataMembers * 2u : 0u);
    EXPECT_TRUE(std::all_of(sent[0]->payload.begin() + k.length, sent[0]->payload.end(), [](uint8_t b) { return b == 0; }));
  }
}

TEST(CreationRecord, MemberStartsAndInitialisationWords) {
  Firmware fw;
  std::vector<FSA_STORAGE_DEVICE_SPACE> m = members(3);
  m[1].offset = kNoStart;
  ASSERT_EQ(createIn(fw, FSA_CT_RAID5, m, 65536, 0, 1), 1);  // no-build wins: 5
  ASSERT_EQ(createIn(fw, FSA_CT_STRIPE, m, 65536, 1, 0), 1);  // a stripe takes no quick mode: 0
  const auto sent = fw.sentOf(179);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(le32(sent[0]->payload, 16), 5u);
  EXPECT_EQ(le32(sent[0]->payload, 48 + 4), 0xFFFFFFFFu) << "a member without a start";
  EXPECT_EQ(le32(sent[1]->payload, 36), 0u);
}

TEST(CreationRecord, RefusalsBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    FSA_CONTAINER_TYPE type;
    uint32_t n;
    FSA_STATUS status;
  };
  const Case cases[] = {
      {"RAID 1 of 3", FSA_CT_MIRROR, 3, 521},
      {"RAID 1E of 2", FSA_CT_RAID1E, 2, 521},
      {"RAID 10 of 5", FSA_CT_RAID10, 5, 523},
      {"volume of mirrors of 3", FSA_CT_VOLUME_OF_MIRRORS, 3, 524},
      {"RAID 50 of 8: no leg size divides it", FSA_CT_RAID50, 8, 543},
      {"RAID 50 of 2: one leg is not enough", FSA_CT_RAID50, 2, 543},
      {"RAID 5 of 17: the record holds 16", FSA_CT_RAID5, 17, 24},
      {"RAID 5EE of 17", FSA_CT_RAID5EE, 17, 24},
      {"RAID 1E of 17", FSA_CT_RAID1E, 17, 24},
      {"RAID 6 of 33: the record holds 32", FSA_CT_RAID6, 33, 24},
      {"volume of 33", FSA_CT_VOLUME, 33, 24},
      {"narrow RAID 10 of 50: 24 pairs", FSA_CT_RAID10, 50, 24},
      {"RAID 6 without a table entry", FSA_CT_RAID6, 5, 6},
      {"an unknown type", 99, 2, 22},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Firmware fw;
    fw.raid6(4, 2, 2);
    EXPECT_EQ(createIn(fw, k.type, members(k.n)), k.status);
    EXPECT_FALSE(fw.anyChange());
  }
}

TEST(CreationRecord, MemberWithoutSliceIsRefused) {
  Firmware fw;
  fw.noSliceTarget = 1;
  EXPECT_EQ(createIn(fw, FSA_CT_RAID5, members(3)), 12);
  EXPECT_FALSE(fw.anyChange());
}

TEST(CreationRecord, PartitionLimit) {
  Firmware fw;
  fw.partitionLimit = 4;  // RAID 10 of 4 adds 5 partitions
  EXPECT_EQ(createIn(fw, FSA_CT_RAID10, members(4)), 528);
  EXPECT_FALSE(fw.anyChange());
  fw.partitionLimit = 5;
  EXPECT_EQ(createIn(fw, FSA_CT_RAID10, members(4)), 1);
}

TEST(CreationRecord, CommandStatuses) {
  struct Case {
    uint32_t status;
    FSA_STATUS result;
  };
  const Case cases[] = {{297, 1}, {305, 1}, {337, 1}, {112, 1}, {374, 1}, {389, 610}, {298, 522}, {218, 522}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.status);
    Firmware fw;
    fw.createStatus = k.status;
    EXPECT_EQ(createIn(fw, FSA_CT_STRIPE, members(2)), k.result);
  }
}

TEST(CreationRecord, OldCommandWhenTheNewerOnesAreUnknown) {
  Firmware fw;
  fw.createVmStatus = 1;  // 179 answered with a VM failure: the transport's 37
  ASSERT_EQ(createIn(fw, FSA_CT_RAID10, members(4)), 1);
  const auto old = fw.sentOf(124);
  ASSERT_EQ(old.size(), 1u);
  // The RAID 10 old form: type to init as built, first members from 40,
  // second members from 296; 432 bytes.
  const Expected want = Expected().u32(0, 10).u32(4, 5).u32(8, 2 * kM).u32(12, 128).stamp(16).u32(32, 2).u32(36, 3)
                            .entry(40, 0).entry(48, 2).entry(296, 1).entry(304, 3);
  EXPECT_EQ(std::vector<uint8_t>(old[0]->payload.begin(), old[0]->payload.begin() + 432),
            std::vector<uint8_t>(want.bytes.begin(), want.bytes.begin() + 432));
  EXPECT_TRUE(std::all_of(old[0]->payload.begin() + 432, old[0]->payload.end(), [](uint8_t b) { return b == 0; }));
}

TEST(Raid6Size, TableRuleAndItsGuards) {
  struct Case {
    const char* name;
    uint32_t n;
    uint8_t parity;
    uint16_t data;
    uint64_t memberBlocks;
    FSA_STATUS status;
    uint64_t size;
  };
  const Case cases[] = {
      {"6 members, 4 data + 2 parity, 1000000 blocks: 488 whole units", 6, 2, 4, 1000000, 1, 4ull * 2048 * 488},
      {"entry wider than the count: units of 2 x 2048", 4, 4, 4, 1000000, 1, 4ull * 4 * 4096 * 244 / 8},
      {"empty entry", 5, 0, 0, 1000000, 6, 0},
      {"entry narrower than the count (no unit)", 6, 1, 2, 1000000, 6, 0},
      {"3 members: no entry", 3, 0, 0, 1000000, 6, 0},
      {"36 members: past the table", 36, 0, 0, 1000000, 6, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Firmware fw;
    if (k.n >= 4 && k.n < 36) fw.raid6(k.n, k.parity, k.data);
    uint64_t size = 99;
    EXPECT_EQ(CT_GetRaid6Size(fw.adapter.handle(), k.n, k.memberBlocks * 512, &size, 512), k.status);
    EXPECT_EQ(size, k.size);
  }
}

TEST(Raid6Size, SecondTableWhenFlagged) {
  Firmware fw;
  fw.raid6(4, 2, 2);
  uint8_t* options = fw.ctx()->raid6Options.data();
  options[16] = 1;  // the second table, at 212
  options[212 + 1] = 1;
  const uint16_t three = 3;
  std::memcpy(options + 212 + 2, &three, 2);
  uint64_t size = 0;
  ASSERT_EQ(CT_GetRaid6Size(fw.adapter.handle(), 4, 2048ull * 512, &size, 512), 1);
  EXPECT_EQ(size, 3u * 2048);
}

struct SpannedCase {
  const char* name;
  bool raid60;
  uint32_t n, perLeg;
  FSA_STATUS status;
  uint64_t size;
};

TEST(SpannedCreation, LegsFromTheCaller) {
  const uint64_t m = 1000000;  // blocks per member
  const SpannedCase cases[] = {
      {"RAID 50, 12 in legs of 4: 3 x 3 x m", false, 12, 4, 1, 3 * 3 * m},
      {"RAID 50, 12 in legs of 6: 2 x 5 x m", false, 12, 6, 1, 2 * 5 * m},
      {"RAID 50, 10 in legs of 4", false, 10, 4, 543, 0},
      {"RAID 50, legs of 0", false, 6, 0, 543, 0},
      {"RAID 60, one leg of 8", true, 8, 8, 608, 0},
      {"RAID 60, 8 in legs of 4 (2 data, 2 parity): m rounded to 2048", true, 8, 4, 1, 2 * 2 * (m / 2048 * 2048)},
      {"RAID 60, legs of 3 have no geometry", true, 6, 3, 6, 0},
  };
  for (const SpannedCase& k : cases) {
    SCOPED_TRACE(k.name);
    Firmware fw;
    fw.raid6(4, 2, 2);
    const auto m0 = members(k.n, m * 512);
    const FSA_STATUS st = FsaCatch([&] {
      if (k.raid60) {
        CT_CreateRAID60(fw.ctx(), 7, k.perLeg, m0.data(), k.n, 262144, 0, 512, 0);
      } else {
        CT_CreateRAID50(fw.ctx(), 7, k.perLeg, m0.data(), k.n, 262144, 0, 512, 0);
      }
      return 1;
    });
    ASSERT_EQ(st, k.status);
    if (st != 1) {
      EXPECT_FALSE(fw.anyChange());
      continue;
    }
    const auto sent = fw.sentOf(179);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& r = sent[0]->payload;
    EXPECT_EQ(le32(r, 0), k.raid60 ? 19u : 14u);
    EXPECT_EQ(le32(r, 4), 7u);
    EXPECT_EQ(le32(r, 24), static_cast<uint32_t>(k.size));
    EXPECT_EQ(le32(r, 28), 512u) << "262144 bytes in 512-byte blocks";
    EXPECT_EQ(le16(r, 32), k.n / k.perLeg);
    EXPECT_EQ(le16(r, 34), k.perLeg);
    EXPECT_EQ(le32(r, 40 + 8 * (k.n - 1)), 10 + k.n - 1) << "members leg after leg";
    EXPECT_TRUE(std::all_of(r.begin() + 40 + 8 * k.n, r.end(), [](uint8_t b) { return b == 0; }));
  }
}

}  // namespace
}  // namespace creation_test
