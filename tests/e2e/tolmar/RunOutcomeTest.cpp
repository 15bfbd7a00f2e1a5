// Whole runs of tolmar on the bundled machine for what a script relies on:
// the exit status of each kind of end, one JSON document whenever J is on the
// line, output that cannot be written, terminal-safe text, and a controller
// named twice running once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/tolmar/TolmarOnMachine.h"
#include "tests/support/RunProgram.h"

namespace {

using tolmar_e2e::repositoryMachine;

class RunOutcomeTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  RunOutcomeTest() : TolmarOnMachineTest("run-outcome-cwd") {}
};

// One row per kind of end: a property the controller lacks (alone, or before
// or after one it has), a word of a refused line, a legacy line, a firmware
// status, success.
TEST_F(RunOutcomeTest, ExitStatusOfEachKindOfEnd) {
  nlohmann::json bundled = repositoryMachine("machines/default");
  nlohmann::json failingRead = bundled;
  failingRead["faults"] = {
      {{"family", "zorvath"}, {"command", "0x01020100"}, {"status", 3}, {"level", "command"}}};
  struct Case {
    const nlohmann::json* machine;
    std::vector<std::string> args;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {&bundled, {"/c0", "show", "rebuildrate"}, 0},
      {&bundled, {"/c0", "show", "rebuildrate", "J"}, 0},
      {&bundled, {"/c0", "show", "linkconfig"}, 255},
      {&bundled, {"/c0", "show", "linkconfig", "J"}, 255},
      {&bundled, {"/c0", "show", "linkconfig", "rebuildrate", "J"}, 255},
      {&bundled, {"/c0", "show", "rebuildrate", "linkconfig"}, 255},
      {&bundled, {"/c0", "show", "bogus"}, 255},
      {&bundled, {"/c9", "show"}, 255},
      {&bundled, {"-AdpAllInfo", "-a0"}, 1},
      {&failingRead, {"/c0", "show", "rebuildrate"}, 3},
      {&failingRead, {"/c0", "show", "rebuildrate", "J"}, 3},
  };
  for (const Case& c : cases) {
    testsupport::RunResult r = run(*c.machine, c.args);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(r.exitCode, c.exitCode) << line << "\n" << r.out << r.err;
  }
}

// With J anywhere on the line every answer is one document a strict parser
// accepts, the refusals included; never the text help.
TEST_F(RunOutcomeTest, JsonLineGetsOneDocument) {
  nlohmann::json bundled = repositoryMachine("machines/default");
  struct Case {
    std::vector<std::string> args;
    const char* status;
    const char* description;  // null: not compared
  };
  const std::vector<Case> cases = {
      {{"/c0", "show", "file=", "J"}, "Failure", nullptr},
      {{"/c0", "show", "rebuildrate", "J", "page=5"}, "Failure", nullptr},
      {{"/c0", "J", "show", "bogus"}, "Failure", nullptr},
      {{"/c0", "show", "rebuildrate\nJ"}, "Success", nullptr},
      {{"/c0", "show\n", "bogus", "J"}, "Failure", nullptr},
      {{"/c0", "show", "bogus\n", "J"}, "Failure", nullptr},
      {{"/c0", "show", "bogus", "J\n"}, "Failure", nullptr},
      {{"/c0", "show", "", "J"}, "Failure", "syntax error, empty argument"},
      {{"/c0", "show", "linkconfig", "rebuildrate", "J"}, "Failure",
       "Controller does not support Lane Configuration"},
      {{"/c0", "show", "rebuildrate", "J"}, "Success", "None"},
  };
  for (const Case& c : cases) {
    testsupport::RunResult r = run(bundled, c.args);
    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(r.out)) << c.args[2] << "\n" << r.out;
    ASSERT_EQ(doc["Controllers"].size(), 1u) << r.out;
    const nlohmann::json& status = doc["Controllers"][0]["Command Status"];
    EXPECT_EQ(status["Status"], c.status) << c.args[2];
    if (c.description != nullptr) EXPECT_EQ(status["Description"], c.description);
    EXPECT_EQ(r.out.find("Storage Management Utility"), std::string::npos) << c.args[2];
  }
}

// An empty argument is refused as a line no grammar accepts: the report,
// then the general help; "/c0 show ''" is never "/c0 show".
TEST_F(RunOutcomeTest, EmptyArgumentIsRefused) {
  nlohmann::json bundled = repositoryMachine("machines/default");
  testsupport::RunResult help = run(bundled, {});
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"/c0", "show", ""}, {"/c0", "show", " "}, {"/c0", "", "show"}}) {
    testsupport::RunResult r = run(bundled, args);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.out.rfind("\nsyntax error, empty argument\n\n", 0), 0u) << r.out;
    ASSERT_GE(r.out.size(), help.out.size());
    EXPECT_EQ(r.out.substr(r.out.size() - help.out.size()), help.out);
    EXPECT_EQ(r.out.find("Product Name"), std::string::npos);
  }
}

// "/c0,0" and "/c0,0-0" name one controller: one document, one reply.
TEST_F(RunOutcomeTest, RepeatedControllerRunsOnce) {
  nlohmann::json bundled = repositoryMachine("machines/default");
  for (const char* selector : {"/c0,0", "/c0,0-0", "/c0-0,0"}) {
    testsupport::RunResult r = run(bundled, {selector, "show", "rebuildrate", "J"});
    EXPECT_EQ(r.exitCode, 0) << selector;
    nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["Controllers"].size(), 1u) << selector << "\n" << r.out;
    testsupport::RunResult text = run(bundled, {selector, "show", "rebuildrate"});
    size_t replies = 0;
    for (size_t at = 0; (at = text.out.find("Controller = 0\n", at)) != std::string::npos; ++at)
      ++replies;
    EXPECT_EQ(replies, 1u) << selector << "\n" << text.out;
  }
}

// Firmware texts with control and escape bytes reach the terminal as \xNN in
// text; JSON escapes them itself.
TEST_F(RunOutcomeTest, ControlBytesOfFirmwareTextsAreShownSafely) {
  nlohmann::json machine = repositoryMachine("machines/default");
  machine["controllers"][0]["info"]["productName"] = "ZR\x1b[2J\x07x\x7f";
  testsupport::RunResult text = run(machine, {"/c0", "show"});
  EXPECT_NE(text.out.find("Product Name = ZR\\x1B[2J\\x07x\\x7F\n"), std::string::npos)
      << text.out;
  for (char c : {'\x1b', '\x07', '\x7f'}) EXPECT_EQ(text.out.find(c), std::string::npos);
  testsupport::RunResult json = run(machine, {"/c0", "show", "J"});
  nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["Controllers"][0]["Response Data"]["Product Name"], "ZR\x1b[2J\x07x\x7f");
}

// The image show builds its status once: no member is added twice (the
// JSON library's complaint), on success or failure.
TEST_F(RunOutcomeTest, ImageShowAddsEachMemberOnce) {
  nlohmann::json bundled = repositoryMachine("machines/default");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"show", "file=/no/such/image"}, {"show", "file=/no/such/image", "J"}}) {
    testsupport::RunResult r = run(bundled, args);
    EXPECT_EQ(r.err.find("already exists"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("already exists"), std::string::npos) << r.out;
    EXPECT_NE(r.exitCode, 0);
  }
  testsupport::RunResult json = run(bundled, {"show", "file=/no/such/image", "J"});
  nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Description"], "Reading File failed");
}

// Standard output on a full device or closed: the run fails.
TEST_F(RunOutcomeTest, UnwritableOutputFails) {
  nlohmann::json bundled = repositoryMachine("machines/default");
  const std::string program = testsupport::builtProgram("tolmar");
  for (const char* redirect : {">/dev/full", ">&-"}) {
    for (const char* format : {"", "J"}) {
      testsupport::TempMachine machine(bundled.dump(1));
      testsupport::RunOptions options;
      options.env["EMULATED_MACHINE"] = machine.directory();
      options.workingDirectory = cwd_.path().string();
      std::string script = std::string("exec \"$0\" /c0 show rebuildrate ") + format + " " + redirect;
      testsupport::RunResult r = testsupport::runProgram({"/bin/sh", "-c", script, program}, options);
      EXPECT_NE(r.exitCode, 0) << redirect << " " << format;
      EXPECT_NE(r.err.find("The output could not be written"), std::string::npos) << r.err;
    }
  }
}

// A step failing in the middle of a command: the drive-information reads
// pass until the 3rd, which fails (busy, or a firmware status) with every
// later one; the summary names the failed step with its status.
TEST_F(RunOutcomeTest, AStepFailingInTheMiddleOfACommand) {
  struct Case {
    nlohmann::json fault;
    int exitCode;
    int errorCode;  // in the detailed status; 0: none
    const char* description;
  };
  const std::vector<Case> cases = {
      {{{"family", "zorvath"}, {"command", "0x02020000"}, {"from", 3}, {"count", "always"},
        {"errno", "EBUSY"}},
       1, 250, "None"},
      {{{"family", "zorvath"}, {"command", "0x02020000"}, {"from", 3}, {"count", "always"},
        {"status", 12}, {"level", "command"}},
       1, 12, "None"},
      {{{"family", "zorvath"}, {"command", "0x02020000"}, {"from", 1000}, {"errno", "EBUSY"}},
       0, 0, "None"},
      // Busy while the controllers are selected (the 2nd ioctl) ends the run
      // (-1); busy once the controller's command runs skips it (250).
      {{{"node", "/dev/zorvath_sas_ioctl_node"}, {"call", "ioctl"}, {"errno", "EBUSY"},
        {"from", 2}, {"count", 100}},
       255, 0, "At least one controller is busy, try after sometime"},
      {{{"node", "/dev/zorvath_sas_ioctl_node"}, {"call", "ioctl"}, {"errno", "EBUSY"},
        {"from", 3}, {"count", 100}},
       250, 0, "At least one controller is busy, try after sometime"},
  };
  for (const Case& c : cases) {
    nlohmann::json machine = repositoryMachine("machines/default");
    machine["faults"] = nlohmann::json::array({c.fault});
    testsupport::RunResult r = run(machine, {"/c0", "show", "J"});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.fault.dump() << "\n" << r.out << r.err;
    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(r.out)) << r.out;
    const nlohmann::json& status = doc["Controllers"][0]["Command Status"];
    EXPECT_EQ(status["Description"], c.description) << c.fault.dump();
    if (c.errorCode == 0) {
      EXPECT_FALSE(status.contains("Detailed Status")) << c.fault.dump();
    } else {
      ASSERT_TRUE(status.contains("Detailed Status")) << r.out;
      EXPECT_EQ(status["Detailed Status"][0]["ErrCd"], c.errorCode);
      EXPECT_EQ(status["Detailed Status"][0]["ErrMsg"],
                c.errorCode == 250 ? "Failed to get Physical drive Information"
                                   : "device does not exist");
    }
  }
}

// A field the firmware reads as a number or text, given with the wrong type,
// stops the program at start with one line naming it; the controller never
// silently disappears.
TEST_F(RunOutcomeTest, AWrongTypedFieldStopsTheLoad) {
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* names;
  };
  const std::vector<Case> cases = {
      {"/controllers/0/info/productName", 5, "controllers[0].info: "},
      {"/controllers/0/records/0x010E0301", 5, "controllers[0].records.0x010E0301: "},
      {"/controllers/0/pci", "3b:00.0", "controllers[0].pci: "},
      {"/controllers/0/oem", "3", "controllers[0].oem: "},
  };
  for (const Case& c : cases) {
    nlohmann::json machine = repositoryMachine("machines/default");
    machine[nlohmann::json::json_pointer(c.pointer)] = c.value;
    testsupport::RunResult r = run(machine, {"show"});
    EXPECT_EQ(r.exitCode, 78) << c.pointer << "\n" << r.out;  // EX_CONFIG
    EXPECT_EQ(r.out, "") << c.pointer;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

}  // namespace
