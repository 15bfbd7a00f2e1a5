// The BMIC commands one re-enumeration of a controller costs with the
// controller's discover operations in their registration order. The
// repeats pinned here are the operations' own: each operation reads
// IDENTIFY CONTROLLER, and both the physical-drive and the tape discovery
// ask the special inquiry of every tape-class device.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPorts.h"
#include "velkor/tavor/storage/operations/discover/DiscoverRemoteVolumes.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTapeDrive.h"

namespace pass_cost {

using discover_fixture::controller;
using discover_fixture::lun;
using discover_fixture::Tree;

TEST(PassCost, SixtyFourDrivesEightLogicalDrivesTwoTapes) {
  discover_fixture::useOperations<Operations::DiscoverPorts, Operations::DiscoverPhysicalDrive,
                                  Operations::DiscoverTapeDrive, Operations::DiscoverRemoteVolumes>();
  std::string drives, logical;
  std::vector<std::string> luns;
  for (unsigned n = 0; n < 64; ++n) {
    drives += (n ? ", " : "") + std::string(R"({"index": )") + std::to_string(n) + "}";
    luns.push_back(lun(n));
  }
  drives += R"(, {"index": 64, "nonDisk": true, "deviceType": 1}, {"index": 65, "nonDisk": true, "deviceType": 1})";
  luns.push_back(lun(64, true));
  luns.push_back(lun(65, true));
  for (unsigned i = 0; i < 8; ++i) {
    std::string members;
    for (unsigned k = 0; k < 8; ++k) members += (k ? ", " : "") + std::to_string(8 * i + k);
    logical += (i ? ", " : "") + std::string(R"({"number": )") + std::to_string(i) + R"(, "data": [)" + members + "]}";
  }
  const std::string storage = R"({"internalConnectors": [{"name": "1I"}, {"name": "2I"}], "drives": [)" + drives +
                              R"(], "logicalDrives": [)" + logical + "]}";
  testsupport::BmicMachine m(testsupport::machineWith({controller(luns, storage)}));
  Tree tree(64, 128);
  tree.reenumerate();
  ASSERT_EQ(tree.children().size(), 2u + 64u + 2u);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    m.firmware().clearLog();
    tree.reenumerate();
    std::map<int, int> counts;
    for (const auto& frame : m.firmware().log())
      if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26) ++counts[frame.cdb[6]];
    EXPECT_EQ(counts, (std::map<int, int>{{0x11, 3}, {0x12, 8}, {0x15, 2}, {0x50, 8}, {0x64, 1}, {0x66, 1}, {0x92, 4}}));
  }
}

}  // namespace pass_cost
