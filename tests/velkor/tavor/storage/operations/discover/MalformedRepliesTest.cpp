// Firmware answers whose counts, indexes and offsets reach past their
// arrays: the operation reads nothing outside the answer (the tests run
// under AddressSanitizer) and reports only what lies inside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhy.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPorts.h"
#include "velkor/tavor/storage/operations/discover/DiscoverSEP.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTapeDrive.h"

namespace malformed_replies {

using discover_fixture::lun;
using discover_fixture::Tree;

// A kept record of `size` zero bytes with the given bytes set.
std::string record(std::size_t size, const std::map<std::size_t, int>& bytes) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    char pair[4];
    auto it = bytes.find(i);
    std::snprintf(pair, sizeof pair, i ? " %02X" : "%02X", it == bytes.end() ? 0 : it->second);
    text += pair;
  }
  return text;
}

// A controller answering from kept records only (no storage description).
std::string machine(const std::vector<std::string>& luns, const std::map<std::string, std::string>& records) {
  std::string d = R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0", "vendor": "0x1e7a",
    "device": "0x0291", "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3, "drives": [)";
  for (std::size_t i = 0; i < luns.size(); ++i) d += (i ? ", " : "") + luns[i];
  d += R"(], "records": {)";
  bool first = true;
  for (const auto& [opcode, bytes] : records) {
    d += (first ? "\"" : ", \"") + opcode + "\": \"" + bytes + "\"";
    first = false;
  }
  return testsupport::machineWith({d + "}}"});
}

TEST(MalformedReplies, PhysicalDriveMapsPastTheAnswer) {
  discover_fixture::useOperations<Operations::DiscoverPhysicalDrive>();
  // 256 units: the present and non-disk maps are behind offsets 0xFFF0 and
  // 1000 (1000 + 32 > 1024).
  testsupport::BmicMachine m(machine({lun(3)}, {{"0x11", record(1024, {{162, 0xF0}, {163, 0xFF}, {166, 0xE8}, {167, 0x03}})}}));
  Tree tree(64, 256);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.text({}), "");
}

TEST(MalformedReplies, ConnectorCountsPastTheirArrays) {
  discover_fixture::useOperations<Operations::DiscoverPorts>();
  // 200 internal and 255 external connectors, connection numbers of 200.
  std::map<std::size_t, int> subsystem{{492, 200}, {493, 255}, {704, 0x00}, {705, 0x08}};
  for (std::size_t k = 0; k < 8; ++k) {
    subsystem[708 + 32 * k + 8] = 200;
    subsystem[964 + 32 * k + 8] = 200;
  }
  testsupport::BmicMachine m(machine({}, {{"0x11", record(1024, {})}, {"0x66", record(2048, subsystem)},
                                          {"0x64", record(512, {})}}));
  Tree tree(64, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED",
                                           Core::AttributeValue("ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE")));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  // Eight of each kind; the external ones numbered from the reported
  // internal count; no pending mode for connection numbers past 15.
  const auto ports = tree.children();
  ASSERT_EQ(ports.size(), 16u);
  EXPECT_EQ(ports.back()->getValueFor("ATTR_NAME_PORT_ID"), "207");
  for (const Core::Device* port : ports)
    EXPECT_EQ(port->getValueFor("ATTR_NAME_PENDING_PORT_MODE"), "ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN");
}

TEST(MalformedReplies, TapeActivePathPastThePathArrays) {
  discover_fixture::useOperations<Operations::DiscoverTapeDrive>();
  testsupport::BmicMachine m(machine(
      {lun(10, true)},
      {{"0x11", record(1024, {})},
       {"0x92", record(802, {{280, 1}})},
       {"0x15", record(3072, {{112, 'P'}, {113, '1'}, {1736, 0xFF}, {1738, 200}})}}));
  Tree tree(64, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED",
                                           Core::AttributeValue("ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE")));
  tree.controller->Receive(Core::Attribute("ATTR_NAME_MULTI_PATH_SUPPORTED",
                                           Core::AttributeValue("ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE")));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.text({"ATTR_NAME_PORT", "ATTR_NAME_MULTI_DOMAIN_STATUS"}),
            "AC:K1,TD:10 ATTR_NAME_PORT=P1 ATTR_NAME_MULTI_DOMAIN_STATUS=ATTR_VALUE_MULTI_DOMAIN_STATUS_OK\n");
}

TEST(MalformedReplies, PhyCountPastThePhyArrays) {
  discover_fixture::useOperations<Operations::DiscoverPhysicalDrive>();
  discover_fixture::useOperationsOn<Schema::PhysicalDrive, Operations::DiscoverPhy>();
  // Drive 3 present and unassigned; its status reports 65535 phys.
  testsupport::BmicMachine m(machine({lun(3)}, {{"0x11", record(1024, {{54, 0x08}})},
                                                {"0x15", record(3072, {{194, 0xFF}, {195, 0xFF}})}}));
  Tree tree(64, 128);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  ASSERT_EQ(tree.children().size(), 1u);
  Core::Device* drive = tree.children().front();
  std::size_t phys = 0;
  std::string last;
  for (auto it = drive->beginChild(); it != drive->endChild(); ++it, ++phys)
    last = (*it)->getValueFor("ATTR_NAME_UNIQUE_ID");
  EXPECT_EQ(phys, 256u);
  EXPECT_EQ(last, "AC:K1,PD:3,PY:255");
  discover_fixture::useOperations<>();
}

// A box whose active path, SEP count and fixed length reach past their
// tables: the enclosure is made from what lies inside, the SEPs are chosen
// by their box, and a SEP's own active path past its tables gives no path.
TEST(MalformedReplies, BoxAndSepPathsAndCountsPastTheirTables) {
  discover_fixture::useOperations<Operations::DiscoverStorageEnclosure, Operations::DiscoverSEP>();
  discover_fixture::useOperationsOn<Schema::StorageEnclosure, Operations::DiscoverSEP>();
  std::map<std::size_t, int> box{{36, 1}, {105, 0}, {268, 'S'}, {269, 'N'}, {214, 'P'}, {215, '1'},
                                 {324, 200}, {423, 0xFF}, {425, 200}, {482, 0xFF}, {483, 0xFF}, {1274, 0xFF},
                                 {1275, 0xFF}};
  for (std::size_t k = 0; k < 16; ++k) box[341 + 2 * k] = 12;  // every listed number: SEP 12
  testsupport::BmicMachine m(machine(
      {discover_fixture::lunOfType(12, 6)},
      {{"0x11", record(1024, {{160, 1}})},
       {"0x65", record(1536, box)},
       {"0x15", record(3072, {{1220, 0}, {112, 'Q'}, {113, '2'}, {1736, 0xFF}, {1738, 250}})}}));
  Tree tree(64, 128);
  for (const char* flag : {"LONG_CONNECTOR_NAMES_SUPPORTED", "MULTI_PATH_SUPPORTED", "DUAL_DOMAIN_ENABLED"})
    tree.controller->Receive(Core::Attribute(std::string("ATTR_NAME_") + flag,
                                             Core::AttributeValue(std::string("ATTR_VALUE_") + flag + "_TRUE")));
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
  EXPECT_EQ(tree.text({"ATTR_NAME_PORT", "ATTR_NAME_ACTIVE_PATH_PORT"}),
            "AC:K1,SE:SN|0|0 ATTR_NAME_PORT=P1\nAC:K1,S:12 ATTR_NAME_PORT=Q2\n");
  discover_fixture::useOperations<>();
}

}  // namespace malformed_replies
