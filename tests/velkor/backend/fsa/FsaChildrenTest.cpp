// The objects below a first-family controller, built from emulated
// machines: channels, drives, logical drives with their members, spares,
// and the failures of the build.
#include <gtest/gtest.h>

#ifdef TESTS_WITH_EMULATOR

#include <string>
#include <vector>

#include "tests/velkor/backend/fsa/FsaChildrenMachine.h"
#include "velkor/model/Channel.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace {

using testsupport::FsaChildrenMachine;
using testsupport::healthyFsaMachine;

std::vector<RaidObject*> below(const RaidObject& o, const char* kind) {
  std::vector<RaidObject*> out;
  o.getChildren(out, kind, true, true);
  return out;
}

TEST(FsaChildren, TheEmulatedControllersDrivesAreBuilt) {
  FsaChildrenMachine m(healthyFsaMachine());
  Ret ret(0);
  auto system = m.build(ret);
  ASSERT_EQ(system->getChildren().size(), 1u);
  auto* adapter = static_cast<VelkAdapter*>(system->getChildren()[0]);
  const auto drives = below(*adapter, "HardDrive");
  ASSERT_EQ(drives.size(), 4u) << m.errors();
  for (size_t i = 0; i < drives.size(); ++i) {
    auto* drive = static_cast<HardDrive*>(drives[i]);
    EXPECT_EQ(drive->getAddr().getChannelID(), 0u);
    EXPECT_EQ(drive->getAddr().getDeviceID(), i);
    EXPECT_EQ(drive->getSize(), 1953525168u);
    EXPECT_STREQ(drive->getModel(), "DISK-1T");
  }
  // The markers of the child build come between those of the system build.
  ASSERT_FALSE(m.markers.empty());
  EXPECT_EQ(m.markers.back(), (std::pair<int, int>{28, 0}));
  system->deleteAllChildren();
}

}  // namespace

#endif
