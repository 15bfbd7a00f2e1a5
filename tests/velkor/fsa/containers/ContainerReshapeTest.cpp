// Reconfiguration, snapshot, level, mirror, promotion, secondary and swap
// commands: the requests they send and the status each command status gives.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/velkor/fsa/containers/CreationFirmware.h"
#include "velkor/fsa/containers/ContainerReshape.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace creation_test {
namespace reshape_test {

struct StatusRow {
  const char* name;
  uint32_t code;
  uint32_t status;
  FSA_STATUS result;
};

FSA_STATUS call(Firmware& f, uint32_t code) {
  return FsaCatch([&]() -> FSA_STATUS {
    FSA_STORAGE_DEVICE d;
    d.target = 1;
    std::vector<uint8_t> mirror(136, 0);
    const uint32_t members[2] = {3, 4};
    switch (code) {
      case 109: CT_GenerateMorphContainer(f.ctx(), 3, 4, 1, &d, 0, 0, 0, 512); return 1;
      case 104: CT_MakeSnapshot(f.ctx(), 1, 2, 3, 4, 5, 0, 0); return 1;
      case 98: CT_AddLevel(f.ctx(), 3); return 1;
      case 44: CT_VolumeAdd(f.ctx(), 1, 2, 3); return 1;
      case 26: CT_GenerateMirror(f.ctx(), 1, 2); return 1;
      case 27: CT_GenerateMirror2(f.ctx(), mirror.data()); return 1;
      case 71: CT_Promote(f.ctx(), 3); return 1;
      case 172: CT_GenerateSecondary(f.ctx(), 5, FSA_CT_STRIPE, members, 2, 1 << 30); return 1;
      case 171: CT_GenerateSecondary(f.ctx(), 5, FSA_CT_VOLUME, members, 2, 1 << 30); return 1;
      case 21: return CT_SwapContainer(f.ctx(), 3, 5);
      default: return 0;
    }
  });
}

TEST(ContainerReshape, CommandStatuses) {
  const StatusRow rows[] = {
      {"reconfiguration done", 109, 253, 1},       {"reconfiguration: obsolete metadata", 109, 389, 610},
      {"reconfiguration: no memory", 109, 260, 91}, {"reconfiguration: other", 109, 1, 323},
      {"snapshot done", 104, 232, 1},              {"snapshot locked", 104, 3, 42},
      {"snapshot other", 104, 1, 183},             {"level added", 98, 216, 1},
      {"level refused", 98, 1, 127},               {"volume grown", 44, 131, 1},
      {"volume grown (7)", 44, 7, 1},              {"volume refused", 44, 5, 46},
      {"mirror (37 is success here)", 26, 37, 1},  {"mirror refused", 26, 218, 47},
      {"mirror command", 27, 37, 1},               {"promoted", 71, 186, 1},
      {"promote: no container", 71, 188, 11},      {"stripe set", 172, 322, 1},
      {"stripe set refused", 172, 7, 210},         {"volume set", 171, 7, 1},
      {"swapped", 21, 64, 1},                      {"swap: no such container", 21, 61, 41},
      {"swap: other", 21, 1, 6},
  };
  for (const StatusRow& row : rows) {
    SCOPED_TRACE(row.name);
    Firmware f;
    f.statusFor[row.code] = row.status;
    EXPECT_EQ(call(f, row.code), row.result);
    EXPECT_EQ(f.sentOf(row.code).size(), 1u);
  }
}

TEST(ContainerReshape, ReconfigurationRequestForms) {
  struct Case {
    const char* name;
    bool wide;
    uint32_t count;
    int keep;
    uint32_t block;
    FSA_STATUS status;
    uint32_t mode;
  };
  const Case cases[] = {
      {"32-bit form with a new member list", false, 2, 0, 512, 1, 4},
      {"64-bit form keeping the members", true, 2, 1, 512, 1, 2},
      {"no members: mode 1", false, 0, 0, 512, 1, 1},
      {"keep without members", false, 0, 1, 512, 323, 0},
      {"block size 0 counts as 512", false, 0, 0, 0, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Firmware f;
    f.statusFor[109] = f.statusFor[252] = 253;
    FSA_STORAGE_DEVICE d[2];
    d[0].target = 1;
    d[1].target = 2;
    const uint64_t size = 6ull << 40;  // 6 TiB
    const FSA_STATUS st = FsaCatch([&] {
      if (k.wide) {
        CT_GenerateMorphContainerNew64(f.ctx(), 3, 45, k.count, d, 65536, size, k.keep, k.block);
      } else {
        CT_GenerateMorphContainer(f.ctx(), 3, 45, k.count, d, 65536, size, k.keep, k.block);
      }
      return 1;
    });
    ASSERT_EQ(st, k.status);
    if (st != 1) {
      EXPECT_TRUE(f.sentOf(109).empty());
      continue;
    }
    const auto sent = f.sentOf(k.wide ? 252 : 109);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& r = sent[0]->payload;
    EXPECT_EQ(le32(r, 0), 3u);
    EXPECT_EQ(le32(r, 4), 18u) << "RAID 6";
    EXPECT_EQ(le32(r, 8), k.count);
    EXPECT_EQ(le32(r, 12), 128u);
    const uint64_t blocks = size / 512;
    if (k.wide) {
      EXPECT_EQ(le32(r, 16), static_cast<uint32_t>(blocks));
      EXPECT_EQ(le32(r, 20), static_cast<uint32_t>(blocks >> 32));
    } else {
      EXPECT_EQ(le32(r, 16), static_cast<uint32_t>(blocks)) << "the low 32 bits";
    }
    EXPECT_EQ(le32(r, k.wide ? 24 : 20), k.mode);
    if (k.count != 0) {
      EXPECT_EQ(r[k.wide ? 28 : 24], 11) << "slice of the member at target 1";
      EXPECT_EQ(r[k.wide ? 29 : 25], 12);
    }
  }
}

TEST(ContainerReshape, SnapshotAndSecondaryRequests) {
  Firmware f;
  f.statusFor[104] = 232;
  f.statusFor[172] = 322;
  CT_MakeSnapshot(f.ctx(), 1, 2, 3, 4, 5, 0, 1);
  const auto snap = f.sentOf(104).at(0)->payload;
  const uint32_t want[7] = {1, 2, 3, 5, 4, 0x12346789, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(le32(snap, 4 * i), want[i]) << i;
  const uint32_t members[2] = {3, 4};
  CT_GenerateSecondary(f.ctx(), 5, FSA_CT_STRIPE, members, 2, 1ull << 30);
  const auto set = f.sentOf(172).at(0)->payload;
  EXPECT_EQ(le32(set, 0), 2u);
  EXPECT_EQ(le32(set, 4), 2097152u);
  EXPECT_EQ(le32(set, 8), 3u);
  EXPECT_EQ(le32(set, 12), 4u);
  EXPECT_EQ(FsaCatch([&] {
              CT_GenerateSecondary(f.ctx(), 5, FSA_CT_RAID5, members, 2, 1ull << 30);
              return 1;
            }),
            210);
  EXPECT_EQ(f.sentOf(172).size(), 1u) << "a RAID 5 of containers sends nothing";
}

}  // namespace reshape_test
}  // namespace creation_test
