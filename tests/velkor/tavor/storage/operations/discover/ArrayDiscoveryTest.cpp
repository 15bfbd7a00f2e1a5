// Array discovery against an emulated controller: logical drives grouped by
// shared data drives (transitively), the maps each array carries, arrays
// without logical drives, the commands sent, and what a failure or a
// refusal leaves in the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverArray.h"
#include "velkor/tavor/storage/schema/Array.h"

namespace array_discovery {

using discover_fixture::controller;
using discover_fixture::Tree;
using testsupport::BmicMachine;

std::string numbers(const DriveMap& map) {
  std::string out;
  for (std::size_t n = 0; n < map.size(); ++n)
    if (map.test(n)) out += (out.empty() ? "" : ",") + std::to_string(n);
  return out;
}

// One line per array child: number, logical drives (with their details),
// data, spare, active-spare, failed and transient drives, spare type and
// accelerated I/O.
std::string arrays(const Tree& tree) {
  std::string out;
  for (Core::Device* d : tree.children()) {
    auto* a = dynamic_cast<Schema::Array*>(d);
    if (a == nullptr) continue;
    std::string details;
    for (const auto& e : a->logicalDriveDetails()) details += (details.empty() ? "" : ",") + std::to_string(e.number);
    out += "A" + std::to_string(a->arrayNumber()) + " ld=" + numbers(a->logicalDriveMap()) + "/" + details +
           " data=" + numbers(a->dataDriveList()) + " spare=" + numbers(a->spareDriveList()) +
           " active=" + numbers(a->activeSpareList()) + " failed=" + numbers(a->failedDriveList()) +
           " transient=" + numbers(a->transientDataDriveList()) +
           (a->spareType() == Schema::Array::SPARE_ROAMING ? " roaming" : "") +
           (a->isAcceleratedIOMode() ? " accelerated" : "") + "\n";
  }
  return out;
}

std::string storage(const std::string& logicalDrives, unsigned units = 128) {
  return R"({"physicalUnits": )" + std::to_string(units) + R"(, "logicalDrives": [)" + logicalDrives + "]}";
}

void presetOk(Tree& tree, const std::vector<std::pair<const char*, const char*>>& more = {}) {
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
  for (const auto& [name, value] : more) tree.controller->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

int sent(BmicMachine& m, uint8_t opcode) {
  int n = 0;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() > 6 && frame.cdb[0] == 0x26 && frame.cdb[6] == opcode) ++n;
  return n;
}

class ArrayDiscovery : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<Operations::DiscoverArray>(); }
};

TEST_F(ArrayDiscovery, LogicalDrivesGroupIntoArrays) {
  struct Case {
    const char* what;
    std::string logicalDrives;
    std::vector<std::pair<const char*, const char*>> controllerAttributes;
    std::string arrays;
    int configReads;  // 0x50 sent
  };
  const char* rpi = "ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED";
  const char* bypass = "ATTR_NAME_IO_BYPASS_SUPPORTED";
  const Case cases[] = {
      {"no logical drive: no array, no logical-drive command", "", {}, "", 0},
      {"disjoint drives, an active spare, a drive in RPI without RPI support",
       R"({"number": 0, "data": [0, 1]},
          {"number": 1, "data": [2, 3], "spares": [4], "activeSpares": [4], "replaced": [2], "failed": [2]},
          {"number": 2, "data": [5], "unitStatus": 18})",
       {},
       "A0 ld=0/0 data=0,1 spare= active= failed= transient=\n"
       "A1 ld=1/1 data=2,3 spare=4 active=4 failed=2 transient=\n",
       32},
      {"the drive in RPI with RPI support",
       R"({"number": 0, "data": [0, 1]}, {"number": 2, "data": [5], "unitStatus": 19})",
       {{rpi, "ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE"}},
       "A0 ld=0/0 data=0,1 spare= active= failed= transient=\n"
       "A1 ld=2/2 data=5 spare= active= failed= transient=\n",
       3},
      {"unconfigured numbers between configured ones are skipped",
       R"({"number": 0, "data": [0]}, {"number": 3, "data": [0, 1]})", {},
       "A0 ld=0,3/0,3 data=0,1 spare= active= failed= transient=\n", 4},
      // Logical drive 2 bridges the arrays of 0 and 1: one array of all three.
      {"overlap is transitive",
       R"({"number": 0, "data": [0, 1]}, {"number": 1, "data": [2, 3]}, {"number": 2, "data": [1, 2]})", {},
       "A0 ld=0,1,2/0,1,2 data=0,1,2,3 spare= active= failed= transient=\n", 3},
      {"roaming on one logical drive with spares; accelerated only when every one is",
       R"({"number": 0, "data": [0, 1], "spares": [6], "moreUnitFlags": 9},
          {"number": 1, "data": [1], "moreUnitFlags": 8},
          {"number": 2, "data": [2], "moreUnitFlags": 9})",
       {{bypass, "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE"}},
       "A0 ld=0,1/0,1 data=0,1 spare=6 active= failed= transient= roaming accelerated\n"
       "A1 ld=2/2 data=2 spare= active= failed= transient= accelerated\n",
       3},
      {"accelerated I/O needs the controller's support",
       R"({"number": 0, "data": [0], "moreUnitFlags": 8})", {},
       "A0 ld=0/0 data=0 spare= active= failed= transient=\n", 1},
      {"transient drives: in the original configuration, used by no other logical drive",
       R"({"number": 0, "data": [0, 1], "original": [0, 1, 2, 3, 4], "flags": 2},
          {"number": 1, "data": [3], "spares": [4]})",
       {},
       "A0 ld=0/0 data=0,1 spare= active= failed= transient=2\n"
       "A1 ld=1/1 data=3 spare=4 active= failed= transient=\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmicMachine m(testsupport::machineWith({controller({}, storage(c.logicalDrives))}));
    Tree tree(32, 128);
    presetOk(tree, c.controllerAttributes);
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
    EXPECT_EQ(arrays(tree), c.arrays);
    EXPECT_EQ(sent(m, 0x50), c.configReads);
    EXPECT_EQ(sent(m, 0x55), std::string(c.logicalDrives).find("\"flags\": 2") != std::string::npos ? 1 : 0);
    // A second pass keeps the same devices and finds the same arrays.
    const auto first = tree.children();
    tree.reenumerate();
    EXPECT_EQ(tree.children(), first);
    EXPECT_EQ(arrays(tree), c.arrays);
  }
}

// The frames, written from the command layout: 0x50 and 0x12 carry the
// logical-drive number in bytes 1 and 9.
TEST_F(ArrayDiscovery, CommandsAddressTheLogicalDrive) {
  BmicMachine m(testsupport::machineWith({controller({}, storage(R"({"number": 5, "data": [0]})"))}));
  Tree tree(32, 128);
  presetOk(tree);
  tree.reenumerate();
  std::vector<std::string> frames;
  for (const auto& f : m.firmware().log())
    if (f.cdb.size() == 10 && f.cdb[0] == 0x26 && f.cdb[1] == 5) frames.push_back(testsupport::hexOf(f.cdb));
  EXPECT_EQ(frames, (std::vector<std::string>{"26 05 00 00 00 00 50 04 00 00", "26 05 00 00 00 00 12 0E 00 00"}));
}

TEST_F(ArrayDiscovery, ExtendedMapsOnLargeControllers) {
  BmicMachine m(testsupport::machineWith({controller(
      {}, storage(R"({"number": 0, "data": [200, 201], "spares": [255], "activeSpares": [255], "replaced": [201],
                      "failed": [201]})",
                  256))}));
  Tree tree(32, 256);
  presetOk(tree);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(arrays(tree), "A0 ld=0/0 data=200,201 spare=255 active=255 failed=201 transient=\n");
}

// An array without logical drives (as array creation leaves it) stays while
// its drives are free, numbered after the others; once a logical drive uses
// one of its drives, or it is marked deleted, it is not handed over again.
TEST_F(ArrayDiscovery, ArraysWithoutLogicalDrives) {
  BmicMachine m(testsupport::machineWith({controller({}, storage(R"({"number": 0, "data": [0, 1]})"))}));
  Tree tree(32, 128);
  presetOk(tree);
  auto free = [](std::initializer_list<unsigned> drives, unsigned number, bool spare) {
    DriveMap ld, data, none;
    ld.length = 4;
    ld.InitializeDriveMap();
    data.length = none.length = 16;
    data.InitializeDriveMap();
    none.InitializeDriveMap();
    for (unsigned d : drives) data.set(d);
    DriveMap spares = none;
    if (spare) spares.set(9);
    return Common::shared_ptr<Core::Device>(new Schema::Array(static_cast<uint16_t>(number), ld, data, none, spares,
                                                              none, none, {}, Schema::Array::SPARE_ROAMING, false));
  };
  tree.controller->receive(free({4, 5}, 7, false));
  tree.controller->receive(free({1, 6}, 8, true));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  // The one on drive 1 is taken by logical drive 0; the free one keeps its
  // drives, keeps its place among the children and loses its roaming type
  // (it has no spare).
  EXPECT_EQ(arrays(tree),
            "A1 ld=/ data=4,5 spare= active= failed= transient=\n"
            "A0 ld=0/0 data=0,1 spare= active= failed= transient=\n");
  for (Core::Device* d : tree.children())
    if (auto* a = dynamic_cast<Schema::Array*>(d); a != nullptr && a->arrayNumber() == 1) a->isDeleted(true);
  tree.reenumerate();
  EXPECT_EQ(arrays(tree), "A0 ld=0/0 data=0,1 spare= active= failed= transient=\n");
}

// A failed command or a refusal on a later pass leaves the arrays found
// before (the failure is the operation's result), except on a controller
// that now runs as a host bus adapter.
TEST_F(ArrayDiscovery, FailuresAndRefusalsKeepTheArrays) {
  const char* logical = R"({"number": 0, "data": [0, 1]}, {"number": 1, "data": [2]})";
  const std::string expected =
      "A0 ld=0/0 data=0,1 spare= active= failed= transient=\nA1 ld=1/1 data=2 spare= active= failed= transient=\n";
  struct Case {
    const char* what;
    const char* command;  // failing from the second pass on; null: a refusal
    std::vector<std::pair<const char*, const char*>> refusal;
    bool kept = true;
  };
  const Case cases[] = {
      {"identify controller fails", "0x11", {}},
      {"a status read fails", "0x12", {}},
      {"a configuration read fails", "0x50", {}},
      {"controller not OK", nullptr, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}},
      {"HBA mode after the next reboot", nullptr, {{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}},
      // Running as a host bus adapter the controller has no arrays.
      {"running in HBA mode", nullptr, {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string description = testsupport::machineWith({controller({}, storage(logical))});
    if (c.command != nullptr) {
      const int from = std::string(c.command) == "0x11" ? 2 : 3;
      description.insert(description.size() - 1, std::string(R"(, "faults": [{"family": "bmic", "command": "bmic read )") +
                                                     c.command + R"(", "from": )" + std::to_string(from) +
                                                     R"(, "count": "always", "status": 336896, "level": "command"}])");
    }
    BmicMachine m(description);
    Tree tree(32, 128);
    presetOk(tree);
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
    ASSERT_EQ(arrays(tree), expected);
    const auto first = tree.children();
    presetOk(tree, c.refusal);
    int failures = 0;
    for (const auto& r : tree.reenumerate())
      if (!r) ++failures;
    EXPECT_EQ(failures, c.command != nullptr ? 1 : 0);
    if (!c.kept) {
      EXPECT_EQ(arrays(tree), "");
      continue;
    }
    EXPECT_EQ(tree.children(), first);
    EXPECT_EQ(arrays(tree), expected);
  }
}

}  // namespace array_discovery
