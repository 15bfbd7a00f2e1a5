// The association stage over a controller built from the emulated firmware:
// arrays and their drives, the controller's unassigned drives, active
// spares, remote volumes and external controllers, one row per association
// list; a second pass gives the same lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/storage/operations/associate/AssociationArrayControllerPhysicalDrive.h"
#include "velkor/tavor/storage/operations/associate/AssociationArrayPhysicalDrive.h"
#include "velkor/tavor/storage/operations/associate/AssociationPhysicalDrivePhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverArray.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace association_stage {

using discover_fixture::controller;
using discover_fixture::lun;
using discover_fixture::Tree;
using testsupport::BmicMachine;

// Every association of every device below (and of) the controller:
// "device name: member member", members in their order, lines sorted.
std::vector<std::string> associationsInTreeOrder(const Common::shared_ptr<Core::Device>& device) {
  std::vector<std::string> out;
  for (auto a = device->beginAssociation(); a != device->endAssociation(); ++a) {
    std::string line = device->getValueFor("ATTR_NAME_UNIQUE_ID") + " " + (*a)->name() + ":";
    for (auto m = (*a)->beginDevice(); m != (*a)->endDevice(); ++m) line += " " + (*m)->getValueFor("ATTR_NAME_UNIQUE_ID");
    out.push_back(line);
  }
  for (auto c = device->beginChild(); c != device->endChild(); ++c) {
    const auto below = associationsInTreeOrder(*c);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

std::vector<std::string> associations(const Common::shared_ptr<Core::Device>& device) {
  std::vector<std::string> lines = associationsInTreeOrder(device);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Logical drive 0 on drives 0 and 1; logical drive 1 on 2 and 3 with spare
// 4 standing in for drive 2; drive 5 unassigned.
std::string storage() {
  return R"({"drives": [{"index": 0}, {"index": 1}, {"index": 2}, {"index": 3}, {"index": 4}, {"index": 5}],
             "logicalDrives": [{"number": 0, "data": [0, 1]},
                               {"number": 1, "data": [2, 3], "spares": [4], "activeSpares": [4], "replaced": [2]}]})";
}

class AssociationStage : public ::testing::Test {
 protected:
  void SetUp() override {
    discover_fixture::useOperations<Operations::DiscoverArray, Operations::DiscoverPhysicalDrive,
                                    Operations::AssociationArrayControllerPhysicalDrive>();
    discover_fixture::useOperationsOn<Schema::Array, Operations::AssociationArrayPhysicalDrive>();
    discover_fixture::useOperationsOn<Schema::PhysicalDrive, Operations::AssociationPhysicalDrivePhysicalDrive>();
  }
  void TearDown() override {
    discover_fixture::useOperationsOn<Schema::Array>();
    discover_fixture::useOperations<>();
  }
};

TEST_F(AssociationStage, ArraysDrivesAndUnassignedDrives) {
  BmicMachine m(testsupport::machineWith({controller({lun(0), lun(1), lun(2), lun(3), lun(4), lun(5)}, storage())}));
  Tree tree(32, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
  // Written from the drive maps: arrays and drives list each other; the
  // controller alone lists its unassigned drive.
  const std::vector<std::string> expected = {
      "AC:K1 ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE: AC:K1,PD:5",
      "AC:K1,A:0 ASSOCIATION_DATA_DRIVE: AC:K1,PD:0 AC:K1,PD:1",
      "AC:K1,A:1 ASSOCIATION_DATA_DRIVE: AC:K1,PD:2 AC:K1,PD:3",
      "AC:K1,A:1 ASSOCIATION_SPARE_DRIVE: AC:K1,PD:4",
      "AC:K1,PD:0 ASSOCIATION_DATA_DRIVE: AC:K1,A:0",
      "AC:K1,PD:1 ASSOCIATION_DATA_DRIVE: AC:K1,A:0",
      "AC:K1,PD:2 ASSOCIATION_DATA_DRIVE: AC:K1,A:1",
      "AC:K1,PD:3 ASSOCIATION_DATA_DRIVE: AC:K1,A:1",
      "AC:K1,PD:4 ASSOCIATION_SPARE_DRIVE: AC:K1,A:1",
  };
  EXPECT_EQ(associations(tree.controller), expected);
  // No logical drive count: the active-spare operation is refused on every
  // drive, with the reason recorded.
  const auto first = tree.children();
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(associations(tree.controller), expected);

  // A controller not OK lists no unassigned drive.
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_FAILED")));
  tree.reenumerate();
  const auto refused = associations(tree.controller);
  EXPECT_EQ(std::count_if(refused.begin(), refused.end(),
                          [](const std::string& l) { return l.find("UNASSIGNED") != std::string::npos; }),
            0);
}

// The active spare: with the controller configured and the logical drives
// in the tree, spare 4 and data drive 2 list each other, nobody else.
TEST_F(AssociationStage, ActiveSpareStandsInForTheDriveItReplaces) {
  struct Case {
    const char* what;
    unsigned units;
    std::vector<unsigned> drives;  // spare last
    unsigned spare, replaced;
    unsigned bentOffset = 0;  // a 16-bit offset field of the status pointing past the reply
  };
  const Case cases[] = {
      {"128 units: byte table", 128, {0, 1, 2, 3, 4}, 4, 2},
      // Numbers above 255 stay whole: spare 300 for drive 2 is not spare 44.
      {"512 units: 16-bit table", 512, {0, 1, 2, 3, 44, 300}, 300, 2},
      {"512 units, spare-to-replace table offset past the reply", 512, {0, 1, 2, 3, 44, 300}, 300, 2, 1012},
      {"512 units, active-spare map offset past the reply", 512, {0, 1, 2, 3, 44, 300}, 300, 2, 1008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string drives, luns;
    std::vector<std::string> lunList;
    for (unsigned d : c.drives) {
      drives += (drives.empty() ? "" : ", ") + std::string(R"({"index": )") + std::to_string(d) + "}";
      lunList.push_back(lun(d));
    }
    const std::string s = R"({"physicalUnits": )" + std::to_string(c.units) + R"(, "drives": [)" + drives +
                          R"(], "logicalDrives": [{"number": 0, "data": [0, 1]}, {"number": 1, "data": [2, 3],
                          "spares": [)" + std::to_string(c.spare) + R"(], "activeSpares": [)" +
                          std::to_string(c.spare) + R"(], "replaced": [)" + std::to_string(c.replaced) + "]}]}";
    std::string description = testsupport::machineWith({controller(lunList, s)});
    if (c.bentOffset != 0)
      description.insert(description.size() - 1,
                         R"(, "faults": [{"family": "bmic", "command": "bmic read 0x12", "from": 1, "count": "always",
                             "word": {"offset": )" + std::to_string(c.bentOffset) + R"(, "value": 4294967295}}])");
    BmicMachine m(description);
    Tree tree(32, static_cast<uint16_t>(c.units));
    tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
    tree.reenumerate();
    // The logical drives as logical-drive discovery would place them.
    for (Core::Device* d : tree.children())
      if (auto* a = dynamic_cast<Schema::Array*>(d))
        for (const auto& e : a->logicalDriveDetails())
          a->receive(Common::shared_ptr<Core::Device>(new Schema::LogicalDrive(e.number, e.handle)));
    tree.controller->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_COUNT", Core::AttributeValue("2")));
    Common::shared_ptr<Core::Device> spare;
    for (Core::Device* d : tree.children())
      if (d->getValueFor("ATTR_NAME_DEVICE_NUMBER") == std::to_string(c.spare)) spare = d->getDevicePtr();
    ASSERT_TRUE(spare);
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::AssociationPhysicalDrivePhysicalDrive);
    EXPECT_TRUE(op->pFilter()->applyImpl(spare).isAvailable());
    EXPECT_TRUE(spare->perform(op));
    std::vector<std::string> lines;
    for (const std::string& l : associations(tree.controller))
      if (l.find("ACTIVE_SPARE") != std::string::npos) lines.push_back(l);
    const std::string s2 = "AC:K1,PD:" + std::to_string(c.spare);
    if (c.bentOffset != 0) {
      EXPECT_EQ(lines, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"AC:K1,PD:" + std::to_string(c.replaced) + " ASSOCIATION_ACTIVE_SPARE: " + s2,
                                               s2 + " ASSOCIATION_ACTIVE_SPARE: AC:K1,PD:" + std::to_string(c.replaced)}));
  }
}

TEST_F(AssociationStage, ActiveSpareFilter) {
  BmicMachine m(testsupport::machineWith({controller({lun(0), lun(1), lun(2), lun(3), lun(4), lun(5)}, storage())}));
  Tree tree(32, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
  tree.reenumerate();
  Operations::AssociationPhysicalDrivePhysicalDrive op;
  auto verdict = [&](unsigned n) {
    for (Core::Device* d : tree.children())
      if (d->getValueFor("ATTR_NAME_DEVICE_NUMBER") == std::to_string(n)) {
        const Core::FilterReturn r = op.pFilter()->applyImpl(d->getDevicePtr());
        return r.isAvailable() ? std::string("available")
                               : r.getValueFor("ATTR_NAME_UNAVAILABLE_REASON") + " / " +
                                     r.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT");
      }
    return std::string("none");
  };
  EXPECT_EQ(verdict(4), "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED / ");
  tree.controller->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_COUNT", Core::AttributeValue("0")));
  EXPECT_EQ(verdict(4), "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED / ");
  tree.controller->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_COUNT", Core::AttributeValue("2")));
  EXPECT_EQ(verdict(4), "available");
  EXPECT_EQ(verdict(0), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE / Device is not a spare drive - "
                        "ATTR_NAME_DRIVE_TYPE != ATTR_VALUE_DRIVE_TYPE_SPARE");
}

}  // namespace association_stage
