// External array controllers behind a controller: identity from the
// controller's status record, addresses from their own identification page,
// and what a failing one or a refusal leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverExternalArrayController.h"

namespace external_controller_discovery {

using discover_fixture::controller;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {
    "ATTR_NAME_DEVICE_NUMBER", "ATTR_NAME_VENDOR_ID",   "ATTR_NAME_PRODUCT_ID",  "ATTR_NAME_FIRMWARE_REVISION",
    "ATTR_NAME_CONTROLLER_PORT", "ATTR_NAME_WWID",      "ATTR_NAME_ACTIVE_PORT", "ATTR_NAME_TBM_ADDRESS",
    "ATTR_NAME_ENCLOSURE_ADDRESS", "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX"};

// A vendor designator of 20 bytes ending in 10.0.0.5, then two NAA ones.
const char* kPage = "0200001441424344454647484950515253545556" "0A000005"
                    "010300085000000000000001" "01030008500123456789ABCD";

// The physical-LUN entry of external controller n reached through box `box`.
std::string externalLun(unsigned n, unsigned box, const char* page) {
  char text[256];
  std::snprintf(text, sizeof text, R"({"lun": "%02X0000%02X00000000", "type": 7%s%s%s})", n, box,
                page ? R"(, "identification": ")" : "", page ? page : "", page ? "\"" : "");
  return text;
}

std::string record(unsigned n, const char* port, unsigned present, unsigned active) {
  char text[400];
  std::snprintf(text, sizeof text,
                R"({"index": %u, "vendor": "OSTREL", "product": "REMOTE ARRAY", "revision": "1.50", "port": "%s",
                    "wwid": "50014380AABBCC01", "pathPresent": %u, "activePath": %u,
                    "paths": [{"port": "1E"}, {"port": "2E"}]})",
                n, port, present, active);
  return text;
}

std::string storage(const std::vector<std::string>& records) {
  std::string s = R"({"physicalUnits": 128, "drives": [)";
  for (std::size_t i = 0; i < records.size(); ++i) s += (i ? ", " : "") + records[i];
  return s + "]}";
}

void presetOk(Tree& tree) {
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
}

class ExternalControllerDiscovery : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<Operations::DiscoverExternalArrayController>(); }
};

TEST_F(ExternalControllerDiscovery, IdentityPortsAndAddresses) {
  struct Case {
    const char* what;
    std::vector<std::string> luns, records;
    std::string tree;
  };
  const std::string common9 = " ATTR_NAME_VENDOR_ID=OSTREL   ATTR_NAME_PRODUCT_ID=REMOTE ARRAY     ATTR_NAME_FIRMWARE_REVISION=1.50     ";
  const Case cases[] = {
      {"no external controller", {}, {}, ""},
      {"active path present, vendor and second NAA designators",
       {externalLun(9, 5, kPage)},
       {record(9, "1E", 0x02, 1)},
       "AC:K1,EAC:95 ATTR_NAME_DEVICE_NUMBER=9" + common9 +
           "ATTR_NAME_CONTROLLER_PORT=1E ATTR_NAME_WWID=50014380AABBCC01 ATTR_NAME_ACTIVE_PORT=2E "
           "ATTR_NAME_TBM_ADDRESS=10.0.0.5 ATTR_NAME_ENCLOSURE_ADDRESS=500123456789ABCD "
           "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX=5\n"},
      {"active path absent, unknown port, no page",
       {externalLun(9, 0x45, nullptr)},
       {record(9, "??", 0x01, 1)},
       "AC:K1,EAC:95 ATTR_NAME_DEVICE_NUMBER=9" + common9 +
           "ATTR_NAME_CONTROLLER_PORT=ATTR_VALUE_CONTROLLER_PORT_UNKNOWN ATTR_NAME_WWID=50014380AABBCC01 "
           "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX=5\n"},
      {"blank port, a path number past the eight paths",
       {externalLun(9, 1, "010300085000000000000001")},
       {record(9, "  ", 0xFF, 200)},
       "AC:K1,EAC:91 ATTR_NAME_DEVICE_NUMBER=9" + common9 +
           "ATTR_NAME_WWID=50014380AABBCC01 ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmicMachine m(testsupport::machineWith({controller(c.luns, storage(c.records))}));
    Tree tree(32, 128);
    presetOk(tree);
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
    EXPECT_EQ(tree.text(kShown), c.tree);
    const auto first = tree.children();
    tree.reenumerate();
    EXPECT_EQ(tree.children(), first);
    EXPECT_EQ(tree.text(kShown), c.tree);
  }
}

// The second of three fails its status record: the other two are read, the
// failure is the result; found before, the failing one stays as it was.
TEST_F(ExternalControllerDiscovery, OneFailingControllerSkipsOnlyItself) {
  std::string description = testsupport::machineWith({controller(
      {externalLun(9, 5, nullptr), externalLun(10, 5, nullptr), externalLun(11, 5, nullptr)},
      storage({record(9, "1E", 0, 0), record(10, "1E", 0, 0), record(11, "1E", 0, 0)}))});
  description.insert(description.size() - 1, R"(, "faults": [{"family": "bmic", "command": "bmic read 0x15",
      "from": 5, "count": "always", "status": 336896, "level": "command"}])");
  BmicMachine m(description);
  Tree tree(32, 128);
  presetOk(tree);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.text({}), "AC:K1,EAC:95\nAC:K1,EAC:105\nAC:K1,EAC:115\n");
  const auto first = tree.children();
  int failures = 0;
  for (const auto& r : tree.reenumerate())
    if (!r) ++failures;
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(tree.text({"ATTR_NAME_CONTROLLER_PORT"}),
            "AC:K1,EAC:95 ATTR_NAME_CONTROLLER_PORT=1E\nAC:K1,EAC:105 ATTR_NAME_CONTROLLER_PORT=1E\n"
            "AC:K1,EAC:115 ATTR_NAME_CONTROLLER_PORT=1E\n");
}

TEST_F(ExternalControllerDiscovery, RefusedDuringAnActivationKeepsTheControllers) {
  BmicMachine m(testsupport::machineWith({controller({externalLun(9, 5, nullptr)}, storage({record(9, "1E", 0, 0)}))}));
  Tree tree(32, 128);
  presetOk(tree);
  tree.reenumerate();
  const auto first = tree.children();
  ASSERT_EQ(first.size(), 1u);
  struct Case {
    const char* status;
    bool available;
  };
  for (const Case& c : {Case{"ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", true},
                        Case{"ATTR_VALUE_OFA_STATUS_ACTIVATION_IN_PROGRESS", false}}) {
    SCOPED_TRACE(c.status);
    tree.controller->Receive(Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue(c.status)));
    Operations::DiscoverExternalArrayController op;
    EXPECT_EQ(op.pFilter()->applyImpl(tree.controller).isAvailable(), c.available);
    tree.reenumerate();
    EXPECT_EQ(tree.children(), first);
  }
}

}  // namespace external_controller_discovery
