// Whole runs of the controller summary and show-all on a controller whose
// configuration holds a JBOD (emulated-drive) volume between two disk groups
// and a drive the host sees directly: group numbering, the two JBOD tables
// and which of them wins, the emulated-drive mode, legends in text mode, a
// failing read, and the boot drive of a JBOD volume.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/tolmar/TolmarOnMachine.h"
#include "tests/support/Golden.h"
#include "tests/support/ProgramOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Drives: 8-9 RAID 1 (group 0), 10 behind the emulated-drive volume (target
// 1), 11-13 RAID 5 (the next group); 14 in firmware state JBOD and 15
// unconfigured, both in enclosure 8.
nlohmann::json jbodVolumesMachine() {
  return tolmar_e2e::repositoryMachine("tests/e2e/machines/tolmar-jbod-volumes");
}

nlohmann::json& firstController(nlohmann::json& machine) { return machine["controllers"][0]; }

// The drive with the device id.
nlohmann::json& driveOf(nlohmann::json& machine, int deviceId) {
  for (nlohmann::json& drive : firstController(machine)["drives"])
    if (drive.at("deviceId") == deviceId) return drive;
  throw std::runtime_error("no drive " + std::to_string(deviceId));
}

// The automatic configuration makes emulated drives (behaviour 5).
nlohmann::json inEpdMode(nlohmann::json machine) {
  firstController(machine)["records"]["0x04070100/0"] =
      "00 00 00 00 00 00 05 00 00 00 00 00 00 00 00 00";
  return machine;
}

class JbodVolumeTablesTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  JbodVolumeTablesTest() : TolmarOnMachineTest("tolmar-jbod-volumes") {}

  // The reply of a JSON run, parsed strictly.
  nlohmann::ordered_json reply(const nlohmann::json& machine, const std::vector<std::string>& args,
                               int exitCode = 0) {
    testsupport::RunResult result = run(machine, args);
    EXPECT_EQ(result.exitCode, exitCode) << result.out;
    EXPECT_EQ(result.err, "");
    nlohmann::ordered_json doc;
    EXPECT_NO_THROW(doc = nlohmann::ordered_json::parse(result.out)) << result.out;
    return doc.at("Controllers").at(0);
  }

  static Names memberNames(const nlohmann::ordered_json& data) {
    Names names;
    for (const auto& item : data.items()) names.push_back(item.key());
    return names;
  }

  // The names from `first` up to (not including) `last`.
  static Names namesBetween(const nlohmann::ordered_json& data, const std::string& first,
                            const std::string& last) {
    Names all = memberNames(data), out;
    bool in = false;
    for (const std::string& name : all) {
      if (name == first) in = true;
      if (name == last) break;
      if (in) out.push_back(name);
    }
    return out;
  }

  static std::vector<int> column(const nlohmann::ordered_json& rows, const char* key) {
    std::vector<int> out;
    for (const auto& row : rows) out.push_back(row.at(key).get<int>());
    return out;
  }
};

TEST_F(JbodVolumeTablesTest, GoldenOutputs) {
  nlohmann::json oem3 = jbodVolumesMachine();
  firstController(oem3)["oem"] = 3;
  struct Case {
    nlohmann::json machine;
    std::vector<std::string> args;
    const char* golden;
  };
  const std::vector<Case> cases = {
      {jbodVolumesMachine(), {"/c0", "show"}, "tolmar/jbod_volumes/c0_show.txt"},
      {jbodVolumesMachine(), {"/c0", "show", "J"}, "tolmar/jbod_volumes/c0_show.json"},
      {oem3, {"/c0", "show"}, "tolmar/jbod_volumes/c0_show_oem3.txt"},
      {inEpdMode(jbodVolumesMachine()),
       {"/c0", "show", "all"},
       "tolmar/jbod_volumes/c0_show_all_epd.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    testsupport::RunResult result = run(c.machine, c.args);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_GOLDEN(result.out, c.golden);
  }
}

// The volume's group shares its number with the group after it, in both views.
TEST_F(JbodVolumeTablesTest, JbodVolumesUseNoGroupNumber) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/c0", "show", "J"}, {"/c0", "show", "all", "J"}}) {
    SCOPED_TRACE(args.size());
    const auto data = reply(jbodVolumesMachine(), args).at("Response Data");
    EXPECT_EQ(data.at("Drive Groups"), 2);
    std::vector<int> groups;
    std::vector<std::string> drives;
    for (const auto& row : data.at("TOPOLOGY")) {
      if (groups.empty() || groups.back() != row.at("DG").get<int>())
        groups.push_back(row.at("DG"));
      if (row.at("Type") == "DRIVE") drives.push_back(row.at("EID:Slot"));
    }
    EXPECT_EQ(groups, (std::vector<int>{0, 1}));
    EXPECT_EQ(drives, (Names{"252:0", "252:1", "252:3", "252:4", "252:5"}));
    // The volume is no virtual drive of the virtual-drive table.
    EXPECT_EQ(data.at("Virtual Drives"), 2);
  }
}

// Both JBOD tables write "JBOD Drives" and "JBOD LIST": the drives in state
// JBOD (the later table) win, in the place the volume table gave them.
TEST_F(JbodVolumeTablesTest, TheLaterJbodTableWins) {
  struct Case {
    bool volume;            // drive 10 behind its emulated-drive volume
    bool systemDrive;       // drive 14 in firmware state JBOD
    std::vector<int> dids;  // "JBOD LIST" drive ids (empty: no table)
    bool ids;               // rows carry the volume's "ID"
  };
  const Case cases[] = {{true, true, {14}, false},
                        {true, false, {10}, true},
                        {false, true, {14}, false},
                        {false, false, {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.volume) + std::to_string(c.systemDrive));
    nlohmann::json machine = jbodVolumesMachine();
    driveOf(machine, 10)["epd"] = c.volume;
    driveOf(machine, 14)["state"] = c.systemDrive ? 64 : 0;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/c0", "show", "J"}, {"/c0", "show", "all", "J"}}) {
      const auto data = reply(machine, args).at("Response Data");
      if (c.dids.empty()) {
        EXPECT_FALSE(data.contains("JBOD LIST"));
        EXPECT_FALSE(data.contains("JBOD Drives"));
        EXPECT_EQ(namesBetween(data, "VD LIST", "Physical Drives"), (Names{"VD LIST"}));
        continue;
      }
      EXPECT_EQ(namesBetween(data, "VD LIST", "Physical Drives"),
                (Names{"VD LIST", "JBOD Drives", "JBOD LIST"}));
      EXPECT_EQ(data.at("JBOD Drives"), c.dids.size());
      EXPECT_EQ(column(data.at("JBOD LIST"), "DID"), c.dids);
      EXPECT_EQ(data.at("JBOD LIST").at(0).contains("ID"), c.ids);
    }
  }
}

TEST_F(JbodVolumeTablesTest, VolumeRowColumns) {
  nlohmann::json machine = jbodVolumesMachine();
  driveOf(machine, 14)["state"] = 0;
  const auto row = reply(machine, {"/c0", "show", "J"}).at("Response Data").at("JBOD LIST").at(0);
  Names keys;
  for (const auto& item : row.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (Names{"ID", "EID:Slt", "DID", "State", "Intf", "Med", "Size", "SeSz", "Model",
                         "Vendor", "Port"}));
  EXPECT_EQ(row.at("ID"), 1);
  EXPECT_EQ(row.at("EID:Slt"), "252:2");
  EXPECT_EQ(row.at("State"), "Onln");
  EXPECT_EQ(row.at("Size"), "931.512 GB");
  EXPECT_EQ(row.at("Vendor"), "MRDA");
}

// The vendor name is the drive's own bytes: quotes, backslashes, control and
// high bytes stay inside the one JSON document.
TEST_F(JbodVolumeTablesTest, VendorNameOfAnyBytesStaysInsideTheDocument) {
  struct Case {
    nlohmann::json vendor;  // the description's text, or null
    const char* raw;        // bytes at the vendor field (offset 12), or null
    std::string expected;   // as a strict parser reads it
  };
  const Case cases[] = {{"A\"\\\x01\x1fZ", nullptr, "A\"\\\x01\x1fZ"},
                        {nullptr, "ff fe 41 00", "\u00ff\u00feA"}};
  for (const Case& c : cases) {
    nlohmann::json machine = jbodVolumesMachine();
    driveOf(machine, 14)["state"] = 0;
    if (!c.vendor.is_null()) driveOf(machine, 10)["vendor"] = c.vendor;
    if (c.raw != nullptr) driveOf(machine, 10)["raw"] = {{"0x0C", c.raw}};
    const auto rows = reply(machine, {"/c0", "show", "J"}).at("Response Data").at("JBOD LIST");
    EXPECT_EQ(rows.at(0).at("Vendor"), c.expected);
  }
}

// The emulated-drive mode needs a controller without JBOD support whose
// automatic configuration makes emulated drives; only show-all names it.
TEST_F(JbodVolumeTablesTest, EmulatedDriveModeNamesTheTable) {
  nlohmann::json withJbod = inEpdMode(jbodVolumesMachine());
  firstController(withJbod)["info"]["raw"]["0x7A5"] = "08";  // JBOD supported
  nlohmann::json otherBehaviour = jbodVolumesMachine();
  firstController(otherBehaviour)["records"]["0x04070100/0"] =
      "00 00 00 00 00 00 06 00 00 00 00 00 00 00 00 00";
  struct Case {
    nlohmann::json machine;
    bool epd;
  };
  const std::vector<Case> cases = {{inEpdMode(jbodVolumesMachine()), true},
                                   {withJbod, false},
                                   {otherBehaviour, false},
                                   {jbodVolumesMachine(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.epd);
    const auto all = reply(c.machine, {"/c0", "show", "all", "J"}).at("Response Data");
    const Names epdNames = {"VD LIST", "Emulated Physical Drives", "EPD LIST", "JBOD Drives",
                            "JBOD LIST"};
    const Names jbodNames = {"VD LIST", "JBOD Drives", "JBOD LIST"};
    EXPECT_EQ(namesBetween(all, "VD LIST", "Physical Drives"), c.epd ? epdNames : jbodNames);
    if (c.epd) {
      EXPECT_EQ(all.at("Emulated Physical Drives"), 1);
      EXPECT_EQ(column(all.at("EPD LIST"), "DID"), (std::vector<int>{10}));
    }
    EXPECT_EQ(column(all.at("JBOD LIST"), "DID"), (std::vector<int>{14}));
    // The summary has no emulated-drive mode.
    const auto summary = reply(c.machine, {"/c0", "show", "J"}).at("Response Data");
    EXPECT_EQ(namesBetween(summary, "VD LIST", "Physical Drives"), jbodNames);
  }
}

// Legends are text-mode only: each table with rows leaves its own, in table
// order (the two JBOD tables two of the same).
TEST_F(JbodVolumeTablesTest, LegendsInTextMode) {
  const std::string topology = "DG=Disk Group Index|";
  const std::string vds = "VD=Virtual Drive| DG=Drive Group|";
  const std::string jbod = "ID=JBOD Target ID|EID=Enclosure Device ID|Slt=Slot No|";
  const std::string drives = "EID=Enclosure Device ID|Slt=Slot No|DID=Device ID|DG=DriveGroup";
  struct Case {
    nlohmann::json machine;
    std::vector<std::string> args;
    std::vector<std::string> legends;
  };
  nlohmann::json onlyVolume = jbodVolumesMachine();
  driveOf(onlyVolume, 14)["state"] = 0;
  const std::vector<Case> cases = {
      {jbodVolumesMachine(), {"/c0", "show"}, {topology, vds, jbod, jbod, drives}},
      {onlyVolume, {"/c0", "show"}, {topology, vds, jbod, drives}},
      {inEpdMode(jbodVolumesMachine()),
       {"/c0", "show", "all"},
       {topology, vds, jbod, jbod, drives}},
  };
  for (const Case& c : cases) {
    testsupport::RunResult result = run(c.machine, c.args);
    ASSERT_EQ(result.exitCode, 0) << result.out;
    std::vector<std::string> found;
    for (size_t at = 0; at < result.out.size();) {
      size_t next = std::string::npos;
      std::string which;
      for (const std::string& legend : {topology, vds, jbod, drives}) {
        size_t pos = result.out.find(legend, at);
        if (pos < next) {
          next = pos;
          which = legend;
        }
      }
      if (next == std::string::npos) break;
      found.push_back(which);
      at = next + which.size();
    }
    EXPECT_EQ(found, c.legends) << result.out;
    // JSON leaves legends out.
    result = run(c.machine, [&] {
      std::vector<std::string> json = c.args;
      json.push_back("J");
      return json;
    }());
    EXPECT_EQ(result.out.find("Legacy Message"), std::string::npos);
    EXPECT_EQ(result.out.find(jbod), std::string::npos);
  }
}

// Drives are listed by enclosure, then slot: enclosure 8 before 252.
TEST_F(JbodVolumeTablesTest, DrivesInEnclosureAndSlotOrder) {
  const auto data = reply(jbodVolumesMachine(), {"/c0", "show", "all", "J"}).at("Response Data");
  Names places;
  for (const auto& row : data.at("PD LIST")) places.push_back(row.at("EID:Slt"));
  EXPECT_EQ(places, (Names{"8:1", "8:3", "252:0", "252:1", "252:2", "252:3", "252:4", "252:5"}));
}

// A volume or drive that cannot be read fails the command with its own
// status; the other tables are still shown.
TEST_F(JbodVolumeTablesTest, FailingReadsFailTheCommand) {
  struct Case {
    const char* opcode;
    int from;
    int status;
    const char* survivor;  // a table still shown
  };
  const Case cases[] = {{"0x03020000", 1, 12, "PD LIST"}, {"0x02020000", 4, 3, "VD LIST"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/c0", "show", "J"}, {"/c0", "show", "all", "J"}}) {
      nlohmann::json machine = jbodVolumesMachine();
      firstController(machine)["failFrom"] =
          nlohmann::json::array({{{"opcode", c.opcode}, {"from", c.from}, {"status", c.status}}});
      const auto doc = reply(machine, args, 1);
      const auto& status = doc.at("Command Status");
      EXPECT_EQ(status.at("Status"), "Failure");
      ASSERT_EQ(status.at("Detailed Status").size(), 1u);
      EXPECT_EQ(status.at("Detailed Status").at(0).at("ErrCd"), c.status);
      EXPECT_TRUE(doc.at("Response Data").contains(c.survivor));
    }
  }
}

// A boot volume that is a JBOD volume is named by its drive.
TEST_F(JbodVolumeTablesTest, BootDriveOfAJbodVolume) {
  struct Case {
    int oem;
    const char* value;
  };
  const Case cases[] = {{0, "PD:252_2"}, {3, "Drive:252_2"}};
  for (const Case& c : cases) {
    nlohmann::json machine = jbodVolumesMachine();
    firstController(machine)["oem"] = c.oem;
    // The BIOS record names virtual drive 1 (kind 0) with its checksum.
    std::string bios = "01 00 00 00 00 00 00 00 00";
    for (int i = 9; i < 63; ++i) bios += " 00";
    bios += " ff";
    firstController(machine)["records"]["0x010C0100"] = bios;
    const auto doc = reply(machine, {"/c0", "show", "bootdrive", "J"});
    const auto& rows = doc.at("Response Data").at("Controller Properties");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at(0).at("Ctrl_Prop"), "BootDrive");
    EXPECT_EQ(rows.at(0).at("Value"), c.value);
  }
}

// What the firmware receives for the JBOD tables: each volume's information
// and each drive's record once per run, whatever the tables and snapshots
// that show them.
TEST_F(JbodVolumeTablesTest, FramesOfTheJbodTables) {
  struct Case {
    std::vector<std::string> args;
    int volumeReads, driveReads;
  };
  // A second volume on drive 15 (enclosure 8, slot 1).
  nlohmann::json machine = jbodVolumesMachine();
  driveOf(machine, 15)["state"] = 24;
  driveOf(machine, 15)["epd"] = true;
  firstController(machine)["arrays"].push_back(
      {{"ref", 3}, {"size", 1953525168}, {"drives", {15}}});
  firstController(machine)["virtualDrives"].push_back(
      {{"target", 3},
       {"level", 0},
       {"drivesPerSpan", 1},
       {"epd", true},
       {"spans", {{{"array", 3}, {"start", 0}, {"blocks", 1953525168}}}}});
  // Four virtual drives (two of them JBOD volumes) and eight drives, in the
  // summary and in show all alike.
  const Case cases[] = {{{"/c0", "show"}, 4, 8}, {{"/c0", "show", "all"}, 4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    testsupport::TempMachine emulated(machine.dump());
    testsupport::TempDir dir("tolmar-jbod-frames");
    const fs::path stats = dir.path() / "stats.json";
    std::vector<std::string> argv = {program_};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    testsupport::RunOptions options;
    options.env["EMULATED_MACHINE"] = emulated.directory();
    options.env["EMULATED_MACHINE_STATS"] = stats.string();
    options.workingDirectory = dir.path().string();
    testsupport::RunResult result = testsupport::runProgram(argv, options);
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const auto opcodes = nlohmann::json::parse(testsupport::readFile(stats))
                             .at("families")
                             .at("zorvath")
                             .at("opcodes");
    EXPECT_EQ(opcodes.value("0x03020000", 0), c.volumeReads);
    EXPECT_EQ(opcodes.value("0x02020000", 0), c.driveReads);
  }
}

}  // namespace
