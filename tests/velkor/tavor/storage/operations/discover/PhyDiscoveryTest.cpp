// Phys of the devices behind a controller: which phys a device gets, their
// link rates by protocol, and what a later pass keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhy.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTapeDrive.h"

namespace phy_discovery {

using discover_fixture::controller;
using discover_fixture::lun;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {
    "ATTR_NAME_STATUS", "ATTR_NAME_NEGOTIATED_LINK_RATE", "ATTR_NAME_NEGOTIATED_PHYSICAL_LINK_RATE",
    "ATTR_NAME_MAXIMUM_LINK_RATE", "ATTR_NAME_ATTACHED_DEVICE_TYPE", "ATTR_NAME_ATTACHED_BMIC_INDEX"};

// Drive 0: SAS, phy 0 at 12 Gb/s, phy 1 unattached. Drive 1: NVMe, codes
// 10 and 2. Drive 2: SAS with codes 2, 4, 13 and 1 on one phy. Drive 3: no
// phys. Tape 10: one phy on expander index 300.
std::string storage(const std::string& drive0Phys) {
  return R"({"drives": [
      {"index": 0, "protocol": 2, "phys": )" + drive0Phys + R"(},
      {"index": 1, "protocol": 9, "phys": [{"attachedType": 1, "attachedIndex": 5, "negotiated": 10, "physical": 2,
                                           "maximum": 12}]},
      {"index": 2, "protocol": 2, "phys": [{"attachedType": 2, "negotiated": 2, "physical": 4, "maximum": 13},
                                           {"attachedType": 3, "negotiated": 1, "physical": 3, "maximum": 8}]},
      {"index": 3},
      {"index": 10, "nonDisk": true, "deviceType": 1, "protocol": 2,
       "phys": [{"attachedType": 5, "attachedIndex": 300, "negotiated": 9, "physical": 9, "maximum": 10}]}]})";
}

const char* const kTwoPhys = R"([{"attachedType": 5, "attachedIndex": 258, "negotiated": 11, "physical": 11,
                                  "maximum": 11}, {}])";

std::vector<std::string> luns() { return {lun(0), lun(1), lun(2), lun(3), lun(10, true)}; }

class PhyDiscovery : public ::testing::Test {
 protected:
  void SetUp() override {
    discover_fixture::useOperations<Operations::DiscoverPhysicalDrive, Operations::DiscoverTapeDrive>();
    discover_fixture::useOperationsOn<Schema::PhysicalDrive, Operations::DiscoverPhy>();
    discover_fixture::useOperationsOn<Schema::TapeDrive, Operations::DiscoverPhy>();
  }
  void TearDown() override { discover_fixture::useOperations<>(); }
};

TEST_F(PhyDiscovery, PhysOfDrivesAndTapesWithTheirRates) {
  BmicMachine m(testsupport::machineWith({controller(luns(), storage(kTwoPhys))}));
  Tree tree(64, 128);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("phys.txt"));
  // A second pass keeps every phy object.
  std::vector<Core::Device*> before;
  for (Core::Device* drive : tree.children())
    for (auto it = drive->beginChild(); it != drive->endChild(); ++it) before.push_back(it->get());
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  std::vector<Core::Device*> after;
  for (Core::Device* drive : tree.children())
    for (auto it = drive->beginChild(); it != drive->endChild(); ++it) after.push_back(it->get());
  EXPECT_EQ(after, before);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("phys.txt"));
}

TEST_F(PhyDiscovery, APhyThatLosesItsDeviceKeepsNoRates) {
  auto m = std::make_unique<BmicMachine>(testsupport::machineWith({controller(luns(), storage(kTwoPhys))}));
  Tree tree(64, 128);
  tree.reenumerate();
  Core::Device* drive0 = tree.children().front();
  Core::Device* phy0 = drive0->beginChild()->get();
  m.reset();  // one emulated machine at a time
  m = std::make_unique<BmicMachine>(testsupport::machineWith({controller(luns(), storage("[{}, {}]"))}));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(drive0->beginChild()->get(), phy0);
  EXPECT_EQ(Tree::textOf(drive0->getDevicePtr(), kShown),
            "AC:K1,PD:0,PY:0 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED\n"
            "AC:K1,PD:0,PY:1 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED\n");
}

// IDENTIFY PHYSICAL DRIVE fails on a later pass: the phys stay as they were
// and the drive's result carries the command's failure.
TEST_F(PhyDiscovery, AFailedIdentifyKeepsThePhys) {
  // Each pass sends the drive discovery's and the tape discovery's
  // identifies first (one for the tape), then one per drive and tape here.
  std::string description = testsupport::machineWith({controller(luns(), storage(kTwoPhys))});
  description.insert(description.size() - 1, R"(, "faults": [{"family": "bmic", "command": "bmic read 0x15",
      "from": 7, "count": "always", "status": 336896, "level": "command"}])");
  BmicMachine m(description);
  Tree tree(64, 128);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  ASSERT_EQ(tree.text(kShown), testsupport::golden("phys.txt"));
  const Core::ResultList results = tree.reenumerate();
  int failures = 0;
  for (const auto& r : results)
    if (r.getValueFor("ATTR_NAME_OPERATION_NAME") == "OPERATION_DISCOVER_PHYS") {
      EXPECT_FALSE(r);
      EXPECT_EQ(r.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
      ++failures;
    }
  EXPECT_EQ(failures, 5);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("phys.txt"));
}

// Behind no array controller the operation is not applicable.
TEST_F(PhyDiscovery, NotApplicableWithoutAnArrayController) {
  BmicMachine m(testsupport::machineWith({controller({}, R"({})")}));
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
  Common::shared_ptr<Core::Device> drive(new Schema::PhysicalDrive("", 4, Schema::PhysicalDrive::UNASSIGNED));
  root->receive(drive);
  drive->Reenumerate(Core::Device::ReenumeratePredicate());
  EXPECT_FALSE(drive->hasOperation("OPERATION_DISCOVER_PHYS"));
  auto reason = drive->getUnavailableOperationReason("OPERATION_DISCOVER_PHYS");
  ASSERT_TRUE(reason);
  EXPECT_EQ(reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
  EXPECT_EQ(reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
            "Parent controller not found - probably an HBA.");
  EXPECT_EQ(drive->beginChild(), drive->endChild());
  EXPECT_EQ(m.firmware().log().size(), 0u);
}

}  // namespace phy_discovery
