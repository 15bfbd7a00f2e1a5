// Expanders of a controller and of its enclosures: which parent gets which
// expander, the attributes each carries, and what a failing one leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverExpander.h"

namespace expander_discovery {

using discover_fixture::controller;
using discover_fixture::lunOfType;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {"ATTR_NAME_PORT",    "ATTR_NAME_BOX",         "ATTR_NAME_VENDOR_ID",
                                         "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_FIRMWARE_REVISION", "ATTR_NAME_WWID",
                                         "ATTR_NAME_ACTIVE_PATH_PORT", "ATTR_NAME_ACTIVE_PATH_BOX"};

// Expander n's status record: in box index `boxIndex`, physical box `box`,
// two paths of which `present` says which exist, the active one `active`.
std::string expanderRecord(unsigned n, unsigned boxIndex, unsigned box, unsigned present, unsigned active,
                           const char* port = "1I") {
  char text[512];
  std::snprintf(text, sizeof text,
                R"({"index": %u, "boxIndex": %u, "box": %u, "vendor": "OSTREL", "serial": "EXPANDERPRODUCT%u-TAIL",
                    "revision": "0110", "port": "%s", "wwid": "5001438000112233", "pathPresent": %u,
                    "activePath": %u, "paths": [{"port": "1I", "connector": "CN0", "box": 3},
                                                {"port": "2I", "connector": " CN1 ", "box": 4}]})",
                n, boxIndex, box, n % 10, port, present, active);
  return text;
}

struct ExpanderMachine {
  explicit ExpanderMachine(const std::string& boxes, const std::string& faults = "")
      : machine(describe(boxes, faults)), tree(32, 128) {
    tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
    auto* e = new Schema::StorageEnclosure(3, "ENCL", "ENCL|3|0");
    e->Receive(Core::Attribute("ATTR_NAME_BOX_INDEX", Core::AttributeValue("3")));
    enclosure = Common::shared_ptr<Core::Device>(e);
    tree.controller->receive(enclosure);
  }
  static std::string describe(const std::string& boxes, const std::string& faults) {
    std::string d = testsupport::machineWith({controller(
        {lunOfType(12, 5), lunOfType(14, 5), lunOfType(16, 5)},
        R"({"physicalUnits": 128, "drives": [)" + expanderRecord(12, 255, 0, 0x03, 1) + ", " +
            expanderRecord(14, 3, 3, 0x01, 1, "??") + ", " + expanderRecord(16, 3, 255, 0x03, 9) +
            R"(], "boxes": [)" + boxes + "]}")});
    if (!faults.empty()) d.insert(d.size() - 1, faults);
    return d;
  }
  Core::OperationReturn run(const Common::shared_ptr<Core::Device>& on) {
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::DiscoverExpander);
    return on->perform(op);
  }
  std::string below(const Common::shared_ptr<Core::Device>& parent) const {
    std::string out;
    for (auto it = parent->beginChild(); it != parent->endChild(); ++it) {
      if ((*it)->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_EXPANDER") continue;
      out += (*it)->getValueFor("ATTR_NAME_DEVICE_NUMBER");
      for (const std::string& n : kShown)
        if ((*it)->hasAttribute(n)) out += " " + n + "=" + (*it)->getValueFor(n);
      out += "\n";
    }
    return out;
  }
  int identifies() {
    int n = 0;
    for (const auto& f : machine.firmware().log())
      if (f.cdb.size() == 10 && f.cdb[0] == 0x26 && f.cdb[6] == 0x15) ++n;
    return n;
  }
  BmicMachine machine;
  Tree tree;
  Common::shared_ptr<Core::Device> enclosure;
};

const char* kCommon = " ATTR_NAME_VENDOR_ID=OSTREL   ATTR_NAME_PRODUCT_ID=EXPANDERPRODUCT";

TEST(ExpanderDiscovery, ControllerTakesBox255AndEnclosureItsOwn) {
  ExpanderMachine m(R"({"box": 3, "bays": 4})");
  m.tree.controller->Receive(Core::Attribute("ATTR_NAME_MULTI_PATH_SUPPORTED",
                                             Core::AttributeValue("ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE")));
  EXPECT_TRUE(m.run(m.tree.controller));
  EXPECT_EQ(m.below(m.tree.controller), std::string("12 ATTR_NAME_PORT=1I") + kCommon +
                                            "2 ATTR_NAME_FIRMWARE_REVISION=0110     ATTR_NAME_WWID=5001438000112233 "
                                            "ATTR_NAME_ACTIVE_PATH_PORT=2I ATTR_NAME_ACTIVE_PATH_BOX=4\n");
  // No expander list from the box: matched by box index. Expander 16's path
  // number 9 names no path: no active-path attributes.
  EXPECT_TRUE(m.run(m.enclosure));
  EXPECT_EQ(m.below(m.enclosure), std::string("14 ATTR_NAME_PORT=ATTR_VALUE_PORT_UNKNOWN ATTR_NAME_BOX=3") + kCommon +
                                      "4 ATTR_NAME_FIRMWARE_REVISION=0110     ATTR_NAME_WWID=5001438000112233\n"
                                      "16 ATTR_NAME_PORT=1I" + kCommon +
                                      "6 ATTR_NAME_FIRMWARE_REVISION=0110     ATTR_NAME_WWID=5001438000112233\n");
  // Again: the same devices.
  std::vector<Core::Device*> before;
  for (auto it = m.enclosure->beginChild(); it != m.enclosure->endChild(); ++it) before.push_back(it->get());
  m.run(m.enclosure);
  std::vector<Core::Device*> after;
  for (auto it = m.enclosure->beginChild(); it != m.enclosure->endChild(); ++it) after.push_back(it->get());
  EXPECT_EQ(after, before);
}

TEST(ExpanderDiscovery, LongConnectorNames) {
  ExpanderMachine m(R"({"box": 3, "bays": 4})");
  m.tree.controller->Receive(Core::Attribute("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED",
                                             Core::AttributeValue("ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE")));
  m.tree.controller->Receive(Core::Attribute("ATTR_NAME_MULTI_PATH_SUPPORTED",
                                             Core::AttributeValue("ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE")));
  m.run(m.tree.controller);
  m.run(m.enclosure);
  // 12: active path 1, long name " CN1 " trimmed; 16: path 9 has no long
  // name, the short port stands.
  Core::Device* expander12 = nullptr;
  for (Core::Device* d : m.tree.children())
    if (d->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_EXPANDER") expander12 = d;
  ASSERT_NE(expander12, nullptr);
  EXPECT_EQ(expander12->getValueFor("ATTR_NAME_PORT"), "CN1");
  EXPECT_EQ(expander12->getValueFor("ATTR_NAME_ACTIVE_PATH_PORT"), "CN1");
  std::vector<std::string> ports;
  for (auto it = m.enclosure->beginChild(); it != m.enclosure->endChild(); ++it)
    ports.push_back((*it)->getValueFor("ATTR_NAME_PORT"));
  EXPECT_EQ(ports, (std::vector<std::string>{"CN1", "1I"}));
}

TEST(ExpanderDiscovery, AnExpanderListTakesListedOnesWhateverTheirBox) {
  // Count 20 names only the sixteen entries there are.
  for (const char* count : {"2", "20"}) {
    SCOPED_TRACE(count);
    ExpanderMachine m(std::string(R"({"box": 3, "bays": 4, "expanders": )") + count +
                      R"(, "expanderNumbers": [12, 14]})");
    EXPECT_TRUE(m.run(m.enclosure));
    std::string numbers;
    for (auto it = m.enclosure->beginChild(); it != m.enclosure->endChild(); ++it)
      numbers += (*it)->getValueFor("ATTR_NAME_DEVICE_NUMBER") + " ";
    EXPECT_EQ(numbers, "12 14 ");
    EXPECT_EQ(m.identifies(), 2);  // 16 is not asked
  }
}

// The second expander's record fails on the second pass: the first and the
// third are read, the second stays as it was, the failure is the result.
TEST(ExpanderDiscovery, OneFailingExpanderSkipsOnlyItself) {
  ExpanderMachine m(R"({"box": 3, "bays": 4})", R"(, "faults": [{"family": "bmic", "command": "bmic read 0x15",
      "from": 5, "count": 1, "status": 336896, "level": "command"}])");
  EXPECT_TRUE(m.run(m.enclosure));
  const std::string first = m.below(m.enclosure);
  ASSERT_EQ(first.substr(0, 3), "14 ");
  EXPECT_FALSE(m.run(m.enclosure));
  EXPECT_EQ(m.below(m.enclosure), first);
  EXPECT_EQ(m.identifies(), 6);
}

TEST(ExpanderDiscovery, Filter) {
  ExpanderMachine m(R"({"box": 3})");
  Operations::DiscoverExpander op;
  auto verdict = [&](const Common::shared_ptr<Core::Device>& d) {
    const Core::FilterReturn r = op.pFilter()->applyImpl(d);
    return r.isAvailable() ? std::string("available") : r.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
  };
  EXPECT_EQ(verdict(m.tree.controller), "available");
  EXPECT_EQ(verdict(m.enclosure), "available");
  m.enclosure->Clear("ATTR_NAME_BOX_INDEX");
  EXPECT_EQ(verdict(m.enclosure), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
  m.tree.controller->Receive(
      Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue("ATTR_VALUE_OFA_STATUS_INITIATE_PENDING")));
  EXPECT_EQ(verdict(m.tree.controller), "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE");
}

}  // namespace expander_discovery
