// Whole runs of SAVESUPPORTARCHIVE against the emulated first-family
// controller: the tree it leaves, the argument rules, and links planted
// where the archive or its sources go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"
#include "tests/e2e/velkor/VelkorOnMachine.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

class SupportArchiveRun : public velkor_e2e::VelkorOnMachineTest {
 protected:
  void SetUp() override {
    VelkorOnMachineTest::SetUp();
    fs::create_directories(file("/var/log"));
    put("/var/log/OryxEvt.log", "event log\n");
  }
  std::vector<std::string> tree(const std::string& absolute) {
    std::vector<std::string> names;
    if (!fs::exists(file(absolute))) return names;
    for (const auto& e : fs::recursive_directory_iterator(file(absolute))) {
      names.push_back(fs::relative(e.path(), file(absolute)).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SupportArchiveRun, EverythingGoesUnderTheDefaultBase) {
  RunResult r = run({"SAVESUPPORTARCHIVE"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("\nThe path is not specified, Using the default."), std::string::npos);
  const std::string tail =
      "The logs are saved in relevant folders in /var/log/Support\n\n"
      "Command completed successfully.\n";
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
  // The program's own event log, as far as this run had written it.
  EXPECT_NE(testsupport::readFile(file("/var/log/Support/Velkor/OryxEvt.log")).find("SAVESUPPORTARCHIVE"),
            std::string::npos);
  const std::string xml = testsupport::readFile(file("/var/log/Support/Kestlib/velkconfig.xml"));
  EXPECT_EQ(xml.rfind("<System ", 0), 0u);
  EXPECT_NE(xml.find("<Controller "), std::string::npos);
  const std::string config =
      testsupport::readFile(file("/var/log/Support/Firmware/Controller_1_Config.txt"));
  const std::string dashes(70, '-');
  EXPECT_NE(config.find("All rights reserved.\n\n" + dashes + "\nController information\n" +
                        dashes + "\n"),
            std::string::npos);
  EXPECT_NE(config.find(dashes + "\nPhysical Device information\n" + dashes + "\n"),
            std::string::npos);
  // One entry per port of the controller (it has 8), in port order, then
  // the expander and drive sections.
  const std::string phyLog =
      testsupport::readFile(file("/var/log/Support/Firmware/Controller_1_Phy_log.txt"));
  EXPECT_EQ(phyLog.rfind("\nController PHY Error Log:\n", 0), 0u) << phyLog;
  const std::string label = "   PHY Identifier                             : ";
  std::string ids;
  for (size_t at = phyLog.find(label); at != std::string::npos; at = phyLog.find(label, at + 1))
    ids += phyLog.substr(at + label.size(), phyLog.find('\n', at) - at - label.size()) + " ";
  EXPECT_EQ(ids, "0 1 2 3 4 5 6 7 ");
  EXPECT_NE(phyLog.find("\nExpander Logs\n"), std::string::npos);
  EXPECT_NE(phyLog.find("\nDrive Logs\n"), std::string::npos);
  EXPECT_EQ(phyLog.find("No physical devices connected"), std::string::npos);
}

TEST_F(SupportArchiveRun, KeywordRunsCollectOnlyTheirGroups) {
  put("/var/log/GuiEvt.log", "gui\n");
  put("/var/log/x-velkconfig-1.json", "{}\n");
  put("/var/log/velkconfig.txt", "not a match\n");
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> tree;
  } cases[] = {
      {{"SAVESUPPORTARCHIVE", "/var/out", "Velkor"},
       {"Support", "Support/Velkor", "Support/Velkor/OryxEvt.log"}},
      {{"SAVESUPPORTARCHIVE", "/var/out/", "GUI", "GUI"},
       {"Support", "Support/GUI", "Support/GUI/GuiEvt.log", "Support/GUI/x-velkconfig-1.json"}},
      {{"SAVESUPPORTARCHIVE", "/var/out", "Firmware", "Uartlog"}, {"Support"}},
  };
  for (const Case& c : cases) {
    fs::remove_all(file("/var/out"));
    RunResult r = run(c.words);
    EXPECT_EQ(r.exitCode, 0) << c.words.back() << r.out;
    EXPECT_EQ(r.out,
              "Controllers found: 1\nThe logs are saved in relevant folders in /var/out/Support\n"
              "\nCommand completed successfully.\n");
    EXPECT_EQ(tree("/var/out"), c.tree) << c.words.back();
  }
}

TEST_F(SupportArchiveRun, ArgumentsThatAreRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {"SAVESUPPORTARCHIVE", "GUI", "/var/out"},           // a path after a keyword needs a dot
      {"SAVESUPPORTARCHIVE", "Firmware", "Other"},         // no such firmware-log mode
      {"SAVESUPPORTARCHIVE", "Firmware", "Uartlog", "GUI"},  // the mode word ends the line
      {"SAVESUPPORTARCHIVE", "Redfish"},                   // the Redfish plug-in is not installed
      {"SAVESUPPORTARCHIVE", "/var/out", "Everything"},
  };
  for (const auto& words : refused) {
    RunResult r = run(words);
    EXPECT_EQ(r.exitCode, 3) << words.back() << r.out;
    EXPECT_FALSE(fs::exists(file("/var/out"))) << words.back();
    EXPECT_FALSE(fs::exists(file("/var/log/Support"))) << words.back();
  }
  // With the plug-in installed the CIM group is the one refused.
  put("/usr/Hestan/RedfishServer/Plugins/AccountServicePlugin.so", "");
  EXPECT_EQ(run({"SAVESUPPORTARCHIVE", "CIM"}).exitCode, 3);
  EXPECT_EQ(run({"SAVESUPPORTARCHIVE", "/var/out", "Redfish"}).exitCode, 0);
}

TEST_F(SupportArchiveRun, PlantedLinksAreNeverFollowed) {
  // A link where the archive directory goes, one inside an old archive, a
  // source log that is a link, and an archive under another base.
  put("/var/log/victim/keep.txt", "victim\n");
  put("/var/keep/inner/keep.txt", "inner\n");
  put("/var/log/secret.txt", "secret\n");
  put("/var/other/Support/old.txt", "older archive\n");
  fs::create_directory_symlink(file("/var/log/victim"), file("/var/log/Support"));
  fs::create_directories(file("/var/out/Support"));
  fs::create_directory_symlink(file("/var/keep/inner"), file("/var/out/Support/Velkor"));
  fs::create_symlink(file("/var/log/secret.txt"), file("/var/log/OryxErr.log"));

  RunResult all = run({"SAVESUPPORTARCHIVE"});
  EXPECT_EQ(all.exitCode, 0) << all.out;
  EXPECT_FALSE(fs::is_symlink(file("/var/log/Support")));
  EXPECT_TRUE(fs::is_directory(file("/var/log/Support/Velkor")));
  EXPECT_FALSE(fs::exists(file("/var/log/Support/Velkor/OryxErr.log")));
  EXPECT_EQ(tree("/var/log/victim"), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(testsupport::readFile(file("/var/other/Support/old.txt")), "older archive\n");

  RunResult out = run({"SAVESUPPORTARCHIVE", "/var/out", "Velkor"});
  EXPECT_EQ(out.exitCode, 0) << out.out;
  EXPECT_FALSE(fs::is_symlink(file("/var/out/Support/Velkor")));
  EXPECT_NE(testsupport::readFile(file("/var/out/Support/Velkor/OryxEvt.log")).find("SAVESUPPORTARCHIVE"),
            std::string::npos);
  EXPECT_EQ(tree("/var/keep/inner"), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(testsupport::readFile(file("/var/log/secret.txt")), "secret\n");
}

}  // namespace
