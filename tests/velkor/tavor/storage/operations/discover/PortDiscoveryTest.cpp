// A controller's connectors as ports, against the emulated controller's
// subsystem information and controller parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPorts.h"

namespace port_discovery {

using discover_fixture::controller;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {
    "ATTR_NAME_PORT_ID", "ATTR_NAME_PORT_NAME", "ATTR_NAME_PORT_LOCATION", "ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT",
    "ATTR_NAME_SAS_ADDRESS", "ATTR_NAME_PORT_CONNECTION_NUMBER", "ATTR_NAME_PORT_MODE",
    "ATTR_NAME_PENDING_PORT_MODE", "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "ATTR_NAME_PORT_HAS_ONE_MODE",
    "ATTR_NAME_PORT_MODE_CHANGED", "ATTR_NAME_PORT_IS_BOOT_CONNECTOR", "ATTR_NAME_MANAGED_CABLE_CONNECTED",
    "ATTR_NAME_MANAGED_CABLE_NON_OSTREL_CABLE_CONNECTED", "ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS",
    "ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR", "ATTR_NAME_MANAGED_CABLE_FW_DISABLED",
    "ATTR_NAME_MANAGED_CABLE_LENGTH", "ATTR_NAME_MANAGED_CABLE_SERIALNO", "ATTR_NAME_MANAGED_CABLE_PARTNO",
    "ATTR_NAME_MANAGED_CABLE_REVISION"};

// Three internal connectors, the first two named against their order, the
// third without a name; one external connector with a long name and a cable.
std::string connectors(const std::string& cable = R"("cableState": 9, "cablePart": " PN-77 ", "cableRevision": "B1")",
                       const std::string& extra = "") {
  return R"({"internalConnectors": [
      {"name": "2I", "longName": "CN2", "sas": "5000000000000A00", "connection": 0, "mode": 0, "pendingMode": 1,
       "modeSupport": 3, "rateLimit": 10},
      {"name": "1I", "sas": "5000000000000A01", "connection": 1, "mode": 5, "pendingMode": 200, "modeSupport": 128,
       "rateLimit": 7},
      {"longName": "        ", "connection": 20, "mode": 2, "modeSupport": 0, "rateLimit": 12}],
    "externalConnectors": [
      {"longName": " CN-EXT ", "sas": "5000ABCDEF012345", "connection": 3, "mode": 1, "pendingMode": 0,
       "modeSupport": 3, "rateLimit": 11, "boot": true, "cableLength": 2, )" +
         cable + "}]" + extra + "}";
}

void supportEverything(Tree& tree) {
  for (const char* flag : {"LONG_CONNECTOR_NAMES_SUPPORTED", "CONTROLLER_PORT_RATE_LIMIT_SUPPORTED",
                           "HBA_MIXED_MODE_SUPPORTED"})
    tree.controller->Receive(Core::Attribute(std::string("ATTR_NAME_") + flag,
                                             Core::AttributeValue(std::string("ATTR_VALUE_") + flag + "_TRUE")));
}

class PortDiscovery : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<Operations::DiscoverPorts>(); }
};

TEST_F(PortDiscovery, PortsWithEveryFeatureSupported) {
  BmicMachine m(testsupport::machineWith({controller({}, connectors())}));
  Tree tree(64, 128);
  supportEverything(tree);
  tree.reenumerate();
  EXPECT_EQ(tree.text(kShown), testsupport::golden("ports-supported.txt"));
  const auto first = tree.children();
  tree.reenumerate();
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("ports-supported.txt"));
}

// Flags absent, or with a value other than their own TRUE text, count as
// not supported.
TEST_F(PortDiscovery, PortsWithoutTheControllerFeatures) {
  BmicMachine m(testsupport::machineWith({controller({}, connectors())}));
  Tree tree(64, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", Core::AttributeValue("TRUE")));
  tree.reenumerate();
  EXPECT_EQ(tree.text(kShown), testsupport::golden("ports-plain.txt"));
}

// A cable whose state changes loses what no longer applies; a structure
// that ends before the cable records gives no cable attributes.
TEST_F(PortDiscovery, CableAttributesFollowTheCable) {
  std::unique_ptr<Tree> tree;
  {
    BmicMachine m(testsupport::machineWith({controller({}, connectors())}));
    tree = std::make_unique<Tree>(64, 128);
    tree->reenumerate();
  }
  const auto first = tree->children();
  const Core::Device* external = first.back();
  ASSERT_EQ(external->getValueFor("ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS"),
            "ATTR_VALUE_MANAGED_CABLE_HAS_LINK_FAULTS_TRUE");
  {
    BmicMachine m(testsupport::machineWith({controller({}, connectors(R"("cableState": 8)"))}));
    tree->reenumerate();
  }
  EXPECT_EQ(tree->children(), first);
  EXPECT_EQ(external->getValueFor("ATTR_NAME_MANAGED_CABLE_CONNECTED"), "ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE");
  for (const char* gone : {"ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS", "ATTR_NAME_MANAGED_CABLE_LENGTH",
                           "ATTR_NAME_MANAGED_CABLE_PARTNO", "ATTR_NAME_MANAGED_CABLE_REVISION"})
    EXPECT_FALSE(external->hasAttribute(gone)) << gone;
  {
    BmicMachine m(testsupport::machineWith({controller({}, connectors(R"("cableState": 9)", R"(, "subsystemLength": 1260)"))}));
    tree->reenumerate();
  }
  EXPECT_FALSE(external->hasAttribute("ATTR_NAME_MANAGED_CABLE_CONNECTED"));
}

// A failed subsystem or parameter read is reported and keeps the ports.
TEST_F(PortDiscovery, AFailedReadKeepsThePorts) {
  for (const char* command : {"bmic read 0x66", "bmic read 0x64", "bmic read 0x11"}) {
    SCOPED_TRACE(command);
    std::string description = testsupport::machineWith({controller({}, connectors())});
    description.insert(description.size() - 1,
                       std::string(R"(, "faults": [{"family": "bmic", "command": ")") + command +
                           R"(", "from": 2, "count": "always", "status": 336896, "level": "command"}])");
    BmicMachine m(description);
    Tree tree(64, 128);
    tree.reenumerate();
    const auto first = tree.children();
    ASSERT_EQ(first.size(), 4u);
    bool failed = false;
    for (const auto& r : tree.reenumerate())
      if (r.getValueFor("ATTR_NAME_OPERATION_NAME") == "OPERATION_DISCOVER_PORTS") failed = !r;
    EXPECT_TRUE(failed);
    EXPECT_EQ(tree.children(), first);
  }
}

TEST_F(PortDiscovery, NoConnectorsNoPorts) {
  BmicMachine m(testsupport::machineWith({controller({}, R"({"physicalUnits": 128})")}));
  Tree tree(64, 128);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.text(kShown), "");
}

TEST(PortRateLimit, Codes) {
  const std::pair<uint8_t, const char*> cases[] = {
      {7, "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_DISABLE"}, {8, "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_1GB"},
      {10, "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_6GB"},    {12, "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_24GB"},
      {13, "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_DISABLE"}, {0, "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_DISABLE"}};
  for (const auto& [code, text] : cases) EXPECT_EQ(Operations::DiscoverPorts::ConvertPhyLimit(code), text);
}

}  // namespace port_discovery
