// Tape drives of a controller: which tape-class devices become tape drives,
// and what each carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTapeDrive.h"

namespace tape_drive_discovery {

using discover_fixture::controller;
using discover_fixture::lun;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {
    "ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_BAY", "ATTR_NAME_WWID",
    "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_VENDOR_ID", "ATTR_NAME_REVISION_LEVEL", "ATTR_NAME_FERROW_PRODUCT_ID",
    "ATTR_NAME_FERROW_VENDOR_ID", "ATTR_NAME_FERROW_REVISION_LEVEL", "ATTR_NAME_SERIAL_NUMBER",
    "ATTR_NAME_TBDR_MODE", "ATTR_NAME_STATUS", "ATTR_NAME_MULTI_DOMAIN_STATUS"};

// Tape 10 with TBDR enabled; 11 a zoned disk; 12 a write-once device with
// two paths, the second failed; 13 an optical device on box 1's bus; 14
// answers as a disk; 15 a tape (81h) whose identify fails.
std::string storage() {
  return R"({"drives": [
      {"index": 10, "nonDisk": true, "deviceType": 1, "peripheralType": 5, "vendor": "FERROW", "product": "TAPE LTO",
       "revision": "A1", "signature": "DR-", "serial": "TP10", "pageVendor": "FERROW", "pageProduct": "LTO-9",
       "pageRevision": "B2", "port": "1E", "box": 2, "bay": 3, "wwid": "50014380AABBCC10"},
      {"index": 11, "nonDisk": true, "deviceType": 20},
      {"index": 12, "nonDisk": true, "deviceType": 4, "vendor": "OSTREL", "product": "WORM", "signature": "DR-",
       "port": "??", "box": 255, "bay": 0, "pathPresent": 3, "pathFailure": 2, "activePath": 0,
       "paths": [{"port": "1E", "box": 2, "connector": " CN0\u0000"}, {"port": "2E", "box": 3}]},
      {"index": 13, "nonDisk": true, "deviceType": 7},
      {"index": 14, "nonDisk": true, "deviceType": 0}],
    "boxes": [{"box": 1, "bays": 4, "bus": [13]}]})";
}

std::vector<std::string> luns() {
  std::vector<std::string> out;
  for (unsigned n : {10u, 11u, 12u, 13u, 14u}) out.push_back(lun(n, true));
  return out;
}

class TapeDriveDiscovery : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<Operations::DiscoverTapeDrive>(); }
};

TEST_F(TapeDriveDiscovery, TapeDrivesWithTheirPlacesPathsAndModes) {
  BmicMachine m(testsupport::machineWith({controller(luns(), storage())}));
  Tree tree(64, 128);
  for (const char* flag : {"LONG_CONNECTOR_NAMES_SUPPORTED", "MULTI_PATH_SUPPORTED"})
    tree.controller->Receive(Core::Attribute(std::string("ATTR_NAME_") + flag,
                                             Core::AttributeValue(std::string("ATTR_VALUE_") + flag + "_TRUE")));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("tape-drives.txt"));
  const auto first = tree.children();
  tree.reenumerate();
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("tape-drives.txt"));

  // Tape 12's paths, in path order: port, box, the drive's bay, status and
  // whether the path is the active one.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_FALSE(first[0]->hasAttribute("ATTR_NAME_MULTI_DOMAIN_PATHS"));
  const auto paths = first[1]->getPublicValueFor("ATTR_NAME_MULTI_DOMAIN_PATHS").value().value<Common::list<Core::AttributeValue>>();
  std::vector<std::string> seen;
  for (const Core::AttributeValue& path : paths) {
    const auto record = path.value().value<Common::map<std::string, Core::AttributeValue>>();
    std::string line;
    for (const char* name : {"ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_BAY", "ATTR_NAME_MULTI_DOMAIN_STATUS",
                             "ATTR_NAME_IS_PATH_ACTIVE"}) {
      auto it = record.find(name);
      line += (it == record.end() ? std::string("-") : it->second.text()) + " ";
    }
    seen.push_back(line);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "1E 2 0 ATTR_VALUE_MULTI_DOMAIN_STATUS_OK ATTR_VALUE_IS_PATH_ACTIVE_TRUE ",
                      "2E 3 0 ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE ATTR_VALUE_IS_PATH_ACTIVE_FALSE "}));
}

TEST_F(TapeDriveDiscovery, WithoutMultiPathSupportOnlyTheStatus) {
  BmicMachine m(testsupport::machineWith({controller({lun(12, true)}, storage())}));
  Tree tree(64, 128);
  tree.reenumerate();
  EXPECT_EQ(tree.text({"ATTR_NAME_PORT", "ATTR_NAME_MULTI_DOMAIN_PATHS", "ATTR_NAME_MULTI_DOMAIN_STATUS"}),
            "AC:K1,TD:12 ATTR_NAME_PORT=ATTR_VALUE_PORT_UNKNOWN "
            "ATTR_NAME_MULTI_DOMAIN_STATUS=ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE\n");
}

// A tape with one path keeps its one-record path list.
TEST_F(TapeDriveDiscovery, OnePathIsAPathList) {
  BmicMachine m(testsupport::machineWith({controller(
      {lun(20, true)}, R"({"drives": [{"index": 20, "nonDisk": true, "deviceType": 1, "pathPresent": 1,
                          "paths": [{"port": "3E", "box": 7}]}]})")}));
  Tree tree(64, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_MULTI_PATH_SUPPORTED",
                                           Core::AttributeValue("ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE")));
  tree.reenumerate();
  ASSERT_EQ(tree.children().size(), 1u);
  const Core::Device* tape = tree.children().front();
  ASSERT_TRUE(tape->hasAttribute("ATTR_NAME_MULTI_DOMAIN_PATHS"));
  const auto paths =
      tape->getPublicValueFor("ATTR_NAME_MULTI_DOMAIN_PATHS").value().value<Common::list<Core::AttributeValue>>();
  ASSERT_EQ(paths.size(), 1u);
  const auto record = paths.front().value().value<Common::map<std::string, Core::AttributeValue>>();
  EXPECT_EQ(record.find("ATTR_NAME_PORT")->second.text(), "3E");
  EXPECT_EQ(record.find("ATTR_NAME_BOX")->second.text(), "7");
}

// A tape whose IDENTIFY PHYSICAL DRIVE fails is still a tape drive, with
// its place unknown rather than box 0, bay 0.
TEST_F(TapeDriveDiscovery, IdentifyFailureGivesAnUnknownPlace) {
  std::string description = testsupport::machineWith({controller({lun(10, true)}, storage())});
  description.insert(description.size() - 1,
                     R"(, "faults": [{"family": "bmic", "command": "bmic read 0x15", "count": "always",
                         "status": 336896, "level": "command"}])");
  BmicMachine m(description);
  Tree tree(64, 128);
  tree.reenumerate();
  EXPECT_EQ(tree.text({"ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_BAY", "ATTR_NAME_WWID", "ATTR_NAME_SERIAL_NUMBER"}),
            "AC:K1,TD:10 ATTR_NAME_BOX=ATTR_VALUE_BOX_UNKNOWN ATTR_NAME_BAY=ATTR_VALUE_BAY_UNKNOWN "
            "ATTR_NAME_SERIAL_NUMBER=TP10\n");
}

TEST_F(TapeDriveDiscovery, AFailedIdentifyControllerKeepsTheTapes) {
  std::string description = testsupport::machineWith({controller(luns(), storage())});
  description.insert(description.size() - 1,
                     R"(, "faults": [{"family": "bmic", "command": "bmic read 0x11", "from": 2, "count": "always",
                         "status": 336896, "level": "command"}])");
  BmicMachine m(description);
  Tree tree(64, 128);
  tree.reenumerate();
  const auto first = tree.children();
  ASSERT_EQ(first.size(), 2u);
  bool failed = false;
  for (const auto& r : tree.reenumerate())
    if (r.getValueFor("ATTR_NAME_OPERATION_NAME") == "OPERATION_DISCOVER_TAPE_DRIVES") failed = !r;
  EXPECT_TRUE(failed);
  EXPECT_EQ(tree.children(), first);
}

}  // namespace tape_drive_discovery
