// Logical drives under their arrays, and the parity and mirror groups under
// the logical drives, from the controller's mirror drive pair answer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverArray.h"
#include "velkor/tavor/storage/operations/discover/DiscoverLogicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverMirrorGroup.h"
#include "velkor/tavor/storage/operations/discover/DiscoverParityGroup.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace logical_drive_groups {

using discover_fixture::controller;
using discover_fixture::Tree;
using testsupport::BmicMachine;

// Stands in for the logical-drive read, which publishes the RAID level
// before the group discoveries run: the level of each drive number.
std::map<unsigned, std::string>& raidLevels() {
  static std::map<unsigned, std::string> levels;
  return levels;
}

class PresetRaidLevel : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
 public:
  PresetRaidLevel() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::LogicalDrive& drive) override {
    auto it = raidLevels().find(drive.logicalDriveNumber());
    if (it != raidLevels().end()) drive.Receive(Core::Attribute("ATTR_NAME_RAID", Core::AttributeValue(it->second)));
    return Core::OperationReturn();
  }
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

 protected:
  std::string nameImpl() const override { return "TEST_PRESET_RAID_LEVEL"; }
  int eTypeImpl() const override { return READ; }
};

std::string storage(const std::string& logicalDrives, unsigned units = 128) {
  return R"({"physicalUnits": )" + std::to_string(units) + R"(, "logicalDrives": [)" + logicalDrives + "]}";
}

std::string listText(const Common::list<unsigned short>& drives) {
  std::string out;
  for (unsigned short d : drives) out += (out.empty() ? "" : ",") + std::to_string(d);
  return out;
}

// "LD<n>:" then " PG<k>=drives" and " MG<k>=drives" in child order, per
// logical drive, arrays in child order.
std::string groups(const Tree& tree) {
  std::string out;
  for (Core::Device* array : tree.children()) {
    if (dynamic_cast<Schema::Array*>(array) == nullptr) continue;
    for (auto l = array->beginChild(); l != array->endChild(); ++l) {
      auto* drive = dynamic_cast<Schema::LogicalDrive*>(l->get());
      if (drive == nullptr) continue;
      out += "LD" + std::to_string(drive->logicalDriveNumber()) + ":";
      for (auto g = drive->beginChild(); g != drive->endChild(); ++g) {
        if (auto* p = dynamic_cast<Schema::ParityGroup*>(g->get()))
          out += " PG" + p->getValueFor("ATTR_NAME_PARITY_GROUP_NUMBER") + "=" + listText(p->groupList());
        if (auto* m = dynamic_cast<Schema::MirrorGroup*>(g->get()))
          out += " MG" + m->getValueFor("ATTR_NAME_MIRROR_GROUP_NUMBER") + "=" + listText(m->groupList());
      }
      out += "\n";
    }
  }
  return out;
}

int mirrorPairCommands(BmicMachine& m) {
  int n = 0;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26 && frame.cdb[6] == 0x5D) ++n;
  return n;
}

void presetOk(Tree& tree) {
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
}

class LogicalDriveGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    discover_fixture::useOperations<Operations::DiscoverArray>();
    discover_fixture::useOperationsOn<Schema::Array, Operations::DiscoverLogicalDrive>();
    discover_fixture::useOperationsOn<Schema::LogicalDrive, PresetRaidLevel, Operations::DiscoverMirrorGroup,
                                      Operations::DiscoverParityGroup>();
    raidLevels().clear();
  }
  void TearDown() override {
    discover_fixture::useOperations<>();
    discover_fixture::useOperationsOn<Schema::Array>();
    discover_fixture::useOperationsOn<Schema::LogicalDrive>();
  }
};

// A RAID 50, a RAID 10 and a RAID 1 ZAD logical drive on three arrays:
// each gets its groups; a second pass keeps every device and adds none.
// The mirror drive pair command goes once to each drive, twice to the
// RAID 10 drive (both discoveries send it).
TEST_F(LogicalDriveGroups, ThreeLevelsOnOneController) {
  BmicMachine m(testsupport::machineWith({controller(
      {}, storage(R"({"number": 0, "data": [0, 1, 2, 3, 4, 5], "mirrorPairs": [0, 0, 0, 1, 1, 1]},
                     {"number": 1, "data": [6, 7, 8, 9], "mirrorPairs": [0, 0, 0, 0, 0, 0, 8, 9, 6, 7]},
                     {"number": 2, "data": [10, 11, 12], "mirrorPairs": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})"))}));
  raidLevels() = {{0, "ATTR_VALUE_RAID_50"}, {1, "ATTR_VALUE_RAID_10"}, {2, "ATTR_VALUE_RAID_1ZAD"}};
  Tree tree(32, 128);
  presetOk(tree);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  const std::string expected =
      "LD0: PG0=0,1,2 PG1=3,4,5\n"
      "LD1: MG0=6,7 MG1=8,9 PG0=6,8 PG1=7,9\n"
      "LD2: MG0=12 MG1=11 MG2=10\n";
  EXPECT_EQ(groups(tree), expected);
  EXPECT_EQ(mirrorPairCommands(m), 4);
  // The frames, from the command layout: 26h, the drive number's low byte,
  // block address 0, 5Dh, 1536 bytes, the number's high byte.
  std::vector<std::string> frames;
  for (const auto& f : m.firmware().log())
    if (f.cdb.size() == 10 && f.cdb[6] == 0x5D) frames.push_back(testsupport::hexOf(f.cdb));
  EXPECT_EQ(frames.front(), "26 00 00 00 00 00 5D 06 00 00");

  std::vector<Core::Device*> first;
  auto collect = [](const Common::shared_ptr<Core::Device>& d, std::vector<Core::Device*>& out, auto& self) -> void {
    for (auto it = d->beginChild(); it != d->endChild(); ++it) {
      out.push_back(it->get());
      self(*it, out, self);
    }
  };
  collect(tree.controller, first, collect);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  std::vector<Core::Device*> second;
  collect(tree.controller, second, collect);
  EXPECT_EQ(second, first);
  EXPECT_EQ(groups(tree), expected);
}

// On a controller with more than 128 physical units the first command of
// the run probes the answer's length (sent twice); later ones are sent once.
TEST_F(LogicalDriveGroups, LargeControllersProbeTheLengthOnce) {
  BmicMachine m(testsupport::machineWith({controller(
      {}, storage(R"({"number": 0, "data": [0, 1], "mirrorPairs": [1, 0]},
                     {"number": 1, "data": [2, 3], "mirrorPairs": [0, 0, 3, 2]})",
                  256))}));
  raidLevels() = {{0, "ATTR_VALUE_RAID_1"}, {1, "ATTR_VALUE_RAID_1"}};
  Tree tree(32, 256);
  presetOk(tree);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(groups(tree), "LD0: MG0=0 MG1=1\nLD1: MG0=2 MG1=3\n");
  EXPECT_EQ(mirrorPairCommands(m), 3);
}

// The grouping rules, one row per case: RAID level, data drives, the
// entries of the answer (absent: the controller refuses the command), and
// the groups.
TEST_F(LogicalDriveGroups, GroupingRules) {
  struct Row {
    const char* what;
    const char* raid;
    const char* data;
    const char* pairs;  // nullptr: refused
    const char* expected;
  };
  const Row rows[] = {
      {"RAID 1", "ATTR_VALUE_RAID_1", "0, 1", "1, 0", "LD0: MG0=0 MG1=1\n"},
      {"RAID 10", "ATTR_VALUE_RAID_10", "0, 1, 2, 3", "2, 3, 0, 1", "LD0: MG0=0,1 MG1=2,3 PG0=0,2 PG1=1,3\n"},
      {"RAID 1 ZAD: the lowest drive of a set on side 2", "ATTR_VALUE_RAID_1ZAD", "0, 1, 2", "0, 0, 0",
       "LD0: MG0=2 MG1=1 MG2=0\n"},
      {"RAID 10 ZAD", "ATTR_VALUE_RAID_10ZAD", "0, 1, 2, 3, 4, 5", "0, 1, 0, 1, 0, 1",
       "LD0: MG0=4,5 MG1=2,3 MG2=0,1 PG0=0,2,4 PG1=1,3,5\n"},
      {"RAID 10 ZAD with set 1 empty: no mirror groups", "ATTR_VALUE_RAID_10ZAD", "0, 1, 2, 3, 4, 5",
       "0, 0, 0, 2, 2, 2", "LD0: PG0=0,1,2 PG2=3,4,5\n"},
      {"RAID 1 ZAD of four drives: no mirror groups", "ATTR_VALUE_RAID_1ZAD", "0, 1, 2, 3", "0, 0, 0, 0", "LD0:\n"},
      {"a set number above 95: no mirror groups", "ATTR_VALUE_RAID_1ZAD", "0, 1, 2", "0, 96, 0", "LD0:\n"},
      {"RAID 5: no groups, no command", "ATTR_VALUE_RAID_5", "0, 1, 2", "0, 0, 0", "LD0:\n"},
      {"RAID 50 handed over in ascending group number", "ATTR_VALUE_RAID_50", "0, 1, 2, 3, 4, 5",
       "1, 1, 1, 0, 0, 0", "LD0: PG0=3,4,5 PG1=0,1,2\n"},
      {"RAID 60: a group number is the entry's low 8 bits", "ATTR_VALUE_RAID_60", "0, 1, 2, 3",
       "257, 257, 2, 2", "LD0: PG1=0,1 PG2=2,3\n"},
      {"RAID 10 with a partner that is no data drive", "ATTR_VALUE_RAID_10", "0, 1", "5, 0",
       "LD0: MG0=0,1 MG1=5,0 PG0=0,5 PG1=1,0\n"},
      {"a refused command: no groups", "ATTR_VALUE_RAID_10", "0, 1", nullptr, "LD0:\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string ld = std::string(R"({"number": 0, "data": [)") + row.data + "]";
    if (row.pairs != nullptr) ld += std::string(R"(, "mirrorPairs": [)") + row.pairs + "]";
    BmicMachine m(testsupport::machineWith({controller({}, storage(ld + "}"))}));
    raidLevels() = {{0, row.raid}};
    Tree tree(32, 128);
    presetOk(tree);
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
    EXPECT_EQ(groups(tree), row.expected);
    if (std::string(row.raid) == "ATTR_VALUE_RAID_5") EXPECT_EQ(mirrorPairCommands(m), 0);
  }
}

// Groups found on one pass and not on the next (the controller now refuses
// the command) are removed.
TEST_F(LogicalDriveGroups, GroupsNotFoundAgainAreRemoved) {
  const std::string ld = R"({"number": 0, "data": [0, 1], "mirrorPairs": [1, 0]})";
  std::string description = testsupport::machineWith({controller({}, storage(ld))});
  description.insert(description.size() - 1,
                     R"(, "faults": [{"family": "bmic", "command": "bmic read 0x5D", "status": 336896, "level": "command", "from": 2, "count": "always"}])");
  BmicMachine m(description);
  raidLevels() = {{0, "ATTR_VALUE_RAID_1"}};
  Tree tree(32, 128);
  presetOk(tree);
  tree.reenumerate();
  EXPECT_EQ(groups(tree), "LD0: MG0=0 MG1=1\n");
  tree.reenumerate();
  EXPECT_EQ(groups(tree), "LD0:\n");
}

// An array built by hand: logical-drive map {0, 5}, details list {3}.
Common::shared_ptr<Core::Device> handBuiltArray() {
  DriveMap ld, data, none;
  ld.length = 4;
  ld.InitializeDriveMap();
  ld.set(0);
  ld.set(5);
  data.length = none.length = 16;
  data.InitializeDriveMap();
  none.InitializeDriveMap();
  data.set(0);
  Common::list<Schema::Array::LogicalDriveDetails> details;
  details.push_back(Schema::Array::LogicalDriveDetails{"LIST-HANDLE", 3});
  return Common::shared_ptr<Core::Device>(
      new Schema::Array(0, ld, data, none, none, none, none, details, Schema::Array::SPARE_DEDICATED, false));
}

// The address field of a handle.
std::string address(const std::string& handle) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  return fields[Core::SysMod::FIELD_ADDRESS];
}

std::string logicalDrives(const Core::Device& array) {
  std::string out;
  for (auto it = array.beginChild(); it != array.endChild(); ++it)
    if (auto* d = dynamic_cast<Schema::LogicalDrive*>(it->get()))
      out += std::to_string(d->logicalDriveNumber()) + "(" + address(d->ConcreteSCSIDevice::handle()) + ") ";
  return out;
}

// Keeps the hand-built array under the controller (nothing discovers it).
class KeepArrays : public Core::Device::ReenumeratePredicate {
 public:
  bool canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device> device) const override {
    return device->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
  }
};

// A pass started on the controller takes the list array discovery stored;
// a pass started on the array itself takes its logical-drive map, each
// drive with the handle the controller gives (the listed device's address,
// or for a number it does not list the masked device the OS access layer
// addresses by BMIC), and the drives of the other source go as stale.
TEST_F(LogicalDriveGroups, TheSourceFollowsWhereThePassStarted) {
  discover_fixture::useOperations<>();
  BmicMachine m(testsupport::machineWith({controller(
      {}, storage(""), R"(, "logicalDrives": [{"lun": "0000004000000000", "identifier": "600508B1001C0000000000000000AA00"}])")}));
  Tree tree(32, 128);
  Common::shared_ptr<Core::Device> array = handBuiltArray();
  tree.controller->receive(array);
  for (const auto& r : tree.controller->Reenumerate(KeepArrays())) EXPECT_TRUE(r);
  EXPECT_EQ(logicalDrives(*array), "3() ");
  EXPECT_EQ(static_cast<Schema::LogicalDrive*>(array->beginChild()->get())->ConcreteSCSIDevice::handle(), "LIST-HANDLE");
  for (const auto& r : array->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(r);
  EXPECT_EQ(logicalDrives(*array), "0(CISS:0000004000000000) 5(BMIC:5) ");
  // The same number found again updates the drive in place.
  Core::Device* zero = array->beginChild()->get();
  array->Reenumerate(Core::Device::ReenumeratePredicate());
  EXPECT_EQ(array->beginChild()->get(), zero);
  EXPECT_EQ(logicalDrives(*array), "0(CISS:0000004000000000) 5(BMIC:5) ");
}

// While the controller activates firmware, logical-drive discovery is
// refused (and the array's drives go); a pending activation does not stop it.
TEST_F(LogicalDriveGroups, FirmwareActivationStopsLogicalDriveDiscovery) {
  discover_fixture::useOperations<>();
  BmicMachine m(testsupport::machineWith({controller({}, storage(""))}));
  Tree tree(32, 128);
  Common::shared_ptr<Core::Device> array = handBuiltArray();
  tree.controller->receive(array);
  tree.controller->Reenumerate(KeepArrays());
  EXPECT_EQ(logicalDrives(*array), "3() ");
  tree.controller->Receive(Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue("ATTR_VALUE_OFA_STATUS_FLUSHING")));
  tree.controller->Reenumerate(KeepArrays());
  EXPECT_EQ(logicalDrives(*array), "");
  bool refused = false;
  for (auto it = array->beginUnavailableOperationReason(); it != array->endUnavailableOperationReason(); ++it)
    refused = refused || (*it)->getValueFor("ATTR_NAME_UNAVAILABLE_REASON") == "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE";
  EXPECT_TRUE(refused);
  tree.controller->Receive(
      Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue("ATTR_VALUE_OFA_STATUS_INITIATE_PENDING")));
  tree.controller->Reenumerate(KeepArrays());
  EXPECT_EQ(logicalDrives(*array), "3() ");
}

}  // namespace logical_drive_groups
