// Drives and tapes of a drive cage: the cage takes its own numbers, the
// controller the numbers outside its boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTapeDrive.h"
#include "velkor/tavor/storage/schema/DriveCage.h"

namespace drive_cage_discovery {

using discover_fixture::controller;
using discover_fixture::lun;
using discover_fixture::Tree;
using testsupport::BmicMachine;

DriveMap installed(std::size_t units, std::initializer_list<unsigned> drives) {
  DriveMap map;
  map.length = units <= 128 ? 16 : (units + 7) / 8;
  map.bits.assign(map.length, 0);
  for (unsigned n : drives) map.set(n);
  return map;
}

// A cage under an enclosure under the controller, as the enclosure and
// cage discoveries leave them.
Common::shared_ptr<Core::Device> addCage(Tree& tree, uint8_t bus, uint8_t target, const DriveMap& drives) {
  Common::shared_ptr<Core::Device> enclosure(new Schema::StorageEnclosure(0, "SN-BOX0", "SN-BOX0|0|0"));
  tree.controller->receive(enclosure);
  Common::shared_ptr<Core::Device> cage(new Schema::DriveCage(bus, target, "1I", drives));
  enclosure->receive(cage);
  return cage;
}

std::string childrenOf(const Common::shared_ptr<Core::Device>& device, const char* type) {
  std::string out;
  for (auto it = device->beginChild(); it != device->endChild(); ++it)
    if ((*it)->getValueFor("ATTR_NAME_TYPE") == type) out += (*it)->getValueFor("ATTR_NAME_UNIQUE_ID") + " ";
  return out;
}

Common::shared_ptr<Core::DeviceOperation> op(Core::DeviceOperation* operation) {
  return Common::shared_ptr<Core::DeviceOperation>(operation);
}

TEST(DriveCageDiscovery, TheCageTakesItsInstalledDrives) {
  const std::string storage = R"({"drives": [{"index": 0}, {"index": 1}, {"index": 2}, {"index": 3}, {"index": 8}],
    "boxes": [{"box": 0, "bays": 8, "bus": [0, 1, 2, 3]}]})";
  BmicMachine m(testsupport::machineWith({controller({lun(0), lun(1), lun(2), lun(3), lun(8)}, storage)}));
  Tree tree(64, 128);
  const auto cage = addCage(tree, 0, 0, installed(128, {0, 1, 2, 3}));
  const auto discover = op(new Operations::DiscoverPhysicalDrive);
  EXPECT_TRUE(tree.controller->perform(discover));
  EXPECT_TRUE(cage->perform(discover));
  EXPECT_EQ(childrenOf(tree.controller, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"), "AC:K1,PD:8 ");
  EXPECT_EQ(childrenOf(cage, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"), "AC:K1,PD:0 AC:K1,PD:1 AC:K1,PD:2 AC:K1,PD:3 ");
  // The cage asks no box: only IDENTIFY CONTROLLER goes out for it.
  m.firmware().clearLog();
  EXPECT_TRUE(cage->perform(discover));
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26) EXPECT_NE(frame.cdb[6], 0x65);
}

// Tapes go to the cage whose sixteen numbers hold them, counted without
// wrapping past 255; without per-bus numbering the installed list decides.
TEST(DriveCageDiscovery, TapesByTheCageNumbers) {
  struct Case {
    unsigned units, perBus, bus, target, tape;
    std::vector<unsigned> installedDrives;
    bool takes;
  };
  const Case cases[] = {
      {128, 32, 1, 1, 50, {}, true},      // (1 x 2 + 1) x 16 = 48: drives 48-63
      {128, 32, 1, 1, 64, {}, false},
      {512, 16, 16, 0, 260, {}, true},    // 256-271, not 0-15
      {512, 16, 0, 0, 260, {}, false},
      {128, 0, 3, 3, 20, {20}, true},     // the installed list
      {128, 0, 3, 3, 21, {20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tape) + " on cage " + std::to_string(c.bus) + "/" + std::to_string(c.target));
    const std::string storage = R"({"physicalUnits": )" + std::to_string(c.units) + R"(, "drivesPerBus": )" +
                                std::to_string(c.perBus) + R"(, "drives": [{"index": )" + std::to_string(c.tape) +
                                R"(, "nonDisk": true, "deviceType": 1}], "boxes": [{"box": 0, "bays": 4, "bus": [)" +
                                std::to_string(c.tape) + "]}]}";
    BmicMachine m(testsupport::machineWith({controller({lun(c.tape, true)}, storage)}));
    Tree tree(64, static_cast<uint16_t>(c.units));
    DriveMap map = installed(c.units, {});
    for (unsigned n : c.installedDrives) map.set(n);
    const auto cage = addCage(tree, static_cast<uint8_t>(c.bus), static_cast<uint8_t>(c.target), map);
    const auto discover = op(new Operations::DiscoverTapeDrive);
    EXPECT_TRUE(tree.controller->perform(discover));
    EXPECT_TRUE(cage->perform(discover));
    // The controller leaves a tape on a box's bus to the cages.
    EXPECT_EQ(childrenOf(tree.controller, "ATTR_VALUE_TYPE_TAPE_DRIVE"), "");
    EXPECT_EQ(childrenOf(cage, "ATTR_VALUE_TYPE_TAPE_DRIVE"),
              c.takes ? "AC:K1,TD:" + std::to_string(c.tape) + " " : std::string());
  }
}

}  // namespace drive_cage_discovery
