// The server and its slots from the machine's SMBIOS tables, read from
// physical memory or from the tables the kernel exports; the operations
// run only when enabled by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverServer.h"

namespace server_discovery {

using Bytes = std::vector<uint8_t>;

// One structure: its formatted area (type, length, handle and `fields`
// from offset 4) and its strings.
Bytes structure(uint8_t type, const Bytes& fields, const std::vector<std::string>& strings) {
  Bytes s = {type, static_cast<uint8_t>(4 + fields.size()), 0, 0};
  s.insert(s.end(), fields.begin(), fields.end());
  for (const std::string& text : strings) {
    s.insert(s.end(), text.begin(), text.end());
    s.push_back(0);
  }
  if (strings.empty()) s.push_back(0);
  s.push_back(0);
  return s;
}

Bytes slot(uint8_t designation, uint8_t type, uint8_t usage, uint16_t id, uint16_t segment, uint8_t bus,
           uint8_t devfn, const std::vector<std::string>& strings) {
  return structure(9, {designation, type, 0x0D, usage, 0x04, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                       0x04, 0x00, static_cast<uint8_t>(segment), static_cast<uint8_t>(segment >> 8), bus, devfn},
                   strings);
}

// BIOS and system information, two processors, three slots (the third
// reused designation "PCIe Slot 3" given twice), the end marker.
Bytes table() {
  Bytes t;
  auto add = [&t](const Bytes& s) { t.insert(t.end(), s.begin(), s.end()); };
  add(structure(0, {1, 2, 0, 0x70, 3, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0}, {"MAKER BIOS", "V1.2", "01/02/2026"}));
  Bytes system = {1, 2, 3, 4};
  system.resize(4 + 16 + 1, 0x11);  // UUID, wake-up type
  system.push_back(5);
  system.push_back(6);
  add(structure(1, system, {"MAKER", "SERVER X1", "Rev A", "SRV0001", "SKU-9", "Racks"}));
  add(structure(4, {}, {}));
  add(structure(4, {}, {}));
  add(slot(1, 0x12, 0x04, 0x0102, 0, 0x5E, 0x00, {"PCIe Slot 1"}));
  add(slot(1, 0x12, 0x03, 2, 1, 0x12, 0x08, {"PCIe Slot 2"}));
  add(slot(1, 0x12, 0x04, 3, 0, 0x76, 0x10, {"PCIe Slot 3"}));
  add(structure(127, {}, {}));
  return t;
}

std::string hex(const Bytes& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, i ? " %02X" : "%02X", bytes[i]);
    out += pair;
  }
  return out;
}

std::string jsonText(const Bytes& bytes) {
  std::string out;
  for (uint8_t b : bytes) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04X", b);
    out += escaped;
  }
  return out;
}

// The table in physical memory at F1000h behind an "_SM_" 2.8 entry point
// at F0000h, found by the scan of F0000h-FFFFFh.
std::string memoryMachine(const Bytes& t) {
  Bytes entry(32, 0);
  const char anchor[] = "_SM_";
  std::copy(anchor, anchor + 4, entry.begin());
  entry[5] = 0x1F;
  entry[6] = 2;
  entry[7] = 8;
  const char dmi[] = "_DMI_";
  std::copy(dmi, dmi + 5, entry.begin() + 0x10);
  entry[0x16] = static_cast<uint8_t>(t.size());
  entry[0x17] = static_cast<uint8_t>(t.size() >> 8);
  entry[0x18] = 0x00;
  entry[0x19] = 0x10;
  entry[0x1A] = 0x0F;
  return R"({"controllers": [], "bmic": {"memory": {"0xF0000": ")" + hex(entry) + R"(", "0xF1000": ")" + hex(t) +
         R"("}}})";
}

// The same table as the kernel exports it, behind an "_SM3_" 3.2 entry point
// (the description carries files as text: the table holds no byte above 7Fh).
std::string exportedMachine(const Bytes& t) {
  const Bytes entry = {'_', 'S', 'M', '3', '_', 0, 0x18, 3, 2, 0, 1, 0};
  return R"({"controllers": [], "files": {"/sys/firmware/dmi/tables/smbios_entry_point": ")" + jsonText(entry) +
         R"(", "/sys/firmware/dmi/tables/DMI": ")" + jsonText(t) + R"("}})";
}

const std::vector<std::string> kServerShown = {
    "ATTR_NAME_SMBIOS_VERSION",      "ATTR_NAME_BIOS_VENDOR",       "ATTR_NAME_BIOS_VERSION",
    "ATTR_NAME_BIOS_RELEASE_DATE",   "ATTR_NAME_PRODUCT_MANUFACTURER", "ATTR_NAME_PRODUCT_NAME",
    "ATTR_NAME_PRODUCT_VERSION",     "ATTR_NAME_PRODUCT_SERIAL_NUMBER", "ATTR_NAME_PRODUCT_SKU",
    "ATTR_NAME_PRODUCT_FAMILY",      "ATTR_NAME_PROCESSOR_SOCKETS", "ATTR_NAME_SLOT_DESIGNATION",
    "ATTR_NAME_SLOT_IN_USE",         "ATTR_NAME_SLOT_TYPE",         "ATTR_NAME_SLOT_ID",
    "ATTR_NAME_SLOT_BUS",            "ATTR_NAME_SLOT_DEVICE_FUNCTION", "ATTR_NAME_SLOT_SEGMENT_NUMBER"};

std::string expected(const std::string& version) {
  return "SERVER:SERVER X1 ATTR_NAME_SMBIOS_VERSION=" + version +
         " ATTR_NAME_BIOS_VENDOR=MAKER BIOS ATTR_NAME_BIOS_VERSION=V1.2 ATTR_NAME_BIOS_RELEASE_DATE=01/02/2026 "
         "ATTR_NAME_PRODUCT_MANUFACTURER=MAKER ATTR_NAME_PRODUCT_NAME=SERVER X1 ATTR_NAME_PRODUCT_VERSION=Rev A "
         "ATTR_NAME_PRODUCT_SERIAL_NUMBER=SRV0001 ATTR_NAME_PRODUCT_SKU=SKU-9 ATTR_NAME_PRODUCT_FAMILY=Racks "
         "ATTR_NAME_PROCESSOR_SOCKETS=2\n"
         "Slot:PCIe Slot 1 ATTR_NAME_SLOT_DESIGNATION=PCIe Slot 1 ATTR_NAME_SLOT_IN_USE=ATTR_VALUE_SLOT_IN_USE_TRUE "
         "ATTR_NAME_SLOT_TYPE=18 ATTR_NAME_SLOT_ID=258 ATTR_NAME_SLOT_BUS=94 ATTR_NAME_SLOT_DEVICE_FUNCTION=0 "
         "ATTR_NAME_SLOT_SEGMENT_NUMBER=0\n"
         "Slot:PCIe Slot 2 ATTR_NAME_SLOT_DESIGNATION=PCIe Slot 2 ATTR_NAME_SLOT_IN_USE=ATTR_VALUE_SLOT_IN_USE_FALSE "
         "ATTR_NAME_SLOT_TYPE=18 ATTR_NAME_SLOT_ID=2 ATTR_NAME_SLOT_BUS=18 ATTR_NAME_SLOT_DEVICE_FUNCTION=8 "
         "ATTR_NAME_SLOT_SEGMENT_NUMBER=1\n"
         "Slot:PCIe Slot 3 ATTR_NAME_SLOT_DESIGNATION=PCIe Slot 3 ATTR_NAME_SLOT_IN_USE=ATTR_VALUE_SLOT_IN_USE_TRUE "
         "ATTR_NAME_SLOT_TYPE=18 ATTR_NAME_SLOT_ID=3 ATTR_NAME_SLOT_BUS=118 ATTR_NAME_SLOT_DEVICE_FUNCTION=16 "
         "ATTR_NAME_SLOT_SEGMENT_NUMBER=0\n";
}

class ServerDiscovery : public ::testing::Test {
 protected:
  // Enabled by hand: velkor never enables them.
  void SetUp() override {
    discover_fixture::useOperationsOn<Schema::ModRoot, Operations::DiscoverServer>();
    discover_fixture::useOperationsOn<Schema::Server, Operations::DiscoverSlot>();
  }
  void TearDown() override {
    discover_fixture::useOperationsOn<Schema::ModRoot>();
    discover_fixture::useOperationsOn<Schema::Server>();
  }
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
  std::string text() const { return discover_fixture::Tree::textOf(root, kServerShown); }
  std::vector<Core::Device*> all() const {
    std::vector<Core::Device*> out;
    for (auto it = root->beginChild(); it != root->endChild(); ++it) {
      out.push_back(it->get());
      for (auto s = (*it)->beginChild(); s != (*it)->endChild(); ++s) out.push_back(s->get());
    }
    return out;
  }
};

TEST_F(ServerDiscovery, FromPhysicalMemoryTwice) {
  testsupport::BmicMachine m(memoryMachine(table()));
  for (const auto& r : root->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(r);
  EXPECT_EQ(text(), expected("2.8"));
  const auto first = all();
  ASSERT_EQ(first.size(), 4u);
  for (const auto& r : root->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(r);
  EXPECT_EQ(all(), first);
  EXPECT_EQ(text(), expected("2.8"));
}

TEST_F(ServerDiscovery, FromTheKernelsTables) {
  testsupport::BmicMachine m(exportedMachine(table()));
  for (const auto& r : root->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(r);
  EXPECT_EQ(text(), expected("3.2"));
}

TEST_F(ServerDiscovery, NoTableNoServer) {
  testsupport::BmicMachine m(R"({"controllers": []})");
  for (const auto& r : root->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(r);
  EXPECT_EQ(text(), "");
}

// Slots without a designation string are one slot, "Slot:"; a structure
// older than the segment, bus and device fields publishes none of them; a
// table cut inside a structure's strings ends the walk there.
TEST_F(ServerDiscovery, ShortAndNamelessStructures) {
  Bytes t;
  auto add = [&t](const Bytes& s) { t.insert(t.end(), s.begin(), s.end()); };
  add(structure(1, {0, 1, 0, 0}, {"ONLY"}));
  add(slot(0, 0x12, 0x04, 7, 0, 1, 1, {}));
  add(slot(5, 0x12, 0x01, 8, 0, 2, 2, {"one string"}));
  add(structure(9, {1, 0x12, 0x0D, 0x04, 0x04, 9, 0, 0x04, 0x00}, {"OLD SLOT"}));
  add({9, 17, 0, 0, 1, 0x12, 0x0D, 0x04, 0x04, 10, 0, 0, 0, 0, 0, 1, 1, 'C', 'U', 'T'});
  testsupport::BmicMachine m(memoryMachine(t));
  root->Reenumerate(Core::Device::ReenumeratePredicate());
  EXPECT_EQ(text(),
            "SERVER:ONLY ATTR_NAME_SMBIOS_VERSION=2.8 ATTR_NAME_PRODUCT_NAME=ONLY\n"
            "Slot: ATTR_NAME_SLOT_IN_USE=ATTR_VALUE_SLOT_IN_USE_FALSE ATTR_NAME_SLOT_TYPE=18 ATTR_NAME_SLOT_ID=8 "
            "ATTR_NAME_SLOT_BUS=2 ATTR_NAME_SLOT_DEVICE_FUNCTION=2 ATTR_NAME_SLOT_SEGMENT_NUMBER=0\n"
            "Slot:OLD SLOT ATTR_NAME_SLOT_DESIGNATION=OLD SLOT ATTR_NAME_SLOT_IN_USE=ATTR_VALUE_SLOT_IN_USE_TRUE "
            "ATTR_NAME_SLOT_TYPE=18 ATTR_NAME_SLOT_ID=9\n");
}

// An "_SM_" 2.8 or "_SM3_" 3.1 entry point for a table at `address`.
Bytes entryPoint(bool three, uint64_t address, std::size_t length) {
  Bytes e(32, 0);
  const std::string anchor = three ? "_SM3_" : "_SM_";
  std::copy(anchor.begin(), anchor.end(), e.begin());
  if (three) {
    e[7] = 3;
    e[8] = 1;
    for (int i = 0; i < 4; ++i) e[0x0C + i] = static_cast<uint8_t>(length >> (8 * i));
    for (int i = 0; i < 8; ++i) e[0x10 + i] = static_cast<uint8_t>(address >> (8 * i));
  } else {
    e[6] = 2;
    e[7] = 8;
    e[0x16] = static_cast<uint8_t>(length);
    e[0x17] = static_cast<uint8_t>(length >> 8);
    for (int i = 0; i < 4; ++i) e[0x18 + i] = static_cast<uint8_t>(address >> (8 * i));
  }
  return e;
}

// The EFI system table names where the entry point is: a 2.8 entry point
// at E0000h and a 3.1 one at E0100h, both for the table at E1000h; the
// legacy area holds its own 2.8 entry point, which only a machine without
// a system table may use.
TEST_F(ServerDiscovery, TheEfiSystemTableChoosesTheEntryPoint) {
  const Bytes t = table();
  const std::string memory = R"("0xE0000": ")" + hex(entryPoint(false, 0xE1000, t.size())) + R"(", "0xE0100": ")" +
                             hex(entryPoint(true, 0xE1000, t.size())) + R"(", "0xE1000": ")" + hex(t) +
                             R"(", "0xF0000": ")" + hex(entryPoint(false, 0xE1000, t.size())) + R"(")";
  const struct {
    const char* systab;  // nullptr: no system table file
    const char* version;  // nullptr: no server
  } cases[] = {
      {"ACPI20=0x7f000000\\nSMBIOS=0xE0000\\n", "2.8"},
      {"SMBIOS=917504\\n", "2.8"},               // decimal
      {"SMBIOS=03400000\\n", "2.8"},             // a leading 0: octal
      {"SMBIOS3=0xE0100\\nSMBIOS=0xE0000\\n", "3.1"},
      {"SMBIOS=0xE0000\\nSMBIOS3=0xE0100\\n", "2.8"},  // the first line wins
      // No SMBIOS line: no table, and no scan of the legacy area either.
      {"SMBIOS3x=0xE0100\\nSMBIO=0xE0000\\nACPI=0xE0000\\n", nullptr},
      {"SMBIOS=\\n", nullptr},
      {nullptr, "2.8"},  // the legacy scan
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.systab ? c.systab : "no systab");
    root = (new Schema::ModRoot)->getDevicePtr();
    std::string description = R"({"controllers": [], "bmic": {"memory": {)" + memory + "}}";
    if (c.systab) description += std::string(R"(, "files": {"/sys/firmware/efi/systab": ")") + c.systab + R"("})";
    testsupport::BmicMachine m(description + "}");
    root->Reenumerate(Core::Device::ReenumeratePredicate());
    if (c.version == nullptr) {
      EXPECT_EQ(text(), "");
    } else {
      EXPECT_EQ(text(), expected(c.version));
    }
  }
}

// The walk runs to the end of the copied table, past the end-of-table
// structure; a string set of one zero byte is empty, and the next
// structure starts right after it.
TEST_F(ServerDiscovery, TheWalkCoversTheWholeCopy) {
  Bytes t = structure(1, {0, 1, 0, 0}, {"BOX"});
  const Bytes oneZero = {4, 4, 0, 0, 0};
  t.insert(t.end(), oneZero.begin(), oneZero.end());
  const Bytes end = structure(127, {}, {});
  t.insert(t.end(), end.begin(), end.end());
  const Bytes after = structure(4, {}, {});
  t.insert(t.end(), after.begin(), after.end());
  testsupport::BmicMachine m(memoryMachine(t));
  root->Reenumerate(Core::Device::ReenumeratePredicate());
  EXPECT_EQ(text(), "SERVER:BOX ATTR_NAME_SMBIOS_VERSION=2.8 ATTR_NAME_PRODUCT_NAME=BOX ATTR_NAME_PROCESSOR_SOCKETS=2\n");
}

}  // namespace server_discovery
