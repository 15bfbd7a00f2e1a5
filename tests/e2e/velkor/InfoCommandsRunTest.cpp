// Whole runs of the information commands against the emulated first-family
// controller: the controller numbers that name none, and the GETCONFIGJSON
// file that only a successful run replaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"
#include "tests/e2e/velkor/VelkorOnMachine.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

class InfoCommandsRun : public velkor_e2e::VelkorOnMachineTest {};

TEST_F(InfoCommandsRun, ControllerWordsThatNameNoController) {
  const std::string expected = "Controllers found: 1\nInvalid controller number.\n";
  const std::vector<std::vector<std::string>> lines = {
      {"GETCONFIG", "abc"},       {"GETCONFIG", "-1", "AD"},       {"GETCONFIG", "1x"},
      {"GETCONFIG", "4294967296"}, {"GETCONFIG", "2"},             {"GETSTATUS", "0"},
      {"GETVERSION", "x1"},        {"LIST", "-1"},                 {"GETCONFIGJSON", "one"},
  };
  for (const auto& words : lines) {
    RunResult r = run(words);
    EXPECT_EQ(r.exitCode, 6) << words[0] << " " << words[1];
    EXPECT_EQ(r.out, expected) << words[0] << " " << words[1];
  }
}

TEST_F(InfoCommandsRun, GetConfigJsonFileIsReplacedOnlyBySuccess) {
  const std::string old = "{\"saved\": \"before\"}\n";
  fs::create_directories(file("/var/log"));
  {
    std::ofstream(file("/var/log/cfg.json"), std::ios::binary) << old;
  }
  struct Refusal {
    std::vector<std::string> words;
    int exitCode;
    const char* err;
  } refusals[] = {
      {{"GETCONFIGJSON", "1", "LOGICALDRIVE", "9", "/var/log/cfg.json"},
       2,
       "Logical device does not exist.\n"},
      {{"GETCONFIGJSON", "1", "DEVICE", "3", "9", "/var/log/cfg.json"},
       2,
       "The device specified does not exist.\n"},
      {{"GETCONFIGJSON", "1", "/var/log/cfg.json", "extra"}, 3, ""},
      {{"GETCONFIGJSON", "2", "/var/log/cfg.json"}, 6, ""},
      {{"GETCONFIGJSON", "1", "/var/log/cfg.txt"}, 1, ""},
  };
  for (const Refusal& c : refusals) {
    RunResult r = run(c.words);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.words.back();
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(testsupport::readFile(file("/var/log/cfg.json")), old);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(file("/var/log"))) {
      files += e.path().filename().string().rfind("cfg.", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(files, 1u) << "a temporary file stayed";
  }
  RunResult ok = run({"GETCONFIGJSON", "1", "/var/log/cfg.json"});
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(ok.out, "Controllers found: 1\n\nCommand completed successfully.\n");
  nlohmann::json j;
  ASSERT_NO_THROW(j = nlohmann::json::parse(testsupport::readFile(file("/var/log/cfg.json"))));
  EXPECT_TRUE(j.contains("Controller"));
}

}  // namespace

// The front end opens adapters without their event thread: the open succeeds
// and the controller's own record is shown, not a communication failure.
TEST_F(InfoCommandsRun, AdaptersOpenWithoutTheirEventThread) {
  RunResult version = run({"GETVERSION", "1"});
  EXPECT_EQ(version.exitCode, 0) << version.out;
  EXPECT_NE(version.out.find(": 7.4-0 (20885)\n"), std::string::npos) << version.out;
  RunResult list = run({"LIST"});
  EXPECT_EQ(list.exitCode, 0) << list.out;
  EXPECT_EQ(list.out.find("Communication failed"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("Optimal, Slot 4"), std::string::npos) << list.out;
}
