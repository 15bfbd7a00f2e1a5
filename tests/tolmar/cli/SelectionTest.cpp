#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/tolmar/cli/FrontEndFixture.h"
#include "tolmar/cli/CpControllerMgmt.h"

namespace tolmar::testing {
namespace {

using SelectionTest = FrontEndTest;

FakeController raid(uint8_t oem = 0, int32_t probe = 0) {
  FakeController f;
  f.oem = oem;
  f.probeStatus = probe;
  return f;
}

FakeController hba(uint8_t type = 15) {
  FakeController f;
  f.type = type;
  return f;
}

// Controllers are numbered in discovery order over the accepted ones, and
// each is probed once however many numbers the line names.
TEST_F(SelectionTest, NumbersAcceptedControllersInDiscoveryOrder) {
  FakeControllerAccess& access = machine({raid(0), raid(0, 7), raid(3)});
  registerProcessors();
  static std::vector<int> seen;
  seen.clear();
  ScriptedProcessor::script() = [](ScriptedProcessor& p, CpController*, CmdObject*) {
    seen.push_back(p.getCurrentCtrlNum());
    return 0;
  };
  parseAs({controllerCommand({"0", "1"})});
  int32_t status = 0;
  runLine(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(access.machine()[0].probes, 1);
  EXPECT_EQ(access.machine()[1].probes, 1);
  EXPECT_EQ(access.machine()[2].probes, 1);
  EXPECT_TRUE(oem3Wording);
  EXPECT_EQ(access.calls().back(), "releaseAll");
}

TEST_F(SelectionTest, AllControllersRunsEachWithItsOwnCopy) {
  machine({raid(), raid(), hba()});
  registerProcessors();
  static std::vector<int> seen;
  seen.clear();
  ScriptedProcessor::script() = [](ScriptedProcessor& p, CpController*, CmdObject* c) {
    seen.push_back(p.getCurrentCtrlNum() * 10 + c->getCtrlNum());
    return 0;
  };
  parseAs({controllerCommand({"706"}, kShow, kCtrlInfo, true)});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen, (std::vector<int>{0, 11, 22}));
  nlohmann::json doc = nlohmann::json::parse(out);
  ASSERT_EQ(doc["Controllers"].size(), 3u);
  EXPECT_EQ(doc["Controllers"][2]["Command Status"]["Controller"], 2);
}

// A failure on one controller is not hidden by a success on the next.
TEST_F(SelectionTest, TheFirstFailureIsTheRunsStatus) {
  machine({raid(), raid()});
  registerProcessors();
  ScriptedProcessor::script() = [](ScriptedProcessor& p, CpController*, CmdObject*) {
    return p.getCurrentCtrlNum() == 0 ? 5 : 0;
  };
  parseAs({controllerCommand({"706"})});
  int32_t status = 0;
  runLine(&status);
  EXPECT_EQ(status, 5);
}

TEST_F(SelectionTest, IncompleteProcessorsRunAgainBeforeTheClose) {
  FakeControllerAccess& access = machine({raid(), raid()});
  // A root processor of its own verb that needs three passes.
  CpRegistry::getInstance().add(900, &ScriptedProcessor::create);
  static std::vector<int> seen;
  seen.clear();
  ScriptedProcessor::script() = [](ScriptedProcessor&, CpController*, CmdObject* c) {
    seen.push_back(c->getCtrlNum());
    if (ScriptedProcessor::passesLeft() > 0) --ScriptedProcessor::passesLeft();
    return 0;
  };
  ScriptedProcessor::passesLeft() = 3;  // each run takes one
  parseAs({controllerCommand({"0"}, 900)});
  int32_t status = 0;
  runLine(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(access.calls().back(), "releaseAll");
}

TEST_F(SelectionTest, ABusyControllerStopsTheRunAndStillCloses) {
  FakeControllerAccess& access = machine({raid(0, 250), hba()});
  registerProcessors();
  parseAs({controllerCommand({"0"})});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, -1);
  EXPECT_GOLDEN(out, "tolmar/cli/busy_controller.txt");
  EXPECT_EQ(access.calls().back(), "releaseAll");
}

TEST_F(SelectionTest, BusyAtExecutionSkipsOnlyThatController) {
  FakeController busy = raid();
  busy.infoStatus = 250;
  machine({busy, raid()});
  registerProcessors();
  static int runs;
  runs = 0;
  ScriptedProcessor::script() = [](ScriptedProcessor&, CpController*, CmdObject*) {
    ++runs;
    return 0;
  };
  parseAs({controllerCommand({"706"}, kShow, kCtrlInfo, true)});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(status, 250);
  nlohmann::json doc = nlohmann::json::parse(out);
  EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Description"],
            "At least one controller is busy, try after sometime");
  EXPECT_EQ(doc["Controllers"][1]["Command Status"]["Status"], "Success");
}

TEST_F(SelectionTest, ATransportFailureIsNotReportedAsBusy) {
  FakeController broken = raid();
  broken.infoStatus = 3;
  machine({broken});
  registerProcessors();
  parseAs({controllerCommand({"0"})});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(out.find("busy"), std::string::npos);
  EXPECT_NE(out.find("Failed sending command to Adapter 0"), std::string::npos);
  // The failure gets a reply of its own, with the firmware's text.
  EXPECT_NE(out.find("Status = Failure\nErrCd = 3\nDescription = " +
                     MWCliRootCp::getfwerrordescription(3)),
            std::string::npos);
}

// A processor that reported its own failure keeps its one reply: the busy
// and incomplete-data replies stand only for failures nobody told of.
TEST_F(SelectionTest, AFailureTheProcessorReportedGetsNoSecondReply) {
  for (int32_t code : {250, -1}) {
    SCOPED_TRACE(code);
    machine({raid()});
    registerProcessors();
    static int32_t returned;
    returned = code;
    ScriptedProcessor::script() = [](ScriptedProcessor& p, CpController*, CmdObject*) {
      p.handleOuput(returned, "Failed to get information from controller");
      return returned;
    };
    parseAs({controllerCommand({"0"}, kShow, kCtrlInfo, true)});
    int32_t status = 0;
    std::string out = runLine(&status);
    EXPECT_NE(status, 0);
    nlohmann::json doc = nlohmann::json::parse(out);
    ASSERT_EQ(doc["Controllers"].size(), 1u) << out;
    EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Description"],
              "Failed to get information from controller");
  }
}

TEST_F(SelectionTest, RaidOnlyRunsSkipHbaControllers) {
  FakeControllerAccess& access = machine({hba(), raid()});
  registerProcessors();
  static std::vector<int> kinds;
  kinds.clear();
  ScriptedProcessor::script() = [](ScriptedProcessor&, CpController* c, CmdObject*) {
    kinds.push_back(c->kindCode());
    return 0;
  };
  parseAs({[](CmdObject& c) {
    controllerCommand({"706"})(c);
    c.addOption(930, "");
  }});
  int32_t status = 0;
  runLine(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kinds, (std::vector<int>{7}));
  EXPECT_EQ(access.machine()[0].probes, 0);
}

TEST_F(SelectionTest, HbaLibrariesAreToldToExit) {
  FakeControllerAccess& access = machine({hba(15), hba(16)});
  access.hbaExitStatus = 7;
  registerProcessors();
  parseAs({controllerCommand({"706"})});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, 7);
  EXPECT_NE(out.find("Failed to Exit From Dravlib IT Library.\n"), std::string::npos);
  EXPECT_NE(out.find("Failed to Exit From Dravlib IR3 Library.\n"), std::string::npos);
}

// Every run ends by telling both library variants to exit, before the
// controllers go: also a run that selected no HBA controller, and one that
// stopped on a busy controller (the library was started by discovery).
TEST_F(SelectionTest, EveryRunLeavesBothHbaLibraries) {
  struct Case {
    const char* name;
    std::vector<FakeController> machine;
  };
  const std::vector<Case> cases = {
      {"RAID only", {raid()}},
      {"busy RAID", {raid(0, 250)}},
      {"no controller", {}},
  };
  for (const Case& c : cases) {
    resetAll();
    FakeControllerAccess& access = machine(c.machine);
    registerProcessors();
    parseAs({controllerCommand({"0"})});
    int32_t status = 0;
    runLine(&status);
    const std::vector<std::string>& calls = access.calls();
    auto it = std::find(calls.begin(), calls.end(), "hbaExit 15");
    ASSERT_NE(it, calls.end()) << c.name;
    ASSERT_NE(it + 1, calls.end()) << c.name;
    EXPECT_EQ(*(it + 1), "hbaExit 16") << c.name;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hbaExit 15"), 1) << c.name;
    EXPECT_LT(it - calls.begin(),
              std::find(calls.begin(), calls.end(), "releaseAll") - calls.begin())
        << c.name;
  }
}

TEST_F(SelectionTest, NoHbaLibraryMeansNoController) {
  FakeControllerAccess& access = machine({hba()});
  access.hbaLibrary = false;
  registerProcessors();
  parseAs({controllerCommand({"0"})});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(out.find("Controller 0 not found"), std::string::npos);
}

TEST_F(SelectionTest, AnOutdatedApplicationStopsBeforeTheProcessor) {
  FakeController old = raid();
  old.appUpdate = true;
  machine({old});
  registerProcessors();
  static int runs;
  runs = 0;
  ScriptedProcessor::script() = [](ScriptedProcessor&, CpController*, CmdObject*) {
    ++runs;
    return 0;
  };
  parseAs({controllerCommand({"0"})});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(status, -1);
  EXPECT_NE(out.find("Adapter #0: Please Update Application.\nFirmware Forward Compatibility "
                     "Version:5\nApplication Forward Compatibility Version:6\n"),
            std::string::npos);
}

TEST_F(SelectionTest, AVerbWithoutRootProcessorIsUnsupported) {
  machine({raid()});
  parseAs({controllerCommand({"0"})});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, -1);
  EXPECT_GOLDEN(out, "tolmar/cli/unsupported_verb.txt");
}

TEST_F(SelectionTest, ACommandIdWithoutProcessorIsAFailure) {
  machine({raid()});
  registerProcessors(99);
  parseAs({controllerCommand({"0"}, kShow, kCtrlInfo, true)});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_EQ(status, 255);
  nlohmann::json doc = nlohmann::json::parse(out);
  EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Description"], "Un-supported command");
  EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Status"], "Failure");
}

}  // namespace
}  // namespace tolmar::testing

namespace tolmar::testing {
namespace {

class JsonDiagnosticsTest : public FrontEndTest {};

// In JSON output the front end's own messages (a controller that needs a
// newer application, a library that does not exit) go to the error stream:
// standard output holds one document that a strict parser accepts.
TEST_F(JsonDiagnosticsTest, FrontEndMessagesLeaveTheDocumentWhole) {
  struct Case {
    const char* name;
    std::vector<FakeController> machine;
    int32_t hbaExit;
    const char* message;  // expected on the error stream
  };
  FakeController old = FakeController{};
  old.appUpdate = true;
  FakeController hbaController;
  hbaController.type = 15;
  const std::vector<Case> cases = {
      {"outdated second controller",
       {FakeController{}, old},
       0,
       "Adapter #1: Please Update Application."},
      {"library exit", {hbaController}, 7, "Failed to Exit From Dravlib IT Library.\n"},
  };
  for (const Case& c : cases) {
    resetAll();
    FakeControllerAccess& access = machine(c.machine);
    access.hbaExitStatus = c.hbaExit;
    registerProcessors();
    parseAs({controllerCommand({"706"}, kShow, kCtrlInfo, true)});
    int32_t status = 0;
    ::testing::internal::CaptureStderr();
    std::string out = runLine(&status);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0) << c.name;
    EXPECT_TRUE(nlohmann::json::accept(out)) << c.name << "\n" << out;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.name << "\n" << err;
  }
}

// In text output the same messages stay on standard output, as before.
TEST_F(JsonDiagnosticsTest, TextOutputKeepsThemOnStandardOutput) {
  FakeController old = FakeController{};
  old.appUpdate = true;
  machine({old});
  registerProcessors();
  parseAs({controllerCommand({"0"})});
  int32_t status = 0;
  std::string out = runLine(&status);
  EXPECT_NE(out.find("Adapter #0: Please Update Application."), std::string::npos);
}

}  // namespace
}  // namespace tolmar::testing
