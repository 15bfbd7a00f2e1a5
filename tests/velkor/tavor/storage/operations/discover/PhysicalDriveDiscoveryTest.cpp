// Physical drives found from a controller's drive maps, against the emulated
// controller's BMIC answers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"

namespace physical_drive_discovery {

using discover_fixture::controller;
using discover_fixture::lun;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {"ATTR_NAME_DRIVE_TYPE", "ATTR_NAME_IS_ACTIVE_SPARE",
                                         "ATTR_NAME_TRANSIENT_DATA_DRIVE"};

// Drives 0-3, 5 and 8; 9 a non-disk device; 10 a tape and 11 a zoned disk,
// both listed by the system as tape-class devices. Logical drive 0 on 0 and
// 1 with 2 its active spare; number 1 unused; logical drive 2 on 3, whose
// original configuration also held 8.
std::string storage(const std::string& drop = "") {
  std::string drives;
  for (const char* d : {R"({"index": 0})", R"({"index": 1})", R"({"index": 2})", R"({"index": 3})",
                        R"({"index": 5})", R"({"index": 8})", R"({"index": 9, "nonDisk": true})",
                        R"({"index": 10, "nonDisk": true, "deviceType": 1})",
                        R"({"index": 11, "nonDisk": true, "deviceType": 20, "blockSize": 512})"}) {
    if (!drop.empty() && std::string(d).find(drop) != std::string::npos) continue;
    drives += (drives.empty() ? "" : ", ") + std::string(d);
  }
  return R"({"drives": [)" + drives + R"(], "logicalDrives": [
      {"number": 0, "data": [0, 1], "spares": [2], "activeSpares": [2]},
      {"number": 2, "data": [3], "flags": 2, "original": [3, 8]}]})";
}

std::vector<std::string> luns(bool withFive = true) {
  std::vector<std::string> out;
  for (unsigned n : {0u, 1u, 2u, 3u, 5u, 8u, 9u})
    if (withFive || n != 5) out.push_back(lun(n));
  out.push_back(lun(10, true));
  out.push_back(lun(11, true));
  return out;
}

// BMIC reads sent, by opcode.
std::map<int, int> bmicCounts(BmicMachine& m) {
  std::map<int, int> counts;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26) ++counts[frame.cdb[6]];
  return counts;
}

class PhysicalDriveDiscovery : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<Operations::DiscoverPhysicalDrive>(); }
};

TEST_F(PhysicalDriveDiscovery, TwoPassesKeepTheDrivesAndARemovedDriveGoes) {
  Common::shared_ptr<Core::Device> kept;
  std::unique_ptr<Tree> tree;
  std::vector<Core::Device*> first;
  {
    BmicMachine m(testsupport::machineWith({controller(luns(), storage())}));
    tree = std::make_unique<Tree>(64, 128);
    for (const auto& r : tree->reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
    EXPECT_EQ(tree->text(kShown), testsupport::golden("physical-drives.txt"));
    first = tree->children();
    m.firmware().clearLog();
    tree->reenumerate();
    EXPECT_EQ(tree->text(kShown), testsupport::golden("physical-drives.txt"));
    EXPECT_EQ(tree->children(), first);
    // One pass: IDENTIFY CONTROLLER once, no box asked (no boxes), the
    // configuration and status of logical drives 0 to 2, the original
    // configuration of drive 2, the special inquiry of both tape-class
    // devices and the identify of the zoned disk only.
    EXPECT_EQ(bmicCounts(m), (std::map<int, int>{{0x11, 1}, {0x12, 3}, {0x15, 1}, {0x50, 3}, {0x55, 1}, {0x92, 2}}));
  }
  BmicMachine without(testsupport::machineWith({controller(luns(false), storage(R"("index": 5})"))}));
  tree->reenumerate();
  std::string expected = testsupport::golden("physical-drives.txt");
  expected.erase(expected.find("AC:K1,PD:5 "), expected.find("AC:K1,PD:8 ") - expected.find("AC:K1,PD:5 "));
  EXPECT_EQ(tree->text(kShown), expected);
  std::vector<Core::Device*> after = tree->children();
  first.erase(first.begin() + 4);
  EXPECT_EQ(after, first);
}

// IDENTIFY CONTROLLER or a logical-drive read failing on the second pass:
// the pass reports the failure and the drives of the first pass stay.
TEST_F(PhysicalDriveDiscovery, AFailedReadKeepsTheDrivesAndReportsTheFailure) {
  // The first pass sends IDENTIFY CONTROLLER once, the configuration of
  // logical drives 0-2 and the original configuration of drive 2 once each,
  // and on a controller of more than 32 logical units the first read of
  // each logical-drive opcode once more, to learn the size it reports.
  const std::pair<const char*, int> firstPass[] = {{"bmic read 0x11", 1}, {"bmic read 0x50", 4}, {"bmic read 0x55", 2}};
  for (const auto& [command, sent] : firstPass) {
    SCOPED_TRACE(command);
    const std::string fault = std::string(R"(, "faults": [{"family": "bmic", "command": ")") + command +
                              R"(", "from": )" + std::to_string(sent + 1) +
                              R"(, "count": "always", "status": 336896, "level": "command"}])";
    std::string description = testsupport::machineWith({controller(luns(), storage())});
    description.insert(description.size() - 1, fault);
    BmicMachine m(description);
    Tree tree(64, 128);
    tree.reenumerate();
    ASSERT_EQ(tree.text(kShown), testsupport::golden("physical-drives.txt"));
    const std::vector<Core::Device*> first = tree.children();
    const Core::ResultList results = tree.reenumerate();
    std::vector<Core::OperationReturn> ours;
    for (const auto& r : results)
      if (r.getValueFor("ATTR_NAME_OPERATION_NAME") == "OPERATION_DISCOVER_PHYSICAL_DRIVES") ours.push_back(r);
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_FALSE(ours.front());
    EXPECT_EQ(ours.front().getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
    EXPECT_EQ(ours.front().getValueFor("ATTR_NAME_SCSI_ASC"), "36");
    EXPECT_EQ(tree.children(), first);
    EXPECT_EQ(tree.text(kShown), testsupport::golden("physical-drives.txt"));
  }
}

// The kind of an unassigned drive follows the controller's mode.
TEST_F(PhysicalDriveDiscovery, UnassignedKindByControllerMode) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> attributes;
    const char* kind;
  };
  const Case cases[] = {
      {{}, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
      {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, "ATTR_VALUE_DRIVE_TYPE_HBA_MODE"},
      {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_RAID"},
        {"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA"}},
       "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING"},
      {{{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}, "ATTR_VALUE_DRIVE_TYPE_HBA_MODE"},
      {{{"ATTR_NAME_HBA_MODE_ENABLED", "TRUE"}}, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
  };
  for (const Case& c : cases) {
    BmicMachine m(testsupport::machineWith({controller({lun(5)}, R"({"drives": [{"index": 5}]})")}));
    Tree tree(64, 128);
    for (const auto& [name, value] : c.attributes)
      tree.controller->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    tree.reenumerate();
    EXPECT_EQ(tree.text({"ATTR_NAME_DRIVE_TYPE"}), std::string("AC:K1,PD:5 ATTR_NAME_DRIVE_TYPE=") + c.kind + "\n");
  }
}

// Drives on a box's bus belong to the box's drive cage; the probe stops at
// the number of boxes the controller counts.
TEST_F(PhysicalDriveDiscovery, DrivesOfABoxAreLeftToItsCage) {
  BmicMachine m(testsupport::machineWith({controller(
      {lun(0), lun(1), lun(5)},
      R"({"drives": [{"index": 0}, {"index": 1}, {"index": 5}],
          "boxes": [{"box": 2, "bays": 4, "bus": [0, 1]}]})")}));
  Tree tree(64, 128);
  tree.reenumerate();
  EXPECT_EQ(tree.text({"ATTR_NAME_DRIVE_TYPE"}), "AC:K1,PD:5 ATTR_NAME_DRIVE_TYPE=ATTR_VALUE_DRIVE_TYPE_UNASSIGNED\n");
  std::vector<int> boxes;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26 && frame.cdb[6] == 0x65) boxes.push_back(frame.cdb[5]);
  EXPECT_EQ(boxes, (std::vector<int>{0, 1, 2}));
}

// A controller of more than 128 units: maps of (M + 7) / 8 bytes behind
// their offsets.
TEST_F(PhysicalDriveDiscovery, ExtendedMaps) {
  BmicMachine m(testsupport::machineWith({controller(
      {lun(130), lun(200), lun(255)},
      R"({"physicalUnits": 256, "drives": [{"index": 130}, {"index": 200}, {"index": 255, "nonDisk": true}],
          "logicalDrives": [{"number": 0, "data": [200]}]})")}));
  Tree tree(64, 256);
  tree.reenumerate();
  EXPECT_EQ(tree.text({"ATTR_NAME_DRIVE_TYPE"}),
            "AC:K1,PD:130 ATTR_NAME_DRIVE_TYPE=ATTR_VALUE_DRIVE_TYPE_UNASSIGNED\n"
            "AC:K1,PD:200 ATTR_NAME_DRIVE_TYPE=ATTR_VALUE_DRIVE_TYPE_DATA\n");
}

TEST_F(PhysicalDriveDiscovery, UnavailableWhileTheControllerActivatesFirmware) {
  struct Case {
    const char* status;
    bool available;
  };
  const Case cases[] = {
      {nullptr, true},
      {"ATTR_VALUE_OFA_STATUS_NOT_RUNNING", true},
      {"ATTR_VALUE_OFA_STATUS_NOT_ENABLED", true},
      {"ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING", true},
      {"ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", true},
      {"ATTR_VALUE_OFA_STATUS_RUNNING", false},
      {"ATTR_VALUE_OFA_STATUS_UNKNOWN", false},
  };
  BmicMachine m(testsupport::machineWith({controller({lun(5)}, R"({"drives": [{"index": 5}]})")}));
  Tree tree(64, 128);
  Operations::DiscoverPhysicalDrive op;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status ? c.status : "none");
    tree.controller->Clear("ATTR_NAME_OFA_STATUS");
    if (c.status) tree.controller->Receive(Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue(c.status)));
    const Core::FilterReturn verdict = op.pFilter()->applyImpl(tree.controller);
    EXPECT_EQ(verdict.isAvailable(), c.available);
    if (!c.available) {
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE");
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
                "The controller is performing Online Firmware Activation or delay <= 1 minute, config changes are "
                "disabled.");
    }
  }
}

}  // namespace physical_drive_discovery
