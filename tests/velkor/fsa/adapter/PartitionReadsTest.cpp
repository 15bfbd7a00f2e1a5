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
  void open(const std::function<void(json& adapter)>& change = {}) {
    json d = fixture("velkor-fsa-two-models");
    if (change) change(d["controllers"][1]);
    guard_.reset();
    machine_.reset();
    machine_ = std::make_unique<testsupport::TempMachine>(d.dump());
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
    ASSERT_EQ(FsaOpenAdapter2A("kel1", nullptr, 20884, 0, 1, nullptr, nullptr, &h_, nullptr, 1), 1);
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

}  // namespace
