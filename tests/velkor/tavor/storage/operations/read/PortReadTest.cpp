// The port read on an emulated controller: the commands it sends, the port
// attributes from the connector tables, and the backplane discovery
// protocols with the controller's reboot flag.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPorts.h"
#include "velkor/tavor/storage/operations/read/ReadPortInfo.h"

namespace port_read {

using discover_fixture::Tree;
using testsupport::BmicMachine;

// SENSE FEATURE with page 0Eh/07h: allowed protocols per connection number.
std::string featurePages(const std::vector<uint8_t>& allowed) {
  std::vector<uint8_t> b(512, 0);
  b[2] = 4 + 4 + 18;  // the page area with its header
  b[4] = 0x0E;
  b[5] = 0x07;
  b[6] = 18;
  for (std::size_t n = 0; n < allowed.size(); ++n) b[8 + n] = allowed[n];
  std::string hex;
  for (uint8_t v : b) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", v);
    hex += pair;
  }
  return hex;
}

// Two internal connectors, two external ones (the second with a managed
// cable), the protocols of connection numbers 0-3.
std::string machineWith(const std::string& bp, const std::string& pages = featurePages({1, 2, 4, 5})) {
  const std::string storage = R"({"subsystemLength": 2048,
    "internalConnectors": [
      {"name": "1I", "sas": "500123456789AB00", "connection": 0, "mode": 0, "pendingMode": 1, "modeSupport": 3,
       "rateLimit": 10},
      {"name": "2I", "sas": "500123456789AB01", "connection": 1, "mode": 5, "pendingMode": 7, "modeSupport": 128}],
    "externalConnectors": [
      {"name": "3E", "sas": "500123456789AB02", "connection": 2},
      {"name": "4E", "sas": "500123456789ABCD", "connection": 3, "mode": 1, "pendingMode": 1, "modeSupport": 7,
       "boot": true, "rateLimit": 11, "cableState": 196621, "cablePart": " PN-1 ", "cableRevision": "A1",
       "cableSerial": "CAB1", "cableLength": 2}])" + bp + "}";
  return testsupport::machineWith({discover_fixture::controller({}, storage, R"(, "records": {"0x61": ")" + pages + R"("})")});
}

void setTrue(Core::Device& d, const std::string& stem) {
  d.Receive(Core::Attribute("ATTR_NAME_" + stem, "ATTR_VALUE_" + stem + "_TRUE"));
}

// A port below the controller as port discovery leaves it.
Common::shared_ptr<Core::Device> portOf(Tree& tree, unsigned number, bool internal, int connection) {
  Common::shared_ptr<Core::Device> port(new Schema::Port("h", static_cast<uint16_t>(number)));
  port->Receive(Core::Attribute("ATTR_NAME_PORT_ID", std::to_string(number)));
  port->Receive(Core::Attribute("ATTR_NAME_PORT_LOCATION", internal ? "ATTR_VALUE_PORT_LOCATION_INTERNAL"
                                                                     : "ATTR_VALUE_PORT_LOCATION_EXTERNAL"));
  if (connection >= 0) port->Receive(Core::Attribute("ATTR_NAME_PORT_CONNECTION_NUMBER", std::to_string(connection)));
  tree.controller->receive(port);
  return port;
}

Core::OperationReturn read(const Common::shared_ptr<Core::Device>& port) {
  return port->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadPortInfo));
}

std::string shown(const Core::Device& d, const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names)
    if (d.hasAttribute(n)) out += n.substr(10) + "=" + d.getValueFor(n) + "\n";
  return out;
}

const std::vector<std::string> kPortNames = {
    "ATTR_NAME_SAS_ADDRESS", "ATTR_NAME_PORT_CONNECTION_NUMBER", "ATTR_NAME_PORT_MODE", "ATTR_NAME_PENDING_PORT_MODE",
    "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "ATTR_NAME_PORT_HAS_ONE_MODE", "ATTR_NAME_PORT_MODE_CHANGED",
    "ATTR_NAME_PORT_IS_BOOT_CONNECTOR", "ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT", "ATTR_NAME_MANAGED_CABLE_CONNECTED",
    "ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS", "ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR",
    "ATTR_NAME_MANAGED_CABLE_LENGTH", "ATTR_NAME_MANAGED_CABLE_SERIALNO", "ATTR_NAME_MANAGED_CABLE_REVISION",
    "ATTR_NAME_MANAGED_CABLE_PARTNO"};
const std::vector<std::string> kProtocolNames = {
    "ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL", "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL",
    "ATTR_NAME_BP_DEFAULT_DISCOVERY_PROTOCOL", "ATTR_NAME_BP_FOUND_CONNECTOR_PROTOCOL",
    "ATTR_NAME_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED", "ATTR_NAME_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED",
    "ATTR_NAME_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED"};
constexpr const char* kReboot = "ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL";

std::vector<std::vector<uint8_t>> bmicFrames(BmicMachine& m) {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26) out.push_back(frame.cdb);
  return out;
}

class PortRead : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<>(); }
};

// An internal port without mixed mode: its address, its number as the
// connection number (in place of what it had), the rate limit; then the
// protocols of that connection number.
TEST_F(PortRead, InternalPortAndTheCommandsItSends) {
  BmicMachine m(machineWith(R"(, "bpProtocols": [{"current": 2, "nextReboot": 2, "defaults": 0, "found": 6},
                                                  {"current": 1}])",
                            featurePages({5, 2})));
  Tree tree(64, 128);
  setTrue(*tree.controller, "CONTROLLER_PORT_RATE_LIMIT_SUPPORTED");
  setTrue(*tree.controller, "CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT");
  auto port = portOf(tree, 0, true, 3);
  const auto before = bmicFrames(m).size();
  EXPECT_TRUE(read(port));
  EXPECT_EQ(shown(*port, kPortNames),
            "SAS_ADDRESS=500123456789AB00\nPORT_CONNECTION_NUMBER=0\n"
            "PORT_PHY_RATE_MAX_LIMIT=ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_6GB\n");
  EXPECT_EQ(shown(*port, kProtocolNames),
            "BP_CURRENT_DISCOVERY_PROTOCOL=ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_SGPIO\n"
            "BP_NEXT_REBOOT_DISCOVERY_PROTOCOL=ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_SGPIO\n"
            "BP_DEFAULT_DISCOVERY_PROTOCOL=ATTR_VALUE_BP_DEFAULT_DISCOVERY_PROTOCOL_AUTODETECT\n"
            "BP_FOUND_CONNECTOR_PROTOCOL=ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_I2C_OSTREL_UBM_BACKPLANE\n"
            "BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED=ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED_TRUE\n"
            "BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED=ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED_FALSE\n"
            "BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED=ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED_TRUE\n");
  EXPECT_FALSE(tree.controller->hasAttribute(kReboot));
  auto frames = bmicFrames(m);
  frames.erase(frames.begin(), frames.begin() + static_cast<long>(before));
  // Each learned length is asked once; 83h carries its sub-command in
  // byte 5, SENSE FEATURE FFFF0000h in bytes 2-5.
  const std::vector<std::vector<uint8_t>> expected = {
      {0x26, 0, 0, 0, 0, 0, 0x11, 0x04, 0x00, 0}, {0x26, 0, 0, 0, 0, 0, 0x66, 0x08, 0x00, 0},
      {0x26, 0, 0, 0, 0, 0, 0x64, 0x02, 0x00, 0}, {0x26, 0, 0, 0, 0, 0, 0x83, 0x00, 0x62, 0},
      {0x26, 0, 0, 0, 0, 1, 0x83, 0x00, 0x62, 0}, {0x26, 0, 0, 0, 0, 3, 0x83, 0x00, 0x62, 0},
      {0x26, 0, 0xFF, 0xFF, 0, 0, 0x61, 0x02, 0x00, 0}};
  EXPECT_EQ(frames, expected);
}

// An external port with mixed mode: entry 1 of the external tables, its
// cable; modes above 2 count as unknown; a one-mode support byte.
TEST_F(PortRead, ExternalPortWithMixedModeAndItsCable) {
  BmicMachine m(machineWith(""));
  Tree tree(64, 128);
  setTrue(*tree.controller, "HBA_MIXED_MODE_SUPPORTED");
  auto external = portOf(tree, 3, false, -1);
  EXPECT_TRUE(read(external));
  EXPECT_EQ(shown(*external, kPortNames),
            "SAS_ADDRESS=500123456789ABCD\nPORT_CONNECTION_NUMBER=3\nPORT_MODE=ATTR_VALUE_PORT_MODE_HBA\n"
            "PENDING_PORT_MODE=ATTR_VALUE_PENDING_PORT_MODE_HBA\nPORT_MODE_SUPPORT_BITMAP=7\n"
            "PORT_HAS_ONE_MODE=ATTR_VALUE_PORT_HAS_ONE_MODE_FALSE\nPORT_MODE_CHANGED=ATTR_VALUE_PORT_MODE_CHANGED_FALSE\n"
            "PORT_IS_BOOT_CONNECTOR=ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_TRUE\n"
            "MANAGED_CABLE_CONNECTED=ATTR_VALUE_MANAGED_CABLE_CONNECTED_TRUE\n"
            "MANAGED_CABLE_HAS_LINK_FAULTS=ATTR_VALUE_MANAGED_CABLE_HAS_LINK_FAULTS_TRUE\n"
            "MANAGED_CABLE_FW_COMMUNICATION_ERROR=ATTR_VALUE_MANAGED_CABLE_FW_COMMUNICATION_ERROR_TRUE\n"
            "MANAGED_CABLE_LENGTH=2\nMANAGED_CABLE_SERIALNO=CAB1\nMANAGED_CABLE_REVISION=A1\nMANAGED_CABLE_PARTNO=PN-1\n");
  auto internal = portOf(tree, 1, true, -1);
  read(internal);
  EXPECT_EQ(shown(*internal, kPortNames),
            "SAS_ADDRESS=500123456789AB01\nPORT_CONNECTION_NUMBER=1\nPORT_MODE=ATTR_VALUE_PORT_MODE_UNKNOWN\n"
            "PENDING_PORT_MODE=ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN\nPORT_MODE_SUPPORT_BITMAP=128\n"
            "PORT_HAS_ONE_MODE=ATTR_VALUE_PORT_HAS_ONE_MODE_TRUE\nPORT_MODE_CHANGED=ATTR_VALUE_PORT_MODE_CHANGED_FALSE\n"
            "PORT_IS_BOOT_CONNECTOR=ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_FALSE\n");
  // No backplane protocol support: no 83h.
  for (const auto& f : bmicFrames(m)) EXPECT_NE(f[6], 0x83);
}

// Port numbers without an entry in the tables publish nothing from them;
// the protocols are still read.
TEST_F(PortRead, PortNumbersOutsideTheTables) {
  BmicMachine m(machineWith(R"(, "bpProtocols": [{"current": 1, "nextReboot": 1}])"));
  Tree tree(64, 128);
  setTrue(*tree.controller, "CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT");
  for (const auto& [number, internal] : std::vector<std::pair<unsigned, bool>>{{9, true}, {1, false}, {12, false}}) {
    SCOPED_TRACE(number);
    auto port = portOf(tree, number, internal, 0);
    EXPECT_TRUE(read(port));
    EXPECT_EQ(shown(*port, {"ATTR_NAME_SAS_ADDRESS", "ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL"}),
              "BP_CURRENT_DISCOVERY_PROTOCOL=ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_UBM_SAS_SATA\n");
  }
}

TEST_F(PortRead, DiscoveryProtocolsAndTheRebootFlag) {
  struct Case {
    std::string bp;
    bool succeeds;
    bool reboot;
    const char* texts;  // current, next, default, found (tails)
  };
  const Case cases[] = {
      {R"({"current": 0, "nextReboot": 1, "defaults": 2, "found": 9}], "bpRefused": [)", true, true,
       "AUTODETECT UBM_SAS_SATA SGPIO MIXED"},
      {R"({"current": 7, "nextReboot": 9, "found": 10}], "bpRefused": [)", true, true, "UNKNOWN UNKNOWN AUTODETECT UNKNOWN"},
      // Next reboot unanswered: the read fails, defaults are not asked, and
      // no reboot is claimed from a protocol that was not read.
      {R"({"current": 2, "found": 1}], "bpRefused": [1)", false, false, "SGPIO UNKNOWN UNKNOWN DIRECT_SGPIO"},
      {R"({"current": 2, "nextReboot": 1}], "bpRefused": [0)", false, false, "UNKNOWN UNKNOWN UNKNOWN UNKNOWN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts);
    BmicMachine m(machineWith(R"(, "bpProtocols": [)" + c.bp + "]"));
    Tree tree(64, 128);
    setTrue(*tree.controller, "CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT");
    auto port = portOf(tree, 0, true, 0);
    EXPECT_EQ(static_cast<bool>(read(port)), c.succeeds);
    EXPECT_EQ(tree.controller->hasAttribute(kReboot), c.reboot);
    if (c.reboot)
      EXPECT_EQ(tree.controller->getValueFor(kReboot),
                "ATTR_VALUE_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL_TRUE");
    std::string texts;
    const char* prefixes[] = {"ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_", "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_",
                              "ATTR_VALUE_BP_DEFAULT_DISCOVERY_PROTOCOL_", "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_"};
    for (int i = 0; i < 4; ++i) {
      const std::string v = port->getValueFor(kProtocolNames[i]);
      EXPECT_EQ(v.rfind(prefixes[i], 0), 0u) << v;
      texts += (i ? " " : "") + v.substr(std::string(prefixes[i]).size());
    }
    EXPECT_EQ(texts, c.texts);
    // The allowed protocols come from the feature pages whatever happened.
    EXPECT_EQ(port->getValueFor("ATTR_NAME_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED"),
              "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED_TRUE");
  }
}

// A feature reply without page 0Eh/07h: no allowed protocols, the read
// still succeeds. A controller that cannot identify itself: nothing read.
TEST_F(PortRead, MissingPageAndFailedIdentify) {
  {
    BmicMachine m(machineWith(R"(, "bpProtocols": [{}])", "00000800" + std::string(1016, '0')));
    Tree tree(64, 128);
    setTrue(*tree.controller, "CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT");
    auto port = portOf(tree, 0, true, 0);
    EXPECT_TRUE(read(port));
    EXPECT_FALSE(port->hasAttribute("ATTR_NAME_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED"));
    EXPECT_TRUE(port->hasAttribute("ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL"));
  }
  BmicMachine m(testsupport::machineWith({R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3})"}));
  Tree tree(64, 128);
  setTrue(*tree.controller, "CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT");
  auto port = portOf(tree, 0, true, 0);
  const auto result = read(port);
  EXPECT_FALSE(result);
  EXPECT_EQ(shown(*port, kProtocolNames), "");
  EXPECT_EQ(shown(*port, kPortNames), "PORT_CONNECTION_NUMBER=0\n");
}

// A pass over the controller asks again: the flag of an earlier pass goes
// once the ports no longer differ.
TEST_F(PortRead, TheRebootFlagLastsOnePass) {
  BmicMachine m(machineWith(R"(, "bpProtocols": [{"current": 1, "nextReboot": 1}, {"current": 1, "nextReboot": 1}])"));
  discover_fixture::useOperationsOn<Schema::Port, Operations::ReadPortInfo>();
  discover_fixture::useOperationsOn<Schema::ArrayController, Operations::DiscoverPorts>();
  Tree tree(64, 128);
  setTrue(*tree.controller, "CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT");
  tree.controller->Receive(Core::Attribute(kReboot, "ATTR_VALUE_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL_TRUE"));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.children().size(), 4u);
  EXPECT_FALSE(tree.controller->hasAttribute(kReboot));
  discover_fixture::useOperationsOn<Schema::Port>();
}

}  // namespace port_read
