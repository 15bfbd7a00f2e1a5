// Enclosures behind a CSMI host bus adapter: one per expander whose SEP
// answers, numbered by the expander's depth, each handing its SEP to the
// SEP discovery.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/SampleMachine.h"
#include "velkor/tavor/storage/operations/discover/DiscoverSEP.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"

namespace csmi_enclosure_discovery {

using testsupport::BmicMachine;

using sample_machine::csmiAdapter;

const std::vector<std::string> kShown = {"ATTR_NAME_BOX", "ATTR_NAME_PORT", "ATTR_NAME_WWID",
                                         "ATTR_NAME_SERIAL_NUMBER", "ATTR_NAME_PRODUCT_ID",
                                         "ATTR_NAME_FIRMWARE_REVISION", "ATTR_NAME_MARKETING_NAME"};

struct HbaTree {
  HbaTree() {
    StorageAdapterIterator adapters;
    EXPECT_EQ(adapters.m_CSMIAdapters.size(), 1u);
    if (adapters.m_CSMIAdapters.empty()) return;
    hba = Common::shared_ptr<Core::Device>(new Schema::HostBusAdapter(adapters.m_CSMIAdapters.front()));
    root->receive(hba);
    hba->Receive(Core::Attribute("ATTR_NAME_ADAPTER_TYPE", Core::AttributeValue("ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA")));
  }
  std::string text() const {
    std::string out = discover_fixture::Tree::textOf(hba, kShown);
    const std::string prefix = hba->getValueFor("ATTR_NAME_UNIQUE_ID");
    for (std::size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at))
      out.replace(at, prefix.size(), "HBA");
    return out;
  }
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
  Common::shared_ptr<Core::Device> hba;
};

class CsmiEnclosureDiscovery : public ::testing::Test {
 protected:
  void SetUp() override {
    discover_fixture::useOperations<>();
    discover_fixture::useOperationsOn<Schema::HostBusAdapter, Operations::DiscoverStorageEnclosure>();
    discover_fixture::useOperationsOn<Schema::StorageEnclosure, Operations::DiscoverSEP>();
  }
  void TearDown() override {
    discover_fixture::useOperations<>();
    discover_fixture::useOperationsOn<Schema::HostBusAdapter>();
  }
};

TEST_F(CsmiEnclosureDiscovery, TwoCascadedExpandersGiveTwoEnclosures) {
  BmicMachine m(testsupport::machineWith({csmiAdapter()}));
  HbaTree tree;
  ASSERT_TRUE(tree.hba);
  for (const auto& r : tree.hba->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(r);
  const std::string expected =
      "HBA,SE:5000CCCC000000A0 ATTR_NAME_BOX=1 ATTR_NAME_SERIAL_NUMBER=SEPA-SN "
      "ATTR_NAME_PRODUCT_ID=BX1200 SEP       ATTR_NAME_FIRMWARE_REVISION=1.00 "
      "ATTR_NAME_MARKETING_NAME=Storage Enclosure\n"
      "HBA,S:5000CCCC000000A0 ATTR_NAME_BOX=1 ATTR_NAME_PORT=4 ATTR_NAME_WWID=5000CCCC000000A0 "
      "ATTR_NAME_PRODUCT_ID=BX1200 SEP       ATTR_NAME_FIRMWARE_REVISION=1.00\n"
      "HBA,SE:5000CCCC000000B0 ATTR_NAME_BOX=2 ATTR_NAME_SERIAL_NUMBER=SEPB-SN "
      "ATTR_NAME_PRODUCT_ID=BX1200           ATTR_NAME_FIRMWARE_REVISION=1.00 "
      "ATTR_NAME_MARKETING_NAME=BX1200 12-Bay Drive Enclosure\n"
      "HBA,S:5000CCCC000000B0 ATTR_NAME_BOX=2 ATTR_NAME_PORT=4 ATTR_NAME_WWID=5000CCCC000000B0 "
      "ATTR_NAME_PRODUCT_ID=BX1200           ATTR_NAME_FIRMWARE_REVISION=1.00\n";
  EXPECT_EQ(tree.text(), expected);
  std::vector<Core::Device*> first;
  for (auto it = tree.hba->beginChild(); it != tree.hba->endChild(); ++it) {
    first.push_back(it->get());
    EXPECT_EQ(static_cast<Schema::StorageEnclosure&>(**it).m_deviceHandleList.size(), 2u);
  }
  // Each SEP that answered is asked its serial-number page once.
  int serialPages = 0;
  for (const auto& frame : m.firmware().log()) {
    const auto& h = frame.header;
    if (frame.request == 0xCC770018u && h.size() >= 47 && h[44] == 0x12 && (h[45] & 1) != 0 && h[46] == 0x80)
      ++serialPages;
  }
  EXPECT_EQ(serialPages, 2);
  for (const auto& r : tree.hba->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(r);
  std::vector<Core::Device*> second;
  for (auto it = tree.hba->beginChild(); it != tree.hba->endChild(); ++it) second.push_back(it->get());
  EXPECT_EQ(second, first);
  EXPECT_EQ(tree.text(), expected);
}

// An expander whose SEP is not there gives no enclosure; the expander
// behind it is still found, one level deeper.
TEST_F(CsmiEnclosureDiscovery, AnExpanderWithoutSepGivesNoEnclosure) {
  std::string description = testsupport::machineWith({csmiAdapter()});
  const std::string sepA = R"({"sas": "5000CCCC000000A0", )";
  description.replace(description.find(sepA), sepA.size(), R"({"sas": "5000CCCC0000FFFF", )");
  BmicMachine m(description);
  HbaTree tree;
  ASSERT_TRUE(tree.hba);
  for (const auto& r : tree.hba->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(r);
  std::string boxes;
  for (auto it = tree.hba->beginChild(); it != tree.hba->endChild(); ++it)
    boxes += (*it)->getValueFor("ATTR_NAME_BOX") + " ";
  EXPECT_EQ(boxes, "2 ");
}

}  // namespace csmi_enclosure_discovery
