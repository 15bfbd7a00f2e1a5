// The read path of an adapter that does not report logical devices, against
// adapter 1 of tests/e2e/machines/velkor-fsa-two-models (ten disks on bus 0
// at targets 0-9, slices 0-9 of 1953525168 sectors; container 0 a RAID 5 of
// 3906250000 sectors on slices 0-2, container 1 a RAID 1 of 1953000000 on
// slices 3-4, container 2 a RAID 10 of 3906000000 on slices 5-8 laid out as
// a stripe of the hidden mirrors 63 (slices 5-6) and 62 (slices 7-8), disk 9
// a global hot spare). Expected values come from those records: a member
// starts at sector 128 and is as long as its share of the container.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/containers/ContainerCache.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/PartitionInfo.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/devices/MissingDrives.h"
#include "velkor/fsa/devices/SmartInfo.h"
#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace {

using namespace fsa_emulated;
using nlohmann::json;

constexpr uint64_t kSector = 512;

class PartitionReads : public ::testing::Test {
 protected:
  // Opens adapter `node` (1: partition-based, 0: logical devices).
  void open(const std::function<void(json& adapter)>& change = {}, int node = 1) {
    json d = fixture("velkor-fsa-two-models");
    if (change) change(d["controllers"][node]);
    guard_.reset();
    machine_.reset();
    machine_ = std::make_unique<testsupport::TempMachine>(d.dump());
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
    const std::string name = "kel" + std::to_string(node);
    ASSERT_EQ(FsaOpenAdapter2A(name.c_str(), nullptr, 20884, 0, 1, nullptr, nullptr, &h_, nullptr, 1), 1);
  }
  void TearDown() override {
    if (h_ != nullptr) FsaCloseAdapter(h_);
  }
  uint64_t count_(const char* name) { return guard_->os().machine().counters().opcodeCount("fsa", name); }

  // Every container the walk reports, in order.
  std::vector<FSA_CONTAINER_INFO_EXTND> walk(FSA_STATUS* end) {
    std::vector<FSA_CONTAINER_INFO_EXTND> seen;
    auto record = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
    const tag_FSA_CONTAINER* previous = nullptr;
    tag_FSA_CONTAINER last;
    for (int guard = 0; guard < 80; ++guard) {
      *end = FsaGetContainerInfo2(h_, 1, previous, record.get(), sizeof(FSA_CONTAINER_INFO_EXTND));
      if (*end != 1) break;
      seen.push_back(*record);
      last = record->container;
      previous = &last;
    }
    return seen;
  }

  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
  FsaHandle h_ = nullptr;
};

struct Member {
  uint32_t target;
  uint64_t sectors;
};

struct Expected {
  uint32_t number;
  int32_t containerType, extendedType, mirrorStatus;
  uint64_t sectors;
  uint32_t chunk;
  int32_t hasDeviceMembers;
  uint32_t parent;
  std::vector<Member> devices;      // device members
  std::vector<uint32_t> containers;  // container members
  const char* name;
};

TEST_F(PartitionReads, WalkReportsEveryContainerWithItsMembers) {
  open();
  FSA_STATUS end = 0;
  const std::vector<FSA_CONTAINER_INFO_EXTND> seen = walk(&end);
  EXPECT_EQ(end, 17) << seen.size();
  // Firmware types 4, 2, 3 map to 4 (RAID 5), 1 (mirror), 2 (stripe); the
  // stripe of mirrors has extended type 13; mirror state 2 is mirror status 1,
  // for the stripe too (taken from its first mirror's partition).
  const std::vector<Expected> expected = {
      {0, 4, 4, 0, 3906250000, 512 * 512, 1, 0xFFFFFFFF, {{0, 1953125000}, {1, 1953125000}, {2, 1953125000}}, {},
       "parity"},
      {1, 1, 1, 1, 1953000000, 0, 1, 0xFFFFFFFF, {{3, 1953000000}, {4, 1953000000}}, {}, "mirror"},
      {2, 2, 13, 1, 3906000000, 512 * 512, 0, 0xFFFFFFFF, {}, {63, 62}, "striped mirrors"},
      {62, 1, 1, 1, 1953000000, 0, 1, 2, {{7, 1953000000}, {8, 1953000000}}, {}, ""},
      {63, 1, 1, 1, 1953000000, 0, 1, 2, {{5, 1953000000}, {6, 1953000000}}, {}, ""},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    const FSA_CONTAINER_INFO_EXTND& r = seen[i];
    SCOPED_TRACE("container " + std::to_string(e.number));
    EXPECT_EQ(r.container.number, e.number);
    EXPECT_EQ(r.container.uid, 0xA00000u + e.number);
    EXPECT_EQ(r.containerType, e.containerType);
    EXPECT_EQ(r.extendedContainerType, e.extendedType);
    EXPECT_EQ(r.mirrorStatus, e.mirrorStatus);
    EXPECT_EQ(r.sizeInBytes, e.sectors * kSector);
    EXPECT_EQ(r.chunkSize, e.chunk);
    EXPECT_EQ(r.hasDeviceMembers, e.hasDeviceMembers);
    EXPECT_EQ(r.parentContainer.number, e.parent);
    EXPECT_EQ(std::string(r.name, strnlen(r.name, sizeof r.name)), e.name);
    EXPECT_EQ(r.blockSize, 512u);
    EXPECT_EQ(r.creationYear, 2026);
    EXPECT_EQ(r.creationMonth, 1);
    EXPECT_EQ(r.creationDay, 15);
    const size_t n = e.devices.empty() ? e.containers.size() : e.devices.size();
    ASSERT_EQ(r.numberOfElements, n);
    for (size_t m = 0; m < e.devices.size(); ++m) {
      EXPECT_EQ(r.members[m].device.busNumber, 0u);
      EXPECT_EQ(r.members[m].device.target, e.devices[m].target);
      EXPECT_EQ(r.members[m].device.lun, 0u);
      EXPECT_EQ(r.members[m].offset, 128 * kSector);
      EXPECT_EQ(r.members[m].length, e.devices[m].sectors * kSector);
    }
    for (size_t m = 0; m < e.containers.size(); ++m) {
      EXPECT_EQ(r.members[m].device.storageDeviceType, e.containers[m]);
      EXPECT_EQ(r.members[m].device.locationFlag, 0xA00000u + e.containers[m]);
    }
  }
}


constexpr uint64_t kDriveSectors = 1953525168;

struct PartitionRow {
  uint32_t target;
  uint64_t start, sectors;
  int32_t type, primaryType;
  uint32_t primary;
  int32_t secondaryType;
  uint32_t secondary;
  int32_t slave;
};

// The walk: per slice its partition (an in-memory entry the on-disk table
// confirms: active, type 1) and the free space behind it up to the slice's
// end (its size + 128 = the drive's sectors); the spare's slice is all free
// space; the entries standing for the RAID 10's mirrors end the walk.
TEST_F(PartitionReads, PartitionWalkReportsPartitionsAndFreeSpace) {
  open();
  const uint64_t r5 = 1953125000, m = 1953000000;
  std::vector<PartitionRow> expected;
  const struct {
    uint64_t share;
    int32_t primaryType;
    uint32_t primary;
    int32_t secondaryType;
    uint32_t secondary;
    int32_t slave;
  } slices[9] = {{r5, 4, 0, 0, 0, 0},  {r5, 4, 0, 0, 0, 1}, {r5, 4, 0, 0, 0, 1},
                 {m, 1, 1, 0, 0, 0},   {m, 1, 1, 0, 0, 1},  {m, 1, 63, 2, 2, 0},
                 {m, 1, 63, 2, 2, 1},           {m, 1, 62, 2, 2, 0},          {m, 1, 62, 2, 2, 1}};
  for (uint32_t s = 0; s < 9; ++s) {
    expected.push_back({s, 128, slices[s].share, 1, slices[s].primaryType, slices[s].primary, slices[s].secondaryType,
                        slices[s].secondary, slices[s].slave});
    expected.push_back({s, 128 + slices[s].share, kDriveSectors - 128 - slices[s].share, 0, 0, 0xFFFFFFFF, 0,
                        0xFFFFFFFF, 0});
  }
  expected.push_back({9, 128, kDriveSectors - 128, 0, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0});

  FSA_PARTITION_INFO info;
  const FSA_PARTITION* previous = nullptr;
  FSA_PARTITION last;
  for (size_t i = 0; i < expected.size(); ++i) {
    const PartitionRow& e = expected[i];
    SCOPED_TRACE(i);
    ASSERT_EQ(FsaGetFsaPartitionInfo(h_, 1, previous, &info), 1);
    EXPECT_EQ(info.device.target, e.target);
    EXPECT_EQ(info.offset, e.start * kSector);
    EXPECT_EQ(info.length, e.sectors * kSector);
    EXPECT_EQ(info.partitionType, e.type);
    EXPECT_EQ(info.primaryContainerType, e.primaryType);
    EXPECT_EQ(info.primaryContainer.number, e.primary);
    if (e.primary != 0xFFFFFFFF) {
      EXPECT_EQ(info.primaryContainer.uid, 0xA00000u + e.primary);
    }
    EXPECT_EQ(info.secondaryContainerType, e.secondaryType);
    EXPECT_EQ(info.secondaryContainer.number, e.secondary);
    EXPECT_EQ(info.mirrorSlaveSpace, e.slave);
    last.device = info.device;
    last.offset = info.offset;
    last.length = info.length;
    previous = &last;
  }
  EXPECT_EQ(FsaGetFsaPartitionInfo(h_, 1, previous, &info), kFsaNoMorePartitions);
}

// A container's member entry handed back as the partition; an offset of 0
// names the drive's first element; a partition the drive lacks gives 13.
TEST_F(PartitionReads, OnePartitionByItsMemberEntry) {
  open();
  auto record = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  tag_FSA_CONTAINER mirror;
  mirror.number = 1;
  ASSERT_EQ(FsaGetContainerInfo2(h_, 0, &mirror, record.get(), sizeof(FSA_CONTAINER_INFO_EXTND)), 1);
  FSA_PARTITION_INFO info;
  ASSERT_EQ(FsaGetFsaPartitionInfo(h_, 0, &record->members[1], &info), 1);
  EXPECT_EQ(info.device.target, 4u);
  EXPECT_EQ(info.partitionType, 1);
  EXPECT_EQ(info.primaryContainer.number, 1u);
  EXPECT_EQ(info.mirrorSlaveSpace, 1);

  FSA_PARTITION first = record->members[1];
  first.offset = 0;
  ASSERT_EQ(FsaGetFsaPartitionInfo(h_, 0, &first, &info), 1);
  EXPECT_EQ(info.offset, 128 * kSector);

  FSA_PARTITION elsewhere = record->members[1];
  elsewhere.offset += kSector;
  EXPECT_EQ(FsaGetFsaPartitionInfo(h_, 0, &elsewhere, &info), kFsaNoMorePartitions);
  EXPECT_EQ(FsaGetFsaPartitionInfo(h_, 0, nullptr, &info), 7);
}

// Adapters that report logical devices answer from the cached segments:
// RAID type 7 is container type 4; a segment of stripe order 0 is the
// "slave space"; a walk or an offset off every segment gives 13.
TEST_F(PartitionReads, LogicalDeviceAdaptersAnswerFromTheirSegments) {
  open({}, 0);
  FSA_PARTITION p;
  p.device = at(0, 1);
  p.offset = 128 * kSector;
  p.length = 1953125000 * kSector;
  FSA_PARTITION_INFO info;
  ASSERT_EQ(FsaGetFsaPartitionInfo(h_, 0, &p, &info), 1);
  EXPECT_EQ(info.partitionType, 1);
  EXPECT_EQ(info.primaryContainerType, 4);
  EXPECT_EQ(info.primaryContainer.number, 0u);
  EXPECT_EQ(info.offset, p.offset);
  EXPECT_EQ(info.mirrorSlaveSpace, 0) << "the second member's segment has stripe order 1";
  EXPECT_EQ(FsaGetFsaPartitionInfo(h_, 1, &p, &info), kFsaNoMorePartitions);
  p.offset += kSector;
  EXPECT_EQ(FsaGetFsaPartitionInfo(h_, 0, &p, &info), kFsaNoMorePartitions);
  EXPECT_EQ(info.partitionType, 4);
  EXPECT_EQ(info.primaryContainerType, 22);
  EXPECT_EQ(info.primaryContainer.number, 0xFFFFFFFFu);
}

// Cache settings from the first member partition (bytes 137 and 136), modes
// from the cache statistics; a number nothing uses gives 11.
TEST_F(PartitionReads, CacheWordsOfPartitionBasedContainers) {
  open();
  struct Row {
    uint32_t number;
    FSA_STATUS status;
    uint32_t read, write, readMode, writeMode;
  } rows[] = {{0, 1, 1, 1, 1, 8}, {1, 1, 0, 0, 0, 0}, {5, 11, 0, 0, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.number);
    tag_FSA_CONTAINER_PARAMS params{}, mode{};
    EXPECT_EQ(FsaContainerGetCacheParams(h_, containerRecord(r.number), &params, 0), r.status);
    EXPECT_EQ(params.readSetting, r.read);
    EXPECT_EQ(params.writeSetting, r.write);
    EXPECT_EQ(FsaContainerGetCacheMode(h_, containerRecord(r.number), &mode), r.status);
    EXPECT_EQ(mode.readSetting, r.readMode);
    EXPECT_EQ(mode.writeSetting, r.writeMode);
  }
}

// Devices asked one by one: the walk visits the ten disks in handle order
// and ends with 10; a disk reports its capacity and slice sizes, speed
// and channel type from the probe answer, usage 1 (its slice carries the
// container MBR) and the spare's fail-over marks.
TEST_F(PartitionReads, DeviceWalkByDeviceCommands) {
  open();
  FSA_STORAGE_DEVICE_INFO info;
  const FSA_STORAGE_DEVICE* previous = nullptr;
  FSA_STORAGE_DEVICE last;
  for (uint32_t t = 0; t < 10; ++t) {
    SCOPED_TRACE(t);
    ASSERT_EQ(FsaGetStorageDeviceInfo(h_, true, previous, &info), 1);
    EXPECT_EQ(info.device.target, t);
    EXPECT_EQ(info.numBlocks, kDriveSectors);
    EXPECT_EQ(info.bytesPerBlock, 512u);
    EXPECT_EQ(info.numUsableBlocks, kDriveSectors - 128);
    EXPECT_EQ(info.negotiatedSpeedInMbps, 12000u);
    EXPECT_EQ(info.storageDeviceUsage, 1u);
    EXPECT_EQ(info.storageDeviceClass, 0u);
    EXPECT_EQ(info.adapterManaged, 1u);
    EXPECT_EQ(std::string(info.vendorId.data(), 4), "VNDR");
    last = info.device;
    previous = &last;
  }
  EXPECT_EQ(FsaGetStorageDeviceInfo(h_, true, previous, &info), FSA_STS_NO_MORE_DEVICES);
  FSA_STORAGE_DEVICE absent = at(0, 37);
  EXPECT_EQ(FsaGetStorageDeviceInfo(h_, false, &absent, &info), 12) << "both probe answers refused";
}

// The missing-drive list from a hand-made physical-presence table (the
// open never makes one): missing entries of kinds 1 and 3 whose drive does
// not answer, one per handle, sorted; a bundle of another kind is skipped
// whole.
TEST_F(PartitionReads, MissingDrives) {
  open();
  FSAAPI_CONTEXT* c = UtilGetContextFromHandle(h_);
  ASSERT_NE(c, nullptr);
  FsaContainerState& state = FsaContainerStateOf(*c);
  auto entry = [](uint32_t handle, uint8_t bundle, uint8_t flags) {
    FSA_PPI_ENTRY e;
    e.driveHandle = handle;
    e.bundleCount = bundle;
    e.flags = flags;
    return e;
  };
  struct Case {
    const char* name;
    std::vector<FSA_PPI_ENTRY> table;
    std::vector<uint32_t> listed;
  } cases[] = {
      {"no table", {}, {}},
      {"nothing missing", {entry(0x25, 1, 0x01)}, {}},
      {"one handle twice", {entry(0x25, 1, 0x81), entry(0x25, 1, 0x81)}, {0x25}},
      {"a present drive (target 3)", {entry(0x03, 1, 0x83)}, {}},
      {"a bundle of kind 2 skips itself and two more",
       {entry(0x31, 3, 0x82), entry(0x32, 0, 0x81), entry(0x33, 1, 0x81), entry(0x34, 1, 0x81)},
       {0x34}},
      {"sorted by handle", {entry(0x43, 1, 0x81), entry(0x25, 1, 0x83), entry(0x31, 1, 0x81)}, {0x25, 0x31, 0x43}},
      {"no drive (0xFFFF)", {entry(0xFFFF, 1, 0x81)}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    state.ppiTable = k.table;
    ASSERT_EQ(CT_GetMissingDiskList(*c), 1);
    std::vector<uint32_t> listed;
    for (const FSA_PPI_ENTRY& e : state.missingDrives) listed.push_back(e.driveHandle);
    EXPECT_EQ(listed, k.listed);
  }
  state.ppiTable.clear();
}


// Phantoms: a logical drive the firmware no longer lists while its
// partitions stay. Its record is rebuilt from the partitions: a RAID 5 of
// three shares of 1953125000 sectors reports two shares of data; the RAID
// 10 is a stripe (extended type 13) of the mirrors 63 and 62, two mirror
// lengths of data. Neither is configured (usage 3).
TEST_F(PartitionReads, PhantomContainersFromTheirPartitions) {
  open([](json& a) {
    a["logicalDrives"][0]["listed"] = false;
    a["logicalDrives"][2]["listed"] = false;
  });
  auto record = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  tag_FSA_CONTAINER t;
  t.number = 0;
  ASSERT_EQ(FsaGetContainerInfo2(h_, 0, &t, record.get(), sizeof(FSA_CONTAINER_INFO_EXTND)), 1);
  EXPECT_EQ(record->container.number, 0u);
  EXPECT_EQ(record->container.uid, 0xA00000u);
  EXPECT_EQ(record->containerType, 4);
  EXPECT_EQ(record->sizeInBytes, kSector * 2 * 1953125000);
  EXPECT_EQ(record->containerUsage, 3);
  EXPECT_EQ(record->notConfigured, 1);
  EXPECT_EQ(record->hasDeviceMembers, 1);
  EXPECT_EQ(record->chunkSize, 512 * kSector);
  ASSERT_EQ(record->numberOfElements, 3u);
  for (uint32_t m = 0; m < 3; ++m) {
    EXPECT_EQ(record->members[m].device.target, m);
    EXPECT_EQ(record->members[m].offset, 128 * kSector);
    EXPECT_EQ(record->members[m].length, 1953125000 * kSector);
  }

  t.number = 2;
  ASSERT_EQ(FsaGetContainerInfo2(h_, 0, &t, record.get(), sizeof(FSA_CONTAINER_INFO_EXTND)), 1);
  EXPECT_EQ(record->containerType, 2);
  EXPECT_EQ(record->extendedContainerType, 13);
  EXPECT_EQ(record->mirrorStatus, 1);
  EXPECT_EQ(record->hasDeviceMembers, 0);
  EXPECT_EQ(record->sizeInBytes, kSector * 2 * 1953000000);
  ASSERT_EQ(record->numberOfElements, 2u);
  EXPECT_EQ(record->members[0].device.storageDeviceType, 63u);
  EXPECT_EQ(record->members[1].device.storageDeviceType, 62u);

  // Room for one member: the phantom RAID 5 of three does not fit.
  t.number = 0;
  EXPECT_EQ(FsaGetContainerInfo2(h_, 0, &t, record.get(),
                                 static_cast<uint32_t>(kFsaContainerInfoHeaderSize + sizeof(FSA_PARTITION))),
            5);
  // A number with no partitions is no phantom.
  t.number = 9;
  EXPECT_EQ(FsaGetContainerInfo2(h_, 0, &t, record.get(), sizeof(FSA_CONTAINER_INFO_EXTND)), 11);

  // The walk reports the phantoms in their places.
  FSA_STATUS end = 0;
  std::vector<uint32_t> numbers;
  for (const FSA_CONTAINER_INFO_EXTND& r : walk(&end)) numbers.push_back(r.container.number);
  EXPECT_EQ(end, 17);
  EXPECT_EQ(numbers, (std::vector<uint32_t>{0, 1, 2, 62, 63}));
}


// The public sorted list: per slice its partition and the free space
// behind it, the spare's slice all free, then the two entries standing for
// the RAID 10's mirrors (21 elements); an unknown handle gives 9.
TEST_F(PartitionReads, PublicSortedPartitionList) {
  open();
  uint32_t count = 0;
  std::vector<FSA_PARTITION_CACHE_ELEMENT> list;
  ASSERT_EQ(FsaGetSortedPartitionList(h_, &count, &list), 1);
  EXPECT_EQ(count, 21u);
  ASSERT_EQ(list.size(), 21u);
  EXPECT_EQ(list[0].kind, kPceConfirmed);
  EXPECT_EQ(list[1].kind, kPceFree);
  EXPECT_EQ(list[18].kind, kPceFree);
  EXPECT_EQ(list[18].count(), kDriveSectors - 128);
  EXPECT_EQ(list[19].kind, kPceNotPlaced);
  EXPECT_EQ(list[20].kind, kPceNotPlaced);
  EXPECT_EQ(FsaGetSortedPartitionList(fsaHandleFromValue(77), &count, &list), 9);
}

}  // namespace
