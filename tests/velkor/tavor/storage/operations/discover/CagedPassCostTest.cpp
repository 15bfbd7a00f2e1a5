// The BMIC commands one re-enumeration of a 64-drive controller with eight
// boxes and their eight drive cages costs, each beside the count the
// discover operations' own sequence implies:
//   IDENTIFY CONTROLLER        4 + 2C  (ports, enclosures, drives and tapes
//                                       on the controller, drives and tapes
//                                       on every cage)
//   SENSE BUS PARAMETERS       3P + E  (the enclosure, drive and tape probes,
//                                       one read per enclosure for its SEPs)
//   logical-drive reads        (1 + C) x N each (every cage repeats the
//                                       controller's logical-drive scan)
//   special inquiry            2T      (drive and tape discovery)
//   IDENTIFY PHYSICAL DRIVE    T + (D + T) + S + S1 + (E - 1) x S
//                                      (tapes, phys, the controller's SEP
//                                       walk, box 0's listed SEP, the other
//                                       boxes' walks by box)
//   subsystem, parameters, sensors: 1 each.
// The repeats are the operations' own; any other repeat is a defect.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhy.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPorts.h"
#include "velkor/tavor/storage/operations/discover/DiscoverRemoteVolumes.h"
#include "velkor/tavor/storage/operations/discover/DiscoverSEP.h"
#include "velkor/tavor/storage/operations/discover/DiscoverSensors.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTapeDrive.h"
#include "velkor/tavor/storage/schema/DriveCage.h"

namespace caged_pass_cost {

using discover_fixture::controller;
using discover_fixture::lun;
using discover_fixture::lunOfType;
using discover_fixture::Tree;

constexpr unsigned kCages = 8, kDrives = 64, kLogical = 8, kTapes = 2, kSeps = 2;

// Children stay although no operation reports the cages (their own
// discovery is another subsystem's).
struct KeepChildren : Core::Device::ReenumeratePredicate {
  bool canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device>) const override { return false; }
};

TEST(CagedPassCost, SixtyFourDrivesEightCages) {
  discover_fixture::useOperations<Operations::DiscoverPorts, Operations::DiscoverSensors,
                                  Operations::DiscoverStorageEnclosure, Operations::DiscoverPhysicalDrive,
                                  Operations::DiscoverTapeDrive, Operations::DiscoverRemoteVolumes,
                                  Operations::DiscoverSEP>();
  discover_fixture::useOperationsOn<Schema::StorageEnclosure, Operations::DiscoverSEP>();
  discover_fixture::useOperationsOn<Schema::DriveCage, Operations::DiscoverPhysicalDrive,
                                    Operations::DiscoverTapeDrive>();
  discover_fixture::useOperationsOn<Schema::PhysicalDrive, Operations::DiscoverPhy>();
  discover_fixture::useOperationsOn<Schema::TapeDrive, Operations::DiscoverPhy>();

  std::string drives, logical, boxes;
  std::vector<std::string> luns;
  for (unsigned n = 0; n < kDrives; ++n) {
    drives += std::string(n ? ", " : "") + R"({"index": )" + std::to_string(n) +
              R"(, "phys": [{"attachedType": 5, "negotiated": 11, "physical": 11, "maximum": 11}]})";
    luns.push_back(lun(n));
  }
  for (unsigned t = 0; t < kTapes; ++t) {
    drives += R"(, {"index": )" + std::to_string(kDrives + t) + R"(, "nonDisk": true, "deviceType": 1})";
    luns.push_back(lun(kDrives + t, true));
  }
  drives += R"(, {"index": 66, "nonDisk": true, "product": "OTHER SEP"},
               {"index": 67, "nonDisk": true, "boxIndex": 0, "product": "OTHER SEP"})";
  luns.push_back(lunOfType(66, 6));
  luns.push_back(lunOfType(67, 6));
  for (unsigned b = 0; b < kCages; ++b) {
    std::string bus;
    for (unsigned k = 0; k < 8; ++k) bus += (k ? ", " : "") + std::to_string(8 * b + k);
    boxes += std::string(b ? ", " : "") + R"({"box": )" + std::to_string(b) + R"(, "bays": 8, "serial": "SN)" +
             std::to_string(b) + R"(", "bus": [)" + bus + "]" + (b == 0 ? R"(, "seps": [67])" : "") + "}";
    logical += std::string(b ? ", " : "") + R"({"number": )" + std::to_string(b) + R"(, "data": [)" + bus + "]}";
  }
  const std::string storage = R"({"internalConnectors": [{"name": "1I"}, {"name": "2I"}], "sensors": [{}, {}, {}],
    "drives": [)" + drives + R"(], "boxes": [)" + boxes + R"(], "logicalDrives": [)" + logical + "]}";
  testsupport::BmicMachine m(testsupport::machineWith({controller(luns, storage)}));
  Tree tree(64, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
  tree.controller->Receive(Core::Attribute("ATTR_NAME_BMIC_SENSOR_SUPPORTED",
                                           Core::AttributeValue("ATTR_VALUE_BMIC_SENSOR_SUPPORTED_TRUE")));
  const KeepChildren keep;
  tree.controller->Reenumerate(keep);
  // A cage below each enclosure, holding its box's drives, as the cage
  // discovery leaves them.
  unsigned cages = 0;
  for (Core::Device* enclosure : tree.children()) {
    if (enclosure->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE") continue;
    const unsigned b = Common::toByte(enclosure->getValueFor("ATTR_NAME_BOX_INDEX"));
    DriveMap installed;
    installed.length = 16;
    installed.bits.assign(16, 0);
    for (unsigned k = 0; k < 8; ++k) installed.set(8 * b + k);
    enclosure->receive(Common::shared_ptr<Core::Device>(
        new Schema::DriveCage(static_cast<uint8_t>(b), 0, "1I", installed)));
    ++cages;
  }
  ASSERT_EQ(cages, kCages);
  tree.controller->Reenumerate(keep);

  // What the Parts imply for this controller.
  const int C = kCages, P = kCages, E = kCages, N = kLogical, D = kDrives, T = kTapes, S = kSeps;
  const std::map<int, int> implied{
      {0x11, 4 + 2 * C},
      {0x65, 3 * P + E},
      {0x50, (1 + C) * N},
      {0x12, (1 + C) * N},
      {0x92, 2 * T},
      {0x15, T + (D + T) + S + 1 + (E - 1) * S},
      {0x66, 1},
      {0x64, 1},
      {0x78, 1},
  };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    m.firmware().clearLog();
    for (const auto& r : tree.controller->Reenumerate(keep))
      EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
    std::map<int, int> counts;
    for (const auto& frame : m.firmware().log())
      if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26) ++counts[frame.cdb[6]];
    EXPECT_EQ(counts, implied);
  }
  discover_fixture::useOperations<>();
  discover_fixture::useOperationsOn<Schema::DriveCage>();
}

}  // namespace caged_pass_cost
