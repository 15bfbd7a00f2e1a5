// Whole runs of the system show ("show", "show all", "show ctrlcount",
// "show file=") against emulated machines: without controllers, with HBA
// controllers only, and with RAID and HBA controllers.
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

nlohmann::json bundledMachine() { return tolmar_e2e::repositoryMachine("machines/default"); }
nlohmann::json mixedMachine() {
  return tolmar_e2e::repositoryMachine("tests/e2e/machines/tolmar-two-raid-one-hba");
}

// The mixed machine without its RAID controllers.
nlohmann::json hbaOnlyMachine() {
  nlohmann::json m = mixedMachine();
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& c : m["controllers"])
    if (c["family"] == "hba") kept.push_back(c);
  m["controllers"] = kept;
  return m;
}

// The second RAID controller answers in the alternative wording.
nlohmann::json mixedOem3() {
  nlohmann::json m = mixedMachine();
  m["controllers"][1]["oem"] = 3;
  return m;
}

// The second RAID controller's drive records fail: its overview row stands,
// its need-attention drives cannot be listed.
nlohmann::json mixedFailingDriveRead() {
  nlohmann::json m = mixedMachine();
  m["controllers"][1]["failFrom"] =
      nlohmann::json::array({{{"opcode", "0x02020000"}, {"from", 1}, {"status", 12}}});
  return m;
}

// The first RAID controller's patrol-read properties cannot be read: its
// overview row is left out, the others are shown, and the command fails.
nlohmann::json mixedFailingRowRead() {
  nlohmann::json m = mixedMachine();
  m["controllers"][0]["failFrom"] =
      nlohmann::json::array({{{"opcode", "0x01070200"}, {"from", 1}, {"status", 12}}});
  return m;
}

// Two HBAs of a PCI device id that two chips share: the number of PHYs in
// manufacturing page 5 (sixteen, then eight) tells the chips apart.
nlohmann::json sharedIdHbas() {
  nlohmann::json m = hbaOnlyMachine();
  nlohmann::json sixteen = m["controllers"][0];
  sixteen["info"]["deviceId"] = 0x7B55;
  sixteen["phys"] = 16;
  nlohmann::json eight = sixteen;
  eight["libId"] = 1;
  eight["pci"] = "0000:83:00.0";
  eight["info"]["productName"] = "Zorvath HBA ZH60-08";
  eight["phys"] = 8;
  m["controllers"] = nlohmann::json::array({sixteen, eight});
  return m;
}

nlohmann::json emptyMachine() {
  nlohmann::json m = bundledMachine();
  m["controllers"] = nlohmann::json::array();
  return m;
}

class SystemShowTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  SystemShowTest() : TolmarOnMachineTest("tolmar-systemshow") {}

  // The one reply of a JSON run, parsed strictly.
  static nlohmann::ordered_json reply(const testsupport::RunResult& result) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(result.out);
    EXPECT_EQ(doc.at("Controllers").size(), 1u);
    return doc.at("Controllers").at(0);
  }
};

TEST_F(SystemShowTest, GoldenOutputs) {
  struct Case {
    nlohmann::json machine;
    std::vector<std::string> args;
    int exitCode;
    const char* golden;
  };
  const std::vector<Case> cases = {
      {bundledMachine(), {"show", "ctrlcount"}, 0, "tolmar/system/ctrlcount_default.txt"},
      {mixedMachine(), {"show", "ctrlcount", "J"}, 0, "tolmar/system/ctrlcount_mixed.json"},
      {emptyMachine(), {"show"}, 0, "tolmar/system/show_no_controllers.txt"},
      {emptyMachine(), {"show", "all", "J"}, 0, "tolmar/system/show_all_no_controllers.json"},
      {hbaOnlyMachine(), {"show"}, 0, "tolmar/system/show_hba_only.txt"},
      {hbaOnlyMachine(), {"show", "all"}, 0, "tolmar/system/show_all_hba_only.txt"},
      {hbaOnlyMachine(), {"show", "all", "J"}, 0, "tolmar/system/show_all_hba_only.json"},
      {bundledMachine(), {"show"}, 0, "tolmar/system/show_default.txt"},
      {bundledMachine(), {"show", "all", "J"}, 0, "tolmar/system/show_all_default.json"},
      {mixedMachine(), {"show"}, 0, "tolmar/system/show_mixed.txt"},
      {mixedMachine(), {"show", "J"}, 0, "tolmar/system/show_mixed.json"},
      {mixedMachine(), {"show", "all"}, 0, "tolmar/system/show_all_mixed.txt"},
      {mixedMachine(), {"show", "all", "J"}, 0, "tolmar/system/show_all_mixed.json"},
      {mixedOem3(), {"show", "all"}, 0, "tolmar/system/show_all_mixed_oem3.txt"},
      {mixedFailingDriveRead(),
       {"show", "all", "J"},
       12,
       "tolmar/system/show_all_failing_read.json"},
      {mixedFailingRowRead(), {"show", "J"}, 12, "tolmar/system/show_failing_read.json"},
      {sharedIdHbas(), {"show"}, 0, "tolmar/system/show_shared_id_hbas.txt"},
      {sharedIdHbas(), {"show", "all", "J"}, 0, "tolmar/system/show_all_shared_id_hbas.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    testsupport::RunResult result = run(c.machine, c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, "");
    EXPECT_GOLDEN(result.out, c.golden);
  }
}

TEST_F(SystemShowTest, EveryJsonReplyIsOneStrictDocument) {
  const std::vector<std::vector<std::string>> commands = {
      {"show", "J"}, {"show", "all", "J"}, {"show", "ctrlcount", "J"}};
  for (const nlohmann::json& machine : {bundledMachine(), mixedMachine(), hbaOnlyMachine()}) {
    for (const auto& args : commands) {
      testsupport::RunResult result = run(machine, args);
      ASSERT_NO_THROW(reply(result)) << args[1] << "\n" << result.out;
      const auto status = reply(result).at("Command Status");
      // A failure is never reported with exit status 0, nor a success without it.
      EXPECT_EQ(status.at("Status") == "Success", result.exitCode == 0) << result.out;
      EXPECT_EQ(status.at("CLI Version"), "001.0100.0000.0000 December 17, 2026");
      EXPECT_FALSE(status.contains("Controller"));
    }
  }
}

TEST_F(SystemShowTest, ControllerCountAndHostRows) {
  testsupport::RunResult result = run(mixedMachine(), {"show", "ctrlcount", "J"});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(reply(result).at("Response Data").at("Controller Count"), 3);

  result = run(hbaOnlyMachine(), {"show", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  const auto data = reply(result).at("Response Data");
  std::vector<std::string> names;
  for (const auto& item : data.items()) names.push_back(item.key());
  const std::vector<std::string> expected = {"Number of Controllers", "Host Name",
                                             "Operating System ",     "Dravlib IT Version",
                                             "Dravlib IR3 Version",   "IT System Overview"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(data.at("Host Name"), "storage-lab");
  const auto& row = data.at("IT System Overview").at(0);
  EXPECT_EQ(row.at("AdapterType").get<std::string>().substr(0, 2), "  ");
  EXPECT_EQ(row.at("PCI Address"), "00:82:00:00");
  EXPECT_EQ(row.at("DevId"), 0x7B1C);
}

TEST_F(SystemShowTest, HbaRowOfAnUnknownChipAndFailedReads) {
  nlohmann::json machine = hbaOnlyMachine();
  auto& hba = machine["controllers"][0];
  hba["info"]["deviceId"] = 0x1234;
  hba["pciStatus"] = 0x8003;  // the PCI read fails: a zero address, no second document
  testsupport::RunResult result = run(machine, {"show", "J"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  const auto row = reply(result).at("Response Data").at("IT System Overview").at(0);
  EXPECT_EQ(row.at("AdapterType"), "  UNKNOWN(C0)");
  EXPECT_EQ(row.at("PCI Address"), "00:00:00:00");
}

TEST_F(SystemShowTest, PhyCountOfManufacturingPage5ChoosesTheChip) {
  struct Case {
    const char* what;
    nlohmann::json machine;
    std::vector<std::string> adapterTypes;
  };
  nlohmann::json headerRefused = sharedIdHbas();
  headerRefused["faults"] = nlohmann::json::array(
      {{{"family", "hba"}, {"opcode", "it:6/3"}, {"status", 0x8111}, {"count", 1}}});
  nlohmann::json noPage = sharedIdHbas();
  noPage["controllers"][0].erase("phys");
  nlohmann::json bothSixteen = sharedIdHbas();
  bothSixteen["controllers"][1]["phys"] = 16;
  const Case cases[] = {
      {"sixteen and eight PHYs", sharedIdHbas(), {"  ZH3816(C0)", "  ZH3824(C0)"}},
      {"both sixteen", bothSixteen, {"  ZH3816(C0)", "  ZH3816(C0)"}},
      // A page that cannot be read counts as zero PHYs; the row stays.
      {"first header refused", headerRefused, {"  ZH3824(C0)", "  ZH3824(C0)"}},
      {"first without the page", noPage, {"  ZH3824(C0)", "  ZH3824(C0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* all : {"", "all"}) {
      std::vector<std::string> args = {"show", "J"};
      if (*all != 0) args.insert(args.begin() + 1, all);
      testsupport::RunResult result = run(c.machine, args);
      ASSERT_EQ(result.exitCode, 0) << result.out;
      EXPECT_EQ(result.err, "");
      const auto response = reply(result);
      EXPECT_EQ(response.at("Command Status").at("Status"), "Success");
      const auto rows = response.at("Response Data").at("IT System Overview");
      ASSERT_EQ(rows.size(), c.adapterTypes.size());
      for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at("Ctl"), i);
        EXPECT_EQ(rows[i].at("DevId"), 0x7B55);
        EXPECT_EQ(rows[i].at("AdapterType"), c.adapterTypes[i]);
      }
    }
  }
}

TEST_F(SystemShowTest, LibraryVersionFailureLeavesTheJsonWhole) {
  nlohmann::json machine = hbaOnlyMachine();
  machine["hba"]["versions"].erase("ir3");
  testsupport::RunResult text = run(machine, {"show"});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_EQ(text.out.rfind("LibraryVersion: ProcessLibCommandCall failed; rval = 0x8003\n", 0), 0u)
      << text.out;
  testsupport::RunResult json = run(machine, {"show", "J"});
  ASSERT_EQ(json.exitCode, 0);
  const auto data = reply(json).at("Response Data");
  EXPECT_TRUE(data.contains("Dravlib IT Version"));
  EXPECT_FALSE(data.contains("Dravlib IR3 Version"));
}

TEST_F(SystemShowTest, ImageFileShowIsReachable) {
  // Relative names are read from the working directory.
  cwd_.write("junk.rom", std::string(4096, '\x5a'));
  struct Case {
    const char* option;
    const char* description;
  };
  const Case cases[] = {
      {"file=absent.rom", "Reading File failed"},
      {"file=junk.rom", "Invalid image"},
  };
  for (const Case& c : cases) {
    testsupport::RunResult result = run(bundledMachine(), {"show", c.option, "J"});
    EXPECT_NE(result.exitCode, 0) << c.option;
    const auto status = reply(result).at("Command Status");
    EXPECT_EQ(status.at("Status"), "Failure");
    EXPECT_EQ(status.at("Description"), c.description);
  }
}

}  // namespace
