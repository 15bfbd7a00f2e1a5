// The storage enclosure read: each step from a hand-made bus-parameters
// record, then the whole read against the emulated controller (the request,
// what it removes first, a box without data) and its filter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/read/enclosure/ReadStorageEnclosureInfo.h"

namespace enclosure_read {

using Operations::BusParameters;
using Operations::ReadStorageEnclosureInfo;
using testsupport::BmicMachine;

// A record, zero-filled, with its fields set by offset.
struct Record {
  std::vector<uint8_t> b = std::vector<uint8_t>(BusParameters::kSize, 0);
  Record& u8(std::size_t at, uint8_t v) {
    b[at] = v;
    return *this;
  }
  Record& u16(std::size_t at, uint16_t v) { return u8(at, v & 0xFF).u8(at + 1, v >> 8); }
  Record& u32(std::size_t at, uint32_t v) { return u16(at, v & 0xFFFF).u16(at + 2, v >> 16); }
  Record& text(std::size_t at, const std::string& t) {
    std::memcpy(b.data() + at, t.data(), t.size());
    return *this;
  }
  BusParameters view() const { return BusParameters(common::ByteView(b)); }
};

// An enclosure below an array controller whose flags are given as stems
// ("LONG_CONNECTOR_NAMES_SUPPORTED" -> ..._TRUE).
struct Enclosure {
  explicit Enclosure(std::vector<std::string> trueFlags = {}) {
    controller = Common::shared_ptr<Core::Device>(new Schema::ArrayController("none", false, 64, 128, "K1"));
    root->receive(controller);
    for (const std::string& stem : trueFlags)
      controller->Receive(Core::Attribute("ATTR_NAME_" + stem, "ATTR_VALUE_" + stem + "_TRUE"));
    device = Common::shared_ptr<Core::Device>(new Schema::StorageEnclosure(3, "SER", "SER|3|0"));
    controller->receive(device);
  }
  Schema::StorageEnclosure& enclosure() { return static_cast<Schema::StorageEnclosure&>(*device); }
  // "name=value" of each attribute present among the names, one blank apart.
  std::string shown(const std::vector<std::string>& names) const {
    std::string out;
    for (const std::string& n : names)
      if (device->hasAttribute(n)) out += (out.empty() ? "" : " ") + n.substr(10) + "=" + device->getValueFor(n);
    return out;
  }
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
  Common::shared_ptr<Core::Device> controller, device;
};

TEST(EnclosureReadSteps, Status) {
  struct Case {
    uint8_t valid, alarm, temperature, firstSep;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0xFF, 0xFF, 0, "STATUS=ATTR_VALUE_STATUS_OK"},
      {0, 0, 0, 3, "POWER_SUPPLY_STATUS=ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT STATUS=ATTR_VALUE_STATUS_OK"},
      {0x0B, 0, 0, 3,
       "FAN_STATUS=ATTR_VALUE_FAN_STATUS_OK POWER_SUPPLY_STATUS=ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT "
       "TEMPERATURE_STATUS=ATTR_VALUE_TEMPERATURE_STATUS_OK STATUS=ATTR_VALUE_STATUS_OK"},
      {0x01, 0x01, 0, 0, "FAN_STATUS=ATTR_VALUE_FAN_STATUS_FAILURE STATUS=ATTR_VALUE_STATUS_CRITICAL"},
      {0x01, 0x10, 0, 0, "FAN_STATUS=ATTR_VALUE_FAN_STATUS_DEGRADED STATUS=ATTR_VALUE_STATUS_DEGRADED"},
      {0x08, 0x08, 0, 0,
       "POWER_SUPPLY_STATUS=ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED STATUS=ATTR_VALUE_STATUS_DEGRADED"},
      {0x02, 0, 0x01, 0,
       "TEMPERATURE_STATUS=ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION STATUS=ATTR_VALUE_STATUS_DEGRADED"},
      {0x02, 0, 0x02, 0,
       "TEMPERATURE_STATUS=ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION STATUS=ATTR_VALUE_STATUS_CRITICAL"},
      // The worse condition wins: a failed fan beside a degraded one, a
      // critical temperature with the warning bit, a failed fan beside a
      // temperature warning.
      {0x01, 0x11, 0, 0, "FAN_STATUS=ATTR_VALUE_FAN_STATUS_FAILURE STATUS=ATTR_VALUE_STATUS_CRITICAL"},
      {0x02, 0, 0x03, 0,
       "TEMPERATURE_STATUS=ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION STATUS=ATTR_VALUE_STATUS_CRITICAL"},
      {0x03, 0x01, 0x01, 0,
       "FAN_STATUS=ATTR_VALUE_FAN_STATUS_FAILURE TEMPERATURE_STATUS=ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION "
       "STATUS=ATTR_VALUE_STATUS_CRITICAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Enclosure e;
    e.device->Receive(Core::Attribute("ATTR_NAME_FAN_STATUS", "stale"));
    ReadStorageEnclosureInfo::publishStatus(
        e.enclosure(), Record().u8(109, c.valid).u8(107, c.alarm).u8(108, c.temperature).u8(325, c.firstSep).view());
    EXPECT_EQ(e.shown({"ATTR_NAME_FAN_STATUS", "ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_NAME_TEMPERATURE_STATUS",
                       "ATTR_NAME_STATUS"}),
              c.expected);
  }
}

TEST(EnclosureReadSteps, Location) {
  struct Case {
    bool longNames;
    uint8_t active, box;
    uint16_t flags;
    const char* shortPort;
    const char* longName;  // entry 1 of the long names
    const char* expected;
  };
  const Case cases[] = {
      {true, 1, 7, 1, "9E", " CN2 ", "PORT=CN2 BOX=7 LOCATION=ATTR_VALUE_LOCATION_EXTERNAL"},
      {false, 1, 0, 0, "9E", "CN2", "PORT=9E BOX=0 LOCATION=ATTR_VALUE_LOCATION_INTERNAL"},
      {true, 1, 2, 0, "9E", "   ", "PORT=9E BOX=2 LOCATION=ATTR_VALUE_LOCATION_INTERNAL"},
      {true, 1, 2, 0, "", "", "BOX=2 LOCATION=ATTR_VALUE_LOCATION_INTERNAL"},
      // An active path past the eight entries names no long connector.
      {true, 200, 2, 0, "9E", "CN2", "PORT=9E BOX=2 LOCATION=ATTR_VALUE_LOCATION_INTERNAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Enclosure e(c.longNames ? std::vector<std::string>{"LONG_CONNECTOR_NAMES_SUPPORTED"} : std::vector<std::string>{});
    Record r;
    r.u8(425, c.active).u8(105, c.box).u16(128, c.flags).text(214, c.shortPort).text(1218, c.longName);
    ReadStorageEnclosureInfo::publishLocation(e.enclosure(), r.view());
    EXPECT_EQ(e.shown({"ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_LOCATION"}), c.expected);
  }
}

// The path list as text: each path "port/box/status/active", active ones
// first.
std::string paths(const Core::Device& d) {
  if (!d.hasAttribute("ATTR_NAME_MULTI_DOMAIN_PATHS")) return "-";
  const auto list =
      d.getPublicValueFor("ATTR_NAME_MULTI_DOMAIN_PATHS").value().value<Common::list<Core::AttributeValue>>();
  std::string out;
  for (const auto& entry : list) {
    auto path = entry.value().value<Common::map<std::string, Core::AttributeValue>>();
    // The two constants are held as the constants themselves.
    EXPECT_TRUE(path["ATTR_NAME_IS_PATH_ACTIVE"].value().type() == typeid(const char*));
    out += path["ATTR_NAME_PORT"].text() + "/" + path["ATTR_NAME_BOX"].text() + "/" +
           (path["ATTR_NAME_MULTI_DOMAIN_STATUS"].text() == "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK" ? "ok" : "failed") +
           "/" + (path["ATTR_NAME_IS_PATH_ACTIVE"].text() == "ATTR_VALUE_IS_PATH_ACTIVE_TRUE" ? "active" : "-") + " ";
  }
  return out;
}

TEST(EnclosureReadSteps, Paths) {
  struct Case {
    bool dualDomain;
    uint8_t present, failure, active;
    uint16_t flags;
    uint32_t fixedLength;
    uint8_t activeConnectors, connectors;
    const char* status;
    const char* list;
  };
  const Case cases[] = {
      {true, 0x03, 0x02, 0, 0, 0, 0, 0, "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", "P0/10/ok/active P1/11/failed/- "},
      {true, 0x02, 0, 0, 0x2000, 0, 0, 0, "ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED",
       "P0/10/ok/active P1/11/ok/- "},
      {true, 0x01, 0, 2, 0, 0, 0, 0, "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK", "P2/12/ok/active P0/10/ok/- "},
      {true, 0, 0, 0, 0, 1276, 0x08, 0x0C, "-", "P0/10/ok/active P3/13/ok/active P2/12/ok/- "},
      // The connector maps count only in a record long enough to hold them.
      {true, 0, 0, 0, 0, 1275, 0x08, 0x0C, "-", "P0/10/ok/active "},
      // A lone path is shown too.
      {true, 0, 0, 0, 0, 0, 0, 0, "-", "P0/10/ok/active "},
      // An active path number past the record's eight paths: no active path.
      {true, 0x03, 0, 9, 0, 0, 0, 0, "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK", "P0/10/ok/- P1/11/ok/- "},
      {true, 0, 0, 9, 0, 0, 0, 0, "-", "-"},
      {false, 0x03, 0x02, 0, 0, 0, 0, 0, "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Enclosure e(c.dualDomain ? std::vector<std::string>{"DUAL_DOMAIN_ENABLED"} : std::vector<std::string>{});
    Record r;
    r.u8(423, c.present).u8(424, c.failure).u8(425, c.active).u16(128, c.flags).u32(482, c.fixedLength);
    r.u8(1274, c.activeConnectors).u8(1275, c.connectors);
    for (unsigned n = 0; n < 8; ++n) r.text(426 + 2 * n, "P" + std::to_string(n)).u8(442 + n, 10 + n);
    ReadStorageEnclosureInfo::publishPathInfo(e.enclosure(), r.view());
    EXPECT_EQ(e.device->hasAttribute("ATTR_NAME_MULTI_DOMAIN_STATUS")
                  ? e.device->getValueFor("ATTR_NAME_MULTI_DOMAIN_STATUS")
                  : "-",
              c.status);
    EXPECT_EQ(paths(*e.device), c.list);
  }
  // Long connector names, trimmed, in place of the short ones.
  Enclosure e({"DUAL_DOMAIN_ENABLED", "LONG_CONNECTOR_NAMES_SUPPORTED"});
  ReadStorageEnclosureInfo::publishPathInfo(
      e.enclosure(), Record().u8(423, 0x03).text(426, "1E").text(1210, " CN1").text(1218, "CN2     ").view());
  EXPECT_EQ(paths(*e.device), "CN1/0/ok/active CN2/0/ok/- ");
}

const std::vector<std::string> kBackplane = {
    "ATTR_NAME_BACKPLANE_PIC_PRESENT",          "ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION",
    "ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION", "ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER",
    "ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME",     "ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION",
    "ATTR_NAME_BACKPLANE_PIC_PCI_VENDOR_ID",    "ATTR_NAME_BACKPLANE_PIC_MANAGER_DEVICE_CODE",
    "ATTR_NAME_BACKPLANE_PIC_PART_NUMBER",      "ATTR_NAME_BACKPLANE_PIC_TYPE"};

TEST(EnclosureReadSteps, Backplane) {
  // Hollin: application 7, bootloader 2, in its bootloader, "HOLLIN-8"; UBM:
  // version 1.5, vendor 0x1E7A, code 0x01020304, part "PN-77", "UBM-BP".
  Record both;
  both.u8(1190, 7).u8(1191, 2).u8(1193, 1).text(1194, "HOLLIN-8");
  both.u8(1276, 1).u8(1277, 5).u16(1278, 0x1E7A).u32(1280, 0x01020304).text(1284, "PN-77").text(1316, "UBM-BP");
  const std::string hollin =
      "BACKPLANE_PIC_PRESENT=ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE BACKPLANE_PIC_APPLICATION_FW_VERSION=7 "
      "BACKPLANE_PIC_BOOTLOADER_FW_VERSION=2 BACKPLANE_PIC_IN_BOOTLOADER=ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_TRUE";
  const std::string ubm =
      "BACKPLANE_PIC_IMAGE_VERSION=1.05 BACKPLANE_PIC_PCI_VENDOR_ID=7802 "
      "BACKPLANE_PIC_MANAGER_DEVICE_CODE=16909060 BACKPLANE_PIC_PART_NUMBER=PN-77 "
      "BACKPLANE_PIC_TYPE=ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM";
  struct Case {
    std::vector<uint8_t> types;
    uint8_t count;
    std::string expected;
  };
  const Case cases[] = {
      {{0, 5, 0}, 3, hollin + " BACKPLANE_PIC_PRODUCT_NAME=HOLLIN-8"},
      {{5, 6}, 2, hollin + " BACKPLANE_PIC_PRODUCT_NAME=UBM-BP " + ubm},
      {{7}, 1,
       "BACKPLANE_PIC_PRESENT=ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE BACKPLANE_PIC_PRODUCT_NAME=UBM-BP " + ubm},
      {{1, 2, 3}, 3, "BACKPLANE_PIC_PRESENT=ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE"},
      {{5}, 0, "BACKPLANE_PIC_PRESENT=ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE"},
      // Only the 16 entries of the record are scanned: entry 16 is the
      // first byte of the SEP numbers.
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, 20,
       "BACKPLANE_PIC_PRESENT=ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Enclosure e;
    Record r = both;
    r.u8(324, c.count);
    for (std::size_t n = 0; n < c.types.size(); ++n) r.u8(325 + n, c.types[n]);
    ReadStorageEnclosureInfo::publishBackplaneInfo(e.enclosure(), r.view());
    EXPECT_EQ(e.shown(kBackplane), c.expected);
  }
  // Versions: at least two digits after the point.
  Enclosure e;
  ReadStorageEnclosureInfo::publishBackplaneInfo(e.enclosure(),
                                                 Record().u8(324, 1).u8(325, 6).u8(1276, 2).u8(1277, 123).view());
  EXPECT_EQ(e.device->getValueFor("ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION"), "2.123");
}

TEST(EnclosureReadSteps, ProductAndSerial) {
  Enclosure e;
  Record r;
  r.u8(36, 1).text(8, "MAKER   ").text(16, "BX1200          ").text(32, "2.10");
  r.text(268, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  ReadStorageEnclosureInfo::publishProductInfo(e.enclosure(), r.view());
  EXPECT_EQ(e.shown({"ATTR_NAME_PRODUCT_ID", "ATTR_NAME_VENDOR_ID", "ATTR_NAME_FIRMWARE_REVISION",
                     "ATTR_NAME_SERIAL_NUMBER"}),
            "PRODUCT_ID=BX1200           VENDOR_ID=MAKER    FIRMWARE_REVISION=2.10 "
            "SERIAL_NUMBER=ABCDEFGHIJKLMNOPQRSTUVWX");
  // Without valid inquiry data only the serial number, stored even empty.
  Enclosure blank;
  ReadStorageEnclosureInfo::publishProductInfo(blank.enclosure(), Record().text(8, "MAKER").view());
  EXPECT_EQ(blank.shown({"ATTR_NAME_PRODUCT_ID", "ATTR_NAME_VENDOR_ID", "ATTR_NAME_SERIAL_NUMBER"}),
            "SERIAL_NUMBER=");
}

TEST(EnclosureReadSteps, MarketingName) {
  struct Case {
    const char* productId;  // null: none
    const char* expected;
  };
  const Case cases[] = {
      {"BX1200          ", "BX1200 12-Bay Drive Enclosure"},
      {"CAGE 8SFF       ", "8-Bay SFF Drive Cage"},
      // A family variant, named through its family id.
      {"BX2400-B        ", "BX2400 24-Bay Drive Enclosure"},
      // Trailing blanks count: no row, no family.
      {"BX1200", "Storage Enclosure"},
      {"UNKNOWN BOX     ", "Storage Enclosure"},
      {nullptr, "Storage Enclosure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Enclosure e;
    if (c.productId) e.device->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", c.productId));
    ReadStorageEnclosureInfo::publishMarketingName(*e.device);
    EXPECT_EQ(e.device->getValueFor("ATTR_NAME_MARKETING_NAME"), c.expected);
  }
}

// --- the whole read against the emulated controller -----------------------

// Box 3: present, external, with Hollin and UBM controllers and two paths.
const char* const kBox3 = R"({"box": 3, "bays": 12, "connectionFlags": 1, "vendor": "MAKER", "product": "BX1200",
    "revision": "2.10", "serial": "SN3", "validAlarms": 3, "pathPresent": 3, "pathFailure": 2, "activePath": 0,
    "port": "1E", "paths": [{"port": "1E", "box": 3, "connector": "CN1"}, {"port": "2E", "box": 4, "connector": "CN2"}],
    "seps": [40, 41, 42], "sepTypes": [0, 5, 6],
    "hollin": {"application": 7, "bootloader": 2, "product": "HOLLIN-8"},
    "ubm": {"major": 1, "minor": 5, "vendor": 7802, "code": 3, "part": "PN-77", "product": "UBM-BP"}})";

std::string machineWithBox(const std::string& box) {
  return testsupport::machineWith({discover_fixture::controller({}, R"({"boxes": [)" + box + "]}")});
}

class EnclosureRead : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<>(); }

  // The enclosure of box 3 below the machine's controller.
  Common::shared_ptr<Core::Device> enclosureOf(discover_fixture::Tree& tree, bool boxIndex = true) {
    for (const char* stem : {"DUAL_DOMAIN_ENABLED", "LONG_CONNECTOR_NAMES_SUPPORTED"})
      tree.controller->Receive(Core::Attribute(std::string("ATTR_NAME_") + stem,
                                               std::string("ATTR_VALUE_") + stem + "_TRUE"));
    Common::shared_ptr<Core::Device> e(new Schema::StorageEnclosure(3, "SN3", "SN3|3|0"));
    if (boxIndex) e->Receive(Core::Attribute("ATTR_NAME_BOX_INDEX", Core::AttributeValue(Common::Any(uint8_t{3}))));
    tree.controller->receive(e);
    return e;
  }
  Core::OperationReturn read(const Common::shared_ptr<Core::Device>& enclosure) {
    return enclosure->perform(Common::shared_ptr<Core::DeviceOperation>(new ReadStorageEnclosureInfo));
  }
  static std::vector<std::vector<uint8_t>> busFrames(BmicMachine& m) {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& frame : m.firmware().log())
      if (frame.cdb.size() == 10 && frame.cdb[6] == 0x65) out.push_back(frame.cdb);
    return out;
  }
};

TEST_F(EnclosureRead, OneRequestAndEveryStep) {
  BmicMachine m(machineWithBox(kBox3));
  discover_fixture::Tree tree(64, 128);
  auto enclosure = enclosureOf(tree);
  const auto result = read(enclosure);
  EXPECT_TRUE(result);
  const auto frames = busFrames(m);
  ASSERT_EQ(frames.size(), 1u);
  // The box index in the address word's low byte; 1536 bytes.
  EXPECT_EQ(frames[0], (std::vector<uint8_t>{0x26, 0, 0, 0, 0, 0x03, 0x65, 0x06, 0x00, 0}));
  const std::vector<std::string> names = {
      "ATTR_NAME_STATUS", "ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_LOCATION", "ATTR_NAME_MULTI_DOMAIN_STATUS",
      "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_SERIAL_NUMBER", "ATTR_NAME_MARKETING_NAME",
      "ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME", "ATTR_NAME_BACKPLANE_PIC_TYPE"};
  std::string shown;
  for (const auto& n : names) shown += n.substr(10) + "=" + enclosure->getValueFor(n) + "\n";
  EXPECT_EQ(shown,
            "STATUS=ATTR_VALUE_STATUS_OK\nPORT=CN1\nBOX=3\nLOCATION=ATTR_VALUE_LOCATION_EXTERNAL\n"
            "MULTI_DOMAIN_STATUS=ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE\nPRODUCT_ID=BX1200          \n"
            "SERIAL_NUMBER=SN3                     \nMARKETING_NAME=BX1200 12-Bay Drive Enclosure\n"
            "BACKPLANE_PIC_PRODUCT_NAME=UBM-BP\nBACKPLANE_PIC_TYPE=ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM\n");
  EXPECT_EQ(paths(*enclosure), "CN1/3/ok/active CN2/4/failed/- ");
}

// Each read starts from nothing: what the box no longer reports is gone,
// the UBM controller's data included.
TEST_F(EnclosureRead, ARereadDropsWhatTheBoxNoLongerReports) {
  auto m = std::make_unique<BmicMachine>(machineWithBox(kBox3));
  discover_fixture::Tree tree(64, 128);
  auto enclosure = enclosureOf(tree);
  read(enclosure);
  ASSERT_TRUE(enclosure->hasAttribute("ATTR_NAME_BACKPLANE_PIC_TYPE"));
  m.reset();
  m = std::make_unique<BmicMachine>(machineWithBox(
      R"({"box": 3, "bays": 12, "vendor": "MAKER", "product": "BX1200", "serial": "SN3", "port": "1E"})"));
  read(enclosure);
  std::string left;
  for (const auto& n : kBackplane)
    if (enclosure->hasAttribute(n)) left += n + "=" + enclosure->getValueFor(n) + " ";
  EXPECT_EQ(left, "ATTR_NAME_BACKPLANE_PIC_PRESENT=ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE ");
  EXPECT_FALSE(enclosure->hasAttribute("ATTR_NAME_MULTI_DOMAIN_STATUS"));
  EXPECT_FALSE(enclosure->hasAttribute("ATTR_NAME_FAN_STATUS"));
  // Path 0 stays the active path, its connector now unnamed.
  EXPECT_EQ(paths(*enclosure), "/0/ok/active ");
}

// No box index: no request. A box without data, a refused request: the
// removed attributes stay absent. Every run succeeds.
TEST_F(EnclosureRead, NothingToReadLeavesTheAttributesRemoved) {
  struct Case {
    std::string box;
    bool boxIndex;
    std::size_t requests;
  };
  const Case cases[] = {
      {kBox3, false, 0},
      {R"({"box": 3, "inquiryValid": false, "serial": "SN3"})", true, 1},
      {R"({"box": 4, "bays": 2})", true, 1},  // box 3 answers all zeros
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    BmicMachine m(machineWithBox(c.box));
    discover_fixture::Tree tree(64, 128);
    auto enclosure = enclosureOf(tree, c.boxIndex);
    for (std::size_t i = 0; i < ReadStorageEnclosureInfo::kReadAttributeCount; ++i)
      enclosure->Receive(Core::Attribute(ReadStorageEnclosureInfo::kReadAttributes[i], "stale"));
    EXPECT_TRUE(read(enclosure));
    EXPECT_EQ(busFrames(m).size(), c.requests);
    for (std::size_t i = 0; i < ReadStorageEnclosureInfo::kReadAttributeCount; ++i)
      EXPECT_FALSE(enclosure->hasAttribute(ReadStorageEnclosureInfo::kReadAttributes[i]))
          << ReadStorageEnclosureInfo::kReadAttributes[i];
  }
}

// Offered below array controllers only.
TEST(EnclosureReadFilter, ArrayControllersOnly) {
  auto filter = ReadStorageEnclosureInfo().pFilter();
  Enclosure below;
  EXPECT_TRUE(filter->applyImpl(below.device).isAvailable());
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
  Common::shared_ptr<Core::Device> adapter(new Schema::HostBusAdapter("hba"));
  root->receive(adapter);
  Common::shared_ptr<Core::Device> enclosure(new Schema::StorageEnclosure(1, "S", "S|1|0"));
  adapter->receive(enclosure);
  for (const auto& device : {enclosure, Common::shared_ptr<Core::Device>(new Schema::StorageEnclosure(2, "T", "T"))}) {
    const Core::FilterReturn verdict = filter->applyImpl(device);
    EXPECT_FALSE(verdict.isAvailable());
    EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_IMPLEMENTED");
  }
}

}  // namespace enclosure_read
