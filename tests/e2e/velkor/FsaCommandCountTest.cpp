// The firmware commands a view of a first-family controller costs, counted by
// the emulated machine. The reads that are repeated on purpose stay: the
// configuration is read in full at the open and again when the children are
// built, so every drive record and every logical-drive record is read twice
// per discovery, and GETXML discovers the system afresh. Each drive's slot is
// asked once, as is its temperature, and the battery is read once per
// discovery. Every run counts the controllers once before the command; each
// discovery enumerates them for its build and its open checks that the node
// is an adapter, both reading the adapter's information.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/velkor/VelkorOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Counts = std::map<std::string, int>;

json bundled() {
  return json::parse(testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) / "machines/default/machine.json"));
}

// The bundled machine with two more drives and a third logical drive on them.
json bigger() {
  json d = bundled();
  for (json& c : d["controllers"]) {
    if (c["family"] != "fsa") continue;
    for (int id : {5, 6}) {
      json drive = c["drives"][0];
      drive["id"] = id;
      drive["target"] = id - 1;
      drive["slot"] = id - 1;
      drive["serial"] = "KV0B000" + std::to_string(id);
      drive["wwn"] = drive["wwn"].get<uint64_t>() + 0x100u * static_cast<unsigned>(id);
      c["drives"].push_back(drive);
    }
    c["logicalDrives"].push_back(
        {{"id", 2}, {"name", "scratch"}, {"level", 1}, {"blocks", 1000000000}, {"stripeBlocks", 512}, {"members", {5, 6}}});
  }
  return d;
}

Counts countsOf(const json& description, const std::vector<std::string>& words) {
  testsupport::TempMachine machine(description.dump());
  const fs::path stats = machine.path() / "stats.json";
  const testsupport::RunResult r =
      velkor_e2e::runVelkor(machine.directory(), words, {{"EMULATED_MACHINE_STATS", stats.string()}});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Counts counts;
  const json s = json::parse(testsupport::readFile(stats));
  for (const auto& [name, n] : s.at("families").at("fsa").at("opcodes").items()) counts[name] = n.get<int>();
  return counts;
}

int at(const Counts& c, const std::string& name) {
  auto it = c.find(name);
  return it == c.end() ? 0 : it->second;
}

struct PerItem {
  const char* command;
  int perDrive;          // added by each further drive
  int perLogicalDrive;   // added by each further logical drive
};

struct CountCase {
  std::vector<std::string> words;
  int discoveries;   // the view's builds (and opens) of the controller
  int enumerations;  // the front end's count, then per discovery the build's enumeration and the open's node check
};

// Container commands each discovery sends a fixed number of times, whatever
// the configuration, and why each read is made again.
struct FixedPerDiscovery {
  const char* command;
  int times;
};
const FixedPerDiscovery kFixedPerDiscovery[] = {
    // The container parameters: the open derives the supported RAID levels
    // and limits, the controller's construction asks for its container
    // options, and the children's build refreshes the supported RAID features.
    {"ct 73", 3},
    // The extended (500-series) container parameters, in the same three reads.
    {"ct 217", 3},
    // The container count: the open's highest container number and the
    // children's refresh of the supported RAID features. The container layer
    // takes its logical-device count from these, never asking again.
    {"ct 4", 2},
    // The drive id list: the open fills the configuration cache, the
    // children's build asks for the physical device count, then refreshes the
    // configuration cache.
    {"ct 247", 3},
    // The online and offline logical-device lists: with the open's
    // configuration cache, for the children's logical device count, and with
    // the children's refresh of the configuration cache.
    {"ct 229", 6},
};

class FsaCommandCounts : public ::testing::TestWithParam<CountCase> {
 protected:
  void SetUp() override {
    if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
  }
};

TEST_P(FsaCommandCounts, RecordsAreReadAsOftenAsTheBuildSays) {
  const CountCase& c = GetParam();
  const Counts small = countsOf(bundled(), c.words);
  const Counts big = countsOf(bigger(), c.words);
  // Two drives and one logical drive more.
  const PerItem rows[] = {
      {"ct 248", 2, 0},  // a drive's record: the open's configuration read and the children's
      {"vm 12", 1, 0},   // a drive's slot, asked of the enclosure manager once
      {"ct 265", 1, 0},  // its temperature, once
      {"ct 234", 0, 2},  // a logical drive's record, in the same two reads
      {"ct 249", 0, 2},  // its segments
      {"ct 165", 0, 3},  // its unique id: with each of the two updates of the container
                         // lists, and for the identifier of its dedicated-spare query
      {"ct 43", 0, 1},   // its dedicated spares
  };
  for (const PerItem& row : rows) {
    SCOPED_TRACE(row.command);
    EXPECT_EQ(at(big, row.command) - at(small, row.command),
              c.discoveries * (2 * row.perDrive + 1 * row.perLogicalDrive));
  }
  // Once per open: the revision check; once per discovery: the battery and
  // the environment reads of the open, of the open's general information
  // and of the children's second general-information read.
  EXPECT_EQ(at(small, "fib 701"), c.discoveries);
  EXPECT_EQ(at(small, "device 196608"), c.discoveries);
  EXPECT_EQ(at(small, "fib 803"), 3 * c.discoveries);
  // Every enumeration and the open's node check ask each adapter its
  // information, supplement and board serial; the open asks them again to
  // fill the general information, and the supplement and board serial come
  // once more with each of the two general-information reads that refresh it
  // (the controller's construction, then the children's build).
  EXPECT_EQ(at(small, "fib 703"), c.enumerations + c.discoveries);
  EXPECT_EQ(at(small, "fib 706"), c.enumerations + 3 * c.discoveries);
  EXPECT_EQ(at(small, "fib 906"), c.enumerations + 3 * c.discoveries);
  for (const FixedPerDiscovery& f : kFixedPerDiscovery) {
    EXPECT_EQ(at(small, f.command), f.times * c.discoveries) << f.command;
    EXPECT_EQ(at(big, f.command), f.times * c.discoveries) << f.command;
  }
  // Nothing else grows with the configuration.
  for (const auto& [name, n] : big) {
    if (name == "ct 248" || name == "vm 12" || name == "ct 234" || name == "ct 249" || name == "ct 165" ||
        name == "ct 265" || name == "ct 43")
      continue;
    EXPECT_EQ(n, at(small, name)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Views, FsaCommandCounts,
                         ::testing::Values(CountCase{{"GETCONFIG", "1"}, 1, 3},
                                           CountCase{{"GETCONFIG", "1", "AL"}, 1, 3},
                                           CountCase{{"GETXML"}, 2, 5}));

}  // namespace
