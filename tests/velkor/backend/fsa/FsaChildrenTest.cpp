// The objects below a first-family controller, built from emulated
// machines: channels, drives, logical drives with their members, spares,
// and the failures of the build.
#include <gtest/gtest.h>

#ifdef TESTS_WITH_EMULATOR

#include <string>
#include <vector>

#include "tests/velkor/backend/fsa/FsaChildrenMachine.h"
#include "velkor/backend/VelkPhysicalDeviceAttach.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace {

using testsupport::FsaChildrenMachine;
using testsupport::childrenMachine;

std::vector<RaidObject*> below(const RaidObject& o, const char* kind) {
  std::vector<RaidObject*> out;
  o.getChildren(out, kind, true, true);
  return out;
}

TEST(FsaChildren, TheEmulatedControllersObjectsAreBuilt) {
  FsaChildrenMachine m(childrenMachine());
  Ret ret(0);
  auto system = m.build(ret);
  ASSERT_EQ(system->getChildren().size(), 1u);
  auto* adapter = static_cast<VelkAdapter*>(system->getChildren()[0]);
  EXPECT_EQ(ret.GetReturnCode(), 0) << m.errors();
  const auto drives = below(*adapter, "HardDrive");
  ASSERT_EQ(drives.size(), 7u) << m.errors();
  for (size_t i = 0; i < drives.size(); ++i) {
    auto* drive = static_cast<HardDrive*>(drives[i]);
    EXPECT_EQ(drive->getAddr().getChannelID(), 0u);
    EXPECT_EQ(drive->getAddr().getDeviceID(), i);
    EXPECT_EQ(drive->getSize(), 1953525168u);
    EXPECT_STREQ(drive->getModel(), "DISK-1T");
  }
  // The SES-2 processor.
  const auto ses = below(*adapter, "VelkSES2EnclosureDevice");
  ASSERT_EQ(ses.size(), 1u) << m.errors();
  EXPECT_EQ(ses[0]->getAddr().getDeviceID(), 32u);
  EXPECT_EQ(static_cast<VelkPhysicalDeviceAttach*>(ses[0]->getAttachment())->fsaEnclosureId, 0u);
  // A mirror of targets 3 and 4 and RAID 5 over targets 0 to 2.
  const auto logical = below(*adapter, "LogicalDrive");
  ASSERT_EQ(logical.size(), 2u) << m.errors();
  struct Expected {
    const char* name;
    int level;
    uint64_t blocks;
    std::vector<uint64_t> members;
  };
  const Expected expected[] = {{"mirror", 1, 1953000000, {3, 4}}, {"parity", 5, 3906000000, {0, 1, 2}}};
  for (size_t i = 0; i < 2; ++i) {
    auto* drive = static_cast<LogicalDrive*>(logical[i]);
    EXPECT_EQ(drive->getAddr().getLogicalDriveID(), i);
    EXPECT_STREQ(drive->getName(), expected[i].name);
    EXPECT_EQ(static_cast<int>(drive->getRaidLevel()), expected[i].level);
    EXPECT_EQ(drive->getDataSpace(), expected[i].blocks);
    EXPECT_EQ(static_cast<int>(drive->getState()), 2);
    // The members are the drives of the data chunks (a spare's chunk is of
    // another type).
    std::vector<uint64_t> members;
    for (Chunk* chunk : drive->getHardDriveChunkVector()) {
      if (static_cast<int>(chunk->getChunkType()) == 0) members.push_back(chunk->getAddr().getDeviceID());
    }
    EXPECT_EQ(members, expected[i].members);
  }
  // Target 5 is the mirror's spare, target 6 a global one.
  auto* mirror = static_cast<LogicalDrive*>(logical[0]);
  ASSERT_EQ(mirror->getNumAssignedSpares(), 1u);
  EXPECT_EQ(mirror->getAssignedSpare(0)->getAddr().getDeviceID(), 5u);
  auto* global = static_cast<HardDrive*>(drives[6]);
  EXPECT_EQ(static_cast<int>(global->getSpareType()), 1);
  // The markers of the child build come between those of the system build.
  ASSERT_FALSE(m.markers.empty());
  EXPECT_EQ(m.markers.back(), (std::pair<int, int>{28, 0}));
  system->deleteAllChildren();
}

// The healthy adapter behind one of a model the second line lists (which
// takes no number): both builds give number 0 to the same adapter, with the
// same children; number 1, which the count admits, is no controller.
TEST(FsaChildren, TheSingleBuildBuildsTheFullBuildsController) {
  nlohmann::json machine = childrenMachine();
  nlohmann::json skipped = machine["controllers"][0];
  skipped["enumeration"]["model"] = "Brund 3200 Cache";
  skipped["enumeration"]["serialNumber0"] = 7;
  machine["controllers"][0]["node"] = 1;
  machine["controllers"][0]["host"] = 4;
  machine["controllers"][0]["pci"]["address"] = "0000:04:00.0";
  machine["controllers"][0]["pci"]["bus"] = 4;
  machine["controllers"].insert(machine["controllers"].begin(), skipped);
  FsaChildrenMachine m(machine);

  Ret fullRet(0);
  auto full = m.build(fullRet);
  ASSERT_EQ(full->getNumAdapters(), 1u) << m.errors();
  const unsigned long zero = 0;
  Ret singleRet(0);
  auto single = m.build(singleRet, &zero);
  ASSERT_EQ(single->getNumAdapters(), 1u) << m.errors();
  VelkAdapter* a = full->getVelkAdapter(0);
  VelkAdapter* b = single->getVelkAdapter(0);
  EXPECT_EQ(b->getAddr().getAdapterID(), 0u);
  EXPECT_EQ(a->getSerialNum0(), b->getSerialNum0());
  EXPECT_NE(b->getSerialNum0(), 7u);
  EXPECT_EQ(below(*a, "HardDrive").size(), below(*b, "HardDrive").size());
  EXPECT_EQ(below(*a, "LogicalDrive").size(), below(*b, "LogicalDrive").size());
  EXPECT_EQ(fullRet.GetReturnCode(), singleRet.GetReturnCode());

  const unsigned long one = 1;
  Ret badRet(0);
  auto none = m.build(badRet, &one);
  EXPECT_EQ(none->getNumAdapters(), 0u);
  EXPECT_EQ(badRet.GetReturnCode(), -2);
  for (auto* s : {full.get(), single.get(), none.get()}) s->deleteAllChildren();
}

}  // namespace

#endif
