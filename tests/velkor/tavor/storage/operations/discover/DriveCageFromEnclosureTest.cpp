// Drive cages made from an enclosure's recorded locations: the address each
// location is asked by, the connector name, the bus map in both controller
// layouts, identity texts, and what a silent location or a refusal leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverDriveCage.h"
#include "velkor/tavor/storage/schema/DriveCage.h"

namespace drive_cage_from_enclosure {

using discover_fixture::controller;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {"ATTR_NAME_PORT", "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_VENDOR_ID",
                                         "ATTR_NAME_FIRMWARE_REVISION", "ATTR_NAME_DRIVE_BAYS", "ATTR_NAME_STATUS"};

std::string installed(const Core::Device& cage) {
  const auto& map = static_cast<const Schema::DriveCage&>(cage).installedDriveList();
  std::string out = std::to_string(map.bits.size()) + ":";
  for (std::size_t n = 0; n < map.size(); ++n)
    if (map.test(n)) out += " " + std::to_string(n);
  return out;
}

struct CageMachine {
  CageMachine(const std::string& boxes, unsigned units, std::vector<Schema::StorageEnclosure::Location> locations,
              bool longNames, const std::string& faults = "")
      : machine(describe(boxes, units, faults)),
        tree(32, static_cast<uint16_t>(units)) {
    tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
    if (longNames)
      tree.controller->Receive(Core::Attribute("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED",
                                               Core::AttributeValue("ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE")));
    auto* e = new Schema::StorageEnclosure(3, "ENCL", "ENCL|3|0");
    for (const auto& l : locations) e->AddDriveCageLocation(l);
    enclosure = Common::shared_ptr<Core::Device>(e);
    tree.controller->receive(enclosure);
  }
  static std::string describe(const std::string& boxes, unsigned units, const std::string& faults) {
    std::string d = testsupport::machineWith(
        {controller({}, R"({"physicalUnits": )" + std::to_string(units) + R"(, "boxes": [)" + boxes + "]}")});
    if (!faults.empty()) d.insert(d.size() - 1, faults);
    return d;
  }
  Core::ResultList reenumerate() { return enclosure->Reenumerate(Core::Device::ReenumeratePredicate()); }
  std::vector<Core::Device*> cages() const {
    std::vector<Core::Device*> out;
    for (auto it = enclosure->beginChild(); it != enclosure->endChild(); ++it) out.push_back(it->get());
    return out;
  }
  BmicMachine machine;
  Tree tree;
  Common::shared_ptr<Core::Device> enclosure;
};

class DriveCageFromEnclosure : public ::testing::Test {
 protected:
  void SetUp() override {
    discover_fixture::useOperations<>();
    discover_fixture::useOperationsOn<Schema::StorageEnclosure, Operations::DiscoverDriveCage>();
  }
};

TEST_F(DriveCageFromEnclosure, OneCagePerAnsweringLocation) {
  // Box 2 target 1 (a cage behind the box-2 bus) and box 3: the paths of
  // box 2 name its long connector; box 3's long name is blank.
  const std::string boxes =
      R"({"box": 2, "target": 1, "bays": 8, "vendor": "OSTREL", "product": "CAGE 8SFF", "revision": "2.10",
          "port": "1I", "activePath": 1, "paths": [{"connector": "CN0"}, {"connector": " CN1 "}], "bus": [5, 6]},
         {"box": 3, "bays": 0, "port": "2I", "activePath": 0, "paths": [{"connector": ""}], "bus": [7]})";
  struct Case {
    const char* what;
    unsigned units;
    bool longNames;
    std::string tree, maps;
  };
  // The emulated box pads its blank inquiry texts with spaces.
  const std::string kBlank16(16, ' '), kBlank8(8, ' ');
  const Case cases[] = {
      {"long names, 128 units", 128, true,
       "ATTR_NAME_PORT=CN1 ATTR_NAME_PRODUCT_ID=CAGE 8SFF        ATTR_NAME_VENDOR_ID=OSTREL   "
       "ATTR_NAME_FIRMWARE_REVISION=2.10 ATTR_NAME_DRIVE_BAYS=8 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_OK\n"
       "ATTR_NAME_PORT=2I ATTR_NAME_PRODUCT_ID=" + kBlank16 + " ATTR_NAME_VENDOR_ID=" + kBlank8 +
           " ATTR_NAME_FIRMWARE_REVISION=     ATTR_NAME_DRIVE_BAYS=0 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_OK\n",
       "16: 5 6|16: 7"},
      {"short names, 256 units: the extended bus map", 256, false,
       "ATTR_NAME_PORT=1I ATTR_NAME_PRODUCT_ID=CAGE 8SFF        ATTR_NAME_VENDOR_ID=OSTREL   "
       "ATTR_NAME_FIRMWARE_REVISION=2.10 ATTR_NAME_DRIVE_BAYS=8 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_OK\n"
       "ATTR_NAME_PORT=2I ATTR_NAME_PRODUCT_ID=" + kBlank16 + " ATTR_NAME_VENDOR_ID=" + kBlank8 +
           " ATTR_NAME_FIRMWARE_REVISION=     ATTR_NAME_DRIVE_BAYS=0 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_OK\n",
       "32: 5 6|32: 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CageMachine m(boxes, c.units, {{2, 1}, {3, 0}}, c.longNames);
    for (const auto& r : m.reenumerate()) EXPECT_TRUE(r);
    std::string text, maps;
    for (Core::Device* cage : m.cages()) {
      for (const std::string& n : kShown)
        if (cage->hasAttribute(n)) text += (text.empty() || text.back() == '\n' ? "" : " ") + n + "=" + cage->getValueFor(n);
      text += "\n";
      maps += (maps.empty() ? "" : "|") + installed(*cage);
    }
    EXPECT_EQ(text, c.tree);
    EXPECT_EQ(maps, c.maps);
    std::vector<std::string> frames;
    for (const auto& f : m.machine.firmware().log())
      if (f.cdb.size() == 10 && f.cdb[6] == 0x65) frames.push_back(testsupport::hexOf(f.cdb));
    EXPECT_EQ(frames, (std::vector<std::string>{"26 00 00 00 01 02 65 06 00 00", "26 00 00 00 00 03 65 06 00 00"}));
    const auto first = m.cages();
    m.reenumerate();
    EXPECT_EQ(m.cages(), first);
  }
}

// A location whose bus read fails gets no cage; the pass still succeeds.
TEST_F(DriveCageFromEnclosure, ASilentLocationGetsNoCage) {
  CageMachine m(R"({"box": 3, "bays": 4, "port": "2I", "bus": [7]}, {"box": 4, "bays": 4, "port": "3I"})", 128,
                {{3, 0}, {4, 0}}, false, R"(, "faults": [{"family": "bmic", "command": "bmic read 0x65",
                    "from": 1, "count": 1, "status": 336896, "level": "command"}])");
  for (const auto& r : m.reenumerate()) EXPECT_TRUE(r);
  ASSERT_EQ(m.cages().size(), 1u);
  EXPECT_EQ(m.cages()[0]->getValueFor("ATTR_NAME_PORT"), "3I");
}

TEST_F(DriveCageFromEnclosure, RefusedDuringAnActivationKeepsTheCages) {
  CageMachine m(R"({"box": 3, "bays": 4, "port": "2I", "bus": [7]})", 128, {{3, 0}}, false);
  m.reenumerate();
  const auto first = m.cages();
  ASSERT_EQ(first.size(), 1u);
  m.tree.controller->Receive(
      Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue("ATTR_VALUE_OFA_STATUS_ACTIVATION_IN_PROGRESS")));
  m.reenumerate();
  EXPECT_EQ(m.cages(), first);
}

}  // namespace drive_cage_from_enclosure
