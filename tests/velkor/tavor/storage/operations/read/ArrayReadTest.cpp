// The array read on an emulated controller: drive geometry, logical-drive
// aggregates and space, label, type and status; the drive alignment and
// the label lettering.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadArrayInfo.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace array_read {

using controller_info_test::Bytes;
using controller_info_test::preset;
using controller_info_test::put16;
using controller_info_test::put32;
using controller_info_test::put8;
using controller_info_test::shown;
using discover_fixture::Tree;
using testsupport::BmicMachine;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Operations::ReadArrayInfo;

using controller_info_test::hex;

Schema::PhysicalDriveMap mapOf(std::initializer_list<unsigned> bits) {
  Schema::PhysicalDriveMap m;
  m.bits.assign(16, 0);
  m.length = 16;
  for (unsigned b : bits) m.set(b);
  return m;
}

// A present 512-byte-block drive of 1,000,000 blocks, 16 reserved, 4K
// physical blocks.
Bytes identifyDrive(bool present = true) {
  Bytes b(3072, 0);
  put16(b, 2, 512);
  put32(b, 4, 1000000);
  put32(b, 8, 16);
  put8(b, 103, present ? 1 : 0);
  put8(b, 1795, 3);
  return b;
}

Bytes config(uint32_t offset, uint32_t blocks, uint16_t faultTolerance) {
  Bytes c(1024, 0);
  put16(c, 10, 2);  // two assigned drives (none would mean a deleted logical drive)
  put16(c, 12, faultTolerance);
  put32(c, 66, offset);
  put32(c, 78, blocks);
  put32(c, 256, 1024);
  return c;
}

Bytes status(uint8_t code, uint8_t unitFlags = 0) {
  Bytes s(3584, 0);
  put8(s, 0, code);
  put8(s, 538, unitFlags);
  put32(s, 1020, 3584);
  return s;
}

std::string logical(unsigned number, const Bytes& configuration, const Bytes& state) {
  char lun[40];
  std::snprintf(lun, sizeof lun, "%02X00004000000000", number);
  return std::string(R"({"lun": ")") + lun + R"(", "configuration": ")" + hex(configuration) + R"(", "status": ")" +
         hex(state) + R"("})";
}

std::string machine(const Bytes& identify, const std::vector<std::string>& logicalDrives) {
  std::string list;
  for (std::size_t i = 0; i < logicalDrives.size(); ++i) list += (i ? ", " : "") + logicalDrives[i];
  return testsupport::machineWith({R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3,
    "records": {"0x15": ")" + hex(identify) + R"("}, "logicalDrives": [)" + list + "]}"});
}

struct ArrayTree {
  ArrayTree(std::initializer_list<unsigned> logicalDrives, std::initializer_list<unsigned> spares = {})
      : tree(32, 128) {
    array = DevicePtr(new Schema::Array(0, mapOf(logicalDrives), mapOf({0, 1}), mapOf({}), mapOf(spares), mapOf({}),
                                        mapOf({}), {}, Schema::Array::SPARE_DEDICATED, false));
    tree.controller->receive(array);
  }
  Core::OperationReturn read() {
    Common::shared_ptr<Core::DeviceOperation> op(new ReadArrayInfo);
    return array->perform(op);
  }
  Tree tree;
  DevicePtr array;
};

std::string attributes(const Core::Device& d, std::initializer_list<const char*> names) {
  std::string out;
  for (const char* n : names) {
    std::string v = shown(d, n);
    if (v.rfind("ATTR_VALUE_STATUS_", 0) == 0) v = v.substr(18);
    else if (v.rfind("ATTR_VALUE_", 0) == 0) v = v.substr(v.rfind('_') + 1);
    out += (out.empty() ? "" : " ") + v;
  }
  return out;
}

TEST(ArrayRead, TwoPackedLogicalDrives) {
  BmicMachine m(machine(identifyDrive(), {logical(0, config(0, 400000, 2), status(0)), logical(1, config(400000, 200000, 0), status(0))}));
  discover_fixture::useOperations<>();
  ArrayTree t({0, 1});
  const Core::OperationReturn r = t.read();
  EXPECT_TRUE(r);
  struct Row {
    const char* name;
    const char* value;
  };
  const Row rows[] = {
      {"ATTR_NAME_ARRAY_LABEL", "A"},
      {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
      {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000000"},
      {"ATTR_NAME_TOTAL_KB_PER_PHYSICAL_DRIVE", "500000"},
      {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "16"},
      {"ATTR_NAME_RIS_KB_PER_PHYSICAL_DRIVE", "8"},
      {"ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "512"},
      {"ATTR_NAME_ALIGNMENT_SIZE", "4096"},
      {"ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE", "ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE"},
      {"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "1"},
      {"ATTR_NAME_ARRAY_HAS_GAPS", "-"},
      {"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE"},
      {"ATTR_NAME_NEXT_DATA_OFFSET", "600000"},
      {"ATTR_NAME_FREE_BLOCKS", "799968"},
      {"ATTR_NAME_FREE_KB", "399984"},
      {"ATTR_NAME_USED_KB", "600000"},
      {"ATTR_NAME_TOTAL_KB", "999984"},
      {"ATTR_NAME_PERCENT_USED", "60.00"},
      {"ATTR_NAME_PERCENT_FREE", "40.00"},
      {"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED"},
      {"ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT"},
      {"ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR", "ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_FALSE"},
  };
  for (const Row& r : rows) EXPECT_EQ(shown(*t.array, r.name), r.value) << r.name;
}

TEST(ArrayRead, StatusRules) {
  struct Case {
    const char* what;
    bool present;
    std::vector<std::string> drives;
    const char* expected;  // status, gaps, free blocks, percent used
  };
  const Case cases[] = {
      {"a gap between the logical drives", true,
       {logical(0, config(0, 400000, 0), status(0)), logical(1, config(400100, 200000, 0), status(0))},
       "LOGICAL_DRIVES_NOT_CONTIGUOUS TRUE 799760 60.01"},
      {"an erasing logical drive", true, {logical(0, config(0, 400000, 0), status(0, 0x80))}, "HAS_ERASING_DRIVE - 1199968 40.00"},
      {"a data drive not present", false, {logical(0, config(0, 400000, 0), status(0))}, "HAS_FAILED_PHYSICAL_DRIVE - 0 0"},
      // Nearly full: the space left on each drive holds no logical drive.
      {"almost full", true, {logical(0, config(0, 999000, 0), status(0))}, "OK - 1968 100.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmicMachine m(machine(identifyDrive(c.present), c.drives));
    discover_fixture::useOperations<>();
    ArrayTree t = c.drives.size() == 1 ? ArrayTree({0}) : ArrayTree({0, 1});
    t.read();
    EXPECT_EQ(attributes(*t.array, {"ATTR_NAME_STATUS", "ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_NAME_FREE_BLOCKS",
                                    "ATTR_NAME_PERCENT_USED"}),
              c.expected);
  }
}

// A failed logical-drive sense keeps the array's earlier status and leaves
// the aggregates out; the drive checks still run.
TEST(ArrayRead, FailedSenseKeepsTheStatus) {
  BmicMachine m(machine(identifyDrive(), {}));
  discover_fixture::useOperations<>();
  ArrayTree t({0});
  preset(*t.array, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
  const Core::OperationReturn r = t.read();
  EXPECT_FALSE(r);
  EXPECT_EQ(shown(*t.array, "ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_OK");
  EXPECT_FALSE(t.array->hasAttribute("ATTR_NAME_FREE_BLOCKS"));
  EXPECT_EQ(shown(*t.array, "ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR"), "ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_FALSE");
  EXPECT_EQ(shown(*t.array, "ATTR_NAME_SPARE_REBUILD_MODE"), "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED");
}

TEST(ArrayRead, NoLogicalDrive) {
  BmicMachine m(machine(identifyDrive(), {}));
  discover_fixture::useOperations<>();
  ArrayTree t({});
  EXPECT_TRUE(t.read());
  EXPECT_EQ(attributes(*t.array, {"ATTR_NAME_NEXT_DATA_OFFSET", "ATTR_NAME_FREE_BLOCKS", "ATTR_NAME_FREE_KB",
                                  "ATTR_NAME_USED_KB", "ATTR_NAME_PERCENT_USED", "ATTR_NAME_PERCENT_FREE",
                                  "ATTR_NAME_TOTAL_KB"}),
            "0 1999968 999984 0 0.00 100.00 -");
}

// The drive checks read the drives' own attributes: a spare too small for
// the array and a drive on the boot connector.
TEST(ArrayRead, SpareAndBootConnectorChecks) {
  BmicMachine m(machine(identifyDrive(), {}));
  discover_fixture::useOperations<>();
  ArrayTree t({}, {2});
  for (unsigned n : {0u, 1u, 2u}) {
    DevicePtr pd(new Schema::PhysicalDrive("", static_cast<uint16_t>(n), Schema::PhysicalDrive::UNASSIGNED));
    t.tree.controller->receive(pd);
    pd->Receive(Core::Attribute("ATTR_NAME_DRIVE_TYPE", n == 2 ? "ATTR_VALUE_DRIVE_TYPE_SPARE" : "ATTR_VALUE_DRIVE_TYPE_DATA"));
    pd->Receive(Core::Attribute("ATTR_NAME_TOTAL_BLOCKS", n == 2 ? "999999" : "1000000"));
    if (n == 1) pd->Receive(Core::Attribute("ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR", "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE"));
  }
  EXPECT_TRUE(t.read());
  EXPECT_EQ(shown(*t.array, "ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL");
  EXPECT_EQ(shown(*t.array, "ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR"), "ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_TRUE");
}

TEST(ArrayLabel, SpreadsheetLettering) {
  struct Case {
    uint16_t number;
    const char* label;
  };
  for (const Case& c : {Case{0, "A"}, Case{25, "Z"}, Case{26, "AA"}, Case{27, "AB"}, Case{52, "BA"}, Case{701, "ZZ"},
                        Case{702, "AAA"}, Case{65535, "CRXP"}})
    EXPECT_EQ(ReadArrayInfo::arrayLabel(c.number), c.label) << c.number;
}

// The alignment is the least common multiple of the physical and logical
// block sizes, for every block size and exponent, without looping.
TEST(ArrayDriveAlignment, EndsForEveryInput) {
  EXPECT_EQ(ReadArrayInfo::driveAlignment(512, 3), 4096u);
  EXPECT_EQ(ReadArrayInfo::driveAlignment(512, 0), 512u);
  EXPECT_EQ(ReadArrayInfo::driveAlignment(520, 7), 66560u);
  EXPECT_EQ(ReadArrayInfo::driveAlignment(0, 0), 1u);
  EXPECT_EQ(ReadArrayInfo::driveAlignment(4096, 16), 0u);
  for (unsigned bs : {1u, 512u, 520u, 4096u, 65535u})
    for (unsigned x = 0; x <= 15; ++x) EXPECT_EQ(ReadArrayInfo::driveAlignment(static_cast<uint16_t>(bs), static_cast<uint8_t>(x)), static_cast<uint64_t>(bs) << x);
}

}  // namespace array_read
