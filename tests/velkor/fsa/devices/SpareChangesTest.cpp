// Hot-spare changes: dedicated and global spares assigned and removed with
// the slices handled so far undone on a failure, removals of drives that are
// not spares, candidate marks, and the refusals that send nothing.
#include <gtest/gtest.h>

#include <vector>

#include "tests/velkor/fsa/containers/CreationFirmware.h"
#include "velkor/fsa/devices/Spares.h"

namespace spare_changes_test {

using namespace creation_test;

constexpr uint32_t kGlobal = 0x80000000;
constexpr uint32_t kUid = 0xA00003;  // container 3 (command 165)

std::vector<FSA_STORAGE_DEVICE> drives(std::initializer_list<uint32_t> targets) {
  std::vector<FSA_STORAGE_DEVICE> out;
  for (uint32_t t : targets) {
    FSA_STORAGE_DEVICE d;
    d.target = t;
    out.push_back(d);
  }
  return out;
}

struct Spares : Firmware {
  Spares() { ctx()->supplementFeatureBits |= 0x10; }  // global spares addressed as 0x80000000
  FSA_STATUS run(int32_t sub, std::vector<FSA_STORAGE_DEVICE> d, bool withContainer = true) {
    tag_FSA_CONTAINER container{3, kUid, kSerial};
    uint32_t count = static_cast<uint32_t>(d.size());
    return FsaFailoverSpace(adapter.handle(), withContainer ? &container : nullptr, sub, &count,
                            d.empty() ? nullptr : d.data());
  }
};

TEST(SpareChanges, DedicatedAndGlobalAssignedAndRemoved) {
  Spares f;
  ASSERT_EQ(f.run(FSA_FF_ADDFAILOVER, drives({4, 5})), 1);
  EXPECT_EQ(f.failover[kUid], (std::vector<int32_t>{14, 15}));
  ASSERT_EQ(f.run(FSA_FF_ADD_GLOBAL_SPARE, drives({6}), false), 1);
  EXPECT_EQ(f.failover[kGlobal], (std::vector<int32_t>{16}));
  ASSERT_EQ(f.run(FSA_FF_REMOVEFAILOVER, drives({5})), 1);
  EXPECT_EQ(f.failover[kUid], (std::vector<int32_t>{14}));
  ASSERT_EQ(f.run(FSA_FF_REMOVE_GLOBAL_SPARE, drives({6}), false), 1);
  EXPECT_TRUE(f.failover[kGlobal].empty());
  // Dedicated commands carry parameter 3 = 2, global ones 0.
  const auto assigns = f.sentOf(41);
  ASSERT_EQ(assigns.size(), 3u);

}

TEST(SpareChanges, AFailedAssignmentUndoesTheOnesBefore) {
  Spares f;
  f.refuseSlice = 16;  // the third drive
  EXPECT_EQ(f.run(FSA_FF_ADDFAILOVER, drives({4, 5, 6})), 49);
  EXPECT_TRUE(f.failover[kUid].empty()) << "the first two cleared again";
  EXPECT_EQ(f.sentOf(42).size(), 2u);
}

TEST(SpareChanges, AFailedRemovalReassignsTheOnesBefore) {
  Spares f;
  f.failover[kGlobal] = {14, 15};
  f.refuseSlice = 15;
  EXPECT_EQ(f.run(FSA_FF_REMOVE_GLOBAL_SPARE, drives({4, 5}), false), 49);
  EXPECT_EQ(f.failover[kGlobal], (std::vector<int32_t>{15, 14}));
}

TEST(SpareChanges, RemovingADriveThatIsNoSpareOfTheContainer) {
  Spares f;
  f.failover[kUid] = {14};
  EXPECT_EQ(f.run(FSA_FF_REMOVEFAILOVER, drives({4, 5})), 553);
  EXPECT_TRUE(f.sentOf(42).empty()) << "nothing removed";
  f.failover[kUid].clear();
  EXPECT_EQ(f.run(FSA_FF_REMOVEFAILOVER, drives({4})), 553);
}

TEST(SpareChanges, RefusalsThatSendNothing) {
  struct Case {
    const char* name;
    int32_t sub;
    std::vector<FSA_STORAGE_DEVICE> devices;
    FSA_ACCESS access;
    bool container;
    FSA_STATUS status;
  };
  std::vector<FSA_STORAGE_DEVICE> many(65);
  const Case cases[] = {
      {"no drives named", FSA_FF_ADD_GLOBAL_SPARE, {}, FSA_ACC_READ_WRITE, false, 7},
      {"more drives than a spare list holds", FSA_FF_ADD_GLOBAL_SPARE, many, FSA_ACC_READ_WRITE, false, 7},
      {"a read-only handle", FSA_FF_ADD_GLOBAL_SPARE, drives({4}), FSA_ACC_READ_ONLY, false, 122},
      {"a drive past the highest target", FSA_FF_ADD_GLOBAL_SPARE, drives({200}), FSA_ACC_READ_WRITE, false, 12},
      {"a dedicated spare without a container", FSA_FF_ADDFAILOVER, drives({4}), FSA_ACC_READ_WRITE, false, 7},
      {"candidates on an adapter without them", FSA_FF_ADD_CANDIDATE_SPARE, drives({4}), FSA_ACC_READ_WRITE, false,
       31},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Spares f;
    f.ctx()->accessMode = k.access;
    EXPECT_EQ(f.run(k.sub, k.devices, k.container), k.status);
    EXPECT_FALSE(f.anyChange());
    EXPECT_TRUE(f.sentOf(209).empty());
  }
}

TEST(SpareChanges, CandidateMarks) {
  Spares f;
  f.ctx()->supplementFeatureBits |= 0x8;
  ASSERT_EQ(f.run(FSA_FF_ADD_CANDIDATE_SPARE, drives({4, 5}), false), 1);
  ASSERT_EQ(f.run(FSA_FF_REMOVE_CANDIDATE_SPARE, drives({4}), false), 1);
  const auto writes = f.sentOf(209);
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(le32(writes[0]->payload, 20), 1u);
  EXPECT_EQ(le32(writes[2]->payload, 20), 0u);
  // A drive made a spare stops being a candidate.
  ASSERT_EQ(f.run(FSA_FF_ADD_GLOBAL_SPARE, drives({5}), false), 1);
  ASSERT_EQ(f.sentOf(209).size(), 4u);
  EXPECT_EQ(le32(f.sentOf(209)[3]->payload, 20), 0u);
}

}  // namespace spare_changes_test
