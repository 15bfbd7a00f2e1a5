// The information commands over small trees: argument rules, the sections
// each selector shows and refuses, and the exact layouts of LIST,
// GETVERSION and GETSTATUS.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InfoFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/TempDir.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/ConfigDisplayCommands.h"
#include "velkor/cli/commands/StatusCommand.h"
#include "velkor/cli/commands/VersionListCommands.h"
#include "velkor/cli/display/ControllerSection.h"
#include "velkor/cli/display/LogicalDriveSection.h"

namespace velkor::cli::infotest {
namespace {

InfoSystem::Build standard(bool vantle = false, bool velk = true) {
  return [vantle, velk](InfoSystem& s, Ret&) { buildStandard(s, vantle, velk); };
}

InfoController* controllerOf(InfoLibrary& lib) {
  return static_cast<InfoController*>(lib.controller());
}

class InfoCommands : public ::testing::Test {
 protected:
  void SetUp() override { resetGlobals(); }
  void TearDown() override { resetGlobals(); }
};

TEST_F(InfoCommands, GetConfigArguments) {
  InfoLibrary lib(standard());
  struct Case {
    std::vector<std::string> words;
    int load;
    int selector;  // checked when load is 0
    const char* printed;
  } cases[] = {
      {{"1"}, 0, GetConfig::kAll, ""},
      {{"1", "al"}, 0, GetConfig::kAll, ""},
      {{"1", "Ad"}, 0, GetConfig::kController, ""},
      {{"1", "AD", "x"}, 3, 0, ""},
      {{"1", "QS"}, 0, GetConfig::kQuickstow, ""},
      {{"1", "cn"}, 0, GetConfig::kConnectors, ""},
      {{"1", "OOB"}, 0, GetConfig::kOutOfBand, ""},
      {{"1", "features"}, 0, GetConfig::kFeatures, ""},
      {{"1", "LD"}, 0, GetConfig::kLogicalDrives, ""},
      {{"1", "LD", "7"}, 0, GetConfig::kOneLogicalDrive, ""},
      {{"1", "LD", "0", "1"}, 3, 0, ""},
      {{"1", "LD", "x"}, 3, 0, ""},
      {{"1", "AR"}, 0, GetConfig::kArrays, ""},
      {{"1", "AR", "2"}, 0, GetConfig::kOneArray, ""},
      {{"1", "PD"}, 0, GetConfig::kDevices, ""},
      {{"1", "PD", "0"}, 3, 0, ""},
      {{"1", "PD", "0", "0", "0", "1"}, 0, GetConfig::kListedDevices, ""},
      {{"1", "PD", "0", "9"},
       3,
       0,
       "The device (channel# 0, device# 9) specified does not exist.\n"},
      {{"1", "PD", "0", "x"}, 3, 0, ""},
      {{"1", "FOO"}, 3, 0, ""},
      {{}, 3, 0, ""},
      // Controller words that name no controller.
      {{"abc"}, 6, 0, ""},
      {{"-1"}, 6, 0, ""},
      {{"1x"}, 6, 0, ""},
      {{"4294967296"}, 6, 0, ""},
      {{"0"}, 6, 0, ""},
  };
  for (const Case& c : cases) {
    GetConfig command;
    RunResult r = runCommand(command, lib, c.words);
    std::string line;
    for (const auto& w : c.words) line += w + " ";
    EXPECT_EQ(r.load, c.load) << line;
    if (c.load == 0) EXPECT_EQ(command.selector(), c.selector) << line;
    if (c.load != 0) EXPECT_EQ(r.out, c.printed) << line;
  }
}

// The banner titles and the command's own lines, in the order printed.
std::string skeleton(const std::string& out) {
  static const char* const kOwnLines[] = {
      "The requested feature is not supported on this controller.",
      "The controller does not support Quickstow ",
      "   No arrays configured",
      "   No logical devices configured",
      " No Quickstow 7.0 found",
      "   No Quickstow Array found",
      "Logical device number 7 does not exist",
      "Array number 5 does not exist",
      "WARNING: Supercap Health Low! Please replace KPX-310/310LP kit pack.",
      "FATAL ERROR! Supercap failed. Please replace KPX-310/310LP kit immediately.",
      "WARNING: Supercap exceeded threshold temperature",
  };
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  const std::string dashes(70, '-');
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i + 2 < lines.size() && lines[i] == dashes && lines[i + 2] == dashes) {
      s += "[" + lines[i + 1] + "]\n";
      i += 2;
      continue;
    }
    for (const char* own : kOwnLines) {
      if (lines[i] == own) s += lines[i] + "\n";
    }
  }
  return s;
}

TEST_F(InfoCommands, GetConfigSectionsBySelectorAndController) {
  struct Case {
    const char* name;
    bool vantle;
    bool hbaOnly;
    bool quickstow7;
    bool backupWarnings;
    std::vector<std::string> words;
    int result;
  } cases[] = {
      {"first family", false, false, false, false, {"1"}, 0},
      {"first family, al", false, false, false, false, {"1", "al"}, 0},
      {"first family with Quickstow 7", false, false, true, false, {"1"}, 0},
      {"controller only", false, false, false, false, {"1", "AD"}, 0},
      {"arrays refused", false, false, false, false, {"1", "AR"}, 2},
      {"missing logical drive", false, false, false, false, {"1", "LD", "7"}, 0},
      {"logical drives", false, false, false, false, {"1", "LD"}, 0},
      {"Quickstow refused", false, false, false, false, {"1", "QS"}, 2},
      {"Quickstow 7", false, false, true, false, {"1", "QS"}, 0},
      {"HBA only", false, true, false, false, {"1"}, 0},
      {"HBA only, logical drives refused", false, true, false, false, {"1", "LD"}, 2},
      {"second line", true, false, false, false, {"1"}, 0},
      {"second line, missing array", true, false, false, false, {"1", "AR", "5"}, 0},
      {"second line, Quickstow refused", true, false, false, false, {"1", "QS"}, 2},
      {"backup unit warnings before connectors", false, false, false, true, {"1", "CN"}, 0},
      {"out-of-band without the feature", false, false, false, false, {"1", "OOB"}, 0},
      {"features on a first-family controller", false, false, false, false, {"1", "FEATURES"}, 0},
  };
  std::string all;
  for (const Case& c : cases) {
    resetGlobals();
    InfoLibrary lib(standard(c.vantle));
    InfoController* a = controllerOf(lib);
    if (c.quickstow7) a->setFeature(featQS7Supported, 1);
    if (c.backupWarnings) a->backupUnit(7, 3, 0, 61, 60);
    if (c.hbaOnly) controllerMode = 3;
    GetConfig command;
    RunResult r = runCommand(command, lib, c.words);
    EXPECT_EQ(r.load, 0) << c.name;
    EXPECT_EQ(r.result, c.result) << c.name;
    std::string line = "GETCONFIG";
    for (const auto& w : c.words) line += " " + w;
    all += "== " + line + " (" + c.name + ")\n" + skeleton(r.out);
  }
  EXPECT_GOLDEN(all, "velkor/commands/getconfig_sections.txt");
}

TEST_F(InfoCommands, GetConfigMissingLogicalDriveAndListedDevices) {
  InfoLibrary lib(standard());
  GetConfig missing;
  RunResult r = runCommand(missing, lib, {"1", "LD", "7"});
  EXPECT_NE(r.out.find("Logical device number 7 does not exist\n   No logical devices "
                       "configured\n\n"),
            std::string::npos);
  EXPECT_EQ(r.result, 0);

  // Devices in the order named, each block followed by a blank line.
  GetConfig listed;
  r = runCommand(listed, lib, {"1", "PD", "0", "2", "0", "0"});
  ASSERT_EQ(r.result, 0);
  size_t second = r.out.find(",2(");
  size_t first = r.out.find(",0(");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(second, first);
}

TEST_F(InfoCommands, GetConfigPrintsTheDisplayBlocksOfWhatItSelects) {
  InfoLibrary lib(standard());
  Adapter* adapter = lib.controller();
  auto* drive1 = static_cast<LogicalDrive*>(
      lib.getCurrentSystem()->getObject(0, 0x7FFFFFFF, 1, 0x7FFFFFFF, 0x7FFFFFFF));
  const std::string dashes(70, '-');
  struct Case {
    std::vector<std::string> words;
    std::string expected;
  } cases[] = {
      {{"1", "AD"},
       dashes + "\nController information\n" + dashes + "\n" +
           fixture::captureDisplay([&] { printAdapter(adapter); }) + "\n"},
      {{"1", "LD", "1"},
       dashes + "\nLogical device information\n" + dashes + "\n" +
           fixture::captureDisplay([&] { printLogicalDrive(drive1); }) + "\n"},
  };
  for (const Case& c : cases) {
    GetConfig command;
    RunResult r = runCommand(command, lib, c.words);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, c.expected) << c.words.back();
  }
}

TEST_F(InfoCommands, ListOneControllerAndAll) {
  InfoLibrary lib(standard());
  List one;
  RunResult r = runCommand(one, lib, {"1"});
  EXPECT_EQ(r.result, 0);
  EXPECT_GOLDEN(r.out, "velkor/commands/list_one.txt");
  List all;
  r = runCommand(all, lib, {});
  EXPECT_EQ(r.result, 0);
  EXPECT_GOLDEN(r.out, "velkor/commands/list_all.txt");
  List missing;
  r = runCommand(missing, lib, {"3"});
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(r.out, "Invalid controller number.\n");
}

TEST_F(InfoCommands, ListReadsTheTree) {
  // One field changed in the tree changes the golden at exactly that place.
  InfoLibrary lib(standard());
  static_cast<fixture::Drive*>(lib.getCurrentSystem()->getObject(0, 0x7FFFFFFF, 0x7FFFFFFF, 0, 2))
      ->setVendor("OTHERV");
  List one;
  RunResult r = runCommand(one, lib, {"1"});
  std::string expected = testsupport::readFile(std::string(PROJECT_SOURCE_ROOT) +
                                               "/tests/e2e/golden/velkor/commands/list_one.txt");
  const std::string row = "Ready (SAS, 512 Bytes, 1024MB, VENDOR,";
  size_t at = expected.find(row);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, row.size(), "Ready (SAS, 512 Bytes, 1024MB, OTHERV,");
  EXPECT_EQ(r.out, expected);
}

TEST_F(InfoCommands, ListTexts) {
  struct Case {
    const char* name;
    std::function<void(InfoController&)> change;
    const char* line;
  } cases[] = {
      {"serial Unknown stays in the summary", [](InfoController& a) { a.serial("Unknown"); },
       "Optimal, Slot 4, Simple Volume, Acme KR-8i, Unknown, 50000D1E0012AB00\n"},
      {"a WWN not starting with 5 is shown as stored",
       [](InfoController& a) { a.wwn("40000d1e0012ab00"); },
       "Optimal, Slot 4, Simple Volume, Acme KR-8i, AB12CD34, 40000d1e0012ab00\n"},
  };
  for (const Case& c : cases) {
    InfoLibrary lib(standard());
    c.change(*controllerOf(lib));
    List all;
    RunResult r = runCommand(all, lib, {});
    EXPECT_NE(r.out.find(c.line), std::string::npos) << c.name << "\n" << r.out;
  }
  // The one-controller table puts an Unknown serial number in upper case,
  // and an HBA controller shows only its controller and device tables.
  InfoLibrary lib(standard());
  controllerOf(lib)->serial("Unknown");
  controllerOf(lib)->mode(2);
  List one;
  RunResult r = runCommand(one, lib, {"1"});
  EXPECT_NE(r.out.find(", UNKNOWN, "), std::string::npos);
  EXPECT_EQ(r.out.find("Logical device information"), std::string::npos);
  EXPECT_NE(r.out.find("Physical Device information"), std::string::npos);
}

TEST_F(InfoCommands, GetVersions) {
  InfoLibrary lib(standard());
  controllerOf(lib)->cpld(3, 4);
  controllerOf(lib)->seeprom(2, 255);
  GetVersions command;
  RunResult r = runCommand(command, lib, {"1"});
  EXPECT_EQ(r.result, 0);
  EXPECT_GOLDEN(r.out, "velkor/commands/getversion.txt");

  struct Case {
    std::vector<std::string> words;
    int load;
  } arguments[] = {{{}, 0}, {{"1"}, 0}, {{"2"}, 6}, {{"x"}, 6}, {{"1", "2"}, 3}};
  for (const auto& c : arguments) {
    GetVersions g;
    EXPECT_EQ(runCommand(g, lib, c.words).load, c.load);
  }

  // A single controller in lock-up refuses; beside another one it is left out.
  controllerOf(lib)->status(9);
  GetVersions locked;
  r = runCommand(locked, lib, {});
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(r.out,
            "Operation can not be performed as controller is in lockup state. Collect the logs by "
            "executing savesupportarchive command and restart the server. If the condition "
            "persists, contact Tolvex support.\n");
  auto* second = new InfoController(false);
  second->getAddr2().setAdapterID(1);
  lib.getCurrentSystem()->addChild(second);
  GetVersions both;
  r = runCommand(both, lib, {});
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.out.rfind("Controller #2\n", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find("Controller #1"), std::string::npos);
}

TEST_F(InfoCommands, GetStatus) {
  // A controller that is not of the back end: each logical drive's own task.
  InfoLibrary lib(standard(false, false));
  auto task = [](int type, int state, int percent, uint64_t drive, uint64_t id, int priority) {
    Progress p = fixture::task(type, state, percent);
    p.setLogicalDrive(drive);
    Addr at(0);
    at.setLogicalDriveID(drive);
    p.setDeviceAddr(at);
    p.setTaskID(id);
    p.setPriority(static_cast<EnumPriorityLevel>(priority));
    return p;
  };
  auto* system = lib.getCurrentSystem();
  auto* ld0 = static_cast<Volume*>(system->getObject(0, 0x7FFFFFFF, 0, 0x7FFFFFFF, 0x7FFFFFFF));
  auto* ld1 = static_cast<Volume*>(system->getObject(0, 0x7FFFFFFF, 1, 0x7FFFFFFF, 0x7FFFFFFF));
  ASSERT_NE(ld0, nullptr);
  ASSERT_NE(ld1, nullptr);
  GetStatus none;
  RunResult r = runCommand(none, lib, {"1"});
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.out, "   Current operation              : None\n");

  // Limits 1 and 12 add up to 1: a drive numbered 1 is still shown, one
  // numbered 2 is not.
  controllerOf(lib)->setLimit(kLimitMaxLogicalDrives, 1);
  controllerOf(lib)->setLimit(kLimitMaxSimpleVolumes, 0);
  auto* ld2 = static_cast<Volume*>(system->getObject(0, 0x7FFFFFFF, 2, 0x7FFFFFFF, 0x7FFFFFFF));
  ASSERT_NE(ld2, nullptr);
  ld0->tasks = {task(4, 2, 40, 0, 7, 2)};
  ld1->tasks = {task(5, 4, 10, 1, 8, 0)};
  ld2->tasks = {task(5, 2, 10, 2, 9, 0)};
  GetStatus two;
  r = runCommand(two, lib, {"1"});
  EXPECT_EQ(r.result, 0);
  EXPECT_GOLDEN(r.out, "velkor/commands/getstatus.txt");

  GetStatus extra;
  EXPECT_EQ(runCommand(extra, lib, {"1", "2"}).load, 3);
}

TEST_F(InfoCommands, GetStatusOfTheBackEndAsksTheLibraryPerDrive) {
  InfoLibrary lib(standard());
  auto* ld1 = static_cast<Volume*>(
      lib.getCurrentSystem()->getObject(0, 0x7FFFFFFF, 1, 0x7FFFFFFF, 0x7FFFFFFF));
  Progress p = fixture::task(5, 2, 55);
  p.setLogicalDrive(1);
  Addr at(0);
  at.setLogicalDriveID(1);
  p.setDeviceAddr(at);
  p.setTaskID(3);
  ld1->tasks = {p};
  GetStatus command;
  RunResult r = runCommand(command, lib, {"1"});
  EXPECT_EQ(r.result, 0);
  EXPECT_NE(r.out.find("Logical Device Task:\n   Logical Device                 : 1\n"
                       "   Task ID                        : 3\n"
                       "   Current operation              : Verify\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("   Percentage complete            : 55\n"), std::string::npos);
  EXPECT_EQ(ld1->taskQueries, 1);
}

}  // namespace
}  // namespace velkor::cli::infotest
