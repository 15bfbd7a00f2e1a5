#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/Golden.h"
#include "tests/support/TempDir.h"
#include "tests/tolmar/cli/FrontEndFixture.h"
#include "tolmar/cli/CpControllerMgmt.h"

namespace tolmar::testing {
namespace {

using ManagerTest = FrontEndTest;

TEST_F(ManagerTest, LegacyLinesAreAnsweredAsDeprecated) {
  machine({});
  parseAs({nullptr, false});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(CmdToolManager::getInstance().isNewSyntax());
  EXPECT_GOLDEN(out, "tolmar/cli/legacy_reply.txt");
}

TEST_F(ManagerTest, AnUnparsedLineIsAFailure) {
  machine({});
  parseAs({nullptr, true, false});
  int32_t status = 0;
  EXPECT_EQ(runLine(&status), "");
  EXPECT_EQ(status, -1);
}

TEST_F(ManagerTest, ControllerNumbersOutOfRangeAreRefused) {
  machine({});
  registerProcessors();
  parseAs({controllerCommand({"251", "255"})});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, -1);
  EXPECT_GOLDEN(out, "tolmar/cli/controller_251_255_not_found.txt");
}

TEST_F(ManagerTest, AMissingControllerIsAFailureInOneJsonDocument) {
  FakeControllerAccess& access = machine({FakeController{}});
  registerProcessors();
  ScriptedProcessor::script() = [](ScriptedProcessor& p, CpController*, CmdObject*) {
    p.setStatus(0, "");
    return 0;
  };
  parseAs({controllerCommand({"0", "251", "3"}, kShow, kCtrlInfo, true)});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, -1);
  nlohmann::json doc = nlohmann::json::parse(out);
  ASSERT_EQ(doc["Controllers"].size(), 3u);
  EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Description"], "Controller 251 not found ");
  EXPECT_EQ(doc["Controllers"][1]["Command Status"]["Status"], "Success");
  EXPECT_EQ(doc["Controllers"][1]["Command Status"]["Controller"], 0);
  EXPECT_EQ(doc["Controllers"][2]["Command Status"]["Description"], "Controller 3 not found");
  EXPECT_EQ(access.machine()[0].probes, 1);
}

TEST_F(ManagerTest, AllControllersOnAnEmptyMachine) {
  machine({});
  registerProcessors();
  parseAs({controllerCommand({"706"})});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, 0);  // "No Controller found" exits 0
  EXPECT_TRUE(frontEndState().allControllersRequested);
  EXPECT_GOLDEN(out, "tolmar/cli/no_controller_found.txt");
}

TEST_F(ManagerTest, OutputFileOptionMovesTextToTheFile) {
  testsupport::TempDir dir("manager");
  machine({});
  registerProcessors();
  std::string path = (dir.path() / "out.txt").string();
  parseAs({[path](CmdObject& c) {
    c.addOption(924, path);
    c.setVerb(135);
    c.setCommandId(1);
    c.addOption(120, "");
  }});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, 0);
  CtPrint& printer = CtPrint::getInstance();
  EXPECT_EQ(printer.getDest() & CtPrint::kScreen, 0);
  EXPECT_NE(printer.getDest() & CtPrint::kFile, 0);
  EXPECT_EQ(printer.getFileName(), path);
  // The banner of the version request went to the file, not the screen.
  EXPECT_EQ(out, "\n");
  EXPECT_NE(dir.read("out.txt").find("Storage Management Utility Ver"), std::string::npos);
}

// A rejected line answered with the general help keeps its options in the
// command object; its output file is not used for the help.
TEST_F(ManagerTest, TheHelpFallbackIgnoresTheRejectedLinesOutputFile) {
  machine({});
  registerProcessors();
  setLineParser([](const std::string&, CmdObject* command) {
    command->setNewSyntax(1);
    command->addOption(924, "/nonexistent/help.txt");  // left by the rejected parse
    command->setVerb(135);
    command->setCommandId(1);
    command->addOption(756, "");
    ParsedLine parsed;
    parsed.accepted = true;
    parsed.helpFallback = true;
    return parsed;
  });
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_NE(out.find("help - lists all the commands"), std::string::npos);
  EXPECT_FALSE(outputState().outputToFile);
  EXPECT_EQ(status, 255);
}

TEST_F(ManagerTest, QvonlyIsSeenAfterTheControllerOptions) {
  machine({});
  parseAs({[](CmdObject& c) {
    c.addOption(541, "0");
    c.addOption(930, "");
    c.setVerb(131);
    c.setCommandId(12);
  }});
  int32_t status = 0;
  runLine(&status);
  EXPECT_TRUE(frontEndState().qvOnlyRequested);
}

TEST_F(ManagerTest, PageOptionsSetThePrinter) {
  struct Case {
    std::vector<std::pair<int32_t, std::string>> tokens;
    uint8_t paging;
  };
  const std::vector<Case> cases = {
      {{{329, "page"}}, 24},
      {{{329, "page"}, {500, "="}, {353, "10"}}, 10},
      {{{343, "pagebrk"}, {353, "300"}}, 44},
      {{{329, "page"}, {500, "="}}, 0},
      {{{329, "page"}, {342, "x"}}, 0},
  };
  for (const Case& c : cases) {
    CtPrint::getInstance().setPaging(0);
    CmdToolManager::applyLegacyOptions(c.tokens);
    EXPECT_EQ(CtPrint::getInstance().getPaging(), c.paging);
  }
  CtPrint::getInstance().setPaging(0);
  CtPrint::getInstance().setDest(CtPrint::kScreen | CtPrint::kFile);
  CmdToolManager::applyLegacyOptions({{346, "logfile"}, {342, "name.txt"}, {348, "nolog"}});
  EXPECT_EQ(CtPrint::getInstance().getFileName(), "name.txt");
  EXPECT_EQ(CtPrint::getInstance().getDest(), 0);
}

}  // namespace
}  // namespace tolmar::testing

namespace tolmar::testing {
namespace {

class EmptyCommandTest : public FrontEndTest {};

// A line that the grammar accepts without any command (the empty line) has
// no processor: "Un-supported command", then the failed-run reply without a
// controller member, and the run fails.
TEST_F(EmptyCommandTest, HasNoProcessorAndFails) {
  machine({});
  registerProcessors();
  parseAs({nullptr});
  int32_t status = 0;
  std::string out = runLine(&status, "");
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(CmdToolManager::getInstance().isNewSyntax());
  EXPECT_GOLDEN(out, "tolmar/cli/empty_command.txt");
}

// The report of a rejected line that asked for JSON becomes the description
// of one failure document; the help is not printed and the run fails as an
// object-path command.
TEST_F(EmptyCommandTest, JsonRejectionIsOneFailureDocument) {
  machine({});
  registerProcessors();
  setLineParser([](const std::string&, CmdObject* command) {
    command->setNewSyntax(1);
    command->setVerb(135);
    command->setCommandId(1);
    command->addOption(756, "756");
    ParsedLine parsed;
    parsed.accepted = true;
    parsed.helpFallback = true;
    parsed.jsonRejection = "Invalid object range or count \"x\"\n";
    return parsed;
  });
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(CmdToolManager::getInstance().isNewSyntax());
  nlohmann::json doc = nlohmann::json::parse(out);
  ASSERT_EQ(doc["Controllers"].size(), 1u);
  const nlohmann::json& reply = doc["Controllers"][0]["Command Status"];
  EXPECT_EQ(reply["Status"], "Failure");
  EXPECT_EQ(reply["Description"], "Invalid object range or count \"x\"\n");
  EXPECT_FALSE(reply.contains("Controller"));
  EXPECT_EQ(out.find("Storage Management Utility"), std::string::npos);
}

}  // namespace
}  // namespace tolmar::testing
