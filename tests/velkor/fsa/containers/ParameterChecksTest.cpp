// The container checks: one row per condition of the mask, in the order
// they are tested, each with the status it gives; stripe sizes, channel
// modes and the free space offered for a new container.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "tests/velkor/fsa/containers/CreationFirmware.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ParameterChecks.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace creation_test {
namespace checks_test {

struct Tasks : FsaContainerTaskView {
  std::map<uint32_t, std::vector<uint32_t>> byContainer, byDrive;
  std::vector<uint32_t> containerTasks(FSAAPI_CONTEXT*, uint32_t n) const override {
    auto it = byContainer.find(n);
    return it == byContainer.end() ? std::vector<uint32_t>{} : it->second;
  }
  FSA_STATUS stopDriveTasks(FSAAPI_CONTEXT*, uint32_t) const override { return 1; }
  std::vector<uint32_t> driveTasks(FSAAPI_CONTEXT*, uint32_t h) const override {
    auto it = byDrive.find(h);
    return it == byDrive.end() ? std::vector<uint32_t>{} : it->second;
  }
};

struct Usage : FsaContainerOsView {
  std::map<uint32_t, int> of;
  int usage(uint32_t n) override { return of.count(n) != 0 ? of[n] : 0; }
  char driveLetter(uint32_t) override { return 0; }
  int diskNumber(uint32_t) override { return -1; }
};

struct Checked : Firmware {
  Tasks tasks;
  Usage usage;
  Checked() {
    FsaContainerState& s = FsaContainerStateOf(adapter.context());
    s.taskView = &tasks;
    s.osView = &usage;
    // Container 3: a RAID 5 of three drive partitions (parts 1-3).
    for (uint32_t t = 0; t < 3; ++t) parts.push_back(Part{t, 1000, 5000, 3});
    container(3, 4, {1, 2, 3});
  }
};

struct Row {
  const char* name;
  uint32_t number;
  uint64_t mask;
  std::function<void(Checked&)> setup;
  FSA_STATUS status;
  int exists;
};

const Row kRows[] = {
    {"past the highest number, whatever the mask", 64, 0, {}, 41, 1},
    {"not visible to the host", 40, kPckNotVisible, {}, 173, 0},
    {"tasks running", 3, kPckTasks, [](Checked& f) { f.tasks.byContainer[3] = {19}; }, 145, 1},
    {"a clear task", 3, kPckClearTask, [](Checked& f) { f.tasks.byContainer[3] = {19, 3}; }, 205, 1},
    {"a task that is not a clear", 3, kPckClearTask, [](Checked& f) { f.tasks.byContainer[3] = {19}; }, 1, 1},
    {"open by the host", 3, kPckInUse, [](Checked& f) { f.usage.of[3] = 13; }, 93, 1},
    {"netware usage", 3, kPckNetware, [](Checked& f) { f.usage.of[3] = 11; }, 420, 1},
    {"no such container", 9, 0, {}, 11, 0},
    {"exists", 3, kPckExists, {}, 153, 1},
    {"as many members as the adapter allows", 3, kPckFullMembers,
     [](Checked& f) { f.container(3, 4, {1, 2, 3}, 0, 32); }, 175, 1},
    {"read-only flag", 3, kPckReadOnly, [](Checked& f) { f.container(3, 4, {1, 2, 3}, 1u << 28); }, 143, 1},
    {"read-only snapshot", 3, kPckReadOnly, [](Checked& f) { f.types[3] = 6; }, 143, 1},
    {"not read-only", 3, kPckNotReadOnly, {}, 144, 1},
    {"hidden reconfiguration container", 3, kPckHiddenReconfiguration,
     [](Checked& f) { f.container(3, 4, {1, 2, 3}, 1u << 7); }, 406, 1},
    {"not a volume", 3, kPckNotVolume, {}, 151, 1},
    {"not a snapshot", 3, kPckNotSnapshot, {}, 185, 1},
    {"a snapshot", 3, kPckSnapshot, [](Checked& f) { f.types[3] = 5; }, 186, 1},
    {"RAID 5", 3, kPckRaid5, {}, 223, 1},
    {"RAID 5EE", 3, kPckRaid5, [](Checked& f) { f.types[3] = 15; }, 223, 1},
    {"pass-through", 3, kPckPassThrough, [](Checked& f) { f.types[3] = 8; }, 356, 1},
    {"locked", 3, kPckLocked, [](Checked& f) { f.container(3, 4, {1, 2, 3}, 1u << 31); }, 42, 1},
    {"open (its own bit)", 3, kPckOpen, [](Checked& f) { f.usage.of[3] = 13; }, 547, 1},
    {"single-level asked to be multilevel", 3, kPckSingleLevelOnly, {}, 141, 1},
    {"multilevel", 3, kPckNotMultilevel,
     [](Checked& f) {
       // Container 3 becomes a stripe over container 4 (a mirror of parts 1, 2).
       f.parts.push_back(Part{0xFFFF, 0, 0, 3, 3, 1, {{40, 4}}});
       f.container(4, 2, {1, 2});
       f.container(3, 3, {4});
     },
     107, 1},
    {"no dead members", 3, kPckNoDeadMembers, {}, 405, 1},
    {"a dead member", 3, kPckNoDeadMembers, [](Checked& f) { f.parts[1].words[64] = 1u << 1; }, 1, 1},
    {"member of a second-level container", 3, kPckNotSecondLevelMember,
     [](Checked& f) { f.parts[0].halves[76] = 2; }, 142, 1},
    {"slave half of a broken mirror", 3, kPckBrokenMirrorSlave,
     [](Checked& f) {
       f.types[3] = 2;
       f.parts[0].words[100] = 3;
       f.parts[0].halves[104] = 3;
     },
     172, 1},
    {"RAID 5 is neither a mirror nor RAID 1E", 3, kPckNotMirrorOr1E, {}, 103, 1},
    {"RAID 1E passes", 3, kPckNotMirrorOr1E, [](Checked& f) { f.types[3] = 17; }, 1, 1},
    {"a stripe is not redundant", 3, kPckNotRedundant, [](Checked& f) { f.types[3] = 3; }, 180, 1},
    {"RAID 5 is redundant", 3, kPckNotRedundant, {}, 1, 1},
    {"reconfiguration pair", 3, kPckReconfigurationPair, [](Checked& f) { f.parts[0].halves[54] = 0x0503; }, 212, 1},
    {"every condition asked, none met", 3,
     kPckReadOnly | kPckLocked | kPckTasks | kPckInUse | kPckNotRedundant, {}, 1, 1},
};

TEST(ContainerChecks, OneRowPerCondition) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Checked f;
    if (row.setup) row.setup(f);
    int exists = -1;
    EXPECT_EQ(PCK_ContainerIsRet(f.ctx(), row.number, row.mask, &exists), row.status);
    EXPECT_EQ(exists, row.exists);
    EXPECT_FALSE(f.anyChange());
  }
}

TEST(ContainerChecks, AnswerModeAndRaising) {
  Checked f;
  EXPECT_FALSE(PCK_ContainerIs(f.ctx(), 9, kPckExists, 1)) << "no container: the exists-flag is 0";
  EXPECT_TRUE(PCK_ContainerIs(f.ctx(), 3, kPckExists, 1));
  EXPECT_EQ(FsaCatch([&] { return PCK_ContainerIs(f.ctx(), 3, kPckExists, 0) ? 0 : 1; }), 153);
  EXPECT_FALSE(PCK_ContainerIs(f.ctx(), 3, kPckLocked, 0));
}

TEST(ContainerChecks, TaskAndUsageConditionsNeedTheirViews) {
  Firmware bare;
  bare.parts.push_back(Part{0, 1000, 5000, 3});
  bare.container(3, 4, {1});
  EXPECT_EQ(FsaCatch([&] { return PCK_ContainerIsRet(bare.ctx(), 3, kPckTasks, nullptr); }), FSA_STS_NOT_IMPLEMENTED);
  EXPECT_EQ(FsaCatch([&] { return PCK_ContainerIsRet(bare.ctx(), 3, kPckInUse, nullptr); }), FSA_STS_NOT_IMPLEMENTED);
  EXPECT_EQ(PCK_ContainerIsRet(bare.ctx(), 3, kPckLocked, nullptr), 1) << "other conditions need no view";
}

TEST(ContainerChecks, DriveTasks) {
  Checked f;
  f.tasks.byDrive[0x2] = {19};
  EXPECT_TRUE(PCK_ScsiDeviceIs(f.ctx(), 0x2, 1, 1));
  EXPECT_FALSE(PCK_ScsiDeviceIs(f.ctx(), 0x3, 1, 1));
  EXPECT_EQ(FsaCatch([&] { return PCK_ScsiDeviceIs(f.ctx(), 0x2, 1, 0) ? 0 : 1; }), 270);
}

TEST(StripeChecks, UserStripeSizes) {
  // Stripes of 32 to 2048 blocks: 16 KiB to 1 MiB in powers of two.
  struct Case {
    uint32_t in;
    FSA_STATUS status;
    uint32_t out;
  };
  const Case cases[] = {{0, 1, 0},           {16, 1, 16384},     {64, 1, 65536},      {8, 26, 8192},
                        {16384, 1, 16384},   {1048576, 1, 1048576}, {2097152, 26, 0}, {49152, 26, 0},
                        {12, 26, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.in);
    Firmware f;
    uint32_t stripe = k.in;
    EXPECT_EQ(FsaCatch([&] {
                PCK_ValidateUserChunkSize(f.ctx(), &stripe);
                return 1;
              }),
              k.status);
    if (k.status == 1) EXPECT_EQ(stripe, k.out);
  }
  Firmware modeFour;
  modeFour.ctx()->dynamicAdapterProperties[121] = 4;
  uint32_t any = 12345;
  PCK_ValidateUserChunkSize(modeFour.ctx(), &any);
  EXPECT_EQ(any, 12345u) << "controller mode 4 checks nothing";
}

TEST(StripeChecks, StripeAgainstSize) {
  Firmware f;
  auto check = [&](uint32_t stripe, uint64_t size) {
    return FsaCatch([&] {
      PCK_ValidateChunkSize(f.ctx(), stripe, size);
      return 1;
    });
  };
  EXPECT_EQ(check(65536, 65536ull * 100), 1);
  EXPECT_EQ(check(8192, 8192ull * 100), 26) << "below the smallest stripe";
  EXPECT_EQ(check(2u << 20, 2ull << 30), 26) << "above the largest";
  EXPECT_EQ(check(65536 + 8192, 0), 26) << "not a multiple of the granularity";
  EXPECT_EQ(check(65536, 65536ull * 100 + 512), 26) << "size not a multiple of the stripe";
}

TEST(ChannelChecks, ModesAndMissingChannels) {
  Firmware f;
  f.ctx()->busCount = 2;
  f.ctx()->channelKinds[1] = 2;
  FSA_STORAGE_DEVICE d[2];
  d[0].busNumber = 0;
  d[1].busNumber = 1;
  auto check = [&](const FSA_STORAGE_DEVICE* devices, uint32_t n) {
    return FsaCatch([&] {
      PCK_ValidateChannelMode(f.ctx(), 1, devices, n);
      return 1;
    });
  };
  EXPECT_EQ(check(d, 1), 1);
  EXPECT_EQ(check(d, 2), 28) << "bus 1 is a SCSI channel";
  d[1].busNumber = 2;
  EXPECT_EQ(check(d, 2), 36);
  EXPECT_EQ(check(nullptr, 0), 7);
}

struct SpaceRow {
  const char* name;
  std::vector<FSA_STORAGE_DEVICE_SPACE> spaces;
  FSA_STATUS status;
};

TEST(FreeSpaceChecks, OneRowPerRefusal) {
  constexpr uint64_t MiB = 1 << 20;
  // Drive 0: a partition of container 3 from 64 KiB (sector 128) for 100 MiB,
  // free after it up to 1 GiB; drive 1 free throughout.
  const SpaceRow rows[] = {
      {"free space after the partition", {member(0, 128 * MiB, 64 * MiB)}, 1},
      {"two drives", {member(0, 128 * MiB, 64 * MiB), member(1, 64 * MiB, 64 * MiB)}, 1},
      {"start not on 64 KiB", {member(1, 32 * 1024 + 64 * MiB, 64 * MiB)}, 147},
      {"length not on 64 KiB", {member(1, 64 * MiB, 64 * MiB + 512)}, 147},
      {"starts in a used partition", {member(0, 64 * MiB, 64 * MiB)}, 148},
      {"starts free, ends past the drive", {member(1, 1000 * MiB, 64 * MiB)}, 149},
      {"at offset 0: before the data area", {member(1, 0, MiB)}, 149},
      {"two spaces overlap on one drive", {member(1, 64 * 1024, MiB), member(1, 64 * 1024 + 512 * 1024, MiB)}, 150},
      {"too small a container", {member(1, 64 * MiB, 512 * 1024)}, 146},
  };
  for (const SpaceRow& row : rows) {
    SCOPED_TRACE(row.name);
    Firmware f;
    f.slices[0] = 2097152;  // 1 GiB of sectors after the first 128
    f.slices[1] = 2097152;
    f.parts.push_back(Part{0, 128, 204800, 3});
    EXPECT_EQ(FsaCatch([&] {
                PCK_ValidateFreeSpace(f.ctx(), row.spaces.data(), static_cast<uint32_t>(row.spaces.size()), 0, 512);
                return 1;
              }),
              row.status);
    EXPECT_FALSE(f.anyChange());
  }
}

TEST(FreeSpaceChecks, TooManyPartitionsOnOneDrive) {
  // Eleven spaces on one drive: more than the ten partitions a drive takes.
  Firmware f;
  f.slices[1] = 2097152;
  std::vector<FSA_STORAGE_DEVICE_SPACE> spaces;
  for (uint64_t i = 0; i < 11; ++i) spaces.push_back(member(1, (64 + 64 * i) << 20, 64ull << 20));
  EXPECT_EQ(FsaCatch([&] {
              PCK_ValidateFreeSpace(f.ctx(), spaces.data(), 11, 0, 512);
              return 1;
            }),
            581);
  spaces.pop_back();
  EXPECT_EQ(FsaCatch([&] {
              PCK_ValidateFreeSpace(f.ctx(), spaces.data(), 10, 0, 512);
              return 1;
            }),
            1);
}

}  // namespace checks_test
}  // namespace creation_test
