// One controller re-enumerated with every discovery and association of
// arrays, drives, enclosures, cages, expanders, external controllers and
// remote volumes registered as the storage module orders them: the
// association lists, one row each, and a second pass that keeps every
// device and gives the same lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/storage/operations/associate/AssociationArrayControllerPhysicalDrive.h"
#include "velkor/tavor/storage/operations/associate/AssociationArrayPhysicalDrive.h"
#include "velkor/tavor/storage/operations/associate/AssociationRemoteVolumeExternalController.h"
#include "velkor/tavor/storage/operations/discover/DiscoverArray.h"
#include "velkor/tavor/storage/operations/discover/DiscoverDriveCage.h"
#include "velkor/tavor/storage/operations/discover/DiscoverExpander.h"
#include "velkor/tavor/storage/operations/discover/DiscoverExternalArrayController.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverRemoteVolumes.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace whole_tree {

using discover_fixture::controller;
using discover_fixture::lun;
using discover_fixture::lunOfType;
using discover_fixture::Tree;
using testsupport::BmicMachine;

void collect(const Common::shared_ptr<Core::Device>& d, std::vector<Core::Device*>& devices,
             std::vector<std::string>& lines) {
  for (auto a = d->beginAssociation(); a != d->endAssociation(); ++a) {
    std::string line = d->getValueFor("ATTR_NAME_UNIQUE_ID") + " " + (*a)->name() + ":";
    for (auto m = (*a)->beginDevice(); m != (*a)->endDevice(); ++m) line += " " + (*m)->getValueFor("ATTR_NAME_UNIQUE_ID");
    lines.push_back(line);
  }
  for (auto c = d->beginChild(); c != d->endChild(); ++c) {
    devices.push_back(c->get());
    collect(*c, devices, lines);
  }
}

std::string machine() {
  const std::string external =
      R"({"lun": "0900000500000000", "type": 7, "identification": "01030008500000000000000101030008500123456789ABCD"})";
  return testsupport::machineWith({controller(
      {lun(0), lun(1), lun(2), lun(3), lun(4), lun(5), lunOfType(12, 5), lunOfType(14, 5), external},
      R"({"physicalUnits": 128,
          "drives": [{"index": 0}, {"index": 1}, {"index": 2}, {"index": 3}, {"index": 4}, {"index": 5},
                     {"index": 12, "boxIndex": 255, "listed": false}, {"index": 14, "boxIndex": 3, "listed": false},
                     {"index": 9, "port": "1E", "listed": false}],
          "boxes": [{"box": 3, "bays": 8, "serial": "BOX3", "vendor": "MAKER", "product": "CAGE"}],
          "logicalDrives": [{"number": 0, "data": [0, 1]},
                            {"number": 1, "data": [2, 3], "spares": [4], "activeSpares": [4], "replaced": [2]}]})",
      R"(, "logicalDrives": [{"lun": "0200054001000000", "identifier": "00112233445566778899AABBCCDDEEFF"}])")});
}

TEST(WholeTree, AssociationListsAndASecondPass) {
  discover_fixture::useOperations<Operations::DiscoverArray, Operations::DiscoverStorageEnclosure,
                                  Operations::DiscoverPhysicalDrive, Operations::DiscoverExternalArrayController,
                                  Operations::DiscoverRemoteVolumes, Operations::AssociationArrayControllerPhysicalDrive,
                                  Operations::DiscoverExpander>();
  discover_fixture::useOperationsOn<Schema::StorageEnclosure, Operations::DiscoverDriveCage,
                                    Operations::DiscoverExpander>();
  discover_fixture::useOperationsOn<Schema::Array, Operations::AssociationArrayPhysicalDrive>();
  discover_fixture::useOperationsOn<Schema::RemoteVolume, Operations::AssociationRemoteVolumeExternalController>();
  BmicMachine m(machine());
  Tree tree(32, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
  std::vector<Core::Device*> devices;
  std::vector<std::string> lines;
  collect(tree.controller, devices, lines);
  std::sort(lines.begin(), lines.end());
  // Written from the fixture: arrays 0 {0, 1} and 1 {2, 3, spare 4}, drive 5
  // unassigned, the remote volume of box 5 and external controller 9 of box 5.
  const std::string rv = "RV:00112233445566778899AABBCCDDEEFF,V:2";
  const std::vector<std::string> expected = {
      "AC:K1 ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE: AC:K1,PD:5",
      "AC:K1,A:0 ASSOCIATION_DATA_DRIVE: AC:K1,PD:0 AC:K1,PD:1",
      "AC:K1,A:1 ASSOCIATION_DATA_DRIVE: AC:K1,PD:2 AC:K1,PD:3",
      "AC:K1,A:1 ASSOCIATION_SPARE_DRIVE: AC:K1,PD:4",
      "AC:K1,EAC:95 ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER: " + rv,
      "AC:K1,PD:0 ASSOCIATION_DATA_DRIVE: AC:K1,A:0",
      "AC:K1,PD:1 ASSOCIATION_DATA_DRIVE: AC:K1,A:0",
      "AC:K1,PD:2 ASSOCIATION_DATA_DRIVE: AC:K1,A:1",
      "AC:K1,PD:3 ASSOCIATION_DATA_DRIVE: AC:K1,A:1",
      "AC:K1,PD:4 ASSOCIATION_SPARE_DRIVE: AC:K1,A:1",
      rv + " ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER: AC:K1,EAC:95",
  };
  EXPECT_EQ(lines, expected);
  // Expander 12 (box index 255) under the controller, 14 under box 3's
  // enclosure; the enclosure's own location gives it one cage.
  int expandersUnderController = 0, expandersUnderEnclosure = 0, cages = 0;
  for (Core::Device* d : devices) {
    const std::string type = d->getValueFor("ATTR_NAME_TYPE");
    const std::string parentType = d->pParent()->getValueFor("ATTR_NAME_TYPE");
    if (type == "ATTR_VALUE_TYPE_EXPANDER")
      (parentType == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" ? expandersUnderController : expandersUnderEnclosure)++;
    if (type == "ATTR_VALUE_TYPE_DRIVE_CAGE") ++cages;
  }
  EXPECT_EQ(expandersUnderController, 1);
  EXPECT_EQ(expandersUnderEnclosure, 1);
  EXPECT_EQ(cages, 1);

  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  std::vector<Core::Device*> again;
  std::vector<std::string> linesAgain;
  collect(tree.controller, again, linesAgain);
  std::sort(linesAgain.begin(), linesAgain.end());
  EXPECT_EQ(again, devices);
  EXPECT_EQ(linesAgain, expected);

  discover_fixture::useOperations<>();
  discover_fixture::useOperationsOn<Schema::Array>();
  discover_fixture::useOperationsOn<Schema::RemoteVolume>();
}

}  // namespace whole_tree
