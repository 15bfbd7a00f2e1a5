// The root's controller discovery against emulated second-line controllers:
// which adapters become controllers (working or failed), what
// identification sends and reads, the order the adapters are handled in,
// and the location and identity attributes every controller carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/common/Algorithm.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/discover/ControllerAttributes.h"
#include "velkor/tavor/storage/operations/discover/DiscoverArrayController.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/ControllerMarketingName.h"

namespace array_controller_discovery {

using testsupport::BmicMachine;
using testsupport::hexOf;
using testsupport::machineWith;

// The IDENTIFY CONTROLLER record of a controller: maximum units, the
// firmware's slot (short and long layout), the structure length and the
// flags that say whether it answers SENSE FEATURE.
struct Identify {
  uint16_t maxLogical = 64, maxPhysical = 256;
  uint8_t slot = 3;
  uint16_t extendedSlot = 0;
  uint32_t fixedLength = 300;
  bool senseFeature = false;
};

std::string identifyHex(const Identify& id) {
  std::vector<uint8_t> b(1024, 0);
  auto put16 = [&](std::size_t at, uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8 & 0xFF;
  };
  auto put32 = [&](std::size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  put16(152, id.maxLogical);
  put16(156, id.maxPhysical);
  put32(184, 1u << 20);
  b[189] = id.slot;
  put32(240, id.fixedLength);
  if (id.senseFeature) put32(268, 1u << 31);
  put16(453, id.extendedSlot);
  return hexOf(b);
}

// A named controller (the static table's first queue-interface model) at
// PCI function 0000:<bus>:00.0 on SCSI host `host`.
std::string controller(const std::string& bus, int host, const std::string& records,
                       const std::string& extra = "") {
  return R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:)" + bus + R"(:00.0",
    "pciParent": "pci0000:)" + bus + R"(/0000:)" + bus + R"(:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": )" +
         std::to_string(host) + R"(, "records": {)" + records + "}" + extra + "}";
}

std::string answering(const Identify& id) { return R"("0x11": ")" + identifyHex(id) + R"(", "0x61": ")" +
                                                   hexOf(std::vector<uint8_t>(512, 0)) + R"(")"; }

struct Discovery {
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
  Core::OperationReturn run() {
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::DiscoverArrayController);
    return root->perform(op);
  }
  std::vector<Common::shared_ptr<Core::Device>> children() const {
    std::vector<Common::shared_ptr<Core::Device>> out;
    for (auto it = root->beginChild(); it != root->endChild(); ++it) out.push_back(*it);
    return out;
  }
};

int sent(BmicMachine& m, uint8_t opcode) {
  int n = 0;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() > 6 && (frame.cdb[0] == 0x26 || frame.cdb[0] == 0x27) && frame.cdb[6] == opcode) ++n;
  return n;
}

TEST(ArrayControllerDiscovery, AnsweringControllerBecomesAnArrayControllerWithItsUnitsAndSlot) {
  struct Case {
    const char* what;
    Identify id;
    uint16_t logical, physical;
    const char* slot;
  };
  const Case cases[] = {
      {"units as reported, short layout", {64, 256, 7, 0, 300, false}, 64, 256, "7"},
      {"no unit counts give 32 and 128", {0, 0, 7, 0, 300, false}, 32, 128, "7"},
      {"a structure of 453 bytes keeps the short slot", {64, 256, 7, 11, 453, false}, 64, 256, "7"},
      {"a longer one takes the extended slot", {64, 256, 7, 11, 454, false}, 64, 256, "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmicMachine m(machineWith({controller("3b", 3, answering(c.id))}));
    Discovery d;
    EXPECT_EQ(d.run().getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    ASSERT_EQ(d.children().size(), 1u);
    auto* ac = dynamic_cast<Schema::ArrayController*>(d.children()[0].get());
    ASSERT_NE(ac, nullptr);
    EXPECT_EQ(ac->maxLogicalUnits(), c.logical);
    EXPECT_EQ(ac->maxPhysicalUnits(), c.physical);
    EXPECT_EQ(ac->getValueFor("ATTR_NAME_TYPE"), "ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
    EXPECT_EQ(ac->getValueFor("ATTR_NAME_SLOT"), c.slot);
    EXPECT_EQ(ac->getValueFor("ATTR_NAME_CONTROLLER_NAME"), "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER");
    EXPECT_EQ(ac->getValueFor("ATTR_NAME_PCI_BUS"), "59");
    EXPECT_EQ(ac->getValueFor("ATTR_NAME_DEVICE_ID_HEX"), "1E7A0291");
    EXPECT_EQ(ac->getValueFor("ATTR_NAME_SUBSYSTEM_ID"), std::to_string(0x1E7A1101u));
  }
}

TEST(ArrayControllerDiscovery, UniqueIdentifierIsTheCrcOfTheWholeZeroFilledBuffer) {
  struct Case {
    const char* what;
    const char* location;
    const char* pci;
    const char* key;
  };
  // Worked out with zlib's crc32 over all 256 bytes; hashing only the text
  // of the first row would give 3151630834.
  const Case cases[] = {
      {"sg node", "UNKNOWN", "00003B0000", "369789848"},
      {"bsg node: no PCI address", "UNKNOWN", "", "2969831317"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Core::SysMod::HandleFields fields;
    fields[Core::SysMod::FIELD_SLOT] = c.location;
    fields[Core::SysMod::FIELD_PCI_LOCATION] = c.pci;
    fields[Core::SysMod::FIELD_UNIQUE_KEY] = "/sys/devices/pci0000:3a/0000:3a:00.0/0000:3b:00.0";
    EXPECT_EQ(Operations::uniqueIdentifier(fields), c.key);
  }
  // The same adapter on the machine: working, then failing to identify.
  std::string a = controller("3b", 3, answering(Identify{}));
  a.replace(a.find("pci0000:3b/0000:3b:00.0"), 23, "pci0000:3a/0000:3a:00.0");
  std::string b = controller("3b", 3, "");
  b.replace(b.find("pci0000:3b/0000:3b:00.0"), 23, "pci0000:3a/0000:3a:00.0");
  const std::pair<std::string, const char*> machines[] = {{a, "AC:369789848"}, {b, "FAC:369789848"}};
  for (const auto& [description, id] : machines) {
    BmicMachine m(machineWith({description}));
    Discovery d;
    d.run();
    ASSERT_EQ(d.children().size(), 1u);
    EXPECT_EQ(d.children()[0]->getValueFor("ATTR_NAME_UNIQUE_ID"), id);
  }
}

TEST(ArrayControllerDiscovery, SenseFeatureIsAskedTwiceOnlyWhenTheControllerSaysItAnswers) {
  struct Case {
    const char* what;
    uint32_t fixedLength;
    bool flag;
    int sends;
  };
  const Case cases[] = {
      {"flag set and a structure long enough", 300, true, 2},
      {"flag clear", 300, false, 0},
      {"a structure of 268 bytes has no such flags", 268, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Identify id;
    id.fixedLength = c.fixedLength;
    id.senseFeature = c.flag;
    BmicMachine m(machineWith({controller("3b", 3, answering(id))}));
    Discovery d;
    d.run();
    EXPECT_EQ(sent(m, 0x11), 1);
    EXPECT_EQ(sent(m, 0x61), c.sends);
  }
}

TEST(ArrayControllerDiscovery, ControllersThatDoNotAnswerOrAreNotReachableAreFailedControllers) {
  // No IDENTIFY record: the controller refuses it.
  BmicMachine silent(machineWith({controller("3b", 3, "")}));
  Discovery d;
  d.run();
  ASSERT_EQ(d.children().size(), 1u);
  const auto failed = d.children()[0];
  EXPECT_NE(dynamic_cast<Schema::FailedArrayController*>(failed.get()), nullptr);
  EXPECT_EQ(failed->getValueFor("ATTR_NAME_TYPE"), "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER");
  EXPECT_EQ(failed->getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_COMMUNICATION_FAILED");
  EXPECT_EQ(failed->getValueFor("ATTR_NAME_SLOT"), "UNKNOWN");
  EXPECT_EQ(failed->getValueFor("ATTR_NAME_CONTROLLER_NAME"), "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER");
}

TEST(ArrayControllerDiscovery, ControllerWithoutItsNodeGetsNoCommand) {
  // A model of a family that is not reached through bsg nodes, with only a
  // bsg node: the layer reports its node missing.
  std::string bsgOnly = controller("3b", 3, answering(Identify{}), R"(, "node": "bsg")");
  bsgOnly.replace(bsgOnly.find("0x0291"), 6, "0x0280");
  bsgOnly.replace(bsgOnly.find("0x1101"), 6, "0x2201");
  BmicMachine m(machineWith({bsgOnly}));
  Discovery d;
  d.run();
  ASSERT_EQ(d.children().size(), 1u);
  EXPECT_EQ(d.children()[0]->getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_MISSING_NODE");
  EXPECT_EQ(d.children()[0]->getValueFor("ATTR_NAME_CONTROLLER_NAME"), "ATTR_VALUE_CONTROLLER_NAME_CORRAH");
  EXPECT_EQ(sent(m, 0x11), 0);
}

TEST(ArrayControllerDiscovery, UnnamedOrMaskedControllersGetNoDevice) {
  const std::string unnamed = R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3c:00.0",
    "vendor": "0xabcd", "device": "0x1234", "subsystemVendor": "0xabcd", "subsystemDevice": "0x5678",
    "host": 4, "records": {)" + answering(Identify{}) + "}}";
  {
    BmicMachine m(machineWith({unnamed}));
    Discovery d;
    EXPECT_EQ(d.run().getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_TRUE(d.children().empty());
  }
  {
    BmicMachine m(machineWith({controller("3b", 3, answering(Identify{}))}));
    ControllerIdentity::setControllerMask("ATTR_VALUE_MASK_TYPE_ENABLED", {});
    Discovery d;
    d.run();
    ControllerIdentity::setControllerMask("ATTR_VALUE_MASK_TYPE_DISABLED", {});
    EXPECT_TRUE(d.children().empty());
    EXPECT_EQ(sent(m, 0x11), 0);
  }
}

TEST(ArrayControllerDiscovery, SecondRunMergesIntoTheSameControllers) {
  BmicMachine m(machineWith({controller("3b", 3, answering(Identify{})), controller("5e", 5, "")}));
  Discovery d;
  d.run();
  const auto first = d.children();
  d.run();
  const auto second = d.children();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0].get(), second[0].get());
  EXPECT_EQ(first[1].get(), second[1].get());
}

// Handles with only their location text (field 5) set.
std::string handleAt(const std::string& location, const std::string& tag) {
  Core::SysMod::HandleFields fields;
  fields[Core::SysMod::FIELD_SLOT] = location;
  fields[Core::SysMod::FIELD_SERIAL] = tag;
  return Core::SysMod::toDeviceInfo(fields);
}

TEST(ArrayControllerDiscovery, AdaptersAreHandledInTheTextOrderOfTheirLocations) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> adapters;  // location, tag
    std::string order;
  };
  const Case cases[] = {
      {"as text, UNKNOWN as S:0", {{"S:2", "a"}, {"S:10", "b"}, {"UNKNOWN", "c"}}, "cba"},
      {"two equal keys change places", {{"UNKNOWN", "a"}, {"UNKNOWN", "b"}}, "ba"},
      {"three equal keys end reversed", {{"UNKNOWN", "a"}, {"UNKNOWN", "b"}, {"UNKNOWN", "c"}}, "cba"},
      {"already in order", {{"S:1", "a"}, {"S:2", "b"}, {"S:3", "c"}}, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Common::list<std::string> handles;
    for (const auto& [location, tag] : c.adapters) handles.push_back(handleAt(location, tag));
    Common::sort(handles.begin(), handles.end(), Operations::slotSortPredicate);
    std::string order;
    for (const std::string& h : handles) {
      Core::SysMod::HandleFields fields;
      Core::SysMod::toPropertyTable(h, fields);
      order += fields[Core::SysMod::FIELD_SERIAL];
    }
    EXPECT_EQ(order, c.order);
  }
}

TEST(ArrayControllerDiscovery, StatusWordsOfFailedAdapters) {
  struct Case {
    const char* word;
    const char* status;
    bool hasCode;
    unsigned code;
  };
  const Case cases[] = {
      {"FAILED_COMMUNICATION", "ATTR_VALUE_STATUS_COMMUNICATION_FAILED", false, 0},
      {"OFFLINE", "ATTR_VALUE_STATUS_OFFLINE", false, 0},
      {"POWEROFF", "ATTR_VALUE_STATUS_POWEROFF", false, 0},
      {"BAD_DRIVER", "ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT", false, 0},
      {"MISSING_NODE", "ATTR_VALUE_STATUS_MISSING_NODE", false, 0},
      {"FAILED:1F", "ATTR_VALUE_STATUS_LOCKED_UP", true, 31},
      {"FAILED", "ATTR_VALUE_STATUS_LOCKED_UP", false, 0},
      {"FAILED:ZZ", "ATTR_VALUE_STATUS_LOCKED_UP", false, 0},
      {"FAILED:123456789", "ATTR_VALUE_STATUS_LOCKED_UP", false, 0},
      {"FAILE", "ATTR_VALUE_STATUS_UNKNOWN", false, 0},
      {"UNKNOWN", "ATTR_VALUE_STATUS_UNKNOWN", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Operations::failedControllerStatus(c.word), c.status);
    unsigned code = 0;
    EXPECT_EQ(Operations::failedControllerLockupCode(c.word, code), c.hasCode);
    if (c.hasCode) EXPECT_EQ(code, c.code);
  }
}

// The attribute set, published on a failed controller device from a
// handle's fields.
struct Published {
  std::string text(const std::vector<std::string>& names) const {
    std::string out;
    for (const std::string& n : names)
      out += n + "=" + (device->hasAttribute(n) ? device->getValueFor(n) : std::string("-")) + "\n";
    return out;
  }
  Common::shared_ptr<Core::Device> device{new Schema::FailedArrayController("k")};
};

Published publish(const std::string& location, const std::string& firmwareSlot, bool shortLayout,
                  const std::string& pci = "00003B0000", const std::string& sarvel = "NO",
                  const std::string& description = "", const std::string& name =
                      "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER") {
  Core::SysMod::HandleFields fields;
  fields[Core::SysMod::FIELD_VENDOR_DEVICE_ID] = "1E7A0291";
  fields[Core::SysMod::FIELD_SUBSYSTEM_ID] = "1E7A1101";
  fields[Core::SysMod::FIELD_SLOT] = location;
  fields[Core::SysMod::FIELD_DRIVER_NAME] = "vantlepqi";
  fields[Core::SysMod::FIELD_SSD_IO_PATH] = sarvel;
  fields[Core::SysMod::FIELD_PCI_LOCATION] = pci;
  fields[Core::SysMod::FIELD_DESCRIPTION] = description;
  Operations::ControllerIdentification identity;
  identity.subsystem = 0x1E7A1101;
  identity.device = 0x1E7A0291;
  identity.controllerName = name;
  identity.firmwareSlot = firmwareSlot;
  identity.shortLayout = shortLayout;
  Published p;
  Operations::publishControllerAttributes(*p.device, fields, identity);
  return p;
}

TEST(ControllerAttributes, SlotFromLocationAndFirmware) {
  struct Case {
    const char* location;
    const char* firmwareSlot;
    bool shortLayout;
    const char* slot;
  };
  const Case cases[] = {
      {"S:4", "3", true, "3"},         {"S:4", "255", true, "4"},       {"S:4", "65535", false, "4"},
      {"S:4", "255", false, "255"},    {"UNKNOWN", "UNKNOWN", true, "UNKNOWN"},
      // The firmware's "no slot" marker is never shown as a slot, also where
      // the location gives none (as on Linux); 255 is a slot in the long layout.
      {"UNKNOWN", "255", true, "UNKNOWN"}, {"UNKNOWN", "65535", false, "UNKNOWN"}, {"UNKNOWN", "255", false, "255"},
      {"S:4", "UNKNOWN", true, "UNKNOWN"}, {"T:7:2", "3", true, "2"},  {"S:", "255", true, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.location) + " / " + c.firmwareSlot);
    const Published p = publish(c.location, c.firmwareSlot, c.shortLayout);
    EXPECT_EQ(p.text({"ATTR_NAME_SLOT"}), std::string("ATTR_NAME_SLOT=") + c.slot + "\n");
  }
}

TEST(ControllerAttributes, LocationFormsAndPciAddress) {
  EXPECT_EQ(publish("T:7:2", "3", true).text({"ATTR_NAME_BLADE_SLOT", "ATTR_NAME_SLOT"}),
            "ATTR_NAME_BLADE_SLOT=7\nATTR_NAME_SLOT=2\n");
  // Missing fields of the cell form take the remaining text again.
  EXPECT_EQ(publish("C:1:2", "3", true)
                .text({"ATTR_NAME_CABINET", "ATTR_NAME_CELL", "ATTR_NAME_IO_CABINET", "ATTR_NAME_IO_BAY",
                       "ATTR_NAME_IO_CHASSIS", "ATTR_NAME_SLOT"}),
            "ATTR_NAME_CABINET=1\nATTR_NAME_CELL=2\nATTR_NAME_IO_CABINET=2\nATTR_NAME_IO_BAY=2\n"
            "ATTR_NAME_IO_CHASSIS=2\nATTR_NAME_SLOT=2\n");
  EXPECT_EQ(publish("M:1:6:2:3:x:y", "3", true)
                .text({"ATTR_NAME_ROOT_PORT", "ATTR_NAME_SLOT", "ATTR_NAME_CABINET", "ATTR_NAME_BLADE",
                       "ATTR_NAME_MEZZ_INFO"}),
            "ATTR_NAME_ROOT_PORT=1\nATTR_NAME_SLOT=6\nATTR_NAME_CABINET=2\nATTR_NAME_BLADE=3\n"
            "ATTR_NAME_MEZZ_INFO=x:y\n");
  const std::vector<std::string> pci = {"ATTR_NAME_PCI_DOMAIN", "ATTR_NAME_PCI_BUS", "ATTR_NAME_PCI_DEVICE",
                                        "ATTR_NAME_PCI_FUNCTION"};
  EXPECT_EQ(publish("S:4", "3", true, "0000A1000F").text(pci),
            "ATTR_NAME_PCI_DOMAIN=0\nATTR_NAME_PCI_BUS=161\nATTR_NAME_PCI_DEVICE=0\nATTR_NAME_PCI_FUNCTION=15\n");
  EXPECT_EQ(publish("S:4", "3", true, "0000A1000").text(pci),
            "ATTR_NAME_PCI_DOMAIN=-\nATTR_NAME_PCI_BUS=-\nATTR_NAME_PCI_DEVICE=-\nATTR_NAME_PCI_FUNCTION=-\n");
}

TEST(ControllerAttributes, DriverSwitchesAndNames) {
  const std::vector<std::string> sarvel = {"ATTR_NAME_DRIVER_SUPPORTS_SARVEL", "ATTR_NAME_DRIVER_ENABLES_SARVEL"};
  EXPECT_EQ(publish("S:4", "3", true, "00003B0000", "YES:DISABLED").text(sarvel),
            "ATTR_NAME_DRIVER_SUPPORTS_SARVEL=ATTR_VALUE_DRIVER_SUPPORTS_SARVEL_TRUE\n"
            "ATTR_NAME_DRIVER_ENABLES_SARVEL=ATTR_VALUE_DRIVER_ENABLES_SARVEL_FALSE\n");
  EXPECT_EQ(publish("S:4", "3", true, "00003B0000", "YES:ENABLED").text(sarvel),
            "ATTR_NAME_DRIVER_SUPPORTS_SARVEL=ATTR_VALUE_DRIVER_SUPPORTS_SARVEL_TRUE\n"
            "ATTR_NAME_DRIVER_ENABLES_SARVEL=ATTR_VALUE_DRIVER_ENABLES_SARVEL_TRUE\n");
  EXPECT_EQ(publish("S:4", "3", true).text({"ATTR_NAME_DRIVER_VERSION", "ATTR_NAME_DRIVER_NAME"}),
            "ATTR_NAME_DRIVER_VERSION=-\nATTR_NAME_DRIVER_NAME=vantlepqi\n");
  // A name the model table does not know falls back to the PCI database's
  // description, else to the generic name.
  const char* unknown = "ATTR_VALUE_CONTROLLER_NAME_NOT_IN_THE_TABLE";
  EXPECT_EQ(publish("S:4", "3", true, "00003B0000", "NO", "", unknown).text({"ATTR_NAME_MARKETING_NAME"}),
            "ATTR_NAME_MARKETING_NAME=Vantle Array\n");
  EXPECT_EQ(publish("S:4", "3", true, "00003B0000", "NO", "Storage controller X", unknown)
                .text({"ATTR_NAME_MARKETING_NAME"}),
            "ATTR_NAME_MARKETING_NAME=Storage controller X\n");
  // The generic controller has no model name of its own.
  EXPECT_EQ(publish("S:4", "3", true, "00003B0000", "NO", "", "ATTR_VALUE_CONTROLLER_NAME_GENERIC_PYXEN")
                .text({"ATTR_NAME_MARKETING_NAME"}),
            "ATTR_NAME_MARKETING_NAME=-\n");
}

// A device carrying only the attributes given.
Common::shared_ptr<Core::Device> withAttributes(const std::vector<std::pair<std::string, std::string>>& attributes) {
  Common::shared_ptr<Core::Device> d(new Schema::FailedArrayController("m"));
  for (const auto& [name, value] : attributes) d->Receive(Core::Attribute(name, Core::AttributeValue(value)));
  return d;
}

TEST(ControllerMarketingName, TableThenComposedThenGenericName) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> attributes;
    const char* name;
  };
  const Case cases[] = {
      {"no controller name", {{"ATTR_NAME_CONTROLLER_VENDOR_ID", "V"}, {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "P"}},
       "Vantle Array"},
      {"in the table", {{"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_ARLAN"},
                        {"ATTR_NAME_CONTROLLER_VENDOR_ID", "V"}}, "Vantle Array VR-1110"},
      {"other letter case does not match", {{"ATTR_NAME_CONTROLLER_NAME", "attr_value_controller_name_arlan"}},
       "Vantle Array"},
      {"generic controller", {{"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_GENERIC_PYXEN"}}, ""},
      {"vendor and product", {{"ATTR_NAME_CONTROLLER_NAME", "X"}, {"ATTR_NAME_CONTROLLER_VENDOR_ID", " V "},
                              {"ATTR_NAME_CONTROLLER_PRODUCT_ID", " P "}}, "V P"},
      {"vendor, family and product", {{"ATTR_NAME_CONTROLLER_NAME", "X"}, {"ATTR_NAME_CONTROLLER_VENDOR_ID", "V"},
                                      {"ATTR_NAME_FAMILY_ID", "F"}, {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "P"}},
       "V F P"},
      {"vendor alone", {{"ATTR_NAME_CONTROLLER_NAME", "X"}, {"ATTR_NAME_CONTROLLER_VENDOR_ID", "V"}}, "V"},
      {"product without vendor", {{"ATTR_NAME_CONTROLLER_NAME", "X"}, {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "P"}},
       "Vantle Array"},
      {"blank vendor", {{"ATTR_NAME_CONTROLLER_NAME", "X"}, {"ATTR_NAME_CONTROLLER_VENDOR_ID", "   "},
                        {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "P"}}, "P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = withAttributes(c.attributes);
    EXPECT_EQ(ArrayControllerMarketingNameFor(d.get()), c.name);
  }
}

}  // namespace array_controller_discovery
