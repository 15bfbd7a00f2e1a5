// GETXML and GETCONFIGJSON: documents that parse, and an output file that is
// replaced only by a run that succeeds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "InfoFixture.h"
#include "tests/support/TempDir.h"
#include "tests/velkor/model/XmlCheck.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/ConfigDisplayCommands.h"

namespace velkor::cli::infotest {
namespace {

namespace fs = std::filesystem;

InfoSystem::Build standardTree() {
  return [](InfoSystem& s, Ret&) { buildStandard(s, false); };
}

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ConfigExport : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    returnCodes = Ret(Ret::kNotSupported);
  }
  testsupport::TempDir dir_{"getconfigjson"};
};

TEST_F(ConfigExport, GetXmlPrintsWellFormedXmlOfAFreshDiscovery) {
  InfoLibrary lib(standardTree());
  struct Case {
    std::vector<std::string> words;
    int load;
    bool tabular;
  } cases[] = {{{}, 0, false},
               {{"TABULAR"}, 0, true},
               {{"other"}, 0, false},
               {{"tabular", "x"}, 3, false}};
  for (const Case& c : cases) {
    GetXML command;
    RunResult r = runCommand(command, lib, c.words);
    ASSERT_EQ(r.load, c.load);
    if (c.load != 0) continue;
    EXPECT_EQ(r.result, 0);
    if (c.tabular) {
      EXPECT_EQ(r.out.find('<'), std::string::npos);
      EXPECT_NE(r.out.find("Controller"), std::string::npos);
    } else {
      ASSERT_FALSE(r.out.empty());
      EXPECT_EQ(r.out.back(), '\n');
      EXPECT_EQ(modeltest::xmlProblem(r.out.substr(0, r.out.size() - 1)), "");
      EXPECT_NE(r.out.find("firmwareVersion=\"7.4-0\""), std::string::npos);
    }
  }
  InfoLibrary failing(standardTree());
  failing.discoveryFails = true;
  GetXML command;
  RunResult r = runCommand(command, failing, {});
  EXPECT_EQ(r.result, kResultLibraryFailure);
  EXPECT_EQ(returnCodes.GetReturnCode(), Ret::kResourceFailure);
  EXPECT_EQ(r.out, "");
}

TEST_F(ConfigExport, GetConfigJsonArguments) {
  InfoLibrary lib(standardTree());
  const std::string inDir = (dir_.path() / "my.json.bak").string();
  struct Case {
    std::vector<std::string> words;
    int load;
    const char* printedStart;
  } cases[] = {
      {{}, 20, " Usage: GETCONFIGJSON"},
      {{"all"}, 0, ""},
      {{"1"}, 0, ""},
      {{"1", "QUICKSTOW"}, 0, ""},
      {{"1", "LOGICALDRIVE"}, 3, ""},
      {{"1", "LOGICALDRIVE", "x"}, 3, ""},
      {{"1", "DEVICE", "0"}, 3, ""},
      {{"1", "ARRAY"}, 3, ""},
      {{"1", "out.txt"}, 20, "Invalid extension specified in filename.\n\n Usage: GETCONFIGJSON"},
      {{"1", inDir}, 0, ""},
      {{"1", inDir, "extra"}, 3, ""},
      {{"ALL", inDir, "extra"}, 3, ""},
      {{"1", (dir_.path() / "missing/x.json").string()},
       20,
       "Cannot create/access json FILE in specified path. \n\n Usage: GETCONFIGJSON"},
      {{"abc"}, 6, ""},
  };
  for (const Case& c : cases) {
    GetConfigJSON command;
    RunResult r = runCommand(command, lib, c.words);
    std::string line;
    for (const auto& w : c.words) line += w + " ";
    EXPECT_EQ(r.load, c.load) << line;
    EXPECT_EQ(r.out.rfind(c.printedStart, 0), 0u) << line << "\n" << r.out;
  }
  // Only the run that succeeded left a file.
  EXPECT_EQ(filesIn(dir_.path()), std::vector<std::string>{"my.json.bak"});
}

TEST_F(ConfigExport, GetConfigJsonReplacesTheFileOnlyWhenTheRunSucceeds) {
  const std::string old = "{\"kept\": \"old \\u00e9 content\"}\n";
  const fs::path file = dir_.write("cfg.json", old);
  struct Refusal {
    const char* name;
    bool failingLibrary;
    std::vector<std::string> words;
    int result;
  } refusals[] = {
      {"missing logical drive", false, {"1", "LOGICALDRIVE", "9"}, 2},
      {"missing device", false, {"1", "DEVICE", "0", "9"}, 2},
      {"missing array", false, {"1", "ARRAY", "0"}, 2},
      {"failed discovery", true, {"ALL"}, kResultLibraryFailure},
  };
  for (const Refusal& c : refusals) {
    InfoLibrary lib(standardTree());
    lib.discoveryFails = c.failingLibrary;
    std::vector<std::string> words = c.words;
    words.push_back(file.string());
    GetConfigJSON command;
    RunResult r = runCommand(command, lib, words);
    EXPECT_EQ(r.load, 0) << c.name;
    EXPECT_EQ(r.result, c.result) << c.name;
    EXPECT_EQ(testsupport::readFile(file), old) << c.name;
    EXPECT_EQ(filesIn(dir_.path()), std::vector<std::string>{"cfg.json"}) << c.name;
  }

  struct Export {
    std::vector<std::string> words;
    const char* top;
  } exports[] = {
      {{"1"}, "Controller"},
      {{"1", "LOGICALDRIVE", "1"}, nullptr},
      {{"1", "DEVICE", "0", "2"}, "HardDrive"},
      {{"all"}, "System"},
  };
  for (const Export& e : exports) {
    InfoLibrary lib(standardTree());
    std::vector<std::string> words = e.words;
    words.push_back(file.string());
    GetConfigJSON command;
    RunResult r = runCommand(command, lib, words);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "");
    std::string text = testsupport::readFile(file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    nlohmann::json j;
    ASSERT_NO_THROW(j = nlohmann::json::parse(text));
    if (e.top != nullptr) EXPECT_TRUE(j.contains(e.top)) << text.substr(0, 80);
    EXPECT_EQ(filesIn(dir_.path()), std::vector<std::string>{"cfg.json"});
  }
  // A logical drive's name survives as written, markup characters and all.
  InfoLibrary lib(standardTree());
  GetConfigJSON command;
  RunResult r = runCommand(command, lib, {"1", "LOGICALDRIVE", "0"});
  ASSERT_EQ(r.result, 0);
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j.begin().value()["name"], "Data");
}

TEST_F(ConfigExport, GetConfigJsonPassesOverATemporaryFileLeftBehind) {
  // A run that died left its temporary file (and a link) where the next run
  // would put its own: the next run picks another name and leaves both.
  const fs::path file = dir_.path() / "cfg.json";
  const std::string stale = file.string() + ".tmp" + std::to_string(::getpid());
  dir_.write("cfg.json.tmp" + std::to_string(::getpid()), "stale\n");
  const fs::path victim = dir_.write("victim", "keep\n");
  fs::create_symlink(victim, stale + ".1");
  InfoLibrary lib(standardTree());
  GetConfigJSON command;
  RunResult r = runCommand(command, lib, {"1", file.string()});
  EXPECT_EQ(r.result, 0);
  EXPECT_NO_THROW((void)nlohmann::json::parse(testsupport::readFile(file)));
  EXPECT_EQ(testsupport::readFile(stale), "stale\n");
  EXPECT_EQ(testsupport::readFile(victim), "keep\n");
}

TEST_F(ConfigExport, GetConfigJsonRefusesALinkAndLeavesItsTarget) {
  const fs::path target = dir_.write("target.json", "target\n");
  fs::create_symlink(target, dir_.path() / "link.json");
  InfoLibrary lib(standardTree());
  GetConfigJSON command;
  RunResult r = runCommand(command, lib, {"1", (dir_.path() / "link.json").string()});
  EXPECT_EQ(r.load, 20);
  EXPECT_EQ(testsupport::readFile(target), "target\n");
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "link.json"));
}

TEST_F(ConfigExport, GetConfigJsonQuickstowDriveNeedsTheFeature) {
  InfoLibrary lib(standardTree());
  GetConfigJSON refused;
  RunResult r = runCommand(refused, lib, {"1", "LOGICALDRIVE", "2"});
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(r.out, "The controller does not support Quickstow \n");
  lib.controller()->setFeature(featQS7Supported, 1);
  GetConfigJSON shown;
  r = runCommand(shown, lib, {"1", "LOGICALDRIVE", "2"});
  EXPECT_EQ(r.result, 0);
  EXPECT_NO_THROW((void)nlohmann::json::parse(r.out));
}

}  // namespace
}  // namespace velkor::cli::infotest
