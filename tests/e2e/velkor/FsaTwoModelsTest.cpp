// The read path end to end on tests/e2e/machines/velkor-fsa-two-models: two
// first-family adapters with the same drives and logical drives, controller
// 1 reporting its configuration as logical and physical devices, controller
// 2 as containers and partitions (a RAID 10 there is a stripe of two hidden
// mirrors numbered above the visible limit). Each has a RAID 5 "parity" of
// 3906250000 sectors on targets 0-2, a RAID 1 "mirror" of 1953000000 on
// targets 3-4, a RAID 10 "striped mirrors" of 3906000000 on targets 5-8 and
// target 9 a global hot spare. The golden views were worked out from those
// records (member shares start at sector 128; sizes in MB of 2^20 bytes);
// the JSON documents are parsed strictly and the XML checked well formed.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/e2e/velkor/VelkorOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"
#include "tests/velkor/model/XmlCheck.h"

namespace two_models {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::RunResult;

const char kTwoModels[] = "tests/e2e/machines/velkor-fsa-two-models/machine.json";

class FsaTwoModels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
  }
  RunResult run(const std::vector<std::string>& words) { return velkor_e2e::runVelkor(machine_.directory(), words); }
  testsupport::TempMachine machine_{testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) / kTwoModels)};
};

// The text between the discovery line and the result line.
std::string documentOf(const std::string& out) {
  const std::string head = "Controllers found: 2\n";
  const std::string tail = "\n\nCommand completed successfully.\n";
  if (out.compare(0, head.size(), head) != 0 || out.size() < head.size() + tail.size() ||
      out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
    return {};
  return out.substr(head.size(), out.size() - head.size() - tail.size());
}

struct Chunk {
  int device;
  std::string start, sectors;
  bool operator<(const Chunk& o) const {
    return std::tie(device, start, sectors) < std::tie(o.device, o.start, o.sectors);
  }
  bool operator==(const Chunk& o) const = default;
};

// Every drive chunk below a logical drive, its hidden members included.
void chunksOf(const json& node, std::set<Chunk>& out) {
  if (node.is_object()) {
    if (node.value("typeName", "") == "VelkChunk" && node.contains("deviceID")) {
      out.insert({node.at("deviceID").get<int>(), node.at("startSector").get<std::string>(),
                  node.at("numSectors").get<std::string>()});
    }
    for (const auto& [key, value] : node.items()) chunksOf(value, out);
  } else if (node.is_array()) {
    for (const json& v : node) chunksOf(v, out);
  }
}

struct Ld {
  const char* name;
  const char* sectors;
  std::set<Chunk> chunks;
};

const std::vector<Ld>& expectedLds() {
  static const std::vector<Ld> lds = {
      {"parity", "3906250000", {{0, "128", "1953125000"}, {1, "128", "1953125000"}, {2, "128", "1953125000"}}},
      {"mirror", "1953000000", {{3, "128", "1953000000"}, {4, "128", "1953000000"}}},
      {"striped mirrors",
       "3906000000",
       {{5, "128", "1953000000"}, {6, "128", "1953000000"}, {7, "128", "1953000000"}, {8, "128", "1953000000"}}},
  };
  return lds;
}

TEST_F(FsaTwoModels, LogicalDeviceViewsOfBothModels) {
  for (const char* controller : {"1", "2"}) {
    SCOPED_TRACE(controller);
    const RunResult r = run({"GETCONFIG", controller, "LD"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_GOLDEN(r.out, std::string("velkor/fsa/two_models_getconfig_") + controller + "_ld.txt");
  }
}

// The whole view carries the same logical-device section.
TEST_F(FsaTwoModels, WholeViewHoldsTheLogicalDeviceSection) {
  for (const char* controller : {"1", "2"}) {
    SCOPED_TRACE(controller);
    const RunResult r = run({"GETCONFIG", controller});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string section = documentOf(testsupport::readFile(
        fs::path(PROJECT_SOURCE_ROOT) / "tests/e2e/golden/velkor" /
        (std::string("fsa/two_models_getconfig_") + controller + "_ld.txt")));
    ASSERT_FALSE(section.empty());
    EXPECT_NE(r.out.find(section), std::string::npos);
  }
}

TEST_F(FsaTwoModels, DocumentsCarryTheLogicalDrivesMembersAndSizes) {
  for (const char* controller : {"1", "2"}) {
    SCOPED_TRACE(controller);
    const RunResult r = run({"GETCONFIGJSON", controller});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json j;
    ASSERT_NO_THROW(j = json::parse(documentOf(r.out))) << r.out.substr(0, 200);
    const json& lds = j.at("Controller").at("LogicalDrive");
    ASSERT_EQ(lds.size(), expectedLds().size());
    for (size_t i = 0; i < lds.size(); ++i) {
      const Ld& e = expectedLds()[i];
      SCOPED_TRACE(e.name);
      EXPECT_EQ(lds[i].at("logicalDriveID"), static_cast<int>(i));
      EXPECT_EQ(lds[i].at("name"), e.name);
      EXPECT_EQ(lds[i].at("dataSpace"), e.sectors);
      std::set<Chunk> chunks;
      chunksOf(lds[i], chunks);
      EXPECT_TRUE(chunks == e.chunks);
    }
    const json& drives = j.at("Controller").at("Channel").at(0).at("HardDrive");
    ASSERT_EQ(drives.size(), 10u);
    for (size_t i = 0; i < drives.size(); ++i) {
      EXPECT_EQ(drives[i].at("deviceID"), static_cast<int>(i));
      EXPECT_EQ(drives[i].at("size"), "1953525168");
    }
  }
}

TEST_F(FsaTwoModels, XmlIsWellFormedAndCarriesBothAdapters) {
  const RunResult r = run({"GETXML"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string xml = documentOf(r.out);
  ASSERT_FALSE(xml.empty()) << r.out.substr(0, 200);
  EXPECT_EQ(modeltest::xmlProblem(xml), "");
  auto occurrences = [&](const std::string& text) {
    size_t n = 0;
    for (size_t at = xml.find(text); at != std::string::npos; at = xml.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(occurrences("<Controller "), 2u);
  for (const Ld& e : expectedLds()) {
    EXPECT_EQ(occurrences(std::string("name=\"") + e.name + "\""), 2u) << e.name;
    EXPECT_EQ(occurrences(std::string("dataSpace=\"") + e.sectors + "\""), 2u) << e.name;
  }
  // Each RAID 5 member's chunk stands under its logical drive and under its
  // drive: three members, twice, on each adapter.
  EXPECT_EQ(occurrences("numSectors=\"1953125000\""), 12u);
}

// The commands GETCONFIG costs on the partition-based adapter alone
// (counted by EMULATED_MACHINE_STATS). The container cache keeps the
// sorted partition list to one build (one in-memory table, one on-disk
// table per slice that holds partitions); one call's reads of a record are
// kept for that call. The re-reads the reads are specified with stay:
//   ct 178: 64 numbers walked, then per container the task, second-level
//     and clear-task checks read its record again (3 each; 2 for the stripe,
//     which has no drive member), the stripe's extended type reads its two
//     mirrors, and the cache settings and modes read each record (5 + 5):
//     64 + 14 + 2 + 10 = 90;
//   ct 213: per container its first partition, the morph roles' re-read of
//     it, the other members, the second-level check's walk and the cache
//     settings' first partition: RAID 5 6, mirror 5, stripe 8 (its two
//     member entries and the four mirror partitions of its checks), two
//     hidden mirrors 5 each = 29;
//   ct 15: the MBR of each of the 10 slices twice while the list is built,
//     and once per disk of the device walk = 30;
//   ct 63: each slice once for the list, once per disk of the walk, once per
//     drive member (9) and once for the global spare = 30;
//   aif 101: the task and clear-task checks of the 5 containers = 10.
TEST_F(FsaTwoModels, PartitionBasedDiscoveryCommandCounts) {
  json d = json::parse(testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) / kTwoModels));
  json adapter = d["controllers"][1];
  adapter["node"] = 0;
  d["controllers"] = json::array({adapter});
  testsupport::TempMachine machine(d.dump());
  const fs::path stats = machine.path() / "stats.json";
  testsupport::RunOptions options;
  options.env["EMULATED_MACHINE"] = machine.directory();
  options.env["EMULATED_MACHINE_STATS"] = stats.string();
  const RunResult r = testsupport::runProgram({testsupport::builtProgram("velkor"), "GETCONFIG", "1"}, options);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json counts = json::parse(testsupport::readFile(stats)).at("families").at("fsa").at("opcodes");
  const std::vector<std::pair<const char*, int>> expected = {
      {"ct 2", 1},   {"ct 212", 1},  {"ct 214", 9},  {"ct 1", 1},  {"ct 11", 1},   {"ct 178", 90},
      {"ct 213", 29}, {"ct 15", 30}, {"ct 63", 30},  {"aif 101", 10}, {"ct 167", 5}, {"ct 112", 5},
  };
  for (const auto& [name, n] : expected) EXPECT_EQ(counts.value(name, 0), n) << name;
}

}  // namespace two_models
