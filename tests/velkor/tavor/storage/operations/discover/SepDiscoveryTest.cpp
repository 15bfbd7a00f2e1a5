// SEPs of a controller and of its enclosures: where each SEP goes, what it
// carries, and what a pass keeps when a SEP cannot be identified.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverSEP.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"

namespace sep_discovery {

using discover_fixture::controller;
using discover_fixture::lunOfType;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {
    "ATTR_NAME_PORT",       "ATTR_NAME_BOX",         "ATTR_NAME_VENDOR_ID",
    "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_FIRMWARE_REVISION", "ATTR_NAME_WWID",
    "ATTR_NAME_ACTIVE_PATH_PORT", "ATTR_NAME_ACTIVE_PATH_BOX", "ATTR_NAME_MARKETING_NAME",
    "ATTR_NAME_SEP_VERSION", "ATTR_NAME_POWER_SUPPLY_VERSION"};

// SEP 12 belongs to no box and reports its parts' versions; SEP 13 names
// box 0 and reports its enclosure's revision only; SEP 14 belongs to no box
// but box 3 lists it, with two paths of which the second is active.
std::string storage(const std::string& box3Seps = "[14]") {
  return R"({"boxes": [{"box": 0, "bays": 8, "serial": "SN-BOX0", "inquiryValid": false},
                       {"box": 3, "bays": 4, "inquiryValid": false, "seps": )" + box3Seps + R"(}],
    "drives": [
      {"index": 12, "vendor": "MAKER", "product": "BX1200 SEP", "revision": "0105", "port": "1I",
       "wwid": "5000000000000012",
       "partVersions": [{"type": 6, "revision": "1.10"}, {"type": 6, "revision": "1.12"}, {"type": 0, "revision": "2.00"}]},
      {"index": 13, "boxIndex": 0, "vendor": "MAKER", "product": "BX2400-A", "revision": "0200", "port": "??",
       "wwid": "5000000000000013", "sesRevision": "1.40"},
      {"index": 14, "vendor": "MAKER", "product": "OTHER SEP", "revision": "0300", "port": "2E", "box": 3,
       "wwid": "5000000000000014", "pathPresent": 2, "activePath": 1,
       "paths": [{"port": "1E", "box": 3}, {"port": "2E", "box": 4, "connector": "CONN-B2X"}]}]})";
}

std::vector<std::string> luns() { return {lunOfType(12, 6), lunOfType(13, 6), lunOfType(14, 6)}; }

void presetController(Tree& tree) {
  for (const char* flag : {"LONG_CONNECTOR_NAMES_SUPPORTED", "MULTI_PATH_SUPPORTED"})
    tree.controller->Receive(Core::Attribute(std::string("ATTR_NAME_") + flag,
                                             Core::AttributeValue(std::string("ATTR_VALUE_") + flag + "_TRUE")));
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
}

std::vector<Core::Device*> all(const Common::shared_ptr<Core::Device>& device) {
  std::vector<Core::Device*> out;
  for (auto it = device->beginChild(); it != device->endChild(); ++it) {
    out.push_back(it->get());
    for (Core::Device* d : all(*it)) out.push_back(d);
  }
  return out;
}

class SepDiscovery : public ::testing::Test {
 protected:
  void SetUp() override {
    discover_fixture::useOperations<Operations::DiscoverStorageEnclosure, Operations::DiscoverSEP>();
    discover_fixture::useOperationsOn<Schema::StorageEnclosure, Operations::DiscoverSEP>();
  }
  void TearDown() override { discover_fixture::useOperations<>(); }
};

TEST_F(SepDiscovery, SepsGoToTheControllerOrTheirEnclosure) {
  BmicMachine m(testsupport::machineWith({controller(luns(), storage())}));
  Tree tree(64, 128);
  presetController(tree);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
  EXPECT_EQ(tree.text(kShown), testsupport::golden("seps.txt"));
  const auto first = all(tree.controller);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(all(tree.controller), first);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("seps.txt"));
}

// A box list with a number the controller does not report, or an empty
// list, chooses the SEPs by the box they name.
TEST_F(SepDiscovery, AnUnusableListChoosesByBox) {
  for (const char* list : {"[14, 40]", "[0]", "[]"}) {
    SCOPED_TRACE(list);
    BmicMachine m(testsupport::machineWith({controller(luns(), storage(list))}));
    Tree tree(64, 128);
    presetController(tree);
    tree.reenumerate();
    EXPECT_EQ(tree.text({}), "AC:K1,SE:SN-BOX0|0|0\nAC:K1,S:13\nAC:K1,SE:AC:K1|3|0\nAC:K1,S:12\nAC:K1,S:14\n");
  }
}

// A SEP whose identify fails keeps its place from the pass before; the
// SEPs after it are still found, and the failure is reported.
TEST_F(SepDiscovery, AFailingSepKeepsItsPlaceAndHidesNoOther) {
  auto m = std::make_unique<BmicMachine>(testsupport::machineWith({controller(luns(), storage())}));
  Tree tree(64, 128);
  presetController(tree);
  tree.reenumerate();
  ASSERT_EQ(tree.text(kShown), testsupport::golden("seps.txt"));
  const auto first = all(tree.controller);
  // SEP 12 is still reported but no longer answers IDENTIFY PHYSICAL DRIVE.
  std::string without = storage();
  without.erase(without.find(R"({"index": 12,)"), without.find(R"({"index": 13,)") - without.find(R"({"index": 12,)"));
  m.reset();
  m = std::make_unique<BmicMachine>(testsupport::machineWith({controller(luns(), without)}));
  int failures = 0;
  for (const auto& r : tree.reenumerate())
    if (!r) {
      EXPECT_EQ(r.getValueFor("ATTR_NAME_OPERATION_NAME"), "OPERATION_DISCOVER_SEPS");
      EXPECT_EQ(r.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
      ++failures;
    }
  EXPECT_EQ(failures, 2);  // the controller's walk and box 0's walk
  EXPECT_EQ(all(tree.controller), first);
  EXPECT_EQ(tree.text(kShown), testsupport::golden("seps.txt"));
}

TEST_F(SepDiscovery, Filter) {
  BmicMachine m(testsupport::machineWith({controller(luns(), storage())}));
  Tree tree(64, 128);
  Operations::DiscoverSEP op;
  Common::shared_ptr<Core::Device> noBox(new Schema::StorageEnclosure(1, "X", "X"));
  tree.controller->receive(noBox);
  Common::shared_ptr<Core::Device> drive(new Schema::PhysicalDrive("", 1, Schema::PhysicalDrive::UNASSIGNED));
  tree.controller->receive(drive);
  EXPECT_TRUE(op.pFilter()->applyImpl(tree.controller).isAvailable());
  for (const auto& device : {noBox, drive}) {
    const Core::FilterReturn verdict = op.pFilter()->applyImpl(device);
    EXPECT_FALSE(verdict.isAvailable());
    EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
  }
  noBox->Receive(Core::Attribute("ATTR_NAME_BOX_INDEX", Core::AttributeValue("1")));
  EXPECT_TRUE(op.pFilter()->applyImpl(noBox).isAvailable());
  // Strict: a pending activation blocks it too.
  tree.controller->Receive(
      Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue("ATTR_VALUE_OFA_STATUS_INITIATE_PENDING")));
  const Core::FilterReturn verdict = op.pFilter()->applyImpl(noBox);
  EXPECT_FALSE(verdict.isAvailable());
  EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE");
}

}  // namespace sep_discovery
