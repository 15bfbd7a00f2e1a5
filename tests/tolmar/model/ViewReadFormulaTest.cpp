// The firmware commands of the controller views, as formulas of the machine:
// one term per record a view prints, each record read once in a run (two
// passes where the read asks for them: the drive list, and the configuration
// record when it is longer than its first read). Checked on the bundled
// machine and on two generated ones; a view that reads a record again, or a
// read that grows with the drives where the view does not, fails here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace viewformula_test {

namespace fs = std::filesystem;
using Counts = std::map<std::string, long>;

// The quantities of one controller the formulas use.
struct Shape {
  long drives = 0;      // D: every drive the drive list names
  long sata = 0;        // S: drives on the SATA interface (ATA IDENTIFY each)
  long configured = 0;  // C: drives that are array members (the topology rows)
  long vds = 0;         // V: virtual drives
  long cfgPasses = 1;   // the configuration record: a second pass past 872 bytes
};

std::vector<Shape> shapesOf(const fs::path& machine) {
  const nlohmann::json m = nlohmann::json::parse(testsupport::readFile(machine / "machine.json"));
  std::vector<Shape> out;
  for (const auto& c : m.at("controllers")) {
    if (c.value("family", "") != "zorvath") continue;
    Shape s;
    for (const auto& d : c.value("drives", nlohmann::json::array())) {
      ++s.drives;
      if (d.value("interface", 2) == 3) ++s.sata;
    }
    const auto arrays = c.value("arrays", nlohmann::json::array());
    for (const auto& a : arrays) s.configured += static_cast<long>(a.at("drives").size());
    s.vds = static_cast<long>(c.value("virtualDrives", nlohmann::json::array()).size());
    // Header, arrays of 288 bytes, virtual drives of 256, spares of 40.
    const long spares = static_cast<long>(c.value("spares", nlohmann::json::array()).size());
    const long size = 32 + 288 * static_cast<long>(arrays.size()) + 256 * s.vds + 40 * spares;
    s.cfgPasses = size > 872 ? 2 : 1;
    out.push_back(s);
  }
  return out;
}

void add(Counts* to, const Counts& from) {
  for (const auto& [op, n] : from) (*to)[op] += n;
}

// `/cN show`: the controller's information, manufacturing pages, OEM id,
// clock, consistency-check schedule, foreign scan, energy pack, enclosure
// list; the drive list (two passes) and the configuration; then one drive
// record per drive, one progress record per topology drive row, information
// and progress per virtual drive, ATA IDENTIFY per SATA drive.
Counts controllerShow(const Shape& s) {
  Counts c = {{"0x01010000", 1}, {"0x010E0201", 1}, {"0x010E0301", 1}, {"0x010E8481", 1},
              {"0x01080101", 1}, {"0x01140200", 1}, {"0x04060100", 1}, {"0x05010000", 1},
              {"0x09010000", 1}, {"0x02010000", 2}, {"0x04010000", s.cfgPasses},
              {"0x02020000", s.drives}, {"0x02060000", s.configured},
              {"0x03020000", s.vds}, {"0x03080000", s.vds}, {"dcdb", s.sata}};
  return c;
}

// `/cN show all`: the same without the clock, with the properties, the
// patrol-read properties, the alarm, the BIOS record, the cache module's
// flash, the automatic-configuration record and the energy pack's properties.
Counts controllerShowAll(const Shape& s) {
  Counts c = controllerShow(s);
  c.erase("0x01080101");
  add(&c, {{"0x01020100", 1}, {"0x01070200", 1}, {"0x01030100", 1}, {"0x010C0100", 1},
           {"0x010F0600", 1}, {"0x04070100", 1}, {"0x05050100", 1}});
  return c;
}

// The system `show all`: per controller the information, properties,
// patrol-read properties, OEM id, energy pack, the drive list and the
// configuration for its row, and every drive's record for the table of
// drives that need attention.
Counts systemShowAll(const Shape& s) {
  return {{"0x01010000", 1}, {"0x01020100", 1}, {"0x01070200", 1},
          {"0x010E8481", 1}, {"0x05010000", 1}, {"0x02010000", 2},
          {"0x04010000", s.cfgPasses}, {"0x02020000", s.drives}};
}

Counts drop0(Counts c) {
  for (auto it = c.begin(); it != c.end();) it = it->second == 0 ? c.erase(it) : std::next(it);
  return c;
}

// The RAID controller's commands, per opcode, of one run on a copy of `machine`.
Counts commandsOfRun(const fs::path& machine, const std::vector<std::string>& args) {
  testsupport::TempDir dir("tolmar-formula");
  fs::copy(machine, dir.path() / "m", fs::copy_options::recursive);
  const fs::path stats = dir.path() / "stats.json";
  std::vector<std::string> argv = {testsupport::builtProgram("tolmar")};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("nolog");
  testsupport::RunOptions options;
  options.env["EMULATED_MACHINE"] = (dir.path() / "m").string();
  options.env["EMULATED_MACHINE_STATS"] = stats.string();
  options.workingDirectory = dir.path().string();
  testsupport::RunResult r = testsupport::runProgram(argv, options);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  Counts out;
  const nlohmann::json j = nlohmann::json::parse(testsupport::readFile(stats));
  for (auto& [op, n] : j.at("families").at("zorvath").at("opcodes").items())
    out[op] = n.get<long>();
  return out;
}

class ViewReadFormula : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(testsupport::builtProgram("tolmar").empty()) << "tolmar is not built";
    dir_ = std::make_unique<testsupport::TempDir>("tolmar-machines");
  }
  // A machine of scripts/make-machine.
  fs::path generated(int controllers, int drives, int logical) {
    const fs::path out = dir_->path() / ("gen-" + std::to_string(controllers) + "x" +
                                         std::to_string(drives) + "x" + std::to_string(logical));
    testsupport::RunResult r = testsupport::runProgram(
        {(fs::path(PROJECT_SOURCE_ROOT) / "scripts/make-machine").string(), "--family",
         "zorvath", "--controllers", std::to_string(controllers), "--drives",
         std::to_string(drives), "--logical", std::to_string(logical), out.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return out;
  }
  std::unique_ptr<testsupport::TempDir> dir_;
};

TEST_F(ViewReadFormula, ViewsReadEachRecordOnce) {
  const fs::path machines[] = {fs::path(PROJECT_SOURCE_ROOT) / "machines/default",
                               generated(2, 8, 1), generated(2, 12, 4)};
  for (const fs::path& machine : machines) {
    SCOPED_TRACE(machine.filename().string());
    const std::vector<Shape> shapes = shapesOf(machine);
    ASSERT_FALSE(shapes.empty());
    Counts all, system;
    for (const Shape& s : shapes) {
      add(&all, controllerShow(s));
      add(&system, systemShowAll(s));
    }
    EXPECT_EQ(commandsOfRun(machine, {"/c0", "show"}), drop0(controllerShow(shapes[0])));
    EXPECT_EQ(commandsOfRun(machine, {"/c0", "show", "all"}),
              drop0(controllerShowAll(shapes[0])));
    EXPECT_EQ(commandsOfRun(machine, {"/call", "show"}), drop0(all));
    EXPECT_EQ(commandsOfRun(machine, {"show", "all"}), drop0(system));
  }
}

}  // namespace viewformula_test
