// Offsets that the firmware gives for its extended maps, pointing past the
// reply: the map reads as empty, the rest of the reply and of the pass is
// used as usual, and nothing reads outside the buffer (the tests run under
// AddressSanitizer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverArray.h"
#include "velkor/tavor/storage/operations/discover/DiscoverDriveCage.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/DriveCage.h"

namespace firmware_offset_bounds {

using discover_fixture::controller;
using discover_fixture::Tree;
using testsupport::BmicMachine;

std::string numbersOf(const DriveMap& map) {
  std::string out;
  for (std::size_t n = 0; n < map.size(); ++n)
    if (map.test(n)) out += (out.empty() ? "" : ",") + std::to_string(n);
  return out;
}

// A 32-bit word (most significant byte first) of every answer to `command`
// replaced.
std::string withWord(std::string description, const char* command, unsigned offset, unsigned value) {
  description.insert(description.size() - 1, std::string(R"(, "faults": [{"family": "bmic", "command": "bmic read )") +
                                                 command + R"(", "from": 1, "count": "always", "word": {"offset": )" +
                                                 std::to_string(offset) + R"(, "value": )" + std::to_string(value) +
                                                 "}}]");
  return description;
}

TEST(FirmwareOffsetBounds, ArrayMaps) {
  // Logical drive 0 on 200 and 201 with spare and active spare 255; logical
  // drive 1 on 5. Both drives' answers are bent.
  const std::string machine = testsupport::machineWith({controller(
      {}, R"({"physicalUnits": 256, "logicalDrives": [
          {"number": 0, "data": [200, 201], "spares": [255], "activeSpares": [255], "failed": [201]},
          {"number": 1, "data": [5]}]})")});
  struct Row {
    const char* what;
    const char* command;
    unsigned offset;
    std::string first, second;  // arrays 0 and 1
  };
  const Row rows[] = {
      {"data and spare map offsets", "0x50", 250, "data= spare= active=255 failed=201", "data= spare= active= failed="},
      {"active-spare map offset (and the next field)", "0x12", 1008, "data=200,201 spare=255 active= failed=201",
       "data=5 spare= active= failed="},
      {"failed-drive map offset", "0x12", 1004, "data=200,201 spare=255 active=255 failed=",
       "data=5 spare= active= failed="},
  };
  discover_fixture::useOperations<Operations::DiscoverArray>();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    BmicMachine m(withWord(machine, r.command, r.offset, 0xFFFFFFFFu));
    Tree tree(32, 256);
    tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
    for (const auto& res : tree.reenumerate()) EXPECT_TRUE(res);
    std::vector<std::string> arrays;
    for (Core::Device* d : tree.children())
      if (auto* a = dynamic_cast<Schema::Array*>(d))
        arrays.push_back("data=" + numbersOf(a->dataDriveList()) + " spare=" + numbersOf(a->spareDriveList()) +
                         " active=" + numbersOf(a->activeSpareList()) + " failed=" + numbersOf(a->failedDriveList()));
    EXPECT_EQ(arrays, (std::vector<std::string>{r.first, r.second}));
  }
}

TEST(FirmwareOffsetBounds, CageBusMap) {
  discover_fixture::useOperations<>();
  discover_fixture::useOperationsOn<Schema::StorageEnclosure, Operations::DiscoverDriveCage>();
  BmicMachine m(withWord(testsupport::machineWith({controller(
                             {}, R"({"physicalUnits": 256, "boxes": [{"box": 3, "port": "2I", "bus": [7, 200]}]})")}),
                         "0x65", 407, 0xFFFFFFFFu));
  Tree tree(32, 256);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
  auto* e = new Schema::StorageEnclosure(3, "ENCL", "ENCL|3|0");
  e->AddDriveCageLocation(Schema::StorageEnclosure::Location(3, 0));
  Common::shared_ptr<Core::Device> enclosure(e);
  tree.controller->receive(enclosure);
  for (const auto& res : enclosure->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(res);
  ASSERT_NE(enclosure->beginChild(), enclosure->endChild());
  const auto& cage = static_cast<const Schema::DriveCage&>(**enclosure->beginChild());
  EXPECT_EQ(cage.portName(), "2I");
  EXPECT_EQ(cage.installedDriveList().bits.size(), 32u);
  EXPECT_EQ(numbersOf(cage.installedDriveList()), "");
  discover_fixture::useOperationsOn<Schema::StorageEnclosure>();
}

}  // namespace firmware_offset_bounds
