// The bytes the emulated controller receives for the commands of array,
// expander and external-controller discovery, written from the command
// layout: opcode 26h, drive or logical-drive number low byte in byte 1 (LD)
// or byte 2 (drive), high byte in byte 9, address in bytes 2-5, opcode in
// byte 6, transfer length big-endian in bytes 7-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverArray.h"
#include "velkor/tavor/storage/operations/discover/DiscoverExpander.h"

namespace wire_frames {

using discover_fixture::controller;
using discover_fixture::lunOfType;
using discover_fixture::Tree;
using testsupport::BmicMachine;

// The BMIC reads received, in order, as spaced hexadecimal.
std::vector<std::string> frames(BmicMachine& m) {
  std::vector<std::string> out;
  for (const auto& f : m.firmware().log())
    if (!f.cdb.empty() && f.cdb[0] == 0x26) out.push_back(testsupport::hexOf(f.cdb));
  return out;
}

TEST(WireFrames, CommandsAsTheControllerReceivesThem) {
  struct Row {
    const char* what;
    std::string description;
    uint16_t units;
    void (*run)(Tree&);
    std::vector<std::string> expected;
  };
  const Row rows[] = {
      {"array discovery, logical drive 5 with an original configuration",
       controller({}, R"({"physicalUnits": 128, "logicalDrives": [{"number": 5, "data": [0], "flags": 2, "original": [0]}]})"),
       128,
       [](Tree& t) {
         Common::shared_ptr<Core::DeviceOperation> op(new Operations::DiscoverArray);
         t.controller->perform(op);
       },
       {"26 00 00 00 00 00 11 04 00 00",  // IDENTIFY CONTROLLER
        "26 00 00 00 00 00 50 04 00 00", "26 00 00 00 00 00 12 0E 00 00",  // numbers 0 to 4: not configured
        "26 01 00 00 00 00 50 04 00 00", "26 01 00 00 00 00 12 0E 00 00",
        "26 02 00 00 00 00 50 04 00 00", "26 02 00 00 00 00 12 0E 00 00",
        "26 03 00 00 00 00 50 04 00 00", "26 03 00 00 00 00 12 0E 00 00",
        "26 04 00 00 00 00 50 04 00 00", "26 04 00 00 00 00 12 0E 00 00",
        "26 05 00 00 00 00 50 04 00 00", "26 05 00 00 00 00 12 0E 00 00", "26 05 00 00 00 00 55 04 00 00"}},
      {"expander 0x0123 of a 512-drive controller",
       controller({lunOfType(0x123, 5)}, R"({"physicalUnits": 512, "drives": [{"index": 291, "boxIndex": 255}]})"),
       512,
       [](Tree& t) {
         Common::shared_ptr<Core::DeviceOperation> op(new Operations::DiscoverExpander);
         t.controller->perform(op);
       },
       {"26 00 23 00 00 00 15 0C 00 01"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    BmicMachine m(testsupport::machineWith({r.description}));
    Tree tree(32, r.units);
    m.firmware().clearLog();
    r.run(tree);
    EXPECT_EQ(frames(m), r.expected);
  }
}

}  // namespace wire_frames
