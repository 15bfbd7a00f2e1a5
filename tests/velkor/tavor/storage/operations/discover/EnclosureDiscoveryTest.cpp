// Storage enclosures behind an array controller: which boxes become
// enclosures, their statuses, ports and paths, their identities across
// passes, and what a failure keeps.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"

namespace enclosure_discovery {

using discover_fixture::controller;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {
    "ATTR_NAME_LOCATION",  "ATTR_NAME_FAN_STATUS",       "ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_NAME_TEMPERATURE_STATUS",
    "ATTR_NAME_STATUS",    "ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_NAME_PORT",             "ATTR_NAME_BOX_INDEX",
    "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_VENDOR_ID",       "ATTR_NAME_FIRMWARE_REVISION",   "ATTR_NAME_MARKETING_NAME",
    "ATTR_NAME_BOX",       "ATTR_NAME_SERIAL_NUMBER"};

// Box 0: an internal cage, all alarms valid and good. Box 1: no inquiry,
// serial AB1. Box 2: absent. Box 3: external, blank serial, fan failed and
// temperature warning, two paths (1 active). Box 5: a family variant, a
// non-redundant supply. Box 6: fan and supply degraded. Box 7: a 30
// character serial. Box 11: serial AB.
const char* const kBoxes = R"([
    {"box": 0, "bays": 8, "serial": "SN-BOX0", "vendor": "MAKER", "product": "CAGE 8SFF", "revision": "1.02",
     "validAlarms": 11, "port": "1I"},
    {"box": 1, "bays": 4, "serial": "AB1", "inquiryValid": false},
    {"box": 2, "serial": "GONE", "inquiryValid": false},
    {"box": 3, "bays": 12, "connectionFlags": 1, "vendor": "MAKER", "product": "BX1200", "revision": "2.10",
     "alarm": 1, "temperature": 1, "validAlarms": 3, "pathPresent": 3, "activePath": 1, "port": "9E",
     "paths": [{"port": "1E", "box": 3, "connector": "CN1"}, {"port": "2E", "box": 4, "connector": " CN2"}]},
    {"box": 5, "bays": 6, "serial": "SN-FIVE", "vendor": "MAKER", "product": "BX2400-A", "firstSepType": 3,
     "validAlarms": 1},
    {"box": 6, "bays": 6, "serial": "SN-SIX", "vendor": "MAKER", "product": "OTHER BOX", "validAlarms": 9, "alarm": 24},
    {"box": 7, "bays": 1, "serial": "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "inquiryValid": false},
    {"box": 11, "bays": 2, "serial": "AB", "inquiryValid": false}])";

std::string storage(const std::string& boxes = kBoxes, const std::string& extra = "") {
  return R"({"boxes": )" + boxes + extra + "}";
}

void presetController(Tree& tree, bool dualDomain = true) {
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
  tree.controller->Receive(Core::Attribute("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED",
                                           Core::AttributeValue("ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE")));
  if (dualDomain)
    tree.controller->Receive(Core::Attribute("ATTR_NAME_DUAL_DOMAIN_ENABLED",
                                             Core::AttributeValue("ATTR_VALUE_DUAL_DOMAIN_ENABLED_TRUE")));
}

int busReads(BmicMachine& m) {
  int n = 0;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26 && frame.cdb[6] == 0x65) ++n;
  return n;
}

// One line per path record: port, box, status, active.
std::vector<std::string> paths(const Core::Device& enclosure) {
  std::vector<std::string> out;
  if (!enclosure.hasAttribute("ATTR_NAME_MULTI_DOMAIN_PATHS")) return out;
  const auto list =
      enclosure.getPublicValueFor("ATTR_NAME_MULTI_DOMAIN_PATHS").value().value<Common::list<Core::AttributeValue>>();
  for (const Core::AttributeValue& path : list) {
    const auto record = path.value().value<Common::map<std::string, Core::AttributeValue>>();
    std::string line;
    for (const char* name : {"ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_NAME_IS_PATH_ACTIVE"}) {
      auto it = record.find(name);
      line += (it == record.end() ? std::string("-") : it->second.text()) + " ";
    }
    out.push_back(line);
  }
  return out;
}

class EnclosureDiscovery : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<Operations::DiscoverStorageEnclosure>(); }
  void TearDown() override { discover_fixture::useOperations<>(); }
};

TEST_F(EnclosureDiscovery, BoxesBecomeEnclosuresAndTwoPassesKeepThem) {
  BmicMachine m(testsupport::machineWith({controller({}, storage())}));
  Tree tree(64, 128);
  presetController(tree);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("enclosures.txt"));
  const auto first = tree.children();
  ASSERT_EQ(first.size(), 7u);
  // Seven boxes answer present of eight reported: all sixteen indexes are asked.
  EXPECT_EQ(busReads(m), 16);
  EXPECT_EQ(paths(*first[2]), (std::vector<std::string>{
                                  "CN2 4 ATTR_VALUE_MULTI_DOMAIN_STATUS_OK ATTR_VALUE_IS_PATH_ACTIVE_TRUE ",
                                  "CN1 3 ATTR_VALUE_MULTI_DOMAIN_STATUS_OK ATTR_VALUE_IS_PATH_ACTIVE_FALSE "}));
  // Every box has at least its active path.
  EXPECT_EQ(paths(*first[0]),
            (std::vector<std::string>{" 0 ATTR_VALUE_MULTI_DOMAIN_STATUS_OK ATTR_VALUE_IS_PATH_ACTIVE_TRUE "}));
  auto* cage = dynamic_cast<Schema::StorageEnclosure*>(first[0]);
  ASSERT_NE(cage, nullptr);
  EXPECT_EQ(cage->driveCageLocationList().size(), 1u);

  // What another operation read onto an enclosure stays over a pass.
  first[0]->Receive(Core::Attribute("ATTR_NAME_READ_BY_ANOTHER", Core::AttributeValue("kept")));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("enclosures.txt"));
  EXPECT_EQ(cage->driveCageLocationList().size(), 1u);
  EXPECT_EQ(first[0]->getValueFor("ATTR_NAME_READ_BY_ANOTHER"), "kept");
}

TEST_F(EnclosureDiscovery, WithoutDualDomainNoPaths) {
  BmicMachine m(testsupport::machineWith({controller({}, storage())}));
  Tree tree(64, 128);
  presetController(tree, false);
  tree.reenumerate();
  for (Core::Device* e : tree.children()) EXPECT_TRUE(paths(*e).empty());
}

// Probing stops once as many boxes answered present as the controller
// reports; none is asked when it reports none.
TEST_F(EnclosureDiscovery, ProbeStopsAtTheReportedCount) {
  struct Case {
    const char* count;
    int reads;
    std::size_t enclosures;
  };
  const Case cases[] = {{R"(, "enclosureCount": 2)", 4, 2}, {R"(, "enclosureCount": 0)", 0, 0},
                        {R"(, "enclosureCount": 3)", 16, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    BmicMachine m(testsupport::machineWith({controller(
        {}, storage(R"([{"box": 0, "bays": 2, "serial": "A"}, {"box": 3, "bays": 2, "serial": "B"}])", c.count))}));
    Tree tree(64, 128);
    presetController(tree);
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
    EXPECT_EQ(busReads(m), c.reads);
    EXPECT_EQ(tree.children().size(), c.enclosures);
  }
}

// An unplugged box's enclosure goes in the same pass; the others stay.
TEST_F(EnclosureDiscovery, AnUnpluggedBoxGoes) {
  auto m = std::make_unique<BmicMachine>(testsupport::machineWith({controller({}, storage())}));
  Tree tree(64, 128);
  presetController(tree);
  tree.reenumerate();
  std::vector<Core::Device*> first = tree.children();
  m.reset();
  std::string fewer = kBoxes;
  fewer.replace(fewer.find(R"({"box": 6,)"), fewer.find(R"({"box": 7,)") - fewer.find(R"({"box": 6,)"), "");
  m = std::make_unique<BmicMachine>(testsupport::machineWith({controller({}, storage(fewer))}));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  first.erase(first.begin() + 4);
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(tree.text({}).find("SN-SIX"), std::string::npos);
}

// Serials that only differ where the box index would run into them stay
// two enclosures; an unprintable serial keeps one identity across passes.
TEST_F(EnclosureDiscovery, IdentityKeys) {
  EXPECT_NE(Operations::DiscoverStorageEnclosure::identityKey("AB", "AC:K1", 11, 0),
            Operations::DiscoverStorageEnclosure::identityKey("AB1", "AC:K1", 1, 0));
  EXPECT_EQ(Operations::DiscoverStorageEnclosure::identityKey("  ", "AC:K1", 3, 0), "AC:K1|3|0");

  BmicMachine m(testsupport::machineWith(
      {controller({}, storage(R"([{"box": 4, "bays": 2, "serial": "SN\u00ff\u0001"}])"))}));
  Tree tree(64, 128);
  presetController(tree);
  tree.reenumerate();
  ASSERT_EQ(tree.children().size(), 1u);
  Core::Device* enclosure = tree.children().front();
  const std::string id = enclosure->getValueFor("ATTR_NAME_UNIQUE_ID");
  EXPECT_EQ(id.rfind("AC:K1,SE:CHK_", 0), 0u) << id;
  for (int pass = 0; pass < 2; ++pass) {
    tree.reenumerate();
    ASSERT_EQ(tree.children().size(), 1u);
    EXPECT_EQ(tree.children().front(), enclosure);
    EXPECT_EQ(enclosure->getValueFor("ATTR_NAME_UNIQUE_ID"), id);
  }
}

// IDENTIFY CONTROLLER failing on a later pass: the enclosures stay as they
// were and the failure is reported. A failing box read counts the box absent.
TEST_F(EnclosureDiscovery, FailuresKeepTheEnclosures) {
  std::string description = testsupport::machineWith({controller({}, storage())});
  description.insert(description.size() - 1, R"(, "faults": [{"family": "bmic", "command": "bmic read 0x11",
      "from": 2, "count": "always", "status": 336896, "level": "command"}])");
  BmicMachine m(description);
  Tree tree(64, 128);
  presetController(tree);
  tree.reenumerate();
  const auto first = tree.children();
  ASSERT_EQ(first.size(), 7u);
  int failures = 0;
  for (const auto& r : tree.reenumerate()) {
    if (r.getValueFor("ATTR_NAME_OPERATION_NAME") != "OPERATION_DISCOVER_STORAGE_ENCLOSURES") continue;
    EXPECT_FALSE(r);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
    ++failures;
  }
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("enclosures.txt"));
}

TEST_F(EnclosureDiscovery, AFailingBoxReadCountsTheBoxAbsent) {
  std::string description = testsupport::machineWith(
      {controller({}, storage(R"([{"box": 0, "bays": 2, "serial": "A"}, {"box": 1, "bays": 2, "serial": "B"}])"))});
  description.insert(description.size() - 1, R"(, "faults": [{"family": "bmic", "command": "bmic read 0x65",
      "from": 1, "count": 1, "status": 336896, "level": "command"}])");
  BmicMachine m(description);
  Tree tree(64, 128);
  presetController(tree);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.text({}), "AC:K1,SE:B|1|0\n");
  EXPECT_EQ(busReads(m), 16);
}

// The filter: a controller whose status is not OK, or that activates
// firmware, and a device that is no CSMI host bus adapter, are refused.
TEST_F(EnclosureDiscovery, Filter) {
  BmicMachine m(testsupport::machineWith({controller({}, storage())}));
  Tree tree(64, 128);
  Operations::DiscoverStorageEnclosure op;
  struct Case {
    std::vector<std::pair<const char*, const char*>> attributes;
    const char* reason;  // null: available
  };
  const Case cases[] = {
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, nullptr},
      {{}, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_RUNNING"}},
       "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE"},
  };
  for (const Case& c : cases) {
    tree.controller->Clear("ATTR_NAME_STATUS");
    tree.controller->Clear("ATTR_NAME_OFA_STATUS");
    for (const auto& [name, value] : c.attributes)
      tree.controller->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    const Core::FilterReturn verdict = op.pFilter()->applyImpl(tree.controller);
    EXPECT_EQ(verdict.isAvailable(), c.reason == nullptr);
    if (c.reason) EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason);
  }
  Common::shared_ptr<Core::Device> drive(new Schema::PhysicalDrive("", 1, Schema::PhysicalDrive::UNASSIGNED));
  const Core::FilterReturn verdict = op.pFilter()->applyImpl(drive);
  EXPECT_FALSE(verdict.isAvailable());
  EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
}

}  // namespace enclosure_discovery
