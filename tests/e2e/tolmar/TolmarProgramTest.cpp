// Whole runs of tolmar against an emulated machine without controllers.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/support/ProgramOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"

namespace {

namespace fs = std::filesystem;

const char kEmptyMachine[] = R"({
  "uname": {"sysname": "Linux", "nodename": "storage-lab", "release": "6.1.0-18-amd64"},
  "clock": {"start": "2026-12-17T11:15:10Z", "timezone": "UTC"},
  "controllers": []
})";

class TolmarProgramTest : public testsupport::ProgramOnMachineTest {
 protected:
  TolmarProgramTest() : ProgramOnMachineTest("tolmar", kEmptyMachine, "tolmar-cwd") {}

  std::string log() const { return cwdFile("brevik.log"); }
};

TEST_F(TolmarProgramTest, ExactTextsAndExitCodes) {
  struct Case {
    std::vector<std::string> args;
    const char* golden;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {{}, "tolmar/no_arguments.txt", 255},
      {{"help"}, "tolmar/help.txt", 0},
      {{"-h"}, "tolmar/help.txt", 0},
      {{"-v"}, "tolmar/version.txt", 0},
      {{"V"}, "tolmar/version.txt", 0},
      {{"/c0", "show", "help"}, "tolmar/c0_show_help.txt", 0},
      {{"/c0", "show", "termlog", "help"}, "tolmar/c0_show_termlog_help.txt", 0},
      {{"/c0", "show"}, "tolmar/c0_not_found.txt", 255},
      {{"/c0", "show", "J"}, "tolmar/c0_not_found_json.txt", 255},
      {{"/call", "show"}, "tolmar/call_no_controller.txt", 0},
      {{"-AdpAllInfo", "-aALL"}, "tolmar/legacy_line.txt", 1},
  };
  for (const Case& c : cases) {
    testsupport::RunResult result = run(c.args);
    std::string name = c.args.empty() ? std::string("(none)") : c.args[0];
    EXPECT_EQ(result.exitCode, c.exitCode) << name << "\n" << result.out << result.err;
    EXPECT_GOLDEN(result.out, c.golden);
  }
}

// Every JSON reply is one document a strict parser accepts.
TEST_F(TolmarProgramTest, JsonRepliesParse) {
  // "No Controller found" (/call) exits 0; the others are failures.
  const std::vector<std::vector<std::string>> lines = {
      {"/c0", "show", "J"},
      {"/c0,251", "show", "J"},
      {"/call", "show", "J"},
      {"/c5", "show", "all", "J"},
  };
  for (const auto& args : lines) {
    testsupport::RunResult result = run(args);
    EXPECT_EQ(result.exitCode, args[0] == "/call" ? 0 : 255) << args[0];
    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(result.out)) << args[0] << "\n" << result.out;
    ASSERT_TRUE(doc["Controllers"].is_array());
    for (const auto& reply : doc["Controllers"]) {
      EXPECT_EQ(reply["Command Status"]["Status"], "Failure");
    }
  }
  nlohmann::json two = nlohmann::json::parse(run({"/c0,251", "show", "J"}).out);
  ASSERT_EQ(two["Controllers"].size(), 2u);
  EXPECT_EQ(two["Controllers"][0]["Command Status"]["Description"], "Controller 251 not found ");
  EXPECT_EQ(two["Controllers"][1]["Command Status"]["Controller"], 0);
}

TEST_F(TolmarProgramTest, DebugLogIsWrittenInTheWorkingDirectory) {
  run({"/c0", "show"});
  std::string text = log();
  EXPECT_EQ(text.rfind("------------Debug log started ini=0 level=4-----\n", 0), 0u);
  EXPECT_NE(text.find("2026 : CtMain::main processing for command=/ c 0 show"), std::string::npos);
  EXPECT_NE(text.find("CtMain::main command completed with retcode=-1"), std::string::npos);
}

TEST_F(TolmarProgramTest, NologWritesNoLog) {
  for (const char* word : {"nolog", "NOLOG"}) {
    run({"/c0", "show", word});
    EXPECT_FALSE(fs::exists(cwd_.path() / "brevik.log")) << word;
  }
}

TEST_F(TolmarProgramTest, ConfigurationFileSetsTheLevelAndRotation) {
  cwd_.write("brevikconf.ini",
             "# test settings\nDEBUGLEVEL=1\nROTATELOGSIZE=1\nROTATELOGCOUNT=2\n");
  cwd_.write("brevik.log", std::string(1024, 'o'));
  cwd_.write("brevik.log.1", "older");
  run({"/c0", "show"});
  EXPECT_EQ(testsupport::readFile(cwd_.path() / "brevik.log.2"), "older");
  EXPECT_EQ(testsupport::readFile(cwd_.path() / "brevik.log.1"), std::string(1024, 'o'));
  std::string text = log();
  EXPECT_EQ(text.rfind("------------Debug log started ini=1 level=1-----\n", 0), 0u);
  EXPECT_EQ(text.find("Entering"), std::string::npos);
  EXPECT_NE(text.find("retcode="), std::string::npos);

  // nolog: the configuration is not read (its rotation size neither) and
  // nothing is written.
  cwd_.write("brevikconf.ini", "ROTATELOGSIZE=1\n");
  run({"/c0", "show", "nolog"});
  EXPECT_EQ(log(), text);
  EXPECT_EQ(testsupport::readFile(cwd_.path() / "brevik.log.2"), "older");
}

TEST_F(TolmarProgramTest, TheLogEchoLeavesTheJsonDocumentWhole) {
  cwd_.write("brevikconf.ini", "SCREEN=1\n");
  testsupport::RunResult result = run({"/c0", "show", "J"});
  EXPECT_NO_THROW(nlohmann::json::parse(result.out)) << result.out;
  EXPECT_NE(result.err.find("CtMain::main processing for command="), std::string::npos);
}

TEST_F(TolmarProgramTest, SecretsNeverReachTheLog) {
  const std::vector<std::vector<std::string>> lines = {
      {"/c0", "set", "securitykey=Sekr1tKey", "passphrase=PhraseOne"},
      {"/c0", "set", "SecurityKey=Sekr1tKey", "oldsecuritykey=OldSekr1t"},
      {"/c0", "set", "securitykey", "=", "Sekr1tKey"},
      {"-CreateSecurityKey", "-SecurityKey", "Sekr1tKey", "-a0"},
  };
  for (const auto& args : lines) {
    fs::remove(cwd_.path() / "brevik.log");
    run(args);
    std::string text = log();
    EXPECT_NE(text.find("processing for command="), std::string::npos) << args[2];
    EXPECT_EQ(text.find("Sekr1t"), std::string::npos) << text;
    EXPECT_EQ(text.find("PhraseOne"), std::string::npos) << text;
  }
}

TEST_F(TolmarProgramTest, OutputFileNamedOnTheLine) {
  testsupport::RunResult written = run({"/c0", "show", "logfile=out.txt"});
  EXPECT_EQ(written.exitCode, 255);
  EXPECT_EQ(written.out, "");
  EXPECT_GOLDEN(testsupport::readFile(cwd_.path() / "out.txt"), "tolmar/c0_not_found.txt");
  // A second run appends.
  run({"/c0", "show", "logfile=out.txt"});
  EXPECT_EQ(testsupport::readFile(cwd_.path() / "out.txt").size(),
            2 * testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) /
                                      "tests/e2e/golden/tolmar/c0_not_found.txt")
                    .size());

  testsupport::RunResult lost = run({"/c0", "show", "logfile=missing/out.txt"});
  EXPECT_NE(lost.exitCode, 0);
  EXPECT_EQ(lost.err, "Could not generate log file\n");
}

const char kTwoControllers[] = R"({
  "uname": {"sysname": "Linux", "nodename": "storage-lab", "release": "6.1.0-18-amd64"},
  "clock": {"start": "2026-12-17T11:15:10Z", "timezone": "UTC"},
  "controllers": [
    {"family": "zorvath", "host": 5, "pci": "0000:05:00.0",
     "info": {"vendorId": 4096, "deviceId": 20, "productName": "Zorvath ZR56-08"},
     "drives": [{"deviceId": 8, "enclosure": 252, "slot": 0}],
     "virtualDrives": [{"target": 0}]},
    {"family": "zorvath", "host": 6, "pci": "0000:06:00.0",
     "info": {"vendorId": 4096, "deviceId": 20, "productName": "Zorvath ZR56-08"}}
  ]
})";

// Commands whose processors are not part of this build are answered as
// unsupported on every controller, and never as a success.
TEST_F(TolmarProgramTest, ControllersOfAnEmulatedMachine) {
  machine_.setDescription(kTwoControllers);
  struct Case {
    std::vector<std::string> args;
    const char* golden;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {{"/c1", "show", "events"}, "tolmar/raid_c1_unsupported.txt", 255},
      {{"/c2", "show", "events"}, "tolmar/raid_c2_not_found.txt", 255},
      {{"/call", "show", "events", "J"}, "tolmar/raid_call_unsupported_json.txt", 255},
      {{"/c0,7", "show", "events", "J"}, "tolmar/raid_c0_c7_json.txt", 255},
  };
  for (const Case& c : cases) {
    testsupport::RunResult result = run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0] << "\n" << result.out << result.err;
    EXPECT_GOLDEN(result.out, c.golden);
    if (c.args.back() == "J") {
      nlohmann::json doc;
      EXPECT_NO_THROW(doc = nlohmann::json::parse(result.out)) << result.out;
    }
  }
}

TEST_F(TolmarProgramTest, AMachineThatDoesNotLoadStopsTheProgram) {
  testsupport::RunOptions options;
  options.env["EMULATED_MACHINE"] = (cwd_.path() / "no-such-machine").string();
  options.workingDirectory = cwd_.path().string();
  testsupport::RunResult result = testsupport::runProgram({program_, "help"}, options);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(result.err.empty());
}

}  // namespace
