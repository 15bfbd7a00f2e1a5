// Container records of adapters without logical devices, from a scripted
// firmware: the container record (command 178, the firmware type as its
// status), partition entries (213), UIDs (165), names (130); expected values
// from the container and partition record layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/containers/ContainerState.h"

namespace partinfo_test {

using namespace fsatest;

struct Container {
  uint32_t type;
  std::vector<uint8_t> record = std::vector<uint8_t>(1160, 0);
};

std::vector<uint8_t> drivePartition(uint32_t slice, uint32_t start, uint32_t count, uint16_t number, uint32_t type,
                                    uint16_t index, uint16_t members) {
  std::vector<uint8_t> p(420, 0);
  put32(p.data(), 24, start);
  put32(p.data(), 28, count);
  put32(p.data(), 32, 0x5151);
  put32(p.data(), 40, slice);
  put32(p.data(), 48, type);
  std::memcpy(p.data() + 52, &number, 2);
  std::memcpy(p.data() + 56, &members, 2);
  std::memcpy(p.data() + 60, &index, 2);
  put32(p.data(), 112, 1);
  return p;
}

std::vector<std::uint32_t> noTasks(FSAAPI_CONTEXT&, uint32_t) { return {}; }

struct Firmware {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_ONLY, true, 0x5151};
  std::map<uint32_t, Container> containers;
  std::map<uint32_t, std::vector<uint8_t>> partitions;  // by in-memory index
  std::map<uint32_t, int> sent;
  Firmware() {
    adapter.context().containerCount = 8;
    FsaContainerStateOf(adapter.context()).containerTasks = noTasks;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t) {
      uint32_t code, p1;
      std::memcpy(&code, b + 36, 4);
      std::memcpy(&p1, b + 40, 4);
      ++sent[code];
      uint32_t st = 218, w1 = 0;
      std::vector<uint8_t> data;
      switch (code) {
        case 178: {
          auto it = containers.find(p1);
          st = it != containers.end() ? it->second.type : 0;
          data = it != containers.end() ? it->second.record : std::vector<uint8_t>(1160, 0);
          break;
        }
        case 213:
          st = 68;
          data = partitions.count(p1) != 0 ? partitions[p1] : std::vector<uint8_t>(420, 0);
          break;
        case 165:
          if (containers.count(p1) == 0) st = 12;
          w1 = 0xA00000 + p1;
          break;
        case 153: st = containers.count(p1) != 0 ? 1 : 0; break;
        // An empty partition table (entry 0 only) and no slices: the UID of
        // a number the firmware does not know is looked for there.
        case 11: st = 1; break;
        case 2: st = 1; break;
        case 1: st = 0; break;
        case 212: st = 202; data.assign(420, 0); break;
        case 58: st = 0; break;
        case 130: data.assign(16, 0); std::memcpy(data.data(), "moving", 6); break;
        case 63:
          data.assign(32, 0);
          put32(data.data(), 12, p1);  // the slice's drive: target = slice
          put32(data.data(), 20, 6);
          break;
        default: break;
      }
      put32(b, 32, 0);
      put32(b, 36, code);
      put32(b, 40, st);
      put32(b, 44, w1);
      put32(b, 48, 0);
      put32(b, 52, 0xFFFFFFFF);
      if (!data.empty()) std::memcpy(b + 64, data.data(), std::min<size_t>(data.size(), 1984));
      return 0;
    };
  }
  FSA_STATUS get(uint32_t number, FSA_CONTAINER_INFO_EXTND& info) {
    tag_FSA_CONTAINER t;
    t.number = number;
    return FsaGetContainerInfo2(adapter.handle(), 0, &t, &info, sizeof info);
  }
};

void recordWord(Container& k, size_t at, uint32_t v) { put32(k.record.data(), at, v); }

// A read-write snapshot: its original from word 552, its first member from
// 540, flag byte 559 sets 0x10; one element, no name asked for.
TEST(PartitionContainerInfo, SnapshotRecord) {
  Firmware f;
  Container& k = f.containers[2];
  k.type = 5;
  recordWord(k, 0, 1);
  recordWord(k, 540, 3);
  recordWord(k, 552, 4);
  k.record[559] = 1;
  auto info = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  ASSERT_EQ(f.get(2, *info), 1);
  EXPECT_EQ(info->containerType, 5);
  EXPECT_EQ(info->snapshotOriginal.number, 4u);
  EXPECT_EQ(info->members[0].device.storageDeviceType, 3u);
  EXPECT_EQ(info->numberOfElements, 1u);
  EXPECT_EQ(info->containerFlags, 0x10u);
  EXPECT_EQ(f.sent[130], 0) << "a snapshot carries no name";
}

// A reconfiguration in progress: the numbers at 548, 544 and 540 are its
// peer 4, destination and source, in that order its members.
TEST(PartitionContainerInfo, MorphRecord) {
  Firmware f;
  Container& k = f.containers[1];
  k.type = 7;
  recordWord(k, 0, 2);
  recordWord(k, 548, 5);
  recordWord(k, 544, 6);
  recordWord(k, 540, 7);
  auto info = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  ASSERT_EQ(f.get(1, *info), 1);
  EXPECT_EQ(info->containerType, 16);
  EXPECT_EQ(info->morphStatus, 1);
  EXPECT_EQ(info->taskInProgress, 1);
  EXPECT_EQ(info->morphContainer.number, 1u);
  EXPECT_EQ(info->morphPeer4.number, 5u);
  EXPECT_EQ(info->morphDestination.number, 6u);
  EXPECT_EQ(info->morphSource.number, 7u);
  ASSERT_EQ(info->numberOfElements, 3u);
  EXPECT_EQ(info->members[0].device.storageDeviceType, 5u);
  EXPECT_EQ(info->members[1].device.storageDeviceType, 6u);
  EXPECT_EQ(info->members[2].device.storageDeviceType, 7u);
  EXPECT_EQ(std::string(info->name), "moving");
}

// Missing members of RAID 5 records: a third of the size for one of four
// members; a one-member record (no data members) leaves the length 0
// rather than dividing by zero.
TEST(PartitionContainerInfo, MissingRaid5Members) {
  struct Case {
    uint32_t members;
    uint64_t expectedLength;
  } cases[] = {{4, 3000 * 512 / 3}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    Firmware f;
    Container& k = f.containers[0];
    k.type = 4;
    recordWord(k, 0, c.members);
    recordWord(k, 4, 3000);
    for (uint32_t m = 0; m + 1 < c.members; ++m) {
      recordWord(k, 20 + 4 * m, m + 1);
      f.partitions[m + 1] = drivePartition(m, 128, 1000, 0, 4, static_cast<uint16_t>(m), static_cast<uint16_t>(c.members));
    }
    auto info = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
    ASSERT_EQ(f.get(0, *info), 1);
    ASSERT_EQ(info->numberOfElements, c.members);
    const FSA_PARTITION& missing = info->members[c.members - 1];
    EXPECT_EQ(missing.device.storageDeviceType, 1u);
    EXPECT_EQ(missing.device.busNumber, 255u);
    EXPECT_EQ(missing.device.target, 255u);
    EXPECT_EQ(missing.device.lun, 255u);
    EXPECT_EQ(missing.offset, 0u);
    EXPECT_EQ(missing.length, c.expectedLength);
  }
}

// Power-management timers in whole minutes: 90 seconds is 1 minute.
TEST(PartitionContainerInfo, PowerManagementTimers) {
  Firmware f;
  f.adapter.context().supplementOptions2 = 0x4;
  Container& k = f.containers[0];
  k.type = 2;
  recordWord(k, 0, 2);
  recordWord(k, 4, 1000);
  recordWord(k, 20, 1);
  recordWord(k, 24, 2);
  for (uint32_t m = 0; m < 2; ++m) {
    f.partitions[m + 1] = drivePartition(m, 128, 1000, 0, 2, static_cast<uint16_t>(m), 2);
    f.partitions[m + 1][100] = 2;  // mirror state: both halves current
    put32(f.partitions[m + 1].data(), 240, 1);
    put32(f.partitions[m + 1].data(), 244, 90);
    put32(f.partitions[m + 1].data(), 248, 600);
  }
  auto info = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  ASSERT_EQ(f.get(0, *info), 1);
  EXPECT_EQ(info->containerType, 1);
  EXPECT_EQ(info->mirrorStatus, 1);
  EXPECT_EQ(info->pmState, 1u);
  EXPECT_EQ(info->pmStandbyTimer, 1u);
  EXPECT_EQ(info->pmOffTimer, 10u);
}

}  // namespace partinfo_test
