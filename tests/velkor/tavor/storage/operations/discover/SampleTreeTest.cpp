// The whole tree the discover operations build below a controller of the
// sample machine, as the debug XML writes it, after two re-enumerations;
// the same with the extended drive maps of a 256-unit controller. A second
// pass keeps every object; a drive taken out of the machine goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/SampleMachine.h"
#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/core/VisitorDebugXML.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhy.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPorts.h"
#include "velkor/tavor/storage/operations/discover/DiscoverRemoteVolumes.h"
#include "velkor/tavor/storage/operations/discover/DiscoverSEP.h"
#include "velkor/tavor/storage/operations/discover/DiscoverSensors.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageVolume.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTapeDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTasks.h"

namespace sample_tree {

using discover_fixture::Tree;

// The debug XML of every child of the controller, in child order.
std::string xmlOfChildren(const Tree& tree) {
  std::string out;
  for (Core::Device* child : tree.children()) {
    auto buffer = new Common::OutputStreamToBuffer;
    Common::shared_ptr<Common::OutputStream> stream(buffer);
    VisitorDebugXML visitor(stream);
    visitor.visit(*child);
    out += buffer->buffer();
  }
  return out;
}

std::vector<Core::Device*> subtree(Core::Device& device) {
  std::vector<Core::Device*> out;
  for (auto it = device.beginChild(); it != device.endChild(); ++it) {
    out.push_back(it->get());
    for (Core::Device* d : subtree(**it)) out.push_back(d);
  }
  return out;
}

class SampleTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The controller type's order; the task discovery enabled last, by hand.
    discover_fixture::useOperations<Operations::DiscoverPorts, Operations::DiscoverSensors,
                                    Operations::DiscoverStorageEnclosure, Operations::DiscoverPhysicalDrive,
                                    Operations::DiscoverTapeDrive, Operations::DiscoverRemoteVolumes,
                                    Operations::DiscoverStorageVolume, Operations::DiscoverSEP,
                                    Operations::DiscoverTasks>();
    discover_fixture::useOperationsOn<Schema::StorageEnclosure, Operations::DiscoverSEP>();
    discover_fixture::useOperationsOn<Schema::PhysicalDrive, Operations::DiscoverPhy>();
    discover_fixture::useOperationsOn<Schema::TapeDrive, Operations::DiscoverPhy>();
  }
  void TearDown() override { discover_fixture::useOperations<>(); }

  static void preset(Tree& tree) {
    tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
    tree.controller->Receive(Core::Attribute("ATTR_NAME_BMIC_SENSOR_SUPPORTED",
                                             Core::AttributeValue("ATTR_VALUE_BMIC_SENSOR_SUPPORTED_TRUE")));
    tree.controller->Receive(Core::Attribute("ATTR_NAME_PHYSICAL_DRIVE_COUNT", Core::AttributeValue("7")));
  }
};

TEST_F(SampleTree, TwoPassesGiveTheTreeAndKeepItsObjects) {
  for (unsigned units : {128u, 256u}) {
    SCOPED_TRACE(units);
    testsupport::BmicMachine m(testsupport::machineWith({sample_machine::controller(units)}));
    Tree tree(64, static_cast<uint16_t>(units));
    preset(tree);
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
    const std::vector<Core::Device*> first = subtree(*tree.controller);
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
    EXPECT_EQ(xmlOfChildren(tree), testsupport::golden("sample-tree.xml"));
    EXPECT_EQ(subtree(*tree.controller), first);
  }
}

// The machine's CSMI host bus adapter beside the controller: its two
// cascaded expanders give two enclosures, boxes 1 and 2, each with its SEP.
TEST_F(SampleTree, TheHostBusAdapterBesideTheController) {
  discover_fixture::useOperationsOn<Schema::HostBusAdapter, Operations::DiscoverStorageEnclosure>();
  testsupport::BmicMachine m(
      testsupport::machineWith({sample_machine::controller(128), sample_machine::csmiAdapter()}));
  Tree tree(64, 128);
  preset(tree);
  StorageAdapterIterator adapters;
  ASSERT_EQ(adapters.m_CSMIAdapters.size(), 1u);
  Common::shared_ptr<Core::Device> hba(new Schema::HostBusAdapter(adapters.m_CSMIAdapters.front()));
  tree.root->receive(hba);
  hba->Receive(Core::Attribute("ATTR_NAME_ADAPTER_TYPE", Core::AttributeValue("ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA")));
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
    for (const auto& r : hba->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(r);
  }
  EXPECT_EQ(xmlOfChildren(tree), testsupport::golden("sample-tree.xml"));
  std::string boxes;
  for (auto it = hba->beginChild(); it != hba->endChild(); ++it) {
    boxes += (*it)->getValueFor("ATTR_NAME_BOX") + ":";
    for (auto s = (*it)->beginChild(); s != (*it)->endChild(); ++s) boxes += (*s)->getValueFor("ATTR_NAME_WWID");
    boxes += " ";
  }
  EXPECT_EQ(boxes, "1:5000CCCC000000A0 2:5000CCCC000000B0 ");
  discover_fixture::useOperationsOn<Schema::HostBusAdapter>();
}

TEST_F(SampleTree, ADriveTakenOutGoes) {
  auto m = std::make_unique<testsupport::BmicMachine>(testsupport::machineWith({sample_machine::controller(128)}));
  Tree tree(64, 128);
  preset(tree);
  tree.reenumerate();
  // What must stay: every device but drive 8 and its phy.
  std::vector<Core::Device*> kept;
  for (Core::Device* d : subtree(*tree.controller))
    if (d->getValueFor("ATTR_NAME_UNIQUE_ID").rfind("AC:K1,PD:8", 0) != 0) kept.push_back(d);
  m.reset();
  std::string without = testsupport::machineWith({sample_machine::controller(128)});
  const std::size_t from = without.find(R"({"index": 8,)"), to = without.find(R"({"index": 9,)");
  without.erase(from, to - from);
  m = std::make_unique<testsupport::BmicMachine>(without);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
  std::string expected = testsupport::golden("sample-tree.xml");
  const std::size_t start = expected.find("<ATTR_VALUE_TYPE_PHYSICAL_DRIVE>\n<Attribute ATTR_NAME_DEVICE_NUMBER=\"8\"");
  const std::size_t end = expected.find("<ATTR_VALUE_TYPE_PHYSICAL_DRIVE>\n<Attribute ATTR_NAME_DEVICE_NUMBER=\"11\"");
  ASSERT_NE(start, std::string::npos);
  expected.erase(start, end - start);
  EXPECT_EQ(xmlOfChildren(tree), expected);
  EXPECT_EQ(subtree(*tree.controller), kept);
}

}  // namespace sample_tree
